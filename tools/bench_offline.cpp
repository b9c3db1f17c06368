// bench_offline: the cost of the busiest frame of the offline world.
//
// On the 160-block arena, 24 humans (12 a side: four zombies, every bot
// level and a type of level 6) stand close together on open floor, every one
// driven by the bot AI and kept fighting: a bot that drops out of combat is
// given the nearest enemy again, nobody dies, and empty hands are armed
// again. Before every frame the bullet and grenade tables are topped up to
// 40 and 8 in flight and the noise events filled. Times the whole offline
// world step (UpdateBots, UpdateOfflineHumans, UpdateGrenades, UpdateBullets,
// UpdateWorldWeapons, UpdateArticles, CheckMissionEvents with three chains
// that wait on humans and a timer) and UpdateBots alone, and prints the
// median and 99th percentile of each against the goals of 1 ms and 2 ms, and
// the block map's segment tests (SegmentHitsBlock) per frame: the build links
// the tool with the engine's calls to it routed through a counter.
//
// Usage: bench_offline [frames]   (default 3000)
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"
#include "engine/world/world_items.h"
#include "offline/ai/bot_ai.h"
#include "offline/mission/mission_events.h"
#include "offline/mission/point_validation.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_humans.h"
#include "offline/world/offline_world_hooks.h"
#include "tools/bench_arena.h"

// The linker sends the engine's calls of SegmentHitsBlock here (see
// tools/CMakeLists.txt); the counter is this tool's alone.
namespace {
long segmentTests = 0;
}  // namespace
extern "C" int __real__Z16SegmentHitsBlockRK8BlockMapRK7Vector3S4_(const BlockMap& map,
                                                                   const Vector3& start,
                                                                   const Vector3& end);
extern "C" int __wrap__Z16SegmentHitsBlockRK8BlockMapRK7Vector3S4_(const BlockMap& map,
                                                                   const Vector3& start,
                                                                   const Vector3& end) {
    ++segmentTests;
    return __real__Z16SegmentHitsBlockRK8BlockMapRK7Vector3S4_(map, start, end);
}

