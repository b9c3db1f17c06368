// A world for the bot AI tests: the offline profile on a flat floor (with
// walls and platforms added per test), a point table built in code, the AI's
// table, a scripted source of draws that counts what it hands out, and the
// player's human chosen per test. Step() runs one AI step; Frames() runs
// the AI and the humans' movement frame after frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "engine/world/world_items.h"
#include "offline/ai/bot_ai.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_humans.h"
#include "offline/world/offline_world_hooks.h"
#include "tests/engine/block_fixtures.h"

// Hands out `script` in order, then `fallback` for ever; counts every draw.
struct ScriptedBotRandom : BotRandom {
    std::vector<int> script;
    int fallback = 1;
    size_t used = 0;
    int Next() override {
        const int r = used < script.size() ? script[used] : fallback;
        ++used;
        return r;
    }
};

// The floor's top is at y 0; it reaches 50 units every way.
constexpr Box BotFloor{-50.0f, -1.0f, -50.0f, 50.0f, 0.0f, 50.0f};

// Offline human types by bot level (each holds slot 1 at spawn).
constexpr int8_t Level5Type = 3;   // SIG-556 in hand, B.93R SD in slot 0
constexpr int8_t Level1Type = 16;  // Gurkha knife in hand
constexpr int8_t Level6Type = 9;   // one past the table: the level-5 row
constexpr int8_t ZombieType = 29;  // level 1

struct BotFixture {
    std::unique_ptr<BlockMap> map = NewBlockMap();
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PointTable> points = std::make_unique<PointTable>();
    BotTable bots;
    ScriptedBotRandom scripted;
    ShellState shell;
    std::unique_ptr<PointRefs> refs = std::make_unique<PointRefs>();
    BotPoints pointView{*points, *refs, *world};
    int32_t playerHuman = -1;
    OfflineState game;
    OfflineWorldHooks hooks{*world, game};
    GameBotRandom worldDraws{world->random};

    BotFixture() {
        world->profile = OfflineWorldProfile();
        world->blocks = map.get();
        world->hooks = &hooks;
        world->random.Seed(7);
        shell.view.viewHuman = -1;
        shell.screenState = ScreenStatePlaying;
        SetBoxes(*map, {BotFloor});
    }

    // The points' references are checked against the world as it stands, as
    // the mission start does after the placement.
    BotContext Context(BotRandom& r) {
        ValidatePointRefs(*world, *points, *refs);
        return BotContext{*world, pointView, bots, r, playerHuman};
    }
    BotContext Context() { return Context(scripted); }

    Human& H(int i) { return world->humans[i]; }

    // A human standing at (x, 0, z); weapons -1 take the type's.
    int Spawn(float x, float z, float yaw, int8_t type, int8_t team, int8_t weaponA = -1,
              int8_t weaponB = -1, int16_t pathPoint = -1) {
        return AddHuman(*world, x, 0.0f, z, yaw, type, team, weaponA, weaponB, pathPoint);
    }

    int AddPoint(int8_t kind, float x, float z, int16_t param1, int16_t param2, float r = 0.0f) {
        const int i = points->pointCount++;
        MapPoint& p = points->points[i];
        p = MapPoint{};
        p.x = x, p.y = 0.0f, p.z = z, p.r = r;
        p.kind = kind, p.param1 = param1, p.param2 = param2, p.id = static_cast<int16_t>(i);
        return i;
    }
    int AddWaypoint(float x, float z, int16_t mode, int16_t next, float r = 0.0f) {
        return AddPoint(PointWaypoint, x, z, mode, next, r);
    }

    // One AI step of every bot with the scripted draws.
    void Step() {
        BotContext c = Context();
        UpdateBots(c, 1);
    }
    // One frame of the game state's world steps in their order, the AI
    // drawing from the world's generator as in the program.
    void Frame() {
        game.playerHuman = playerHuman;
        BotContext c{*world, pointView, bots, worldDraws, playerHuman};
        UpdateBots(c, 1);
        UpdateOfflineHumans(*world, shell, playerHuman);
        UpdateGrenades(*world, shell);
        UpdateBullets(*world, shell);
        UpdateWorldWeapons(*world, shell);
    }
    // Frames until `done` holds, at most `limit`; the frames run, or -1 when
    // it never held.
    template <class Done>
    int FramesUntil(int limit, Done done) {
        ValidatePointRefs(*world, *points, *refs);
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if (done()) return n;
        }
        return -1;
    }
    // A live bullet of `team`.
    bool BulletOfTeam(int team) const {
        for (int b = 0; b < world->profile.bulletCount; ++b)
            if (world->bullets[b].life > 0 && world->bullets[b].team == team) return true;
        return false;
    }

    // One step of bot i alone.
    void StepOne(int i) {
        BotContext c = Context();
        StepBot(c, i);
    }
};
