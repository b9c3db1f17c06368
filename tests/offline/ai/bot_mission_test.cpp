// Bots under a mission's event chains, over many seeded frames of the real
// world steps with the events checked after them as the game state does: a
// release lets a bot waiting at its post walk on, and a human turned to the
// player's side is no longer anyone's enemy to see or fight.
#include <gtest/gtest.h>

#include "offline/ai/bot_senses.h"
#include "offline/mission/mission_events.h"
#include "tests/offline/ai/bot_fixture.h"

namespace {

constexpr float Pi = 3.141592f;

// The player's human stands far off behind a wall, out of every bot's
// sight and hearing, so the mission runs while its enemies live.
struct MissionBots : BotFixture {
    EventChains chains;
    MissionMessages messages;
    OfflineFrameHooks frameHooks;
    MissionEventContext events{*world, game, *points, *refs, chains, messages, frameHooks};

    explicit MissionBots(uint32_t seed) {
        SetBoxes(*map, {BotFloor, Box{-50, 0, -36, 0, 10, -35}});
        world->random.Seed(seed);
        playerHuman = Spawn(-45, -45, Pi, Level5Type, 0);
    }
    // The event point that heads chain 0.
    int Head(int8_t kind, int16_t param1, int16_t next = -1) {
        const int p = AddPoint(kind, 0, 0, param1, next);
        points->points[p].id = EventChainHeadIds[0];
        return p;
    }
    // A spawn point naming human `slot`, as the placement leaves it.
    int SpawnPointOf(int slot) {
        const int p = AddPoint(PointHumanSpawn, H(slot).x, H(slot).z, -1, -1);
        points->points[p].id = static_cast<int16_t>(slot);
        return p;
    }
    void Start() {
        FindEventChainHeads(*points, chains);
        ValidatePointRefs(*world, *points, *refs);
        CheckMissionEvents(events, 1);
    }
    // One game frame: the world steps, then the events while the mission runs.
    void MissionFrame() {
        Frame();
        UpdateArticles(*world);
        if (game.missionResult == MissionRunning) CheckMissionEvents(events, 0);
    }
    template <class Done>
    int MissionFramesUntil(int limit, Done done) {
        for (int n = 1; n <= limit; ++n) {
            MissionFrame();
            if (done()) return n;
        }
        return -1;
    }
};

// A 2-second timer, then (when `release`) the release of the bot's post.
// 66 frames of waiting, the release on frame 67, the walk from frame 68.
constexpr int ReleaseFrame = 67;

TEST(BotMission, AReleaseEventLetsAWaitingBotWalkOn) {
    for (int16_t mode : {WaypointWait, WaypointWaitForAlert}) {
        for (bool release : {true, false}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " release " << release);
            MissionBots f(21);
            const int on = f.AddWaypoint(0, 15, WaypointWait, 0);
            f.points->points[on].param2 = static_cast<int16_t>(on);
            const int post = f.AddWaypoint(0, 0, mode, static_cast<int16_t>(on));
            const int bot = f.Spawn(0, 0, 0, Level5Type, 1, -1, -1, static_cast<int16_t>(post));
            const int16_t seconds = 2;
            if (release) {
                const int r = f.AddPoint(PointEventRelease, 0, 0, static_cast<int16_t>(post), -1);
                f.Head(PointEventTimer, seconds, static_cast<int16_t>(r));
            } else {
                f.Head(PointEventTimer, seconds);
            }
            f.Start();
            for (int n = 1; n <= ReleaseFrame; ++n) {
                f.MissionFrame();
                ASSERT_EQ(f.H(bot).pathPoint, post) << n;
                ASSERT_LE(HorizontalDistance(f.H(bot), 0, 0), 1.0f) << n;
            }
            EXPECT_EQ(f.points->points[post].param1,
                      release ? static_cast<int16_t>(WaypointWalk) : mode);
            const int arrived = f.MissionFramesUntil(600, [&] {
                return f.H(bot).pathPoint == on && HorizontalDistance(f.H(bot), 0, 15) <= 1.0f;
            });
            if (release) {
                EXPECT_GT(arrived, 0);
                EXPECT_EQ(f.bots.botState[bot], BotPatrol);
            } else {
                EXPECT_EQ(arrived, -1);
                EXPECT_EQ(f.H(bot).pathPoint, post);
                EXPECT_LE(HorizontalDistance(f.H(bot), 0, 0), 1.0f);
            }
            EXPECT_EQ(f.game.missionResult, MissionRunning);
        }
    }
}

// Bot A of the player's side waits facing away from enemy E 12 behind it;
// a timer releases A, which walks to a post 7 before E's back. With the
// release, the same chain turns E to the player's side.
TEST(BotMission, AnEnemyTurnedFriendlyIsNoLongerSeenOrFought) {
    for (bool turn : {false, true}) {
        SCOPED_TRACE(testing::Message() << "turn " << turn);
        MissionBots f(33);
        const int ahead = f.AddWaypoint(0, 5, WaypointWait, 0);
        f.points->points[ahead].param2 = static_cast<int16_t>(ahead);
        const int post = f.AddWaypoint(0, 0, WaypointWait, static_cast<int16_t>(ahead), Pi);
        const int a = f.Spawn(0, 0, Pi, Level5Type, 0, -1, -1, static_cast<int16_t>(post));
        const int e = f.Spawn(0, 12, 0, Level5Type, 1);
        f.H(e).hp = 30000;
        int next = -1;
        if (turn) {
            next = f.AddPoint(PointEventTurnFriendly, 0, 0, static_cast<int16_t>(f.SpawnPointOf(e)),
                              -1);
        }
        const int r = f.AddPoint(PointEventRelease, 0, 0, static_cast<int16_t>(post),
                                 static_cast<int16_t>(next));
        f.Head(PointEventTimer, 1, static_cast<int16_t>(r));
        f.Start();
        // Timer on frame 33, release and turn on frame 34.
        for (int n = 1; n <= 34; ++n) {
            f.MissionFrame();
            ASSERT_EQ(f.bots.botState[a], BotPatrol) << n;
        }
        EXPECT_EQ(f.points->points[post].param1, WaypointWalk);
        EXPECT_EQ(f.H(e).team, turn ? 0 : 1);
        if (!turn) {
            // The control: A walks into sight of E and fights it.
            EXPECT_GT(f.MissionFramesUntil(300,
                                           [&] {
                                               return f.bots.botState[a] >= BotNearCombat &&
                                                      f.bots.botTarget[a] == e;
                                           }),
                      0);
            continue;
        }
        // No enemy left: the mission is won the next frame.
        f.MissionFrame();
        EXPECT_EQ(f.game.missionResult, MissionWin);
        const int16_t hp = f.H(e).hp;
        bool reached = false;
        for (int n = 0; n < 500; ++n) {
            f.MissionFrame();
            reached =
                reached || (f.H(a).pathPoint == ahead && HorizontalDistance(f.H(a), 0, 5) <= 1.0f);
            ASSERT_EQ(f.bots.botState[a], BotPatrol) << n;
            ASSERT_EQ(f.bots.botState[e], BotPatrol) << n;
            ASSERT_EQ(f.H(e).hp, hp) << n;
        }
        // A stood 7 before E, facing it, and let it be.
        EXPECT_TRUE(reached);
        EXPECT_LE(HorizontalDistance(f.H(a), 0, 5), 1.0f);
    }
}

}  // namespace
