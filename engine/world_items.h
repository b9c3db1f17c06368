// The world's items: weapons lying or falling on the ground, the articles
// (destructible props, with their built-in ArticleSpec rows) that stand where
// the map puts them and fly apart as debris when destroyed.
#pragma once

#include <cstdint>

#include "engine/mesh_table.h"
#include "engine/texture_table.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;

constexpr int MaxWorldWeapons = 50;
// Room for the larger table (online 16, offline 25).
constexpr int MaxArticles = 25;

struct WorldWeapon {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    int8_t weapon = 0;  // WeaponId; 0 marks a free slot
    uint8_t loaded = 0;
    uint8_t reserve = 0;
    uint8_t moving = 0;  // 1 while falling
    int32_t itemId = 0;  // the id peers use for it in pick-ups
};

struct Article {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    int8_t vx = 0, vy = 0, vz = 0;      // debris speed, hundredths per frame
    int8_t spinPitch = 0, spinYaw = 0;  // debris spin, degrees per frame
    int8_t hp = 0;                      // > 0 standing, 0 free, < 0 debris counting up
    int8_t kind = 0;
};

// The slot, or -1 when every slot is in use.
int32_t AddWorldWeapon(World& world, float x, float y, float z, float yaw, int8_t weapon,
                       uint8_t loaded, uint8_t reserve, float throwAngle, float throwSpeed,
                       float vy);
void UpdateWorldWeapons(World& world, const ShellState& shell);
void DrawWorldWeapons(const World& world, GfxDevice& device, const MeshTable& meshes,
                      const TextureTable& textures);

// The slot, or -1 when full or the kind is outside the table.
int32_t AddArticle(World& world, float x, float y, float z, float yaw, int8_t kind,
                   uint8_t dropToFloor);
void UpdateArticles(World& world);
void DrawArticles(const World& world, GfxDevice& device, const MeshTable& meshes,
                  const TextureTable& textures);
