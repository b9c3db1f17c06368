// The records of a human's actions that leave the world through its hooks and
// come back as a bullet, the shotgun's pellets, a grenade or a weapon on the
// ground: what a shot, a throw and a drop carry. Each travels whole from the
// weapon step through the hooks, the messages and the adders, so no field can
// be swapped with another of the same type on the way.
#pragma once

#include <cstdint>

// One bullet fired: its start point, direction, speed (steps of 0.25 a
// frame), penetration, the shooter's team, life in frames, damage, the
// shooter's human and the shot's id.
struct BulletShot {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f;
    int8_t speed = 0;
    int8_t penetration = 0;
    int8_t team = 0;
    uint8_t life = 0;
    uint8_t damage = 0;
    int32_t shooter = -1;
    uint32_t shotId = 0;
};

// What a shotgun shot carries: the start point, the aimed direction with the
// shooter's spread, the pellet seed (0 to 32767 from a well-behaved peer) and
// the shooter's human.
struct ShotgunShot {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f;
    uint32_t seed = 0;
    int32_t shooter = 0;
};

// One grenade thrown: start point, direction, speed, fuse in frames, the
// active flag, the thrower's human and the grenade's id.
struct GrenadeThrow {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f;
    float speed = 0.0f;
    uint8_t fuse = 0;
    uint8_t active = 0;
    int32_t thrower = -1;
    uint32_t grenadeId = 0;
};

// One weapon dropped: where and how it lies, the weapon with its rounds, the
// direction and speeds it is thrown with, and the id peers pick it up by.
struct WeaponDrop {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f;
    int8_t weapon = 0;
    uint8_t loaded = 0;
    uint8_t reserve = 0;
    float direction = 0.0f;
    float horizontalSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    uint32_t itemId = 0;
};
