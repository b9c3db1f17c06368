// The texture of a slot number given by a caller or a data table: null (draws
// untextured) for an empty slot and for a number outside the table.
#pragma once

#include "engine/assets/texture_table.h"

inline const GfxTexture* TextureInSlot(const TextureTable& textures, int slot) {
    return slot >= 0 && slot < TextureSlotCapacity ? textures.slot[slot] : nullptr;
}
