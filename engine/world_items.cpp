// Weapons on the ground and articles. (Being filled in.)
#include "engine/world_items.h"

#include "engine/world.h"

// Gives the item functions empty bodies: both adders return -1, which callers must take as no slot
// given, and the update and draw steps leave the world untouched.
int32_t AddWorldWeapon(World&, float, float, float, float, int8_t, uint8_t, uint8_t, float, float,
                       float) {
    return -1;
}
void UpdateWorldWeapons(World&, const ShellState&) {}
void DrawWorldWeapons(const World&, GfxDevice&, const MeshTable&, const TextureTable&) {}
int32_t AddArticle(World&, float, float, float, float, int8_t, uint8_t) {
    return -1;
}
void UpdateArticles(World&) {}
void DrawArticles(const World&, GfxDevice&, const MeshTable&, const TextureTable&) {}
