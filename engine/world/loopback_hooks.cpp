// The one-process relay.
#include "engine/world/loopback_hooks.h"

#include <cstdint>

#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/shotgun_pellets.h"
#include "engine/world/world_items.h"

namespace {

// A value as a 16-bit wire field carries it: value x scale truncated toward
// zero and kept to the field's range, read back x unit.
float Quantised(float value, float scale, float unit) {
    const float scaled = value * scale;
    int32_t field = 0;
    // Only NaN differs from itself. NaN and out-of-range values are settled before the cast,
    // because converting them to an integer is undefined.
    if (scaled != scaled) {
        field = 0;
    } else if (scaled >= 32767.0f) {
        field = 32767;
    } else if (scaled <= -32768.0f) {
        field = -32768;
    } else {
        field = static_cast<int32_t>(scaled);
    }
    return static_cast<float>(field) * unit;
}

// Fifty steps per unit: 1.239 becomes 61.95, is sent as 61 and reads back as 1.22. The field ends
// near 655 units.
float Position(float v) {
    return Quantised(v, 50.0f, 0.02f);
}
// The step is a hundredth of pi, so 1.0 radian becomes 31 and reads back as about 0.974.
float Angle(float v) {
    return Quantised(v, 31.830996f, 0.031415917f);
}
float DropSpeed(float v) {
    return Quantised(v, 400.0f, 0.0025f);
}

}  // namespace

void LoopbackWorldHooks::SendWeaponDrop(const WeaponDrop& drop) {
    // The copy keeps the weapon, rounds and item id as sent; only the floats are rounded.
    WeaponDrop placed = drop;
    placed.x = Position(drop.x);
    placed.y = Position(drop.y);
    placed.z = Position(drop.z);
    placed.yaw = Angle(drop.yaw);
    placed.direction = Angle(drop.direction);
    placed.horizontalSpeed = DropSpeed(drop.horizontalSpeed);
    placed.verticalSpeed = DropSpeed(drop.verticalSpeed);
    AddDroppedWeapon(world_, placed);
}

void LoopbackWorldHooks::SendBulletShot(const BulletShot& shot) {
    AddShotBullet(world_, shot);
}

// FireShotgunPellets reseeds spread_ from the shot, so earlier shots do not influence this spread.
void LoopbackWorldHooks::SendShotgunShot(const ShotgunShot& shot) {
    FireShotgunPellets(world_, spread_, shot);
}

void LoopbackWorldHooks::SendGrenadeThrow(const GrenadeThrow& grenade) {
    AddThrownGrenade(world_, grenade);
}

void LoopbackWorldHooks::BroadcastWeaponPickup(int32_t human, int32_t itemId) {
    TakeWorldWeapon(world_, human, itemId);
}
