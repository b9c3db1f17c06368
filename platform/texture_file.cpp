// Texture files by content: the signature picks the decoder, never the name.
#include <stb_image.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/byte_reader.h"
#include "platform/gfx_device.h"
#include "platform/image_decode.h"

namespace {

// Texture files of the game are far smaller; a larger file is refused before
// it is read.
constexpr size_t MaxTextureFileBytes = 64u << 20;

bool IsBmp(const uint8_t* b, size_t n) {
    return n >= 2 && b[0] == 'B' && b[1] == 'M';
}
bool IsJpeg(const uint8_t* b, size_t n) {
    return n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}
bool IsDds(const uint8_t* b, size_t n) {
    return n >= 4 && b[0] == 'D' && b[1] == 'D' && b[2] == 'S' && b[3] == ' ';
}

// The image reader fills a BMP cut short with black; such a file is refused
// here instead. Only uncompressed pixels have a size known from the header.
bool BmpPixelsPresent(const uint8_t* b, size_t n) {
    ByteReader in(b, n);
    in.Skip(10);  // signature, file size, reserved
    const uint32_t offset = in.U32(), headerSize = in.U32();
    const int64_t width = in.I32();
    const int64_t height = in.I32();
    in.Skip(2);  // planes
    const uint32_t bits = in.U16();
    const uint32_t compression = in.U32();
    if (!in.Ok()) return false;
    if (headerSize < 40) return true;  // the old core header: left to the reader
    if (compression != 0 && compression != 3) return true;
    if (width <= 0 || height == 0 || width > MaxImageSize || height > MaxImageSize ||
        height < -MaxImageSize || bits == 0 || bits > 32)
        return false;
    uint64_t row = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    return uint64_t{offset} + row * rows <= n;
}

// A 32-bit BMP without bit masks keeps its fourth byte unused: its pixels
// are opaque, as those of any bitmap without an alpha channel.
bool BmpIgnoresAlpha(const uint8_t* b, size_t n) {
    ByteReader in(b, n);
    in.Skip(14);  // the file header
    const uint32_t headerSize = in.U32();
    in.Skip(10);  // width, height, planes
    const uint32_t bits = in.U16();
    const uint32_t compression = in.U32();
    return in.Ok() && headerSize >= 40 && bits == 32 && compression == 0;
}

bool DecodeWithStb(const uint8_t* bytes, size_t size, DecodedImage& out, const char** error) {
    if (size > 0x7FFFFFFF) {
        *error = "image file too large";
        return false;
    }
    int len = static_cast<int>(size);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        *error = stbi_failure_reason();
        return false;
    }
    if (w < 1 || h < 1 || w > MaxImageSize || h > MaxImageSize) {
        *error = "bad image size";
        return false;
    }
    stbi_uc* rgba = stbi_load_from_memory(bytes, len, &w, &h, &channels, 4);
    if (!rgba) {
        *error = stbi_failure_reason();
        return false;
    }
    out.width = w;
    out.height = h;
    size_t count = static_cast<size_t>(w) * h;
    out.argb.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + i * 4;
        out.argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace

bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out, const char** error) {
    const char* ignored;
    if (!error) error = &ignored;
    if (!bytes) size = 0;
    if (IsDds(bytes, size)) return DecodeDds(bytes, size, out, error);
    if (IsBmp(bytes, size) && !BmpPixelsPresent(bytes, size)) {
        *error = "BMP file too short";
        return false;
    }
    if (IsJpeg(bytes, size)) return DecodeWithStb(bytes, size, out, error);
    if (IsBmp(bytes, size)) {
        if (!DecodeWithStb(bytes, size, out, error)) return false;
        if (BmpIgnoresAlpha(bytes, size))
            for (uint32_t& pixel : out.argb)
                pixel |= 0xFF000000u;
        return true;
    }
    *error = "unknown image format";
    return false;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out, size_t maxBytes) {
    if (!path) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    // fopen succeeds on a folder; only a regular file is read.
    struct stat info;
    if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > maxBytes) {
        std::fclose(f);
        return false;
    }
    out.resize(static_cast<size_t>(info.st_size));
    size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
    std::fclose(f);
    return got == out.size();
}

GfxTexture* CreateTextureFromMemory(GfxDevice& device, const uint8_t* bytes, size_t size,
                                    int levels) {
    DecodedImage image;
    if (!DecodeImage(bytes, size, image, nullptr)) return nullptr;
    return device.CreateTexture(image.width, image.height, levels, image.argb.data());
}

GfxTexture* CreateTextureFromFile(GfxDevice& device, const char* path, int levels) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, MaxTextureFileBytes)) return nullptr;
    return CreateTextureFromMemory(device, bytes.data(), bytes.size(), levels);
}
