// PNG screenshots through stb_image_write.
#include "platform/screenshot.h"

#include <stb_image_write.h>

#include <vector>

// Takes each 0xAARRGGBB value apart by shifts into R, G, B, A bytes, so the result does not depend
// on the machine's byte order; null pointers or sizes below 1 return false before anything is
// written.
bool SavePng(const char* path, int width, int height, const uint32_t* argb) {
    if (!path || !argb || width < 1 || height < 1) return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size() / 4; ++i) {
        uint32_t p = argb[i];
        rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    return stbi_write_png(path, width, height, 4, rgba.data(), width * 4) != 0;
}
