// Grenade: thrown grenades in flight, their bounces and explosions.
#pragma once

#include <cstdint>

#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "engine/world_actions.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;

struct Grenade {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float drawYaw = 0.0f;
    uint8_t active = 0;      // 0 marks a free slot
    uint8_t fuse = 0;        // counted by the server only
    int32_t thrower = -1;    // written by the caller of AddGrenade
    uint32_t grenadeId = 0;  // written by the caller of AddGrenade
    // 1 when the player threw it (its kills count for the mission's
    // statistics); 0 always online.
    uint8_t byPlayer = 0;
};

// The slot among the profile's grenadeCount, or -1 when every one is in use;
// sets byPlayer to 0. The caller writes thrower and grenadeId into the slot
// it gets.
int32_t AddGrenade(World& world, float x, float y, float z, float yaw, float pitch, float speed,
                   uint8_t fuse, uint8_t active);
// A relayed throw: AddGrenade, then the thrower and the throw's id into the
// slot. The slot, or -1 when the table is full.
int32_t AddThrownGrenade(World& world, const GrenadeThrow& grenade);
void UpdateGrenades(World& world, const ShellState& shell);
void ExplodeGrenade(World& world, const ShellState& shell, int32_t slot);
void DrawGrenades(const World& world, GfxDevice& device, const MeshTable& meshes,
                  const TextureTable& textures);
