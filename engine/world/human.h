// Human: one character of the world (a player's soldier, a computer-driven
// enemy or ally, a civilian, a robot or a zombie), with its life states, its
// motions and the ControlBits input word through which the local controls,
// bots and the debug bot drive it. A human's slot number in the world's table
// is its identity everywhere, in network messages too.
#pragma once

#include <cstdint>

enum HumanLifeState : uint8_t {
    HumanFree = 0,  // the slot is free
    HumanDead = 1,  // a body on the ground
    HumanAlive = 2,
    HumanReloading = 3,
    HumanDying = 4,      // the falling animation; dead after 15 frames
    HumanSwitching = 5,  // changing weapon slots; alive again after 10 frames
};

enum HumanMotion : uint8_t {
    MotionStand = 0,
    MotionRun = 1,
    MotionWalk = 2,
};

// Human.controlBits; bit 0x8000 carries nothing.
enum ControlBits : uint16_t {
    ControlLookUp = 0x0001,
    ControlLookDown = 0x0002,
    ControlTurnLeft = 0x0004,
    ControlTurnRight = 0x0008,
    ControlForward = 0x0010,
    ControlBack = 0x0020,
    ControlStrafeLeft = 0x0040,
    ControlStrafeRight = 0x0080,
    ControlJump = 0x0100,
    ControlFire = 0x0200,
    ControlReload = 0x0400,
    ControlSwitchWeapon = 0x0800,
    ControlDropWeapon = 0x1000,
    ControlWalk = 0x2000,
    ControlFireMode = 0x4000,
};

// Human.hitDirection when no hit is pending.
constexpr int16_t HitDirectionNone = -180;

// One record serves both programs: the offline program has no legStep,
// ownerPlayer and lastAttacker, and a 16-bit pathPoint where the online one
// has 8 bits. Angles are radians; yaw 0 looks along +z, forward is
// (sin yaw, cos yaw), turning right increases yaw, and yaw is never wrapped.
struct Human {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // the feet; y is up
    float yaw = 0.0f;
    float tilt = 0.0f;           // 0 upright; only the dying animation tilts
    float pitch = 0.0f;          // look pitch, positive up, within +-70 degrees while alive
    float armPose = 0.0f;        // extra pitch of arms and weapon, halved every frame
    float legYaw = 0.0f;         // eased towards the direction of movement
    float vy = 0.0f;             // per physics sub-step
    float vx = 0.0f, vz = 0.0f;  // per frame
    float yawSpeed = 0.0f, pitchSpeed = 0.0f;
    int8_t legFrame = 0;  // 0 standing, 1..12 running, 13..20 walking
    int8_t legSubFrame = 0;
    uint8_t motion = MotionStand;  // HumanMotion
    uint8_t state = HumanFree;     // HumanLifeState
    uint8_t stateFrames = 0;       // frames since the last state change; wraps
    int8_t type = 0;               // HumanSpec row
    int8_t team = 0;               // online: 0 red, 1 blue
    int16_t hp = 0;
    int8_t slot = 0;  // weapon slot in hand, 0 or 1
    int8_t fireCooldown = 0;
    int8_t aimError = 0;    // steps of 0.15 degree
    int8_t moveError = 0;   // steps of 0.15 degree
    int8_t weapon[2] = {};  // WeaponId per slot, 0 empty
    uint8_t loaded[2] = {};
    uint8_t reserve[2] = {};
    uint16_t controlBits = 0;
    int8_t botLevel = 0;  // 0: not driven by the bot AI
    int16_t pathPoint = 0;
    int16_t hitDirection = HitDirectionNone;  // degrees the last hit came from
    int8_t legStep = 0;                       // leg sub-frames per frame
    int32_t ownerPlayer = -1;                 // PlayerRecord index, -1 none
    int32_t lastAttacker = -1;                // human index
};

// The mesh slot of the legs for each Human.legFrame: the standing legs, then
// the run cycle (in-between and key frames alternating), then the walk cycle.
constexpr int LegFrameCount = 21;
inline constexpr int LegFrameTable[LegFrameCount] = {
    1, 56, 2, 51, 3, 52, 4, 53, 5, 54, 6, 55, 7, 50, 17, 47, 18, 48, 19, 49, 20,
};

// Alive, reloading and switching count as alive; free, dead and dying do not.
inline bool IsAliveState(uint8_t state) {
    return state == HumanAlive || state == HumanReloading || state == HumanSwitching;
}
