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

float Position(float v) {
    return Quantised(v, 50.0f, 0.02f);
}
float Angle(float v) {
    return Quantised(v, 31.830996f, 0.031415917f);
}
float DropSpeed(float v) {
    return Quantised(v, 400.0f, 0.0025f);
}

}  // namespace

void LoopbackWorldHooks::SendWeaponDrop(float x, float y, float z, float yaw, int8_t weapon,
                                        uint8_t loaded, uint8_t reserve, float direction,
                                        float horizontalSpeed, float verticalSpeed,
                                        uint32_t itemId) {
    AddDroppedWeapon(world_, Position(x), Position(y), Position(z), Angle(yaw), weapon, loaded,
                     reserve, Angle(direction), DropSpeed(horizontalSpeed),
                     DropSpeed(verticalSpeed), itemId);
}

void LoopbackWorldHooks::SendBulletShot(float x, float y, float z, float yaw, float pitch,
                                        int8_t speed, int8_t penetration, int8_t team, uint8_t life,
                                        uint8_t damage, int32_t shooter, uint32_t shotId) {
    AddShotBullet(world_, x, y, z, yaw, pitch, speed, life, damage, penetration, team, shooter,
                  shotId);
}

void LoopbackWorldHooks::SendShotgunShot(float x, float y, float z, float yaw, float pitch,
                                         uint32_t seed, int32_t shooter) {
    FireShotgunPellets(world_, spread_, ShotgunShot{x, y, z, yaw, pitch, seed, shooter});
}

void LoopbackWorldHooks::SendGrenadeThrow(float x, float y, float z, float yaw, float pitch,
                                          float speed, uint8_t fuse, uint8_t active,
                                          int32_t thrower, uint32_t grenadeId) {
    AddThrownGrenade(world_, x, y, z, yaw, pitch, speed, fuse, active, thrower, grenadeId);
}

void LoopbackWorldHooks::BroadcastWeaponPickup(int32_t human, int32_t itemId) {
    if (!IsHumanSlot(world_, human)) return;
    for (const WorldWeapon& w : world_.worldWeapons) {
        if (w.weapon == WeaponNone || w.itemId != itemId) continue;
        Human& h = world_.humans[human];
        const int slot = h.slot & 1;
        h.loaded[slot] = w.loaded;
        h.reserve[slot] = w.reserve;
        h.state = HumanSwitching;
        h.stateFrames = 0;
        return;
    }
}
