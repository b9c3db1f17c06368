// DDS files: the 128-byte header (magic and surface description) and the top
// level of the image. Mip levels stored in the file are not read: the device
// builds its own from the top level.
#include <bit>

#include "platform/byte_reader.h"
#include "platform/image_decode.h"

namespace {

// Turns the bytes of a DDS image into 32-bit pixels with alpha in the top byte, or gives an error
// text. DecodeDds checks the header and then goes one of two ways. Compressed images are walked in
// 4 x 4 blocks: ColorBlock writes 16 pixels, for DXT3 and DXT5 an alpha function replaces their
// top byte, and the pixels inside the image are copied out. Uncompressed pixels are read one by
// one and split by four Channel masks. Both ways check the length before the pixels are allocated.
constexpr size_t HeaderSize = 128;
constexpr uint32_t FlagAlphaPixels = 0x1;
constexpr uint32_t FlagFourCc = 0x4;
constexpr uint32_t FlagRgb = 0x40;

uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Packs the first character lowest, as a little-endian read of the same four bytes does, so tags
// compare as plain numbers.
uint32_t FourCc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// One channel described by its mask: where it sits and how to widen it to 8
// bits. A zero mask reads as `absent`.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t top = 0;  // the largest value of the channel
    uint32_t absent = 0;

    bool Init(uint32_t m, uint32_t missing) {
        mask = m;
        absent = missing;
        // countr_zero of 0 is 32, too far to shift a 32-bit value, so an absent channel leaves
        // here. Its `top` stays 0, which is why Read returns before dividing.
        if (m == 0) return true;
        shift = std::countr_zero(m);
        // The mask 0x07E0 gives shift 5 and top 63, and 63 & 64 is 0. A gap as in 0x0500 gives top
        // 5, and 5 & 6 is 4, so that mask is refused.
        top = m >> shift;
        return (top & (top + 1)) == 0;  // contiguous bits only
    }
    uint32_t Read(uint32_t pixel) const {
        if (mask == 0) return absent;
        uint32_t v = (pixel & mask) >> shift;
        // Half of `top` is added to round to the nearest: 16 of 31 becomes (4080 + 15) / 31 = 132.
        return (v * 255 + top / 2) / top;
    }
};

uint32_t Expand565(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The high bits are repeated below, so 31 becomes 255 and not 248.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return r << 16 | g << 8 | b;
}

uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb, int total) {
    // Only the three colour bytes are mixed; callers add the alpha.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / total) << shift;
    }
    return out;
}

// Colours of a 4 x 4 block (RGB only, alpha 255 or 0 in DXT1's 3-colour mode).
void ColorBlock(const uint8_t* block, bool allowTransparent, uint32_t out[16]) {
    uint16_t c0 = uint16_t(block[0] | block[1] << 8), c1 = uint16_t(block[2] | block[3] << 8);
    uint32_t palette[4];
    palette[0] = Expand565(c0) | 0xFF000000u;
    palette[1] = Expand565(c1) | 0xFF000000u;
    // The order of the two raw colours selects the mode; DXT3 and DXT5 pass false and so get four
    // colours in either order.
    if (c0 > c1 || !allowTransparent) {
        palette[2] = Mix(palette[0], palette[1], 2, 1, 3) | 0xFF000000u;
        palette[3] = Mix(palette[0], palette[1], 1, 2, 3) | 0xFF000000u;
    } else {
        palette[2] = Mix(palette[0], palette[1], 1, 1, 2) | 0xFF000000u;
        palette[3] = 0;
    }
    uint32_t bits = U32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(bits >> (2 * i)) & 3];
}

void ExplicitAlpha(const uint8_t* block, uint32_t px[16]) {
    for (int i = 0; i < 16; ++i) {
        // The low half of each byte comes first; times 17 spreads 0 to 15 over 0 to 255.
        uint32_t a = (block[i / 2] >> ((i & 1) * 4)) & 15;
        px[i] = (px[i] & 0xFFFFFFu) | (a * 17) << 24;
    }
}

void InterpolatedAlpha(const uint8_t* block, uint32_t px[16]) {
    uint32_t a[8];
    a[0] = block[0];
    a[1] = block[1];
    if (a[0] > a[1]) {
        // With ends 255 and 0 the first step is 6 * 255 / 7 = 218.
        for (int i = 1; i < 7; ++i)
            a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // Three-bit indices cross byte borders, pixel 5 using bits 15 to 17, so all 48 bits are joined
    // first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t{block[2 + i]} << (8 * i);
    for (int i = 0; i < 16; ++i)
        px[i] = (px[i] & 0xFFFFFFu) | a[(bits >> (3 * i)) & 7] << 24;
}

}  // namespace

