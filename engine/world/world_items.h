// The world's items: weapons lying or falling on the ground, the articles
// (destructible props, with their built-in ArticleSpec rows) that stand where
// the map puts them and fly apart as debris when destroyed.
#pragma once

#include <cstdint>

#include "data/article_table.h"
#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "engine/world_actions.h"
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

// Empties the weapons on the ground, the articles and the noise events (a map
// start does this before it places the map's items).
void ClearWorldItems(World& world);

// The slot, or -1 when every slot is in use. The weapon starts falling and
// its itemId is the slot.
int32_t AddWorldWeapon(World& world, float x, float y, float z, float yaw, int8_t weapon,
                       uint8_t loaded, uint8_t reserve, float throwAngle, float throwSpeed,
                       float vy);
// Lets the falling weapons fall (two half steps a frame) until they rest on a
// block; on the server, a living human with an empty hand who stands at a
// weapon picks it up (told to the clients through the hooks). A weapon id
// outside the weapon table is never picked up nor drawn.
// A relayed drop: AddWorldWeapon with the id the drop message carries in
// place of the slot number. The slot, or -1 when every slot is in use.
int32_t AddDroppedWeapon(World& world, const WeaponDrop& drop);
void UpdateWorldWeapons(World& world, const ShellState& shell);
// What the picking human's own peer does with a pick-up of the weapon with
// `itemId`, still on the ground: its rounds go into the human's current slot
// and the human takes the weapon up (HumanSwitching).
void TakeWorldWeapon(World& world, int32_t human, int32_t itemId);
void DrawWorldWeapons(const World& world, GfxDevice& device, const MeshTable& meshes,
                      const TextureTable& textures);

// The profile's ArticleSpec row of a kind, or null outside the table.
const ArticleSpec* ArticleSpecOf(const World& world, int kind);

// The slot, or -1 when full or the kind is outside the table. With
// dropToFloor the article stands on the first block below it. Draws its
// debris motion from the world's random generator.
int32_t AddArticle(World& world, float x, float y, float z, float yaw, int8_t kind,
                   uint8_t dropToFloor);
// Moves and turns the debris of destroyed articles (hp below 0) and counts
// their hp up to 0, which frees the slot.
void UpdateArticles(World& world);
void DrawArticles(const World& world, GfxDevice& device, const MeshTable& meshes,
                  const TextureTable& textures);
