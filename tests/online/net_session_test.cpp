// The network game over real sockets on 127.0.0.1: joining, chat, refusals,
// the round start on every peer, relayed shots, the server's hits and deaths
// with the round's end, and the human state relay.
#include <cmath>

#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/human_weapons.h"
#include "tests/online/net_game_fixture.h"

namespace netgame {
namespace {

// Encodes one text line and sends it on slot 0, the slot under which a client's transport holds
// its server connection. The text goes out as given, so callers write the "name: " prefix
// themselves where they want one.
void SendChat(Peer& from, MsgType type, const char* text) {
    MsgFrame f;
    EncodeChat(type, text, f);
    SendFrame(*from.net, f, 0);
}

// Slots are handed out in join order: alice gets 0 and bob 1. The test follows the player table on
// both sides, first with one client and then with two.
TEST_F(NetGameTest, ClientJoinsAndGetsItsSlotAndThePlayerTable) {
    StartServer(4);
    EXPECT_TRUE(server->Logged("start server!"));
    Peer& alice = Join("alice");
    EXPECT_TRUE(alice.Logged("connected!"));
    EXPECT_EQ(alice.shell.screenState, ScreenStateMenu);
    EXPECT_EQ(alice.players.ownPlayerSlot, 0);
    EXPECT_EQ(alice.players.maxPlayers, 4);
    // Join can return before the server's texts have arrived, so this line is waited for. The
    // checks after it look only once and rely on the join lines and the table being there by then.
    ASSERT_TRUE(RunUntil([&] { return alice.Logged("max players:4 / time limit:270sec"); }));
    EXPECT_TRUE(alice.Logged("alice join"));
    EXPECT_TRUE(server->Logged("alice join"));
    EXPECT_STREQ(alice.players.records[0].name, "alice");
    EXPECT_EQ(alice.players.records[0].colour, NetWhite);
    EXPECT_EQ(alice.players.records[0].human, PlayerNoHuman);
    // Slot 1 has to be empty here, or the later wait for bob's record would prove nothing.
    EXPECT_EQ(alice.players.records[1].joined, 0);

    Peer& bob = Join("bob");
    EXPECT_EQ(bob.players.ownPlayerSlot, 1);
    ASSERT_TRUE(RunUntil([&] { return alice.Logged("bob join"); }));
    EXPECT_EQ(server->net->activeConnections, 2);
    // The ping brings the first client the newer table.
    ASSERT_TRUE(RunUntil([&] { return alice.players.records[1].joined == 1; }));
    EXPECT_STREQ(alice.players.records[1].name, "bob");
    EXPECT_TRUE(RunUntil([&] { return server->players.records[0].ping >= 0; }));
}

TEST_F(NetGameTest, ChatReachesTheOtherClientsButNotItsSender) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    SendChat(bob, MsgChat, "bob: hello");
    ASSERT_TRUE(RunUntil([&] { return alice.Logged("bob: hello"); }));
    EXPECT_TRUE(server->Logged("bob: hello"));
    // RunUntil cannot wait for something that must not happen. Without this pause the check below
    // could pass while a wrongly echoed line was still on its way to bob.
    Settle();
    EXPECT_FALSE(bob.Logged("bob: hello"));
}

TEST_F(NetGameTest, ChatFloodOfOnePlayerRaisesItsKickScore) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    // The score is taken after both joins and later compared by difference, so the test does not
    // depend on the value a new client starts with.
    const float start = server->net->clients[0].kickScore;
    // Alternating lines add nothing; a line soon after one's own adds 0.5.
    for (auto [who, text] : {std::pair{&alice, "a1"}, {&bob, "b1"}, {&alice, "a2"}}) {
        SendChat(*who, MsgChat, text);
        // alice and bob send over separate connections, so each line must be seen at the server
        // before the next one leaves. Otherwise a1 and a2 could be read back to back and count as
        // a flood.
        ASSERT_TRUE(RunUntil([&] { return server->Logged(text); }));
    }
    EXPECT_FLOAT_EQ(server->net->clients[0].kickScore, start);
    // a3 directly follows alice's own a2 with no line of bob's between them, so it adds the 0.5:
    // start becomes start + 0.5.
    SendChat(alice, MsgChat, "a3");
    ASSERT_TRUE(RunUntil([&] { return server->Logged("a3"); }));
    EXPECT_FLOAT_EQ(server->net->clients[0].kickScore, start + 0.5f);
    EXPECT_EQ(server->net->clients[0].kickReason, KickReasonChatFlood);
}

