// BMP and DDS writers.
#include "tools/sample_data/image_writer.h"

#include <cstdio>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteBmp(const std::string& path, const Image& image) {
    const uint32_t rowSize = (image.width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowSize * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + pixelBytes);  // file size
    Put32(out, 0);                // reserved
    Put32(out, 54);               // offset of the pixels
    Put32(out, 40);               // BITMAPINFOHEADER size
    Put32(out, image.width);
    Put32(out, image.height);  // positive: bottom-up
    Put16(out, 1);             // planes
    Put16(out, 24);            // bits per pixel
    Put32(out, 0);             // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.At(x, y);
            out.push_back(p & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back((p >> 16) & 0xFF);
        }
        for (uint32_t pad = image.width * 3; pad < rowSize; ++pad)
            out.push_back(0);
    }
    return WriteFile(path, out);
}

bool WriteDds(const std::string& path, const Image& image) {
    std::vector<uint8_t> out;
    out.reserve(128 + image.argb.size() * 4);
    for (const char c : {'D', 'D', 'S', ' '})
        out.push_back(static_cast<uint8_t>(c));
    Put32(out, 124);                             // header size
    Put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    Put32(out, image.height);
    Put32(out, image.width);
    Put32(out, image.width * 4);  // pitch
    Put32(out, 0);                // depth
    Put32(out, 1);                // mip levels
    for (int i = 0; i < 11; ++i)
        Put32(out, 0);
    Put32(out, 32);          // pixel format size
    Put32(out, 0x41);        // RGB with alpha
    Put32(out, 0);           // no four-character code
    Put32(out, 32);          // bits per pixel
    Put32(out, 0x00FF0000);  // red mask
    Put32(out, 0x0000FF00);  // green mask
    Put32(out, 0x000000FF);  // blue mask
    Put32(out, 0xFF000000);  // alpha mask
    Put32(out, 0x1000);      // a texture
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    for (uint32_t p : image.argb)
        Put32(out, p);
    return WriteFile(path, out);
}
