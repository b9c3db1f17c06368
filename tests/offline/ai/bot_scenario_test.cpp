// Bots over many frames of the real world steps, seeded: outcomes within
// frame bounds, never traces. A patrol visits its points in order and waits
// at the last; a bot sees the player and fires and the player's hit points
// fall, unless a wall is between; a bot shot in the back turns and fights
// the shooter; a higher level shoots sooner and hits more; a zombie bites
// once per 25 frames and holds its victim; a fighting bot on a platform
// never walks off it; and two worlds with one seed stay identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "offline/ai/bot_senses.h"
#include "tests/offline/ai/bot_fixture.h"

namespace {

constexpr float Deg = 0.017453289f;

TEST(BotScenario, APatrolVisitsItsPointsInOrderAndWaitsAtTheLast) {
    BotFixture f;
    f.world->random.Seed(11);
    const int c = f.AddWaypoint(6, 12, WaypointWait, 0, 0.5f);
    f.points->points[c].param2 = static_cast<int16_t>(c);
    const int b = f.AddWaypoint(-6, 12, WaypointRun, static_cast<int16_t>(c));
    const int a = f.AddWaypoint(0, 6, WaypointWalk, static_cast<int16_t>(b));
    f.Spawn(0, 0, 0, Level5Type, 1, -1, -1, static_cast<int16_t>(a));
    std::vector<int> visited;
    const int arrived = f.FramesUntil(1500, [&] {
        const int p = f.H(0).pathPoint;
        if (visited.empty() || visited.back() != p) visited.push_back(p);
        return p == c && HorizontalDistance(f.H(0), 6, 12) <= 1.0f;
    });
    ASSERT_GT(arrived, 0);
    EXPECT_EQ(visited, (std::vector<int>{a, b, c}));
    for (int n = 0; n < 300; ++n) {
        f.Frame();
        ASSERT_LE(HorizontalDistance(f.H(0), 6, 12), 1.0f) << n;
        ASSERT_EQ(f.H(0).pathPoint, c);
    }
}

// Bot 0 (team 1) looking at the player's human 1 (team 0) 10 ahead.
struct Standoff : BotFixture {
    explicit Standoff(bool wall, uint32_t seed = 5) {
        if (wall) SetBoxes(*map, {BotFloor, Box{-4, 0, 4, 4, 5, 5}});
        world->random.Seed(seed);
        Spawn(0, 0, 0, Level5Type, 1);
        Spawn(0, 10, 3.141592f, Level5Type, 0);
        playerHuman = 1;
    }
};

TEST(BotScenario, ABotSeesThePlayerFiresAndThePlayersHitPointsFall) {
    Standoff f(false);
    const int16_t hp = f.H(1).hp;
    const int fights = f.FramesUntil(60, [&] {
        return f.bots.botState[0] == BotNearCombat && f.bots.botTarget[0] == 1 && f.BulletOfTeam(1);
    });
    EXPECT_GT(fights, 0);
    EXPECT_GT(f.FramesUntil(300, [&] { return f.H(1).hp < hp; }), 0);
}

TEST(BotScenario, AWallBetweenKeepsTheBotFromFighting) {
    Standoff f(true);
    const int fights = f.FramesUntil(300, [&] {
        return f.bots.botState[0] == BotNearCombat || f.bots.botState[0] == BotFarCombat;
    });
    EXPECT_EQ(fights, -1);
}

TEST(BotScenario, ABotShotInTheBackTurnsToTheShooterAndFightsIt) {
    BotFixture f;
    f.world->random.Seed(3);
    f.Spawn(0, 0, 0, Level5Type, 1);
    f.Spawn(0, -8, 0, Level5Type, 0);  // behind the bot, facing its back
    f.playerHuman = 1;
    f.H(0).hp = 2000;
    // The player's shot, from its eyes along +z.
    ASSERT_GE(AddBullet(*f.world, 0, BotEyeHeight - 0.6f, -8, 0, 0, 60, 40, 30, 0, 0), 0);
    EXPECT_GT(f.FramesUntil(10, [&] { return f.H(0).hitDirection != HitDirectionNone; }), 0);
    EXPECT_GT(f.FramesUntil(2, [&] { return f.bots.botState[0] == BotAlert; }), 0);
    // Turned within 2 degrees of the shot's direction: the shooter ahead.
    const int faced = f.FramesUntil(200, [&] {
        float d = 3.141592f - f.H(0).yaw;
        WrapAngle(d);
        return std::fabs(d) < 2.0f * Deg || f.bots.botState[0] >= BotNearCombat;
    });
    EXPECT_GT(faced, 0);
    EXPECT_GT(
        f.FramesUntil(
            200, [&] { return f.bots.botState[0] >= BotNearCombat && f.bots.botTarget[0] == 1; }),
        0);
}

// Frames to the first shot and hits in 150 frames of a bot of `type`
// (with an AK47) 15 ahead of a player's human that cannot die.
struct Trial {
    int firstShot;
    int hits;
};
Trial Duel(int8_t type, uint32_t seed) {
    BotFixture f;
    f.world->random.Seed(seed);
    f.Spawn(0, 0, 0, type, 1, -1, WeaponAk47);
    f.Spawn(0, 15, 0, Level5Type, 0);
    f.playerHuman = 1;
    f.H(1).hp = 30000;
    Trial t{-1, 0};
    ValidatePointRefs(*f.world, *f.points, *f.refs);
    int16_t hp = f.H(1).hp;
    for (int n = 1; n <= 150; ++n) {
        f.Frame();
        if (t.firstShot < 0 && f.BulletOfTeam(1)) t.firstShot = n;
        if (f.H(1).hp < hp) ++t.hits;
        hp = f.H(1).hp;
        f.H(1).hp = 30000;
        hp = 30000;
    }
    if (t.firstShot < 0) t.firstShot = 1000;
    return t;
}

TEST(BotScenario, AHigherLevelShootsSoonerAndHitsMore) {
    std::vector<int> first[2];
    int hits[2] = {0, 0};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        for (int k = 0; k < 2; ++k) {
            const Trial t = Duel(k == 0 ? Level1Type : Level5Type, seed);
            first[k].push_back(t.firstShot);
            hits[k] += t.hits;
        }
    }
    for (auto& v : first)
        std::sort(v.begin(), v.end());
    EXPECT_LT(first[1][100], first[0][100]);
    EXPECT_GT(hits[1], hits[0]);
}