TEST_F(NetGameTest, FullServerAndWrongVersionAreRefused) {
    StartServer(1);
    Peer& alice = Join("alice");
    // AddClient is used in place of Join because this peer is expected to be turned away. With one
    // slot, already held by alice, the second client gets the text first and then loses its
    // connection.
    Peer& late = AddClient("late");
    ASSERT_TRUE(RunUntil([&] { return late.Logged("server is full"); }));
    ASSERT_TRUE(RunUntil([&] { return late.transport->netState == NetStateFailed; }));
    EXPECT_EQ(late.players.ownPlayerSlot, -1);
    EXPECT_EQ(alice.transport->netState, NetStateRunning);

    // A join request whose version text only begins like ours passes; a
    // shorter one is refused.
    struct Case {
        const char* version;
        bool accepted;
    };
    // The server's version text is "1.8", as the refusal below shows. "1.8b" agrees in those three
    // characters and passes, while "1." ends before the 8 and fails.
    for (const Case c : {Case{"1.8b", true}, Case{"1.", false}}) {
        // Each case gets a server of its own, so the raw client can count on slot 0 and record 0
        // being free.
        StartServer(4);
        // A bare transport with no game behind it, so the test can write the join request itself
        // and choose its version text.
        auto raw = nettest::ConnectClient(*server->transport, port, 0);
        ASSERT_TRUE(raw);
        JoinRequestMessage m;
        std::snprintf(m.version, sizeof m.version, "%s", c.version);
        std::snprintf(m.name, sizeof m.name, "raw");
        MsgFrame f;
        EncodeJoinRequest(m, f);
        NetSend(*raw, f.payload, f.length, f.type, 0);
        nettest::Received r;
        ASSERT_TRUE(nettest::WaitUntil([&] {
            // The raw transport is not a Peer, so the server is stepped by hand inside the poll.
            // Without the step nobody would read the request and no reply would come. The reply
            // overwrites f, which held the request.
            server->Step();
            return NetReceive(*raw, f.payload, &f.length, &f.type, 0) == 1;
        }));
        EXPECT_EQ(f.type, c.accepted ? MsgJoinAccept : MsgText) << c.version;
        if (!c.accepted) {
            TextMessage t;
            ASSERT_TRUE(DecodeText(f.payload, f.length, t));
            EXPECT_STREQ(t.text, "wrong version (server:1.8)");
        }
        EXPECT_EQ(server->players.records[0].joined, c.accepted ? 1 : 0) << c.version;
        NetShutdown(*raw);
    }
}

TEST_F(NetGameTest, RoundStartBalancesTeamsAndLoadsTheMapOnEveryPeer) {
    StartServer(4);
    Peer& alice = Join("alice");
    Join("bob");
    Join("carol");
    Settle();
    StartRoundOnServer();
    // Three players on two teams can only be balanced as 2 and 1. The sum of 3 shows that everyone
    // got a living human, and the difference of at most 1 rules out a 3 to 0 split.
    EXPECT_EQ(CountLivingHumansOfTeam(*server->net, 0) + CountLivingHumansOfTeam(*server->net, 1),
              3);
    EXPECT_LE(std::abs(CountLivingHumansOfTeam(*server->net, 0) -
                       CountLivingHumansOfTeam(*server->net, 1)),
              1);
    EXPECT_TRUE(server->Logged("START - Fixture arena"));
    // The server has no human of its own to follow, so its view gets the border and stays out of
    // first person.
    EXPECT_EQ(server->shell.view.hudMode, HudBorder);
    EXPECT_EQ(server->shell.view.firstPerson, 0);
    for (auto& c : clients) {
        const int own = c->OwnHuman();
        ASSERT_GE(own, 0);
        ASSERT_LT(own, 12);  // one of the humans offered to players
        EXPECT_EQ(c->shell.view.viewHuman, own);
        EXPECT_TRUE(c->Logged("START - Fixture arena"));
        const int team = c->world->humans[own].team;
        EXPECT_TRUE(c->Logged(team == 0 ? "you are RED team" : "you are BLUE team"));
        // Players are white after joining; the round start replaces that with the colour of the
        // team their human belongs to.
        EXPECT_EQ(c->players.records[c->players.ownPlayerSlot].colour, TeamColors[team]);
        // Every peer links the same humans to the same players; the map's
        // other humans are gone.
        for (int h = 0; h < c->world->profile.humanCount; ++h) {
            EXPECT_EQ(c->world->humans[h].ownerPlayer, server->world->humans[h].ownerPlayer);
            EXPECT_EQ(c->world->humans[h].state, server->world->humans[h].state);
        }
        int present = 0;
        for (int h = 0; h < c->world->profile.humanCount; ++h)
            present += c->world->humans[h].state != HumanFree;
        // One human for each of the three clients and none for the server. The comparison with the
        // server above would also hold if every peer had kept the same surplus humans, so they are
        // counted here.
        EXPECT_EQ(present, 3);
    }
    EXPECT_NE(alice.OwnHuman(), clients[1]->OwnHuman());
    EXPECT_NE(alice.OwnHuman(), clients[2]->OwnHuman());
}

