// The server's checks in a running game: a banned environment id is refused
// at the join, a client whose map files differ and one whose models are more
// than twice the size of the server's are kicked, and clients with the same
// data play on.
#include <filesystem>
#include <fstream>

#include "tests/online/net_game_fixture.h"

namespace netgame {
namespace {

std::string IdText(const EnvId& id) {
    char text[EnvIdTextSize];
    FormatEnvId(id, text);
    return text;
}

std::string AutoKickText(const Peer& server, int slot, const char* name, const char* reason) {
    return std::string(name) + " auto kicked (" + reason + ") " +
           IdText(server.net->clients[slot].envId);
}

class NetChecksTest : public NetGameTest {
  protected:
    std::string otherDirText;
    std::vector<MapEntry> otherRows;

    // A client whose data folder is a copy of the server's with `changed`
    // appended to the point data.
    Peer& AddClientWithOtherData(const char* name, const std::string& changed) {
        const std::filesystem::path other = dir / "other";
        std::filesystem::create_directories(other);
        for (const char* file : {"temp.bd1", "arena.txt", "arena.pd1"})
            std::filesystem::copy_file(dir / file, other / file);
        std::ofstream(other / "arena.pd1", std::ios::binary | std::ios::app) << changed;
        otherDirText = other.string() + "/";
        otherRows = rows;
        otherRows[0].directory = otherDirText.c_str();
        clients.push_back(std::make_unique<Peer>(NetRoleClient, name, otherRows));
        Peer& c = *clients.back();
        c.net->scoreFile = scoreFile.c_str();
        nettest::StartClient(*c.transport, "127.0.0.1", port);
        return c;
    }
};

TEST_F(NetChecksTest, ABannedEnvironmentIdIsRefused) {
    StartServer(4);
    EnvId own;
    ComputeEnvId(own);
    std::string lower = IdText(own);
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The server's list, read as a server start reads it: a malformed line, then
    // this machine's id (every test client runs here) in lower case.
    const std::string banFile = dirText + "banlist.txt";
    std::ofstream(banFile) << "not an id\n" << lower << "\n";
    server->net->banListFile = banFile.c_str();
    InitNetworkGame(*server->net);
    ASSERT_EQ(server->net->banList.count, 1);

    Peer& refused = AddClient("banned");
    const std::string text = "you are not welcome " + IdText(own);
    EXPECT_TRUE(RunUntil([&] { return refused.Logged(text); })) << text;
    EXPECT_TRUE(RunUntil([&] { return refused.transport->netState == NetStateFailed; }));
    EXPECT_EQ(refused.players.ownPlayerSlot, -1);
    for (const PlayerRecord& r : server->players.records)
        EXPECT_EQ(r.joined, 0);

    // Once the id is off the list the same machine joins.
    server->net->banList.count = 0;
    Join("welcome");
}

TEST_F(NetChecksTest, AClientWithOtherMapFilesIsKickedAtTheRoundStart) {
    StartServer(4);
    Peer& same = Join("same");
    Peer& other = AddClientWithOtherData("other", "x");
    ASSERT_TRUE(RunUntil([&] {
        const int s = other.players.ownPlayerSlot;
        return s >= 0 && other.players.records[s].joined == 1;
    }));
    const int otherSlot = other.players.ownPlayerSlot;
    const int sameSlot = same.players.ownPlayerSlot;
    StartRoundOnServer();
    EXPECT_NE(ComputeMapToken(*other.net), server->net->serverMapToken);
    EXPECT_EQ(ComputeMapToken(*same.net), server->net->serverMapToken);
    const std::string text = AutoKickText(*server, otherSlot, "other", "datafile");
    EXPECT_TRUE(RunUntil([&] { return server->Logged(text); })) << text;
    EXPECT_TRUE(RunUntil([&] { return other.transport->netState == NetStateFailed; }));
    Settle();
    EXPECT_EQ(server->players.records[sameSlot].joined, 1);
    EXPECT_LT(server->net->clients[sameSlot].kickScore, KickScoreLimit);
}

TEST_F(NetChecksTest, ModelsMoreThanTwiceTheServersAreKickedAtTheJoin) {
    StartServer(4);
    MeshExtents& table = server->net->meshExtents;
    table.extent[3][0] = 0.3f;
    table.extent[3][1] = 1.7f;
    table.extent[40][2] = 0.05f;
    struct Case {
        const char* name;
        float scale;
        bool kicked;
    };
    // The kicked client comes last: a second kick from one address is a ban.
    const Case cases[] = {{"equal", 1.0f, false}, {"twice", 2.0f, false}, {"larger", 2.01f, true}};
    for (const Case& c : cases) {
        Peer& client = AddClient(c.name);
        client.net->meshExtents = table;
        client.net->meshExtents.extent[40][2] *= c.scale;
        ASSERT_TRUE(RunUntil([&] { return client.players.ownPlayerSlot >= 0; })) << c.name;
        const int slot = client.players.ownPlayerSlot;
        Settle();
        const std::string text = AutoKickText(*server, slot, c.name, "model");
        if (c.kicked) {
            EXPECT_TRUE(RunUntil([&] { return server->Logged(text); })) << text;
            EXPECT_TRUE(RunUntil([&] { return client.transport->netState == NetStateFailed; }));
        } else {
            EXPECT_FALSE(server->Logged(text)) << c.name;
            EXPECT_EQ(server->players.records[slot].joined, 1) << c.name;
        }
    }
}

}  // namespace
}  // namespace netgame