TEST(BotScenario, AZombieBitesOncePer25FramesSlowsAndPullsItsVictim) {
    BotFixture f;
    f.world->random.Seed(9);
    f.Spawn(0, 0, 0, ZombieType, 1);
    f.Spawn(0, 0.5f, 0, Level5Type, 0);
    f.playerHuman = 1;
    f.H(1).hp = 30000;
    f.H(0).pitch = -0.2f;
    f.bots.botState[0] = BotNearCombat;
    f.bots.botTarget[0] = 1;
    ValidatePointRefs(*f.world, *f.points, *f.refs);
    int bites = 0, grabbed = 0;
    for (int n = 0; n < 100; ++n) {
        f.H(1).vx = 0.05f;  // the victim tries to run off sideways
        f.H(1).vz = 0.0f;
        BotContext c{*f.world, f.pointView, f.bots, f.worldDraws, f.playerHuman};
        UpdateBots(c, 1);
        const uint16_t bits = f.H(0).controlBits;
        if (bits & ControlFire) ++bites;
        EXPECT_EQ(bits & (ControlBack | ControlStrafeLeft | ControlStrafeRight), 0) << n;
        if (std::fabs(f.H(1).vx - 0.05f) > 1e-6f) {
            // Grabbed: 10 % of the speed kept, pulled by at most 0.042.
            ++grabbed;
            EXPECT_LE(std::hypot(f.H(1).vx - 0.005, f.H(1).vz), 0.04201) << n;
        }
        UpdateOfflineHumans(*f.world, f.shell, f.playerHuman);
        f.H(1).hp = 30000;
    }
    EXPECT_EQ(bites, 4);
    EXPECT_GT(grabbed, 50);
}

