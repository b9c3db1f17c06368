// bench_world: the cost of the busiest world frame of the online program.
//
// On the 160-block arena, 13 humans run, turn and fire (the own human through
// UpdateHumans, the other twelve with the same movement and weapon steps, as
// the busiest case), their shots relayed at once into the world, which
// decides hits as the server does; before every frame the bullet and grenade
// tables are topped up to 38 bullets and 18 grenades in flight. Times
// UpdateHumans + UpdateBullets + UpdateGrenades per frame and prints the
// median and the 99th percentile against the target of 0.5 ms.
//
// Usage: bench_world [frames]   (default 3000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/human_update.h"
#include "engine/world/human_weapons.h"
#include "engine/world/humans.h"
#include "engine/world/loopback_hooks.h"
#include "tools/bench_arena.h"

namespace {

constexpr int HumanCount = 13;
constexpr double TargetMs = 0.5;
constexpr float WorldHalf = BenchArenaHalf * FileToWorld - 2.0f;
// Rifles and machine guns that go through humans and walls, pistols, the
// shotgun and grenades.
constexpr int8_t Arms[] = {WeaponM4,   WeaponAk47,  WeaponP90,    WeaponM249, WeaponPsg1,
                           WeaponMp5,  WeaponM1,    WeaponUmp,    WeaponAug,  WeaponFamas,
                           WeaponM92f, WeaponMac10, WeaponGrenade};

void TopUpTables(World& world, BenchRng& rng) {
    for (int i = 0; i < world.profile.bulletCount; ++i) {
        if (world.bullets[i].life != 0) continue;
        const Human& h = world.humans[rng.Int(0, HumanCount - 1)];
        const int slot = AddBullet(
            world, h.x, h.y + 1.9f, h.z, rng.Range(-3.1f, 3.1f), rng.Range(-0.2f, 0.1f),
            static_cast<int8_t>(rng.Int(9, 14)), 40, static_cast<uint8_t>(rng.Int(38, 70)),
            static_cast<int8_t>(rng.Int(0, 2)), static_cast<int8_t>(rng.Int(0, 1)));
        if (slot < 0) break;
        world.bullets[slot].shooter = rng.Int(0, HumanCount - 1);
    }
    for (int i = 0; i < world.profile.grenadeCount; ++i) {
        if (world.grenades[i].active != 0) continue;
        const Human& h = world.humans[rng.Int(0, HumanCount - 1)];
        const int slot =
            AddGrenade(world, h.x, h.y + 1.9f, h.z, rng.Range(-3.1f, 3.1f), rng.Range(-0.3f, 0.6f),
                       0.8f, static_cast<uint8_t>(rng.Int(20, 100)), 1);
        if (slot < 0) break;
        world.grenades[slot].thrower = rng.Int(0, HumanCount - 1);
    }
}

// Run ahead with fire held, turning now and then; the bots' kind of input.
void SteerHumans(World& world, BenchRng& rng) {
    for (int i = 0; i < HumanCount; ++i) {
        Human& h = world.humans[i];
        uint16_t bits = ControlForward | ControlFire;
        const int turn = rng.Int(0, 9);
        if (turn == 0) bits |= ControlTurnLeft;
        if (turn == 1) bits |= ControlTurnRight;
        if (rng.Int(0, 40) == 0) bits |= ControlReload;
        h.controlBits = bits;
        // Keep everybody alive and armed: the death check is the network game's.
        h.hp = 100;
        if (h.weapon[h.slot] == WeaponNone) {
            h.weapon[h.slot] = Arms[i % (sizeof Arms / sizeof Arms[0])];
            h.loaded[h.slot] = 30;
            h.reserve[h.slot] = 60;
        }
        if (h.x < -WorldHalf || h.x > WorldHalf || h.z < -WorldHalf || h.z > WorldHalf ||
            h.y < -5.0f) {
            h.x = h.z = 0.0f;
            h.y = 2.0f;
            h.vy = 0.0f;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = BenchFrameCount(argc, argv);
    BenchRng rng;
    const std::unique_ptr<BlockMap> map = MakeBenchArena(rng);

    const std::unique_ptr<World> world = MakeBenchWorld(*map);
    LoopbackWorldHooks loopback(*world);
    world->hooks = &loopback;
    ShellState shell;
    shell.netRole = NetRoleClient;
    shell.view.viewHuman = 0;
    shell.mouseFactor = 0.1f;
    for (int i = 0; i < HumanCount; ++i) {
        Vector3 spot;
        if (!BenchOpenSpot(*map, rng, WorldHalf, 200, spot)) {
            std::fprintf(stderr, "bench_world: no open floor\n");
            return 1;
        }
        const int slot = AddHuman(*world, spot.x, spot.y, spot.z, rng.Range(-3.1f, 3.1f), 0,
                                  static_cast<int8_t>(i % 2), -1, -1, 0);
        world->humans[slot].pitch = 0.0f;
    }

    std::vector<double> ms;
    ms.reserve(frames);
    int hits = 0, explosions = 0;
    for (int f = 0; f < frames; ++f) {
        SteerHumans(*world, rng);
        TopUpTables(*world, rng);
        int hpBefore = 0;
        for (int i = 0; i < HumanCount; ++i)
            hpBefore += world->humans[i].hp;
        int flying = 0;
        for (const Grenade& g : world->grenades)
            flying += g.active != 0;

        const auto start = std::chrono::steady_clock::now();
        UpdateHumans(*world, shell);
        for (int i = 1; i < HumanCount; ++i) {
            MoveHuman(*world, shell, i);
            UpdateHumanWeapon(*world, shell, i);
        }
        UpdateGrenades(*world, shell);
        UpdateBullets(*world, shell);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        ms.push_back(took.count());

        int hpAfter = 0;
        for (int i = 0; i < HumanCount; ++i)
            hpAfter += world->humans[i].hp;
        hits += hpAfter < hpBefore;
        for (const Grenade& g : world->grenades)
            flying -= g.active != 0;
        explosions += std::max(0, flying);
    }

    const BenchFigures f = BenchPercentiles(ms);
    std::printf(
        "map: %d blocks; %d humans running and firing, %d bullets and %d grenades "
        "topped up each frame\n",
        map->blockCount, HumanCount, world->profile.bulletCount, world->profile.grenadeCount);
    std::printf("%d frames: %d with hits on humans, %d grenades exploded\n", frames, hits,
                explosions);
    std::printf(
        "UpdateHumans + UpdateBullets + UpdateGrenades: median %.3f ms, p99 %.3f ms "
        "(target < %.1f ms): %s\n",
        f.median, f.p99, TargetMs, f.median < TargetMs ? "met" : "MISSED");
    return 0;
}
