// TextureTable: the program's texture slots shared by every loader and every
// draw, the start-up file names, and the loading of one slot from a file.
#pragma once

#include "platform/gfx_device.h"

constexpr int TextureSlotCount = 58;
// The offline program keeps one slot more (its add-on picture).
constexpr int TextureSlotCapacity = 59;

enum TextureSlot : int {
    TexBlock0 = 0,  // 0-9: block textures of the current map, 4 mip levels
    TexScope = 10,
    TexSmoke = 12,
    TexMuzzleFlash = 13,
    TexBlood = 14,
    TexShellCase = 15,
    TexBullet = 18,
    TexSkin0 = 20,  // 20-29: skins of the current map's humans, 2 mip levels
    TexFont = 30,   // the glyph font, one mip level
    TexTitle = 31,
    TexSky = 35,  // the current map's sky
    TexBriefing1 = 42,
    TexBriefing2 = 43,
};

// Each slot holds a texture of the device or null (no texture: draws white).
struct TextureTable {
    GfxTexture* slot[TextureSlotCapacity] = {};
};

// The start-up file of each slot, null where a slot has none. The weapon and
// article textures are named by number from their tables.
extern const char* const TextureNames[TextureSlotCount];
constexpr const char* FontTextureName = "./data/char.dds";

// Releases what the slot holds, then loads the file into it with `levels`
// mip levels (0 = the full chain). A failed load leaves the slot null, and
// nothing is reported. Slots outside the table are ignored.
void LoadTextureSlot(TextureTable& table, GfxDevice& device, int slot, const char* path,
                     int levels);
// Releases the slot's texture, if any, and sets it null.
void ReleaseTextureSlot(TextureTable& table, GfxDevice& device, int slot);
