// The pictures of data/: effect and HUD textures (DDS with alpha), weapon,
// article and skin pictures (BMP) and the sky pictures.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sample_data/image_writer.h"

// Writes every start-up texture, skin and sky picture under `dataDir`.
bool WriteTextures(const std::string& dataDir);

// A picture of `base` colour with seeded noise of `amount` (0..255) per
// channel; the painters of the maps use it too.
Image NoiseFill(int w, int h, uint32_t base, int amount, uint32_t seed);
uint32_t Argb(int a, int r, int g, int b);