namespace {

constexpr int HumanCount = 24;
constexpr double TargetMedianMs = 1.0;
constexpr double TargetP99Ms = 2.0;
// Zombies, then bot levels 1 to 5 and a type naming level 6.
constexpr int8_t Types[HumanCount / 2] = {29, 30, 31, 32, 16, 5, 1, 0, 3, 9, 6, 38};
constexpr int8_t Arms[] = {WeaponM4,      WeaponAk47,  WeaponP90, WeaponM249,
                           WeaponPsg1,    WeaponMp5,   WeaponM1,  WeaponAug,
                           WeaponGrenade, WeaponFamas, WeaponUmp, WeaponMac10};

void TopUpTables(World& world, BenchRng& rng) {
    for (int i = 0; i < world.profile.bulletCount; ++i) {
        if (world.bullets[i].life != 0) continue;
        const Human& h = world.humans[rng.Int(0, HumanCount - 1)];
        if (AddBullet(world, h.x, h.y + 1.9f, h.z, rng.Range(-3.1f, 3.1f), rng.Range(-0.2f, 0.1f),
                      static_cast<int8_t>(rng.Int(9, 14)), 40,
                      static_cast<uint8_t>(rng.Int(20, 70)), static_cast<int8_t>(rng.Int(0, 2)),
                      h.team) < 0)
            break;
    }
    for (int i = 0; i < world.profile.grenadeCount; ++i) {
        if (world.grenades[i].active != 0) continue;
        const Human& h = world.humans[rng.Int(0, HumanCount - 1)];
        if (AddGrenade(world, h.x, h.y + 1.9f, h.z, rng.Range(-3.1f, 3.1f), rng.Range(-0.3f, 0.6f),
                       0.8f, static_cast<uint8_t>(rng.Int(20, 100)), 1) < 0)
            break;
    }
    for (int i = 0; i < world.profile.noiseEventCount; ++i) {
        const Human& h = world.humans[rng.Int(0, HumanCount - 1)];
        AddNoiseEvent(world, h.x, h.y + 1.0f, h.z, rng.Range(2.0f, 12.0f),
                      static_cast<uint8_t>(rng.Int(0, 1) ? h.team + 1 : NoiseTagNoSide));
    }
}

// Everybody alive, armed and fighting its nearest enemy.
void KeepFighting(World& world, BotTable& bots, int round) {
    for (int i = 0; i < HumanCount; ++i) {
        Human& h = world.humans[i];
        if (h.state != HumanAlive && h.state != HumanReloading && h.state != HumanSwitching) {
            h.state = HumanAlive;
            h.stateFrames = 0;
            h.tilt = 0.0f;
        }
        h.hp = 5000;
        const bool zombie = i % (HumanCount / 2) < 4;
        if (!zombie && h.weapon[h.slot & 1] == WeaponNone) {
            h.weapon[h.slot & 1] = Arms[(i + round) % (sizeof Arms / sizeof Arms[0])];
            h.loaded[h.slot & 1] = 30;
            h.reserve[h.slot & 1] = 60;
        }
        if (bots.botState[i] == BotNearCombat || bots.botState[i] == BotFarCombat) continue;
        int best = -1;
        float bestD = 1e9f;
        for (int j = 0; j < HumanCount; ++j) {
            const Human& t = world.humans[j];
            if (t.team == h.team) continue;
            const float d = (t.x - h.x) * (t.x - h.x) + (t.z - h.z) * (t.z - h.z);
            if (d < bestD) bestD = d, best = j;
        }
        bots.botState[i] = BotNearCombat;
        bots.botTarget[i] = static_cast<int8_t>(best);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = BenchFrameCount(argc, argv);
    BenchRng rng;
    const std::unique_ptr<BlockMap> map = MakeBenchArena(rng);

    const std::unique_ptr<World> world = MakeBenchWorld(*map);
    world->profile = OfflineWorldProfile();
    OfflineState game;
    OfflineWorldHooks hooks(*world, game);
    world->hooks = &hooks;
    ShellState shell;
    shell.screenState = ScreenStatePlaying;
    shell.view.viewHuman = -1;
    auto points = std::make_unique<PointTable>();
    auto refs = std::make_unique<PointRefs>();
    auto bots = std::make_unique<BotTable>();
    GameBotRandom draws(world->random);
    const BotPoints pointView{*points, *refs, *world};
    for (int i = 0; i < HumanCount; ++i) {
        Vector3 spot;
        // Teams on either side of the centre, a few units apart.
        if (!BenchOpenSpot(*map, rng, 9.0f, 500, spot)) {
            std::fprintf(stderr, "bench_offline: no open floor\n");
            return 1;
        }
        const int8_t team = static_cast<int8_t>(i / (HumanCount / 2));
        const int slot = AddHuman(*world, spot.x, spot.y, spot.z, team ? 3.14f : 0.0f,
                                  Types[i % (HumanCount / 2)], team, -1, -1, -1);
        if (slot < 0) return 1;
    }
    // Three event chains that wait the whole run: an arrival far off, a
    // death (nobody dies) and a long timer.
    auto addPoint = [&](int8_t kind, float x, float z, int16_t p1, int16_t p2, int16_t id) {
        const int i = points->pointCount++;
        MapPoint& p = points->points[i];
        p = MapPoint{};
        p.x = x, p.z = z, p.kind = kind, p.param1 = p1, p.param2 = p2, p.id = id;
        return static_cast<int16_t>(i);
    };
    const int16_t first =
        addPoint(PointHumanSpawn, world->humans[0].x, world->humans[0].z, -1, -1, 0);
    const int16_t fifth =
        addPoint(PointHumanSpawn, world->humans[5].x, world->humans[5].z, -1, -1, 5);
    addPoint(PointEventArrival, 900.0f, 900.0f, first, -1, EventChainHeadIds[0]);
    addPoint(PointEventWaitDeath, 0.0f, 0.0f, fifth, -1, EventChainHeadIds[1]);
    addPoint(PointEventTimer, 0.0f, 0.0f, 30000, -1, EventChainHeadIds[2]);
    EventChains chains;
    FindEventChainHeads(*points, chains);
    ValidatePointRefs(*world, *points, *refs);
    MissionMessages messages;
    OfflineFrameHooks frameHooks;
    game.playerHuman = -1;
    MissionEventContext events{*world, game, *points, *refs, chains, messages, frameHooks};
    CheckMissionEvents(events, 1);

    std::vector<double> whole, ai, tests;
    whole.reserve(frames);
    ai.reserve(frames);
    tests.reserve(frames);
    int shots = 0;
    for (int f = 0; f < frames; ++f) {
        KeepFighting(*world, *bots, f);
        TopUpTables(*world, rng);
        BotContext c{*world, pointView, *bots, draws, -1};

        const long testsBefore = segmentTests;
        const auto start = std::chrono::steady_clock::now();
        UpdateBots(c, 1);
        const auto afterBots = std::chrono::steady_clock::now();
        UpdateOfflineHumans(*world, shell, -1);
        UpdateGrenades(*world, shell);
        UpdateBullets(*world, shell);
        UpdateWorldWeapons(*world, shell);
        UpdateArticles(*world);
        CheckMissionEvents(events, 0);
        const auto end = std::chrono::steady_clock::now();
        tests.push_back(static_cast<double>(segmentTests - testsBefore));
        whole.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        ai.push_back(std::chrono::duration<double, std::milli>(afterBots - start).count());
        for (int i = 0; i < HumanCount; ++i)
            shots += (world->humans[i].controlBits & ControlFire) != 0;
    }

    int fighting = 0;
    for (int i = 0; i < HumanCount; ++i)
        fighting += bots->botState[i] == BotNearCombat || bots->botState[i] == BotFarCombat;
    const BenchFigures w = BenchPercentiles(whole), b = BenchPercentiles(ai),
                       t = BenchPercentiles(tests);
    std::printf(
        "map: %d blocks; %d humans driven by the bot AI (%d in combat at the end), "
        "%d bullets and %d grenades topped up each frame; %d fire presses in %d frames\n",
        map->blockCount, HumanCount, fighting, world->profile.bulletCount,
        world->profile.grenadeCount, shots, frames);
    std::printf("offline world step: median %.3f ms, p99 %.3f ms (goals < %.1f / %.1f ms): %s\n",
                w.median, w.p99, TargetMedianMs, TargetP99Ms,
                w.median < TargetMedianMs && w.p99 < TargetP99Ms ? "met" : "MISSED");
    std::printf("UpdateBots alone:   median %.3f ms, p99 %.3f ms\n", b.median, b.p99);
    std::printf("SegmentHitsBlock calls per frame: median %.0f, p99 %.0f, mean %.1f\n", t.median,
                t.p99, static_cast<double>(segmentTests) / frames);
    std::printf("event chains still waiting: %d %d %d\n", chains.current[0], chains.current[1],
                chains.current[2]);
    return 0;
}
