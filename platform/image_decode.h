// Decoding of texture files by their content: BMP and JPEG (through
// stb_image) and DDS (our own reader: uncompressed 16, 24 and 32-bit pixels
// described by bit masks, and DXT1, DXT3, DXT5 blocks). Every byte is
// untrusted: sizes are checked before use and a short or malformed file is
// refused with a reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest width or height accepted; the device takes no larger texture.
constexpr int MaxImageSize = 16384;

// A8R8G8B8 texels, row 0 at the top; alpha 255 where the file has none.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// False with `error` set (a fixed text) when the bytes are no image we read.
bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out, const char** error);
bool DecodeDds(const uint8_t* bytes, size_t size, DecodedImage& out, const char** error);

// The whole of a regular file (false for a missing file, a folder, a file
// above `maxBytes` or a read error).
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes);