// A 3 x 3 platform 3 above the ground, with or without a floor behind it at
// its height; the bot fights a target on the ground ahead.
TEST(BotScenario, AFightingBotOnAPlatformNeverLeavesIt) {
    for (bool floorBehind : {false, true}) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            BotFixture f;
            f.world->random.Seed(seed);
            if (floorBehind)
                SetBoxes(*f.map, {BotFloor, Box{-1.5f, 2, -1.5f, 1.5f, 3, 1.5f},
                                  Box{-1.5f, 2, -12, 1.5f, 3, -1.5f}});
            else
                SetBoxes(*f.map, {BotFloor, Box{-1.5f, 2, -1.5f, 1.5f, 3, 1.5f}});
            f.Spawn(0, 0, 0, Level5Type, 1);
            f.H(0).y = 3.0f;
            f.Spawn(0, 12, 3.141592f, Level5Type, 0);
            f.playerHuman = 1;
            f.H(1).hp = 30000;
            f.bots.botState[0] = BotNearCombat;
            f.bots.botTarget[0] = 1;
            ValidatePointRefs(*f.world, *f.points, *f.refs);
            for (int n = 0; n < 500; ++n) {
                f.Frame();
                f.H(1).hp = 30000;
                const Human& h = f.H(0);
                const bool onPlatform = h.y > 2.9f && std::fabs(h.x) < 1.6f && h.z < 1.6f &&
                                        (floorBehind || h.z > -1.6f);
                ASSERT_TRUE(onPlatform) << "seed " << seed << " behind " << floorBehind << " frame "
                                        << n << " at " << h.x << " " << h.y << " " << h.z;
            }
        }
    }
}

uint64_t Hash(const World& w, const BotTable& b) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (size_t k = 0; k < n; ++k)
            h = (h ^ c[k]) * 1099511628211ull;
    };
    for (const Human& x : w.humans) {
        mix(&x.x, sizeof x.x), mix(&x.y, sizeof x.y), mix(&x.z, sizeof x.z);
        mix(&x.yaw, sizeof x.yaw), mix(&x.pitch, sizeof x.pitch), mix(&x.hp, sizeof x.hp);
        mix(&x.controlBits, sizeof x.controlBits), mix(&x.state, sizeof x.state);
        mix(&x.pathPoint, sizeof x.pathPoint);
    }
    for (const Bullet& x : w.bullets)
        mix(&x.x, sizeof x.x), mix(&x.life, sizeof x.life);
    mix(b.botState, sizeof b.botState), mix(b.botTarget, sizeof b.botTarget);
    mix(b.botReturnFrames, sizeof b.botReturnFrames);
    mix(&w.random.state, sizeof w.random.state);
    return h;
}

// A skirmish of eight a side among cover walls, with a patrol each.
void Skirmish(BotFixture& f, uint32_t seed) {
    f.world->random.Seed(seed);
    SetBoxes(*f.map, {BotFloor, Box{-6, 0, -1, -2, 2, 0}, Box{2, 0, 1, 6, 2, 2}});
    const int w1 = f.AddWaypoint(8, 0, WaypointRun, 0);
    const int w0 = f.AddWaypoint(-8, 0, WaypointRun, static_cast<int16_t>(w1));
    f.points->points[w1].param2 = static_cast<int16_t>(w0);
    for (int k = 0; k < 16; ++k) {
        const int8_t team = static_cast<int8_t>(k % 2);
        const int8_t type = k % 5 == 0 ? ZombieType : (k % 3 == 0 ? Level1Type : Level5Type);
        f.Spawn(static_cast<float>(k - 8), team ? 12.0f : -12.0f, team ? 3.14f : 0.0f, type, team,
                -1, -1, static_cast<int16_t>(k % 4 == 0 ? w0 : -1));
    }
    f.playerHuman = -1;
}

TEST(BotScenario, TwoWorldsWithOneSeedStayIdenticalFor1000Frames) {
    BotFixture a, b;
    Skirmish(a, 77);
    Skirmish(b, 77);
    a.FramesUntil(1000, [] { return false; });
    b.FramesUntil(1000, [] { return false; });
    EXPECT_EQ(Hash(*a.world, a.bots), Hash(*b.world, b.bots));
    // A different seed gives a different fight (the hash sees the AI).
    BotFixture c;
    Skirmish(c, 78);
    c.FramesUntil(1000, [] { return false; });
    EXPECT_NE(Hash(*a.world, a.bots), Hash(*c.world, c.bots));
}

}  // namespace
