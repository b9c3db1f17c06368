// BMP and DDS writers.
#include "tools/sample_data/image_writer.h"

#include "tools/sample_data/byte_writer.h"

bool WriteBmp(const std::string& path, const Image& image) {
    const uint32_t rowSize = (image.width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowSize * image.height;
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + pixelBytes);  // file size
    PutU32(out, 0);                // reserved
    PutU32(out, 54);               // offset of the pixels
    PutU32(out, 40);               // BITMAPINFOHEADER size
    PutU32(out, image.width);
    PutU32(out, image.height);  // positive: bottom-up
    PutU16(out, 1);             // planes
    PutU16(out, 24);            // bits per pixel
    PutU32(out, 0);             // no compression
    PutU32(out, pixelBytes);
    PutU32(out, 2835);  // 72 dpi
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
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
    return WriteFileBytes(path, out);
}

bool WriteDds(const std::string& path, const Image& image) {
    std::vector<uint8_t> out;
    out.reserve(128 + image.argb.size() * 4);
    for (const char c : {'D', 'D', 'S', ' '})
        out.push_back(static_cast<uint8_t>(c));
    PutU32(out, 124);                             // header size
    PutU32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
    PutU32(out, image.height);
    PutU32(out, image.width);
    PutU32(out, image.width * 4);  // pitch
    PutU32(out, 0);                // depth
    PutU32(out, 1);                // mip levels
    for (int i = 0; i < 11; ++i)
        PutU32(out, 0);
    PutU32(out, 32);          // pixel format size
    PutU32(out, 0x41);        // RGB with alpha
    PutU32(out, 0);           // no four-character code
    PutU32(out, 32);          // bits per pixel
    PutU32(out, 0x00FF0000);  // red mask
    PutU32(out, 0x0000FF00);  // green mask
    PutU32(out, 0x000000FF);  // blue mask
    PutU32(out, 0xFF000000);  // alpha mask
    PutU32(out, 0x1000);      // a texture
    for (int i = 0; i < 4; ++i)
        PutU32(out, 0);
    for (uint32_t p : image.argb)
        PutU32(out, p);
    return WriteFileBytes(path, out);
}
