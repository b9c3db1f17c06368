// The round flow, the client's handlers and the state relay on single peers
// whose transport does not run: received messages are placed into the
// incoming queue, and what a peer sends waits in its outgoing queue.
#include <cmath>

#include "engine/world/bullets.h"
#include "tests/online/net_game_fixture.h"

namespace netgame {
namespace {

class LocalGame : public NetGameTest {
  protected:
    std::unique_ptr<Peer> Make(NetRole role) {
        auto p = std::make_unique<Peer>(role, "me", rows);
        p->shell.mapIndex = 0;
        p->net->scoreFile = scoreFile.c_str();
        return p;
    }
    // Fills the records from slot 0 up as joined players but gives them no human: StartRound does
    // that on a server, and the client tests set it themselves. There can be no more names than
    // PlayerRecordCount.
    static void JoinPlayers(Peer& p, std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* n : names) {
            PlayerRecord& r = p.players.records[i];
            std::snprintf(r.name, sizeof r.name, "%s", n);
            r.joined = 1;
            r.colour = NetWhite;
            ++i;
        }
    }
    static void Place(Peer& p, const MsgFrame& f) {
        // A failed ASSERT leaves Place alone, not the calling test, which then goes on to its own
        // checks without the message.
        ASSERT_EQ(NetPlaceReceived(*p.transport, 0, f.payload, f.length, f.type), 1);
    }
    // The types waiting in a peer's outgoing queue of slot 0, oldest first.
    static std::vector<uint8_t> Outgoing(Peer& p) {
        // The queue is a ring, so the index wraps: with readIndex 36 and count 4 the entries are
        // 36, 37, 0 and 1. It is read without its lock because no other thread runs.
        NetQueue& q = p.transport->slots[0].outgoing;
        std::vector<uint8_t> types;
        for (int i = 0; i < q.count; ++i)
            types.push_back(q.entries[(q.readIndex + i) % NetQueueCapacity].type);
        return types;
    }
    static void ClearOutgoing(Peer& p) { NetResetSlotQueues(*p.transport, 0); }
    static int LiveEffects(const Peer& p) {
        int n = 0;
        for (const Effect& e : p.world->effects)
            n += e.life != 0;
        return n;
    }
    // Two players on a server with the round started; returns the humans.
    std::unique_ptr<Peer> ServerRound(std::initializer_list<const char*> names) {
        auto s = Make(NetRoleServer);
        JoinPlayers(*s, names);
        StartRound(*s->net);
        return s;
    }
};

TEST_F(LocalGame, TeamsStayBalancedAndWishesAreGranted) {
    // The split is checked on several fresh rounds; three humans on two teams are balanced as 1 +
    // 2 or as 2 + 1.
    for (int round = 0; round < 5; ++round) {
        auto s = ServerRound({"a", "b", "c"});
        const int red = CountLivingHumansOfTeam(*s->net, 0);
        EXPECT_EQ(red + CountLivingHumansOfTeam(*s->net, 1), 3);
        EXPECT_TRUE(red == 1 || red == 2);
    }
    auto s = Make(NetRoleServer);
    JoinPlayers(*s, {"a", "b", "c", "d"});
    // teamWish holds the team number plus one, with 0 for no wish: 2 asks for team 1, blue, which
    // players 0 and 2 get, while 1 and 3 fill team 0.
    s->net->clients[0].teamWish = 2;
    s->net->clients[2].teamWish = 2;
    StartRound(*s->net);
    const auto team = [&](int p) { return s->world->humans[s->players.records[p].human].team; };
    EXPECT_EQ(team(0), 1);
    EXPECT_EQ(team(2), 1);
    EXPECT_EQ(team(1), 0);
    EXPECT_EQ(team(3), 0);
    EXPECT_EQ(s->net->clients[0].teamWish, 0);  // cleared by the round start

    // Two players who both wish red stay one against one.
    auto t = Make(NetRoleServer);
    JoinPlayers(*t, {"a", "b"});
    // Balance comes before the wish: both ask for team 0, and one of them ends up on team 1 all
    // the same.
    t->net->clients[0].teamWish = t->net->clients[1].teamWish = 1;
    StartRound(*t->net);
    EXPECT_EQ(CountLivingHumansOfTeam(*t->net, 0), 1);
    EXPECT_EQ(CountLivingHumansOfTeam(*t->net, 1), 1);
}

// The fixture map has 13 humans: slot 0 is no player's, slots 1 to 12 are
// offered to players, so the spawn order list holds human 12, whose number
// is also a player's "no human".
TEST_F(LocalGame, HumanTwelveIsNeverAPlayersOnAMapOfThirteen) {
    // Three players always get a human, the spare entries standing in for
    // an entry that holds human 12.
    for (int round = 0; round < 20; ++round) {
        auto s = ServerRound({"a", "b", "c"});
        for (int p = 0; p < 3; ++p) {
            const int h = s->players.records[p].human;
            EXPECT_TRUE(h >= 1 && h < PlayerNoHuman) << h;
            EXPECT_EQ(s->world->humans[h].ownerPlayer, p);
        }
        EXPECT_EQ(s->world->humans[12].ownerPlayer, -1);
        EXPECT_EQ(s->world->humans[12].state, HumanFree);
    }

    // A player on every slot: eleven humans for twelve players.
    auto s = ServerRound({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
    World& w = *s->world;
    int none = -1;
    for (int p = 0; p < PlayerRecordCount; ++p) {
        const int h = s->players.records[p].human;
        if (h == PlayerNoHuman) none = p;
        if (h != PlayerNoHuman) {
            EXPECT_EQ(w.humans[h].ownerPlayer, p);
        }
    }
    ASSERT_GE(none, 0);
    // PlayerNoHuman equals 12, which is a valid index on this map. HumanOfPlayer turns it into -1,
    // so a caller that checks for -1 cannot take human 12 for the player's.
    EXPECT_EQ(HumanOfPlayer(*s->net, none), -1);
    EXPECT_EQ(w.humans[12].ownerPlayer, -1);
    EXPECT_EQ(w.humans[12].state, HumanFree);

    // The humanless player's stale state moves no human.
    const Human before = w.humans[12];
    HumanStateMessage m;
    // 30 in 6 steps would move human 12 by 5 on the first interpolation if the player's human
    // number were used as an index unchecked.
    m.x = before.x + 30.0f, m.y = before.y, m.z = before.z;
    m.steps = 6;
    m.motion = MotionRun;
    m.legStep = 3;
    StoreHumanState(*s->net, none, m);
    InterpolateRemoteHumans(*s->net);
    EXPECT_EQ(w.humans[12].x, before.x);
    EXPECT_EQ(w.humans[12].motion, before.motion);
    EXPECT_EQ(w.humans[12].legStep, before.legStep);

    // Red wiped out: blue players +1, red -1, the humanless one unchanged.
    for (int p = 0; p < PlayerRecordCount; ++p) {
        const int h = s->players.records[p].human;
        // PlayerNoHuman is tested first, since w.humans[12] exists on this map and would otherwise
        // be read as the human of a player who has none.
        if (h != PlayerNoHuman && w.humans[h].team == 0) w.humans[h].state = HumanDead;
    }
    CheckTeamWipeout(*s->net);
    ASSERT_TRUE(s->Logged("red team was wiped out - BLUE team win"));
    for (int p = 0; p < PlayerRecordCount; ++p) {
        const int h = s->players.records[p].human;
        const int expected = h == PlayerNoHuman ? 0 : w.humans[h].team == 1 ? 1 : -1;
        EXPECT_EQ(s->players.records[p].score, expected) << p;
    }

    // A client links no player to human 12, whatever the table says.
    auto c = Make(NetRoleClient);
    JoinPlayers(*c, {"me", "you"});
    LoadRoundMap(*c->net);
    c->players.records[0].human = 3;
    c->players.records[1].human = 12;
    // Linking comes first: it sets ownerPlayer from the records, and the removal frees humans
    // without an owner. In the other order human 3 would not be linked yet when the removal looks
    // at it.
    LinkPlayersToHumans(*c->net);
    RemoveUnownedHumans(*c->net);
    EXPECT_EQ(c->world->humans[3].ownerPlayer, 0);
    EXPECT_EQ(c->world->humans[12].ownerPlayer, -1);
    EXPECT_EQ(c->world->humans[12].state, HumanFree);
}

TEST_F(LocalGame, DeathsCreditKillsAndNameTheKiller) {
    auto s = ServerRound({"a", "b", "c"});
    World& w = *s->world;
    const auto human = [&](int p) -> Human& { return w.humans[s->players.records[p].human]; };
    // Two of the three share a team.
    int x = -1, y = -1;
    // Three players on two teams leave two on the same one, so a pair turns up. Setting x then
    // ends both loops through their x < 0 conditions.
    for (int i = 0; i < 3 && x < 0; ++i)
        for (int j = 0; j < 3 && x < 0; ++j)
            if (i != j && human(i).team == human(j).team) x = i, y = j;
    ASSERT_GE(x, 0);
    // The slots add up to 0 + 1 + 2 = 3, so taking away the pair leaves the third: x = 0 and y = 2
    // give 1.
    const int other = 3 - x - y;
    ASSERT_EQ(human(x).team, human(y).team);
    // The id sits in the client data and not in the player record, so it outlives the reset below
    // and can still name the killer in the log, as AB-CD-EF behind the empty record's name.
    s->net->clients[x].envId = EnvId{{0xAB, 0xCD, 0xEF}};
    ResetPlayerRecord(s->players.records[x]);  // the team-killer has left
    human(y).hp = 0;
    human(y).lastAttacker = s->players.records[x].human;
    // Read before the deaths are handled, so the check further down is on the added 1.2 and not on
    // a starting value.
    const float before = s->net->clients[x].kickScore;
    CheckHumanDeaths(*s->net);
    char expected[96];
    std::snprintf(expected, sizeof expected, "<none>(AB-CD-EF) killed %s (TK)",
                  s->players.records[y].name);
    EXPECT_TRUE(s->Logged(expected));
    // A team kill takes a kill away instead of adding one, even from a player who has left.
    EXPECT_EQ(s->players.records[x].kills, -1);
    EXPECT_FLOAT_EQ(s->net->clients[x].kickScore, before + 1.2f);
    EXPECT_EQ(s->net->clients[x].kickReason, KickReasonTeamKill);
    EXPECT_EQ(s->players.records[y].deaths, 1);

    // Falling out of the map.
    human(other).y = -10.5f;
    CheckHumanDeaths(*s->net);
    std::snprintf(expected, sizeof expected, "%s died", s->players.records[other].name);
    EXPECT_TRUE(s->Logged(expected));
    EXPECT_EQ(human(other).state, HumanDying);
}

// The two stand one against one, and both die before the single wipeout check. Red's wipeout gives
// blue +1 and red -1, blue's the reverse, so both scores end at 0; stopping at the first wiped-out
// team would leave them at 1 and -1.
TEST_F(LocalGame, BothTeamsWipedOutInOneFrameLeaveTheScores) {
    auto s = ServerRound({"a", "b"});
    for (int p = 0; p < 2; ++p) {
        Human& h = s->world->humans[s->players.records[p].human];
        h.hp = 0;
        h.lastAttacker = s->players.records[p].human;
    }
    CheckHumanDeaths(*s->net);
    CheckTeamWipeout(*s->net);
    EXPECT_TRUE(s->Logged("red team was wiped out - BLUE team win"));
    EXPECT_TRUE(s->Logged("blue team was wiped out - RED team win"));
    EXPECT_EQ(s->players.records[0].score, 0);
    EXPECT_EQ(s->players.records[1].score, 0);
    EXPECT_EQ(s->net->roundEndState, RoundEndOver);
}

TEST_F(LocalGame, RoundTimerAndCountdowns) {
    auto s = ServerRound({"a", "b"});
    NetGame& g = *s->net;
    ASSERT_EQ(s->shell.screenState, ScreenStatePlaying);
    // The call takes one frame off first: 1001 becomes 1000, which the log gives as 30 sec, about
    // 33 frames a second. In the same way 1 becomes 0 below and the round is over.
    g.roundFramesLeft = 1001;
    UpdateRoundTimer(g);
    EXPECT_TRUE(s->Logged("time remaining: 30sec"));
    g.roundFramesLeft = 1;
    UpdateRoundTimer(g);
    EXPECT_TRUE(s->Logged("time is up!"));
    EXPECT_EQ(g.roundEndState, RoundEndOver);
    // The countdown lasts 100 frames: after 99 calls the screen is still the round's, and the
    // hundredth goes back to the menu and clears roundEndState.
    for (int f = 0; f < 99; ++f)
        UpdateRoundCountdown(g);
    EXPECT_EQ(s->shell.screenState, ScreenStatePlaying);
    UpdateRoundCountdown(g);
    EXPECT_EQ(s->shell.screenState, ScreenStateMenu);
    EXPECT_EQ(g.roundEndState, RoundEndNone);

    // The automatic start waits for two connections, then 100 menu frames.
    g.activeConnections = 1;
    EXPECT_FALSE(AutoRoundStartDue(g));
    g.activeConnections = 2;
    ASSERT_TRUE(AutoRoundStartDue(g));
    // Once the start is scheduled AutoRoundStartDue turns false, which keeps a caller that asks
    // again from scheduling it anew and starting the 100 frames over. UpdateRoundCountdown runs
    // this countdown as well.
    ScheduleAutoRoundStart(g, 0);
    EXPECT_FALSE(AutoRoundStartDue(g));
    for (int f = 0; f < 100; ++f)
        UpdateRoundCountdown(g);
    EXPECT_EQ(s->shell.screenState, ScreenStatePlaying);
}

TEST_F(LocalGame, OwnDeathDropsWhatTheHumanCarries) {
    for (int carried : {2, 0}) {
        auto c = Make(NetRoleClient);
        JoinPlayers(*c, {"me"});
        LoadRoundMap(*c->net);
        c->players.ownPlayerSlot = 0;
        c->players.records[0].human = 1;
        Human& h = c->world->humans[1];
        // Weapon 0 is an empty hand, so the second turn has nothing to drop.
        h.weapon[0] = carried ? 3 : 0;
        h.weapon[1] = carried ? 10 : 0;
        ClearOutgoing(*c);
        MsgFrame f;
        EncodeHumanDeath(HumanDeathMessage{1, 45}, f);
        Place(*c, f);
        ProcessClientMessages(*c->net);
        EXPECT_EQ(h.state, HumanDying);
        EXPECT_EQ(h.hitDirection, 45);
        // One MsgWeaponDrop per weapon carried, then one MsgWeaponChange, which goes out even with
        // empty hands: three messages in the first turn, one in the second.
        std::vector<uint8_t> expected(static_cast<size_t>(carried), MsgWeaponDrop);
        expected.push_back(MsgWeaponChange);
        std::vector<uint8_t> sent = Outgoing(*c);
        // Keep-alives are no part of the answer to the death and are taken out, so that one queued
        // along the way does not upset the comparison.
        std::erase(sent, static_cast<uint8_t>(MsgKeepAlive));
        EXPECT_EQ(sent, expected) << carried;
        EXPECT_EQ(h.weapon[0], 0);
        EXPECT_EQ(h.weapon[1], 0);
    }
}

TEST_F(LocalGame, ClientHandlersOfShotsAndPickUps) {
    auto c = Make(NetRoleClient);
    JoinPlayers(*c, {"me", "you"});
    LoadRoundMap(*c->net);
    c->players.ownPlayerSlot = 0;
    c->players.records[0].human = 1;
    c->players.records[1].human = 2;
    LinkPlayersToHumans(*c->net);
    MsgFrame f;

    // The own shot comes back without its fire effects; another's brings them.
    BulletShotMessage shot;
    shot.life = 40;
    shot.speed = 4;
    shot.shooter = 1;
    EncodeBulletShot(shot, f);
    const int effects = LiveEffects(*c);
    Place(*c, f);
    ProcessClientMessages(*c->net);
    EXPECT_EQ(c->LiveBullets(), 1);
    EXPECT_EQ(LiveEffects(*c), effects);
    shot.shooter = 2;
    EncodeBulletShot(shot, f);
    Place(*c, f);
    ProcessClientMessages(*c->net);
    EXPECT_EQ(c->LiveBullets(), 2);
    EXPECT_GT(LiveEffects(*c), effects);

    // A pick-up of an item nobody has changes nothing.
    World& w = *c->world;
    Human& you = w.humans[2];
    you.weapon[you.slot] = 0;
    std::vector<WorldWeapon> before(std::begin(w.worldWeapons), std::end(w.worldWeapons));
    EncodeWeaponPickup(WeaponPickupMessage{2, 0x7777}, f);
    Place(*c, f);
    ProcessClientMessages(*c->net);
    EXPECT_EQ(you.weapon[you.slot], 0);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(w.worldWeapons[i].weapon, before[i].weapon);
}

TEST_F(LocalGame, OwnPickUpAndGrenadeExplosionByItsId) {
    auto c = Make(NetRoleClient);
    JoinPlayers(*c, {"me"});
    LoadRoundMap(*c->net);
    c->players.ownPlayerSlot = 0;
    c->players.records[0].human = 1;
    World& w = *c->world;
    Human& me = w.humans[1];
    me.weapon[me.slot] = 0;
    MsgFrame f;
    WeaponDropMessage drop;
    drop.x = 3.0f, drop.y = 1.0f, drop.z = 3.0f;
    drop.weapon = 5;
    drop.loaded = 7;
    drop.reserve = 21;
    drop.itemId = 0x12345678u;
    EncodeWeaponDrop(drop, f);
    Place(*c, f);
    // Drop and pick-up wait in the queue together and are handled by one call, in order. The
    // pick-up finds its item by itemId, so in the other order there would be nothing yet to pick
    // up.
    EncodeWeaponPickup(WeaponPickupMessage{1, 0x12345678u}, f);
    Place(*c, f);
    ProcessClientMessages(*c->net);
    EXPECT_EQ(me.weapon[me.slot], 5);
    EXPECT_EQ(me.loaded[me.slot], 7);
    EXPECT_EQ(me.reserve[me.slot], 21);
    EXPECT_EQ(me.state, HumanSwitching);
    int left = 0;
    for (const WorldWeapon& ww : w.worldWeapons)
        left += ww.weapon != 0 && static_cast<uint32_t>(ww.itemId) == 0x12345678u;
    EXPECT_EQ(left, 0);

    // Only the grenade with the message's id explodes, where the server says.
    GrenadeThrowMessage t;
    t.x = 0.0f, t.y = 5.0f, t.z = 0.0f, t.speed = 0.1f, t.active = 1, t.fuse = 90;
    t.thrower = 2;
    // The two throws differ in their id alone and take the first two grenade entries in order, so
    // the id is what leads the explosion below to entry 1.
    for (uint32_t id : {11u, 22u}) {
        t.grenadeId = id;
        EncodeGrenadeThrow(t, f);
        Place(*c, f);
    }
    ProcessClientMessages(*c->net);
    ASSERT_EQ(w.grenades[0].active, 1);
    ASSERT_EQ(w.grenades[1].active, 1);
    EXPECT_EQ(w.humans[2].armPose, ArmPoseThrow);
    EncodeGrenadeExplode(GrenadeExplodeMessage{4.0f, 5.0f, 6.0f, 22u}, f);
    Place(*c, f);
    ProcessClientMessages(*c->net);
    EXPECT_EQ(w.grenades[0].active, 1);
    EXPECT_EQ(w.grenades[1].active, 0);
    EXPECT_EQ(w.grenades[1].x, 4.0f);
}

// The message carries a seed instead of the pellets, and both clients work out the six directions
// from it. The comparison is exact and covers the entire array, so the pellets must also land in
// the same entries.
TEST_F(LocalGame, ShotgunPelletsAgreeOnTwoPeers) {
    auto a = Make(NetRoleClient);
    auto b = Make(NetRoleClient);
    ShotgunShotMessage shot;
    shot.x = 1.0f, shot.y = 1.5f, shot.z = 2.0f, shot.yaw = 0.3f, shot.pitch = 0.1f;
    shot.seed = 1234;
    shot.shooter = 1;
    MsgFrame f;
    EncodeShotgunShot(shot, f);
    for (Peer* p : {a.get(), b.get()}) {
        LoadRoundMap(*p->net);
        Place(*p, f);
        ProcessClientMessages(*p->net);
        EXPECT_EQ(p->LiveBullets(), 6);
    }
    for (int i = 0; i < MaxBullets; ++i) {
        EXPECT_EQ(a->world->bullets[i].shotId, b->world->bullets[i].shotId);
        EXPECT_EQ(a->world->bullets[i].yaw, b->world->bullets[i].yaw);
        EXPECT_EQ(a->world->bullets[i].pitch, b->world->bullets[i].pitch);
    }
}

TEST_F(LocalGame, InterpolationGlidesInSixStepsAndRestarts) {
    auto s = ServerRound({"a", "b"});
    const int h = s->players.records[0].human;
    Human& human = s->world->humans[h];
    human.x = 0.0f;
    human.yaw = 3.1f;
    HumanStateMessage m;
    // y and z are the human's own, so the position changes in x alone: 6 to go in 6 steps, 1 a
    // call.
    m.x = 6.0f, m.y = human.y, m.z = human.z;
    // From 3.1 to -3.1 the plain difference is -6.2, taken in steps of about -1.033, so three of
    // them bring yaw to 0. The short way over pi would be about 0.083 long.
    m.yaw = -3.1f;
    m.steps = 6;
    m.motion = MotionWalk;
    StoreHumanState(*s->net, 0, m);
    for (float expected : {1.0f, 2.0f, 3.0f}) {
        InterpolateRemoteHumans(*s->net);
        EXPECT_NEAR(human.x, expected, 1e-5f);
    }
    // Through 0, the long way round.
    EXPECT_NEAR(human.yaw, 0.0f, 1e-5f);
    EXPECT_EQ(human.motion, MotionWalk);
    // The new state arrives halfway, at x = 3. The six steps start over from there, so the
    // remaining 6 again go at 1 a call and end at 9; a seventh call must not carry the human past
    // it.
    m.x = 9.0f;
    StoreHumanState(*s->net, 0, m);
    for (int f = 0; f < 6; ++f)
        InterpolateRemoteHumans(*s->net);
    EXPECT_NEAR(human.x, 9.0f, 1e-5f);
    InterpolateRemoteHumans(*s->net);
    EXPECT_NEAR(human.x, 9.0f, 1e-5f);
}

TEST_F(LocalGame, ADeadHumanSendsNoState) {
    auto c = Make(NetRoleClient);
    JoinPlayers(*c, {"me"});
    LoadRoundMap(*c->net);
    c->players.ownPlayerSlot = 0;
    c->players.records[0].human = 1;
    c->shell.view.viewHuman = 1;
    c->shell.frameCounter = 12;
    for (const auto& [state, sends] : {std::pair{HumanDead, false}, {HumanDying, true}}) {
        // Cleared in each turn, so the size below counts the messages of one call.
        ClearOutgoing(*c);
        c->world->humans[1].state = state;
        SendOwnHumanState(*c->net);
        EXPECT_EQ(Outgoing(*c).size(), sends ? 1u : 0u) << int(state);
    }
}

}  // namespace
}  // namespace netgame
