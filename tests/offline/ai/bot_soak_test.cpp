// Every row of the mission table started from the generated sample data and
// played for 3,000 frames by the bot AI alone, missions once more with an
// idle player, each in the world steps of its state (a mission's game, a
// demo's list, the opening): no table used past its size, every target a
// human of the table, every living human inside the map and out of the
// walls. Also run under the address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/local_controls.h"
#include "engine/world/world_items.h"
#include "offline/ai/bot_ai.h"
#include "offline/mission/mission_start.h"
#include "offline/world/offline_humans.h"
#include "offline/world/offline_world_hooks.h"
#include "tests/offline/mission_fixture.h"

namespace {

constexpr int SoakFrames = 3000;

struct Bounds {
    float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
};

Bounds MapBounds(const BlockMap& map) {
    Bounds b;
    for (int i = 0; i < map.blockCount; ++i)
        for (int k = 0; k < 8; ++k) {
            const float x = map.blocks[i].x[k] * 0.1f, z = map.blocks[i].z[k] * 0.1f;
            b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
            b.z0 = std::min(b.z0, z), b.z1 = std::max(b.z1, z);
        }
    return b;
}

class BotSoak : public ::testing::Test, protected SampleMissionStart {
  protected:
    BotSoak() : SampleMissionStart(21) {}

    std::unique_ptr<BotTable> bots = std::make_unique<BotTable>();
    OfflineWorldHooks worldHooks{*world, game};
    GameBotRandom draws{world->random};
    bool noiseLeft = false;

    void SetUp() override {
        world->blocks = blocks.get();
        world->hooks = &worldHooks;
        world->config = &config;
    }

    // Row `r` started as the game starts it; false when it showed a box.
    bool Start(int r) {
        StartRow(r);
        ResetBotTable(*bots);
        return shell.running == 1;
    }

    // One frame of the world steps of `state`; `player` is never driven.
    void Frame(ScreenState state, int32_t player) {
        shell.screenState = state;
        const BotPoints points{mission->points, mission->refs, *world};
        BotContext c{*world, points, *bots, draws, player};
        UpdateBots(c, 1);
        for (const NoiseEvent& e : world->noiseEvents)
            noiseLeft = noiseLeft || e.tag != 0;
        if (state != ScreenStateMenu) UpdateEffects(*world);
        UpdateOfflineHumans(*world, shell, player);
        if (state == ScreenStatePlaying) UpdateGrenades(*world, shell);
        if (state != ScreenStateMenu) UpdateBullets(*world, shell);
        if (state != ScreenStateMenu) UpdateWorldWeapons(*world, shell);
        if (state == ScreenStatePlaying) UpdateArticles(*world);
    }

    // The tables and humans after a frame; an empty text when all is well.
    std::string Check(const Bounds& b) {
        const World& w = *world;
        for (int i = w.profile.bulletCount; i < MaxBullets; ++i)
            if (w.bullets[i].life) return "bullet past the table: " + std::to_string(i);
        for (int i = w.profile.grenadeCount; i < MaxGrenades; ++i)
            if (w.grenades[i].active) return "grenade past the table: " + std::to_string(i);
        if (noiseLeft) return "noise left after the AI step";
        for (int i = 0; i < w.profile.humanCount; ++i) {
            const Human& h = w.humans[i];
            const uint8_t s = bots->botState[i];
            if (s > BotFarCombat) return "state " + std::to_string(s);
            if ((s == BotNearCombat || s == BotFarCombat) &&
                (bots->botTarget[i] < 0 || bots->botTarget[i] >= w.profile.humanCount))
                return "target outside the table";
            if (!IsAliveState(h.state)) continue;
            const std::string who = "human " + std::to_string(i);
            if (h.y < VoidDeathY) return who + " alive below the map";
            if (h.x < b.x0 - 1 || h.x > b.x1 + 1 || h.z < b.z0 - 1 || h.z > b.z1 + 1)
                return who + " outside the map";
            // Embedded: both the knees and the chest inside blocks (a thin
            // slab overhead at chest height alone is not a wall).
            if (IsPointInBlock(*w.blocks, h.x, h.y + 0.3f, h.z) &&
                IsPointInBlock(*w.blocks, h.x, h.y + 1.0f, h.z))
                return who + " inside a wall at " + std::to_string(h.x) + " " +
                       std::to_string(h.y) + " " + std::to_string(h.z);
        }
        return "";
    }

    void Soak(int r, ScreenState state, int32_t player) {
        const Bounds b = MapBounds(*blocks);
        for (int n = 0; n < SoakFrames; ++n) {
            Frame(state, player);
            const std::string fault = Check(b);
            ASSERT_EQ(fault, "") << "row " << r << " player " << player << " frame " << n;
        }
    }
};

TEST_F(BotSoak, EveryMissionRowPlaysThreeThousandFramesByItsBots) {
    for (int r = 0; r < MissionCount; ++r) {
        ASSERT_TRUE(Start(r)) << r;
        const ScreenState state = r < MissionListCount     ? ScreenStatePlaying
                                  : r == MissionOpeningRow ? ScreenStateOpening
                                                           : ScreenStateMenu;
        Soak(r, state, -1);
        if (r < MissionListCount) {
            ASSERT_TRUE(Start(r)) << r;
            ASSERT_GE(game.playerHuman, 0) << r;
            Soak(r, state, game.playerHuman);
        }
    }
}

}  // namespace

namespace {

// What the sample missions give the bots to do, over all rows: waypoints of
// every mode, a random branch with two checked ways, allies whose Follow
// waypoint leads to the player's human, a grenade thrower holding its
// grenade, and the four types that name bot level 6.
TEST_F(BotSoak, TheSampleMissionsUseEveryWaypointModeBranchFollowerThrowerAndLevelSix) {
    bool modes[7] = {}, branch = false, followsPlayer = false, thrower = false;
    bool levelSix[HumanTypeCount] = {};
    for (int r = 0; r < MissionListCount; ++r) {
        ASSERT_TRUE(Start(r)) << r;
        const PointTable& t = mission->points;
        for (int i = 0; i < t.pointCount; ++i) {
            const MapPoint& p = t.points[i];
            const PointRef& ref = mission->refs.At(i);
            if (p.kind == PointWaypoint && p.param1 >= 0 && p.param1 < 7) modes[p.param1] = true;
            if (p.kind == PointRandomBranch && ref.branch[0] >= 0 && ref.branch[1] >= 0)
                branch = true;
            if (p.kind == PointWaypoint && p.param1 == 3 && ref.leader == game.playerHuman &&
                ref.leader >= 0)
                followsPlayer = true;
        }
        for (int i = 0; i < world->profile.humanCount; ++i) {
            const Human& h = world->humans[i];
            if (h.state == HumanFree) continue;
            if (h.botLevel == 6) levelSix[h.type] = true;
            if (h.weapon[0] == WeaponGrenade && h.weapon[1] != WeaponGrenade) thrower = true;
        }
    }
    for (int m = 0; m < 7; ++m)
        EXPECT_TRUE(modes[m]) << m;
    EXPECT_TRUE(branch);
    EXPECT_TRUE(followsPlayer);
    EXPECT_TRUE(thrower);
    for (int type : {9, 23, 38, 42})
        EXPECT_TRUE(levelSix[type]) << type;
}

}  // namespace
