// Bullet: the shots in flight. Each frame a bullet steps 0.25 units at a time
// and may hit humans (on the server), articles and blocks.
#pragma once

#include <cstdint>

#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "engine/world_actions.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;

struct Bullet {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f;
    float pitch = 0.0f;
    int8_t speed = 0;  // steps of 0.25 per frame
    uint8_t life = 0;  // 0 marks a free slot
    uint8_t damage = 0;
    int8_t penetration = 0;
    int8_t lastHit = -1;
    int8_t team = 0;
    int32_t shooter = -1;  // written by the caller of AddBullet
    uint32_t shotId = 0;   // written by the caller of AddBullet
    // Which of the player's shots this is, for the mission's statistics
    // (BulletStats...); 0 when it is not counted, as always online.
    uint8_t statsKind = 0;
};

enum BulletStatsKind : uint8_t {
    BulletStatsNone = 0,
    BulletStatsSingle = 1,
    BulletStatsPellet = 2,
};

// The slot among the profile's bulletCount, or -1 when every one is in use.
// Sets lastHit to -1 and statsKind to 0; the caller writes shooter and shotId
// into the slot it gets.
int32_t AddBullet(World& world, float x, float y, float z, float yaw, float pitch, int8_t speed,
                  uint8_t life, uint8_t damage, int8_t penetration, int8_t team);
// A relayed shot: AddBullet, then the shooter and the shot's id into the
// slot. The slot, or -1 when the table is full.
int32_t AddShotBullet(World& world, const BulletShot& shot);
void UpdateBullets(World& world, const ShellState& shell);
// `ownHuman` is the human of the viewer's own player, or -1 when there is none
// (the server, replays): that human's bullet is not drawn in its first frame.
void DrawBullets(const World& world, int ownHuman, GfxDevice& device, const MeshTable& meshes,
                 const TextureTable& textures);
