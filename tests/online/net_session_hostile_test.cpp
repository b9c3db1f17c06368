// Hostile peers against the network game over real sockets: a raw client that
// sends out-of-range indexes, wrong sizes, wrong directions and messages that
// name another player's human; a raw server that does the same to a client.
// Nothing of it reaches a handler or a relay; the game goes on.
#include <cmath>
#include <limits>

#include "tests/online/net_game_fixture.h"

namespace netgame {
namespace {

void SendRaw(NetTransport& t, uint8_t type, std::vector<uint8_t> payload) {
    NetSend(t, payload.data(), static_cast<uint16_t>(payload.size()), type, 0);
}

std::vector<uint8_t> Bytes(const MsgFrame& f) {
    return std::vector<uint8_t>(f.payload, f.payload + f.length);
}

TEST_F(NetGameTest, HostileClientMessagesAreDroppedOrRefused) {
    StartServer(4);
    Peer& alice = Join("alice");
    auto raw = JoinRaw("raw", 1);
    ASSERT_TRUE(raw);
    StartRoundOnServer();
    const int aliceHuman = alice.OwnHuman();
    const int rawHuman = server->players.records[1].human;
    ASSERT_GE(rawHuman, 0);
    ASSERT_NE(rawHuman, aliceHuman);
    const int8_t aliceWeapon = server->world->humans[aliceHuman].weapon[0];
    const uint32_t droppedBefore = server->net->drops[1].Malformed();

    // Rejected by the catalogue.
    MsgFrame f;
    BulletShotMessage shot;
    shot.shooter = static_cast<int8_t>(rawHuman);
    shot.life = 40;
    shot.speed = 4;
    EncodeBulletShot(shot, f);
    std::vector<uint8_t> badShooter = Bytes(f);
    badShooter[25] = 13;
    std::vector<uint8_t> nanShot = Bytes(f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(nanShot.data(), &nan, 4);
    std::vector<uint8_t> shortState(15, 0);
    struct Case {
        const char* what;
        uint8_t type;
        std::vector<uint8_t> payload;
    };
    const std::vector<Case> dropped = {
        {"human 200", MsgWeaponChange, {5, 200}},
        {"weapon 40", MsgWeaponChange, {40, static_cast<uint8_t>(rawHuman)}},
        {"short state", MsgHumanState, shortState},
        {"shooter 13", MsgBulletShot, badShooter},
        {"NaN shot", MsgBulletShot, nanShot},
        {"wrong direction", MsgJoinAccept, {0, 0, 0, 0, 4, 0, 0, 0}},
        {"chat without NUL", MsgChat, {'h', 'i'}},
        {"long pong", MsgPong, {1}},
    };
    for (const Case& c : dropped)
        SendRaw(*raw, c.type, c.payload);
    ASSERT_TRUE(RunUntil(
        [&] { return server->net->drops[1].Malformed() == droppedBefore + dropped.size(); }));

    // Well formed, but naming alice's human or slot.
    shot.shooter = static_cast<int8_t>(aliceHuman);
    EncodeBulletShot(shot, f);
    SendRaw(*raw, f.type, Bytes(f));
    SendRaw(*raw, MsgWeaponChange, {3, static_cast<uint8_t>(aliceHuman)});
    HumanStateMessage state;
    state.x = 1.0f;
    state.player = 0;  // alice's slot
    EncodeHumanState(state, f);
    SendRaw(*raw, f.type, Bytes(f));
    SendRaw(*raw, MsgEnvIdQuery, {99, 0, 0, 0});
    EncodeChat(MsgChat, "raw: still here", f);
    SendRaw(*raw, f.type, Bytes(f));
    ASSERT_TRUE(RunUntil([&] { return alice.Logged("raw: still here"); }));
    EXPECT_EQ(server->net->refused, 2u);
    EXPECT_EQ(server->LiveBullets(), 0);
    EXPECT_EQ(alice.LiveBullets(), 0);
    EXPECT_EQ(server->world->humans[aliceHuman].weapon[0], aliceWeapon);
    // The state went to the sender's own slot, on the server and in the relay.
    EXPECT_EQ(server->net->remote[1].stepsLeft, 6);
    EXPECT_EQ(server->net->remote[0].stepsLeft, 0);
    EXPECT_EQ(alice.net->remote[1].stepsLeft, 6);
    EXPECT_EQ(alice.net->remote[0].stepsLeft, 0);
    // The raw client got its answer to the query.
    bool answered = false;
    ASSERT_TRUE(nettest::WaitUntil([&] {
        server->Step();
        while (NetReceive(*raw, f.payload, &f.length, &f.type, 0) == 1) {
            TextMessage t;
            if (f.type == MsgText && DecodeText(f.payload, f.length, t) &&
                std::string(t.text) == "no such player")
                answered = true;
        }
        return answered;
    }));
    NetShutdown(*raw);
}

TEST_F(NetGameTest, HostileServerMessagesAreDroppedByTheClient) {
    auto rawServer = nettest::MakeTransport();
    port = nettest::StartServer(*rawServer, 4);
    Peer& c = AddClient("alice");
    ASSERT_TRUE(nettest::SlotBecomes(*rawServer, 0, SlotConnected));
    ASSERT_TRUE(RunUntil([&] { return c.Logged("connected!"); }));
    auto toClient = [&](uint8_t type, std::vector<uint8_t> p) {
        NetSend(*rawServer, p.data(), static_cast<uint16_t>(p.size()), type, 0);
    };
    MsgFrame f;
    std::vector<uint8_t> table(PlayerRecordWireSize, 0);
    table[42] = 13;  // human 13
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> dropped = {
        {MsgJoinAccept, {12, 0, 0, 0, 4, 0, 0, 0}},               // slot 12
        {MsgJoinAccept, {0, 0, 0, 0, 50, 0, 0, 0}},               // limit 50
        {MsgPlayerTable, std::vector<uint8_t>(45, 0)},            // not whole records
        {MsgPlayerTable, table},                                  // human 13
        {MsgHumanDeath, {13, 0, 0, 0}},                           // human 13
        {MsgArticleDestroyed, {16, 0, 0, 0}},                     // article 16
        {MsgHumanRemove, {0xFF, 0xFF}},                           // human -1
        {MsgWeaponPickup, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}},  // human -1
        {MsgRoundStart, {13, 0, 0, 0}},                           // map 13
        {MsgKeepAlive, {}},                                       // travels to servers only
        {MsgText, std::vector<uint8_t>(50, 'x')},                 // wrong size
    };
    for (const auto& [type, payload] : dropped)
        toClient(type, payload);
    ASSERT_TRUE(RunUntil([&] { return c.net->drops[0].Malformed() == dropped.size(); }));
    EXPECT_EQ(c.players.ownPlayerSlot, -1);
    EXPECT_EQ(c.shell.screenState, ScreenStateMenu);

    // A ping shorter than the table is answered first and copied in part.
    std::vector<uint8_t> ping(PlayerRecordWireSize, 0);
    std::memcpy(ping.data(), "pinged", 7);
    ping[42] = 12;
    toClient(MsgPing, ping);
    TextMessage text;
    std::snprintf(text.text, sizeof text.text, "fine");
    text.colour = NetWhite;
    EncodeText(text, f);
    toClient(f.type, Bytes(f));
    ASSERT_TRUE(RunUntil([&] { return c.Logged("fine"); }));
    EXPECT_STREQ(c.players.records[0].name, "pinged");
    EXPECT_STREQ(c.players.records[1].name, "<none>");
    nettest::Received r;
    bool pong = false;
    while (!pong && nettest::ReceiveOne(*rawServer, 0, r, 1000))
        pong = r.type == MsgPong;
    EXPECT_TRUE(pong);
    NetShutdown(*rawServer);
}

}  // namespace
}  // namespace netgame
