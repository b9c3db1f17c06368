// Pictures of the sample data: an ARGB pixel image and its writers for the two
// texture file kinds the game reads, 24-bit BMP and uncompressed 32-bit DDS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // row 0 is the top row

    Image(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), argb(w * h, fill) {}
    uint32_t& At(int x, int y) { return argb[y * width + x]; }
    uint32_t At(int x, int y) const { return argb[y * width + x]; }
};

// Bottom-up, 24 bits per pixel, rows padded to four bytes; alpha is dropped.
bool WriteBmp(const std::string& path, const Image& image);
// "DDS " with a 124-byte header, one level of A8R8G8B8 pixels (B, G, R, A in memory).
bool WriteDds(const std::string& path, const Image& image);