bool DecodeDds(const uint8_t* bytes, size_t size, DecodedImage& out, const char** error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    ByteReader in(bytes, size);
    if (!in.Has(HeaderSize) || in.U32() != FourCc("DDS ")) return fail("not a DDS file");
    const uint32_t headerSize = in.U32();
    in.Skip(4);  // flags
    const uint32_t height = in.U32(), width = in.U32();
    in.Skip(56);  // pitch, depth, mip levels, reserved
    const uint32_t formatSize = in.U32();
    const uint32_t pfFlags = in.U32(), fourCc = in.U32(), bitCount = in.U32();
    const uint32_t redMask = in.U32(), greenMask = in.U32(), blueMask = in.U32();
    const uint32_t alphaBits = in.U32();
    in.Skip(HeaderSize - in.Position());  // the caps
    if (headerSize != 124 || formatSize != 32) return fail("bad DDS header size");
    if (width == 0 || height == 0 || width > MaxImageSize || height > MaxImageSize)
        return fail("bad DDS image size");
    const size_t available = in.Remaining();
    size_t w = width, h = height;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);

    if (pfFlags & FlagFourCc) {
        size_t blockBytes;
        if (fourCc == FourCc("DXT1")) {
            blockBytes = 8;
        } else if (fourCc == FourCc("DXT3") || fourCc == FourCc("DXT5")) {
            blockBytes = 16;
        } else {
            return fail("unsupported DDS compression");
        }
        // Rounded up: a width of 5 still takes two blocks.
        size_t bw = (w + 3) / 4, bh = (h + 3) / 4;
        if (available < bw * bh * blockBytes) return fail("DDS file too short");
        out.argb.assign(w * h, 0);
        for (size_t by = 0; by < bh; ++by) {
            for (size_t bx = 0; bx < bw; ++bx) {
                uint8_t block[16];
                in.Bytes(block, blockBytes);
                uint32_t px[16];
                if (blockBytes == 8) {
                    ColorBlock(block, true, px);
                } else {
                    // The alpha half comes first in the 16 bytes but is applied second, since
                    // ColorBlock overwrites whole pixels.
                    ColorBlock(block + 8, false, px);
                    if (fourCc == FourCc("DXT3")) {
                        ExplicitAlpha(block, px);
                    } else {
                        InterpolatedAlpha(block, px);
                    }
                }
                for (size_t i = 0; i < 16; ++i) {
                    size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                    // Blocks at the right and bottom edges may reach past the image; those pixels
                    // are dropped.
                    if (x < w && y < h) out.argb[y * w + x] = px[i];
                }
            }
        }
        return in.Ok() || fail("DDS file too short");
    }

    if (!(pfFlags & FlagRgb)) return fail("unsupported DDS pixel format");
    if (bitCount != 16 && bitCount != 24 && bitCount != 32) return fail("unsupported DDS depth");
    Channel r, g, b, a;
    // Without the flag the mask is 0, and the channel then reads as 255, opaque.
    uint32_t alphaMask = (pfFlags & FlagAlphaPixels) ? alphaBits : 0;
    if (!r.Init(redMask, 0) || !g.Init(greenMask, 0) || !b.Init(blueMask, 0) ||
        !a.Init(alphaMask, 255))
        return fail("bad DDS bit masks");
    size_t pixelBytes = bitCount / 8;
    size_t pitch = w * pixelBytes;
    // Dividing instead of multiplying cannot overflow, and `pitch` is at least 2 here.
    if (available / pitch < h) return fail("DDS file too short");
    out.argb.resize(w * h);
    for (size_t y = 0; y < h; ++y) {
        for (size_t x = 0; x < w; ++x) {
            uint32_t pixel = in.U16();
            if (pixelBytes > 2) pixel |= uint32_t{in.U8()} << 16;
            if (pixelBytes > 3) pixel |= uint32_t{in.U8()} << 24;
            out.argb[y * w + x] =
                a.Read(pixel) << 24 | r.Read(pixel) << 16 | g.Read(pixel) << 8 | b.Read(pixel);
        }
    }
    return in.Ok() || fail("DDS file too short");
}