TEST_F(NetGameTest, RelayedShotAppearsAsABulletOnEveryPeer) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    StartRoundOnServer();
    const Human& h = alice.world->humans[alice.OwnHuman()];
    // Straight up, so that it hits nobody.
    alice.world->hooks->SendBulletShot(BulletShot{h.x, h.y + 1.5f, h.z, 0.0f, 1.5f, 4, 0, h.team,
                                                  40, 30, alice.OwnHuman(), 0xABCD1234u});
    EXPECT_EQ(alice.LiveBullets(), 0);  // only the relay adds it
    // Unlike chat, a shot also returns to its sender: alice's own bullet exists only once the
    // server has sent it back. The server adds it to its own world too.
    ASSERT_TRUE(RunUntil([&] {
        return server->LiveBullets() == 1 && alice.LiveBullets() == 1 && bob.LiveBullets() == 1;
    }));
    for (Peer* p : {server.get(), &alice, &bob}) {
        // No other shot has been fired in this round, so the bullet sits in the first entry of
        // each peer's pool.
        const Bullet& b = p->world->bullets[0];
        EXPECT_EQ(b.shotId, 0xABCD1234u);
        EXPECT_EQ(b.shooter, alice.OwnHuman());
        EXPECT_EQ(b.damage, 30);
    }
}

// Peers started as the programs start draw their own ids: the server's
// copies of two clients' shots and grenades never share one.
TEST_F(NetGameTest, ClientsStartedAlikeDrawDifferentShotAndGrenadeIds) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    StartRoundOnServer();
    // Arms the peer's own human with the weapon in slot 0 and fires it by calling the weapon
    // update directly, with no frames in between.
    const auto act = [](Peer& p, int8_t weapon, int times) {
        Human& h = p.world->humans[p.OwnHuman()];
        h.state = HumanAlive;
        h.slot = 0;
        h.weapon[0] = weapon;
        h.loaded[0] = 1;
        h.reserve[0] = 20;
        h.controlBits = ControlFire;
        h.pitch = 1.5f;  // straight up, so that nothing is hit
        for (int i = 0; i < times; ++i) {
            // Clearing the cooldown and loading one round before each call makes every call fire,
            // without waiting or reloading.
            h.fireCooldown = 0;
            h.loaded[0] = 1;
            UpdateHumanWeapon(*p.world, p.shell, p.OwnHuman());
        }
    };
    for (Peer* p : {&alice, &bob}) {
        act(*p, WeaponM4, 3);
        act(*p, WeaponGrenade, 4);
    }
    const World& w = *server->world;
    const auto count = [&] {
        int bullets = 0, grenades = 0;
        for (const Bullet& b : w.bullets)
            bullets += b.life != 0;
        for (const Grenade& g : w.grenades)
            grenades += g.active != 0;
        // Two clients with 3 shots and 4 grenades each give 6 bullets and 8 grenades. All must be
        // live in the server's pools at the same moment; an entry with life or active at 0 is not
        // counted.
        return bullets == 6 && grenades == 8;
    };
    ASSERT_TRUE(RunUntil(count));
    const int a = alice.OwnHuman();
    const int b = bob.OwnHuman();
    for (const Bullet& x : w.bullets)
        for (const Bullet& y : w.bullets)
            if (x.life && y.life && x.shooter == a && y.shooter == b) {
                // Only pairs with one bullet from alice and one from bob are compared. Unused pool
                // entries are skipped, since they can hold anything.
                EXPECT_NE(x.shotId, y.shotId);
            }
    for (const Grenade& x : w.grenades)
        for (const Grenade& y : w.grenades)
            if (x.active && y.active && x.thrower == a && y.thrower == b) {
                EXPECT_NE(x.grenadeId, y.grenadeId);
            }
}

