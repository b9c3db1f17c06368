// A fixed-seed run of the training mission from the generated sample data,
// the player and the computer's humans driven by scripted controls through
// every world step of the game state, hashed frame by frame: two runs give
// the same hashes, frame for frame, and the world really changes on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/local_controls.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "offline/mission/mission_start.h"
#include "offline/world/offline_camera.h"
#include "offline/world/offline_humans.h"
#include "offline/world/offline_world_hooks.h"
#include "tests/offline/mission_fixture.h"

namespace {

// Plays one scripted game twice and compares a 64-bit digest of the world after each frame.
// SeededRun ties the world, its hooks and the game state together; Play starts the mission, then
// for each frame sets the humans' control bits, runs the update calls in a fixed order and stores
// what HashWorld returns. The controls use neither random numbers nor a clock, so two runs with
// equal seeds must give equal lists, and a mismatch points at the mission start or the updates.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            // The XOR comes before the multiplication, as in FNV-1a, so the digest depends on the
            // order of the bytes as well as on their values.
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the value's bytes, so floats must agree bit for bit: 0.0f and -0.0f give different
    // digests. HashWorld passes fields one by one, which keeps the padding between them out.
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};

uint64_t HashWorld(const World& w, const OfflineState& game) {
    Hash h;
    for (int i = 0; i < w.profile.humanCount; ++i) {
        const Human& m = w.humans[i];
        h.Add(m.x), h.Add(m.y), h.Add(m.z), h.Add(m.yaw), h.Add(m.pitch), h.Add(m.hp);
        h.Add(m.state), h.Add(m.weapon[0]), h.Add(m.weapon[1]), h.Add(m.loaded[0]);
        h.Add(m.loaded[1]), h.Add(m.armPose), h.Add(m.legFrame);
    }
    for (int i = 0; i < w.profile.bulletCount; ++i) {
        const Bullet& b = w.bullets[i];
        h.Add(b.x), h.Add(b.y), h.Add(b.z), h.Add(b.life), h.Add(b.damage), h.Add(b.statsKind);
    }
    for (int i = 0; i < w.profile.grenadeCount; ++i) {
        const Grenade& g = w.grenades[i];
        h.Add(g.x), h.Add(g.y), h.Add(g.z), h.Add(g.active), h.Add(g.fuse);
    }
    // Free entries are hashed as well, here and in the loops around it, so a stray write to an
    // unused slot shows up too.
    for (const WorldWeapon& ww : w.worldWeapons)
        h.Add(ww.x), h.Add(ww.y), h.Add(ww.z), h.Add(ww.weapon);
    for (int i = 0; i < w.profile.effectCount; ++i)
        h.Add(w.effects[i].x), h.Add(w.effects[i].y), h.Add(w.effects[i].life);
    for (const WallMark& m : w.wallMarks)
        h.Add(m.x), h.Add(m.life);
    const Camera& c = w.camera;
    h.Add(c.x), h.Add(c.y), h.Add(c.z), h.Add(c.yaw), h.Add(c.pitch);
    // With the generator's state in the digest, one extra random draw shows in the frame where it
    // happens, even if nothing visible has changed yet.
    h.Add(w.random.state);
    const MissionStatistics& s = game.statistics;
    h.Add(s.roundsFired), h.Add(s.playerHits), h.Add(s.playerKills);
    return h.h;
}

struct SeededRun : SampleMissionStart {
    // Built from members of the base class, which is complete before this initialiser runs.
    OfflineWorldHooks hooks{*world, game};

    SeededRun() : SampleMissionStart(20261219) {
        // The world gets plain pointers to things this object holds, so the object must stay in
        // place while the world is in use.
        world->blocks = blocks.get();
        world->config = &config;
        world->hooks = &hooks;
    }

    // The controls of frame f: the player fires, looks up and turns a
    // little, walks now and then; every other human walks, turns and fires
    // in a pattern of its own.
    void Controls(int f) {
        for (int i = 0; i < world->profile.humanCount; ++i) {
            Human& h = world->humans[i];
            if (h.state == HumanFree) continue;
            uint16_t bits = 0;
            if (i == game.playerHuman) {
                bits = ControlFire;
                if (f < 20) bits |= ControlLookUp;
                // Frames 41 to 49 of every 50.
                if (f % 50 > 40) bits |= ControlForward | ControlTurnLeft;
                if (f == 200) bits |= ControlDropWeapon;
            } else {
                // Adding i staggers the humans: human 1 fires on frames 8, 17, 26 and walks during
                // frames 60 to 89, when f / 30 is 2.
                if ((f + i) % 9 == 0) bits |= ControlFire;
                if ((f / 30 + i) % 3 == 0) bits |= ControlForward;
                if ((f / 20 + i) % 4 == 1) bits |= ControlTurnRight;
                if (f % 97 == 5) bits |= ControlJump;
            }
            h.controlBits = bits;
        }
    }

    std::vector<uint64_t> Play(int frames) {
        StartRow(0);
        std::vector<uint64_t> hashes;
        for (int f = 0; f < frames; ++f) {
            // The controls have to be set before UpdateOfflineHumans, or the humans would act on
            // the bits of the frame before.
            Controls(f);
            if (f == 120 && PlayerHumanOf(*world, game.playerHuman)) {
                const Human& p = world->humans[game.playerHuman];
                hooks.SendGrenadeThrow(GrenadeThrow{p.x, p.y + 1.9f, p.z, p.yaw, 0.3f, 0.8f, 100, 1,
                                                    game.playerHuman, 0});
            }
            UpdateEffects(*world);
            if (config.blood) UpdateWallMarks(*world);
            shell.view.viewHuman = game.playerHuman;
            UpdateOfflineHumans(*world, shell, game.playerHuman);
            UpdateGrenades(*world, shell);
            UpdateBullets(*world, shell);
            UpdateWorldWeapons(*world, shell);
            UpdateArticles(*world);
            UpdateOfflineCamera(*world, shell, game.playerHuman);
            // Taken after the camera update, because the digest includes the camera.
            hashes.push_back(HashWorld(*world, game));
        }
        return hashes;
    }
};

TEST(OfflineRun, TwoRunsFromOneSeedAgreeFrameByFrame) {
    setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
    constexpr int Frames = 400;
    auto first = std::make_unique<SeededRun>();
    const std::vector<uint64_t> a = first->Play(Frames);
    // With a negative index no human would get the player's controls and the grenade would not be
    // thrown.
    ASSERT_GE(first->game.playerHuman, 0);
    auto second = std::make_unique<SeededRun>();
    const std::vector<uint64_t> b = second->Play(Frames);
    ASSERT_EQ(a.size(), b.size());
    // ASSERT stops at the first frame that differs, which is where the runs parted.
    for (int f = 0; f < Frames; ++f)
        ASSERT_EQ(a[f], b[f]) << "frame " << f;
    // The run did something: shots fired, and the world differs from frame
    // to frame.
    EXPECT_GT(first->game.statistics.roundsFired, 10);
    // 400 frames give 399 comparisons of neighbours, and more than 200 of them must differ.
    int changes = 0;
    for (int f = 1; f < Frames; ++f)
        changes += a[f] != a[f - 1];
    EXPECT_GT(changes, Frames / 2);
}

}  // namespace
