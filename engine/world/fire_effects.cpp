// Fire effects. Seven random numbers are drawn per shot: the rolls of the
// flash, the two smoke puffs and the shell, the shell's two jitters and its
// spin, in the order of AddEffect's parameters.
#include "engine/world/fire_effects.h"

#include <cmath>

#include "data/game_tables.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/effects.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"
#include "engine/world/world_sound.h"

namespace {

// Turns one shot into a sound, a noise event, four effects and a kick of the arms. WeaponPoint
// places the weapon's muzzle and ejection points in the world, and Still builds a motionless
// effect there, to which SpawnFireEffects adds speed, growth and life before handing it to
// AddEffect. The draws come from the world's own generator, so adding, dropping or reordering one
// shifts what later users of it get.
constexpr float ShoulderHeight = 1.6f;
// Half degrees of errorPerShot to radians.
constexpr float RecoilPerError = 0.008726644f;

// A point given in hundredths in the weapon's frame, placed in the world: turned
// by the look pitch about the shoulder, raised to the shoulder, then turned
// with the body.
Vector3 WeaponPoint(const Human& h, int16_t x, int16_t y, int16_t z) {
    Vector3 p{x * 0.01f, y * 0.01f, z * 0.01f};
    RotateVector(p, 0.0f, h.pitch, 0.0f);
    p.y += ShoulderHeight;
    // Tilt is applied after the raise, so the shoulder itself leans over with a falling body.
    RotateVector(p, 0.0f, h.tilt, h.yaw);
    return Vector3{h.x + p.x, h.y + p.y, h.z + p.z};
}

float Scaled(float factor, int value) {
    return static_cast<float>(static_cast<double>(factor) * value);
}

// Life stays 0 here; the caller must set it, or AddEffect leaves the slot free.
EffectSpec Still(const Vector3& at, float roll, float halfSize, uint8_t alpha, uint8_t texture) {
    EffectSpec s{};
    s.x = at.x;
    s.y = at.y;
    s.z = at.z;
    s.roll = roll;
    s.halfSize = halfSize;
    s.alpha = alpha;
    s.texture = texture;
    return s;
}

float RandomRoll(GameRandom& r) {
    return Degrees(r.Next() % 360);
}

}  // namespace

void SpawnFireEffects(World& world, const ShellState& shell, int32_t human) {
    if (!IsHumanSlot(world, human)) return;
    Human& h = world.humans[human];
    // The masked slot keeps the index at 0 or 1, and the weapon id is checked before its spec is
    // looked up.
    if (h.state == HumanFree || !IsWeaponId(h.weapon[h.slot & 1])) return;
    const WeaponSpec& w = WeaponInHand(world, h);
    GameRandom& r = world.random;

    const Vector3 muzzle = WeaponPoint(h, w.muzzleX, w.muzzleY, w.muzzleZ);
    PlayWorldSound(world, shell, muzzle.x, muzzle.y, muzzle.z, w.fireSound,
                   static_cast<int8_t>(w.fireVolume));

    const uint8_t team = static_cast<uint8_t>(h.team + 1);
    EffectSpec flash{};
    // Both branches draw one roll, so a silencer does not shift the later draws. The silenced
    // flash has the fixed size that a damage of 20 gives the loud one: 0.003 x 20 = 0.06.
    if (w.silenced == 0) {
        AddNoiseEvent(world, muzzle.x, muzzle.y, muzzle.z, 12.0f, team);
        flash = Still(muzzle, RandomRoll(r), Scaled(0.003f, w.damage), 160, TexMuzzleFlash);
    } else {
        AddNoiseEvent(world, muzzle.x, muzzle.y, muzzle.z, 3.0f, team);
        flash = Still(muzzle, RandomRoll(r), 0.06f, 120, TexMuzzleFlash);
    }
    flash.life = 1;
    AddEffect(world, flash);

    // The unit vector of the look direction: yaw 0 and pitch 0 give (0, 0, 1).
    const double cosPitch = std::cos(static_cast<double>(h.pitch));
    const double fx = std::sin(static_cast<double>(h.yaw)) * cosPitch;
    const double fy = std::sin(static_cast<double>(h.pitch));
    const double fz = std::cos(static_cast<double>(h.yaw)) * cosPitch;

    EffectSpec slow = Still(muzzle, RandomRoll(r), Scaled(0.002f, w.damage), 120, TexSmoke);
    slow.vx = static_cast<float>(0.015f * fx);
    slow.vy = static_cast<float>(0.015f * fy + 0.002f);
    slow.vz = static_cast<float>(0.015f * fz);
    slow.growth = 0.015f;
    // Alpha 120 reaches 0 in the tenth step, so the fade ends this puff before its life of 12
    // does.
    slow.alphaDelta = -12;
    slow.life = 12;
    AddEffect(world, slow);

    EffectSpec fast = Still(muzzle, RandomRoll(r), Scaled(0.0016f, w.damage), 120, TexSmoke);
    fast.vx = static_cast<float>(0.04f * fx);
    fast.vy = static_cast<float>(0.04f * fy);
    fast.vz = static_cast<float>(0.04f * fz);
    fast.growth = 0.016f;
    fast.alphaDelta = -14;
    fast.life = 10;
    AddEffect(world, fast);

    const Vector3 eject = WeaponPoint(h, w.ejectX, w.ejectY, w.ejectZ);
    EffectSpec casing = Still(eject, RandomRoll(r), Scaled(0.0006f, w.damage), 255, TexShellCase);
    Vector3 v{Scaled(0.012f, w.ejectSpeedX), 0.0f, 0.0f};
    // The jitter is a whole number from -20 to 20, thus at most 0.02 either way. Height and depth
    // are drawn in separate statements to fix their order.
    v.y = static_cast<float>(0.012f * w.ejectSpeedY + 0.001f * (r.Next() % 41 - 20));
    v.z = Scaled(0.001f, r.Next() % 41 - 20);
    RotateVector(v, 0.0f, h.pitch + h.tilt, h.yaw);
    casing.vx = v.x;
    casing.vy = v.y;
    casing.vz = v.z;
    casing.rollSpeed = Degrees(r.Next() % 61 - 30);
    casing.gravity = -0.015f;
    casing.life = 25;
    AddEffect(world, casing);

    // Assigned, not added, so quick shots do not pile up the kick. An errorPerShot of 4 raises the
    // arms by 2 degrees.
    h.armPose = Scaled(RecoilPerError, w.errorPerShot);
}