TEST_F(NetGameTest, ServerHitKillsAHumanAndTheWipeOutEndsTheRound) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    StartRoundOnServer();
    NetGame& s = *server->net;
    const int shooter = alice.OwnHuman();
    const int victim = bob.OwnHuman();
    World& w = *server->world;
    // With two players balanced over two teams each is alone on a side, so this one death wipes
    // out a whole team.
    ASSERT_NE(w.humans[shooter].team, w.humans[victim].team);
    // One hit point left, so a single hit is enough whatever part of the body it strikes.
    w.humans[victim].hp = 1;
    const Human& v = w.humans[victim];
    const int32_t slot =
        AddBullet(w, v.x, v.y + 1.4f, v.z - 1.0f, 0.0f, 0.0f, 8, 40, 60, 0, w.humans[shooter].team);
    ASSERT_GE(slot, 0);
    // AddBullet takes a team but no shooter. The shooter must be set before the update, because
    // the kill count and the "alice killed bob" line depend on it.
    w.bullets[slot].shooter = shooter;
    w.bullets[slot].shotId = 77;
    UpdateBullets(w, server->shell);
    ASSERT_LE(w.humans[victim].hp, 0);
    // The checks are called by hand, deaths before the wipe-out, with no Step between. Everything
    // expected up to the next RunUntil is therefore the server's own result, before any client has
    // reacted.
    CheckHumanDeaths(s);
    CheckTeamWipeout(s);
    EXPECT_EQ(w.humans[victim].state, HumanDying);
    EXPECT_EQ(server->players.records[1].deaths, 1);
    EXPECT_EQ(server->players.records[0].kills, 1);
    // The shift drops the lower 24 bits, so the check holds for either team's colour; a dead
    // player's top byte is 0x78.
    EXPECT_EQ(server->players.records[1].colour >> 24, 0x78u);
    EXPECT_EQ(s.clients[1].aliveInRound, 0);
    EXPECT_TRUE(server->Logged("alice killed bob"));
    const char* wipe = w.humans[victim].team == 1 ? "blue team was wiped out - RED team win"
                                                  : "red team was wiped out - BLUE team win";
    EXPECT_TRUE(server->Logged(wipe));
    // The round's result moves each score by one: the surviving side gains 1 and the wiped-out
    // side loses 1.
    EXPECT_EQ(server->players.records[0].score, 1);
    EXPECT_EQ(server->players.records[1].score, -1);
    EXPECT_EQ(s.roundEndState, RoundEndOver);

    // Every client applies the hit and the death, and logs the texts.
    ASSERT_TRUE(RunUntil([&] {
        return bob.world->humans[victim].state == HumanDying && alice.Logged(wipe) &&
               bob.Logged(wipe);
    }));
    EXPECT_LE(bob.world->humans[victim].hp, 0);
    EXPECT_TRUE(bob.Logged("alice killed bob"));
    // After the 100 frames everybody is back in the menu.
    ASSERT_TRUE(RunUntil([&] {
        return server->shell.screenState == ScreenStateMenu &&
               alice.shell.screenState == ScreenStateMenu &&
               bob.shell.screenState == ScreenStateMenu;
    }));
    EXPECT_EQ(s.roundEndState, RoundEndNone);
}

TEST_F(NetGameTest, HumanStatesRelayAndInterpolateOnTheOtherPeers) {
    StartServer(4);
    Peer& alice = Join("alice");
    Peer& bob = Join("bob");
    StartRoundOnServer();
    const int own = alice.OwnHuman();
    Human& mine = alice.world->humans[own];
    const float startX = mine.x;
    // Six units, to be covered in the six interpolation steps below.
    mine.x = startX + 6.0f;
    mine.yaw = 1.0f;
    mine.motion = MotionRun;
    // The state goes out only on frames divisible by 6, so the counter is moved up to the next
    // one: 14 would become 18.
    while (alice.shell.frameCounter % 6 != 0)
        alice.shell.frameCounter += 1;
    SendOwnHumanState(*alice.net);
    // Six steps left means that the new state has arrived and none of it has been applied yet. The
    // index is alice's player slot, 0, while the human is found by its own index.
    ASSERT_TRUE(RunUntil([&] { return bob.net->remote[0].stepsLeft == 6; }));
    ASSERT_EQ(server->net->remote[0].stepsLeft, 6);
    for (Peer* p : {server.get(), &bob}) {
        // Each peer placed the human with its own small jitter.
        const Human& copy = p->world->humans[own];
        // Receiving a state only stores a target; the human is still at its old place. copy is a
        // reference, so it shows the movement made by the calls below.
        EXPECT_NEAR(copy.x, startX, 0.021f);
        for (int f = 0; f < 6; ++f)
            InterpolateRemoteHumans(*p->net);
        EXPECT_NEAR(copy.x, startX + 6.0f, 0.021f);
        EXPECT_NEAR(copy.yaw, 1.0f, 0.032f);
        EXPECT_EQ(copy.motion, MotionRun);
        EXPECT_EQ(p->net->remote[0].stepsLeft, 0);
    }
    // The own human is never moved by the relay.
    mine.x = startX;
    // Plants a pending target 50 units away in alice's own slot. Her position must stay exactly
    // equal, so no tolerance is allowed here.
    alice.net->remote[0].stepsLeft = 6;
    alice.net->remote[0].x = startX + 50.0f;
    InterpolateRemoteHumans(*alice.net);
    EXPECT_EQ(mine.x, startX);
}

}  // namespace
}  // namespace netgame

