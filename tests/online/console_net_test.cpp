// The console's commands between real peers on 127.0.0.1: chat and team chat
// reach the other players, the server's kick closes the player's connection,
// and a client's team wish, env-id query and debug query reach the server.
#include <gtest/gtest.h>

#include <string>

#include "online/console.h"
#include "tests/online/net_game_fixture.h"

namespace netgame {
namespace {

class ConsoleNetTest : public NetGameTest {
  protected:
    int32_t bot = 0;
    void Run(Peer& p, const char* line) {
        Console console(*p.net, bot);
        SetCommandLine(p.log, line);
        ExecuteCommand(console);
    }
};

TEST_F(ConsoleNetTest, ChatReachesTheOtherPeers) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    Run(alice, "say hello all");
    EXPECT_TRUE(alice.Logged("alice:hello all"));
    EXPECT_TRUE(RunUntil([&] { return bob.Logged("alice:hello all"); }));
    EXPECT_TRUE(server->Logged("alice:hello all"));

    Run(*server, "say from the server");
    EXPECT_TRUE(server->Logged("<server>:from the server"));
    EXPECT_TRUE(RunUntil([&] {
        return alice.Logged("<server>:from the server") && bob.Logged("<server>:from the server");
    }));

    // Between rounds nobody is alive: team chat goes to every other player.
    Run(bob, "tsay regroup");
    EXPECT_TRUE(bob.Logged("(bob:regroup)"));
    EXPECT_TRUE(RunUntil([&] { return alice.Logged("(bob:regroup)"); }));
    EXPECT_TRUE(server->Logged("(bob:regroup)"));
}

TEST_F(ConsoleNetTest, KickTellsEveryoneAndClosesTheConnection) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    const int slot = bob.players.ownPlayerSlot;
    Run(*server, ("kick " + std::to_string(slot)).c_str());
    EXPECT_TRUE(server->Logged("bob kicked"));
    EXPECT_TRUE(RunUntil([&] { return alice.Logged("bob kicked"); }));
    EXPECT_TRUE(RunUntil([&] { return !server->players.records[slot].joined; }));
    EXPECT_TRUE(alice.players.records[alice.players.ownPlayerSlot].joined);
}

// Moderation of a free slot leaves the next peer in that slot alone.
TEST_F(ConsoleNetTest, ModerationOfAFreeSlotLetsTheNextJoinerIn) {
    StartServer(4);
    for (const char* line : {"kick 2", "ban 2", "idban 2"}) {
        Run(*server, line);
        EXPECT_EQ(LogLineOldestFirst(server->log, MessageLogLines - 1),
                  std::string("no such player"))
            << line;
    }
    Join("alice");
    Join("bob");
    Peer& carol = Join("carol");
    EXPECT_EQ(carol.players.ownPlayerSlot, 2);
    Settle();
    EXPECT_TRUE(server->players.records[2].joined);
    EXPECT_FALSE(carol.Logged("error! disconnect"));
    EXPECT_EQ(server->net->banList.count, 0);
}

TEST_F(ConsoleNetTest, ClientQueriesAndWishesReachTheServer) {
    StartServer(4);
    Peer& alice = Join("alice");
    const int slot = alice.players.ownPlayerSlot;
    Run(alice, "wish blue");
    EXPECT_TRUE(alice.Logged("...BLUE"));
    EXPECT_TRUE(RunUntil([&] { return server->net->clients[slot].teamWish == 2; }));

    char expected[64];
    char id[EnvIdTextSize];
    FormatEnvId(server->net->clients[slot].envId, id);
    std::snprintf(expected, sizeof expected, "alice %s", id);
    Run(alice, ("envid " + std::to_string(slot)).c_str());
    EXPECT_TRUE(RunUntil([&] { return alice.Logged(expected); })) << expected;
    Run(alice, "envid 3");
    EXPECT_TRUE(RunUntil([&] { return alice.Logged("no such player"); }));

    // The debug answer counts the server's banned ids.
    AddBannedEnvId(server->net->banList, EnvId{{1, 2, 3}});
    AddBannedEnvId(server->net->banList, EnvId{{4, 5, 6}});
    Run(alice, "getdebug");
    std::string debug;
    EXPECT_TRUE(RunUntil([&] {
        for (int i = 0; i < MessageLogLines; ++i)
            if (std::string(LogLineOldestFirst(alice.log, i)).rfind("psr:", 0) == 0)
                debug = LogLineOldestFirst(alice.log, i);
        return !debug.empty();
    }));
    EXPECT_TRUE(debug.ends_with(" ib:2")) << debug;
    // A joined client's retry does nothing.
    Run(alice, "retry");
    EXPECT_FALSE(alice.Logged("connecting..."));
}

}  // namespace
}  // namespace netgame
