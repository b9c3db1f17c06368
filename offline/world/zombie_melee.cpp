// The zombie's strike.
#include "offline/world/zombie_melee.h"

#include <cmath>

#include "data/sound_table.h"
#include "engine/assets/texture_table.h"
#include "engine/util/degrees.h"
#include "engine/world.h"
#include "engine/world/effects.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"
#include "engine/world/world_sound.h"

namespace {

// Works out a zombie's strike as a single point ahead of its body and applies it at once to each
// enemy around that point. ZombieMelee filters the striker, then runs through the humans, and for
// each one hit takes off hit points, adds blood through BloodPuff, and leaves a sound, a noise
// event and a hit direction. Damage and puffs draw from the world's one random generator, so the
// order of the draws, and whether blood is on, changes what later draws give.
constexpr float Reach = 0.2f;
constexpr float StrikeHeight = 1.85f;
constexpr float StrikeRadius = 0.33f;
// Counted from the victim's y. With the strike at 1.85 above the zombie, a victim is hit when its
// y lies between 0.15 below and 1.85 above the zombie's, both ends excluded.
constexpr float StrikeWindow = 2.0f;
constexpr int8_t StrikeVolume = 65;
constexpr float StrikeNoise = 4.0f;
constexpr float HalfTurn = 3.1415927f;

// A random -10..10 steps of 0.005.
float Jitter(GameRandom& r) {
    return static_cast<float>((r.Next() % 21 - 10) * static_cast<double>(0.005f));
}

// One blood puff at the strike; the draws come in the order of AddEffect's
// parameters.
void BloodPuff(World& world, float x, float y, float z) {
    GameRandom& r = world.random;
    EffectSpec s{};
    s.x = x;
    s.y = y;
    s.z = z;
    s.roll = Degrees(r.Next() % 360);
    // Gives 0.06 to 0.18 in steps of 0.03.
    s.halfSize = static_cast<float>(0.12f + (r.Next() % 5 - 2) * static_cast<double>(0.03f));
    s.darkness = 0;
    s.alpha = 255;
    s.vx = Jitter(r);
    // The upward bias makes the range -0.025 to 0.075, so most puffs start by rising.
    s.vy = static_cast<float>(0.025f + static_cast<double>(Jitter(r)));
    s.vz = Jitter(r);
    s.rollSpeed = 0.0f;
    s.gravity = -0.009f;
    s.growth = 0.01f;
    s.darknessDelta = 0;
    s.alphaDelta = -8;
    s.life = static_cast<uint8_t>(15 + r.Next() % 11);
    s.texture = TexBlood;
    AddEffect(world, s);
}

}  // namespace

void ZombieMelee(World& world, const ShellState& shell, int i) {
    if (!IsHumanSlot(world, i)) return;
    const Human& z = world.humans[i];
    // The type is checked first, so SpecOf is asked only about a valid human type.
    if (!IsHumanType(z.type) || SpecOf(world, z).kind != HumanKindZombie) return;
    if ((z.controlBits & ControlFire) == 0) return;
    const double yaw = z.yaw;
    // Yaw 0 faces +z: the point then lies 0.2 further along z with x unchanged.
    const float sx = static_cast<float>(z.x + std::sin(yaw) * static_cast<double>(Reach));
    const float sy = z.y + StrikeHeight;
    const float sz = static_cast<float>(z.z + std::cos(yaw) * static_cast<double>(Reach));
    for (int j = 0; j < world.profile.humanCount; ++j) {
        Human& v = world.humans[j];
        if (j == i || !IsAliveState(v.state) || v.team == z.team) continue;
        const double dx = static_cast<double>(sx) - v.x, dz = static_cast<double>(sz) - v.z;
        // With the point 0.2 ahead, a victim straight in front is hit at less than 0.53 from the
        // zombie, one straight behind at less than 0.13. The negated form also makes a NaN
        // distance a miss.
        if (!(std::sqrt(dx * dx + dz * dz) < StrikeRadius)) continue;
        if (!(v.y < sy && sy < v.y + StrikeWindow)) continue;
        // Nothing is clamped: 10 hit points become -5 to -9. The state is left alone, so another
        // zombie can still strike the same victim before its death is handled.
        v.hp = static_cast<int16_t>(v.hp - (15 + world.random.Next() % 5));
        const float mx = static_cast<float>((static_cast<double>(z.x) + v.x) / 2);
        const float mz = static_cast<float>((static_cast<double>(z.z) + v.z) / 2);
        if (world.blood)
            for (int puff = 0; puff < 3; ++puff)
                BloodPuff(world, mx, sy, mz);
        PlayWorldSound(world, shell, mx, sy, mz, SoundHit2, StrikeVolume);
        AddNoiseEvent(world, mx, sy, mz, StrikeNoise, NoiseTagNoSide);
        // Half a turn from the zombie's yaw points from the victim back towards the striker.
        SetHitDirection(v, static_cast<float>(yaw + static_cast<double>(HalfTurn)));
    }
}