namespace netgame {
namespace {

TEST_F(NetGameTest, AutomaticKickThenBanFromTheSameAddress) {
    StartServer(4);
    const char* words[] = {"kicked", "banned"};
    // The order matters: both rounds run against the same server, which kicks on the first offence
    // and bans on the second.
    for (const char* word : words) {
        Peer& c = Join("pest");
        const int slot = c.players.ownPlayerSlot;
        // The score is set directly to save the chatting; at 0.5 a line it would take six flooding
        // lines to add 3.
        server->net->clients[slot].kickScore = 3.0f;
        server->net->clients[slot].kickReason = KickReasonChatFlood;
        const EnvId& id = server->net->clients[slot].envId;
        char text[96];
        // The expected line is built before the server is stepped, because the id is read from the
        // client's slot, which is given up once the kick goes through.
        std::snprintf(text, sizeof text, "pest auto %s (shh) %02X-%02X-%02X", word, id.bytes[0],
                      id.bytes[1], id.bytes[2]);
        ASSERT_TRUE(RunUntil([&] { return server->Logged(text); })) << text;
        EXPECT_TRUE(RunUntil([&] { return c.transport->netState == NetStateFailed; }));
        EXPECT_TRUE(c.Logged("error! disconnect"));
        EXPECT_TRUE(RunUntil([&] { return server->players.records[slot].joined == 0; }));
    }
    // The ban is held by address. All peers here connect from loopback, so the next client is
    // refused although it uses another name.
    EXPECT_EQ(server->net->bannedIp, SocketLoopbackIp());
    // The kicked clients added their scores to the score file.
    EXPECT_TRUE(std::filesystem::exists(dir / "score.txt"));
    Peer& refused = AddClient("again");
    EXPECT_TRUE(RunUntil([&] { return refused.Logged("you are not welcome"); }));
}

TEST_F(NetGameTest, AClientThatAnswersNoPingsTimesOut) {
    StartServer(4);
    Peer& alice = Join("alice");
    // Only the transport of this client runs. Its connection stays open, but no game code answers
    // the pings, so nothing except the timeout can remove it.
    auto silent = JoinRaw("silent", 1);
    ASSERT_TRUE(silent);
    ASSERT_TRUE(RunUntil([&] { return alice.Logged("silent quit (timeout)"); }));
    EXPECT_TRUE(server->Logged("silent quit (timeout)"));
    EXPECT_EQ(server->players.records[1].joined, 0);
    // The answering client stays.
    EXPECT_EQ(server->players.records[0].joined, 1);
    EXPECT_EQ(alice.transport->netState, NetStateRunning);
    NetShutdown(*silent);
}

TEST_F(NetGameTest, QuitLineShowsTheEnvIdOnlyForMiddlingKickScores) {
    StartServer(4);
    struct Case {
        float kickScore;
        bool envId;
    };
    // 2.0 is high enough for the id and 1.5 is not. The upper end is the automatic kick, which the
    // kick test triggers with 3.0.
    for (const Case c : {Case{2.0f, true}, Case{1.5f, false}}) {
        Peer& p = Join("leaver");
        const int slot = p.players.ownPlayerSlot;
        server->net->clients[slot].kickScore = c.kickScore;
        const EnvId& id = server->net->clients[slot].envId;
        char text[96];
        if (c.envId)
            std::snprintf(text, sizeof text, "leaver quit  %02X-%02X-%02X", id.bytes[0],
                          id.bytes[1], id.bytes[2]);
        else
            std::snprintf(text, sizeof text, "leaver quit ");
        // The client just closes its connection without a farewell message, so the server has to
        // notice the loss and write the quit line itself.
        NetShutdown(*p.transport);
        EXPECT_TRUE(RunUntil([&] { return server->Logged(text); })) << c.kickScore;
        EXPECT_EQ(server->players.records[slot].joined, 0);
        // The record is emptied along with the slot, so the second leaver finds a free place.
        EXPECT_STREQ(server->players.records[slot].name, "<none>");
    }
}

}  // namespace
}  // namespace netgame
