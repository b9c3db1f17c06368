// Texture files on tiny fixtures made here: BMP and JPEG through the image
// writer, DDS byte by byte; malformed and truncated files must be refused
// without reading past their end.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/image_decode.h"
#include "tests/scratch_folder.h"

namespace {

// Small image files are built in memory or written to a scratch folder, decoded, and compared
// pixel by pixel as 0xAARRGGBB values. The DDS tests describe a file in a DdsSpec, let MakeDds lay
// out its header and pass the bytes to MustDecode, which records a failure if the decoder refuses
// them. Refusal tests start from a good file and shorten or patch it, so that the damage explains
// the result. The texture tests go through real paths and a null device, whose textures are
// released before the device is destroyed by this deleter.
struct DeviceDeleter {
    void operator()(GfxDevice* d) const { DestroyDevice(d); }
};

// Stores v with its low byte first, so 124 becomes 7C 00 00 00. The vector is not grown: it must
// already hold at + 4 bytes.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The first character lands in the lowest byte, so Put32 writes the code back in reading order.
// The casts to uint8_t keep a character above 0x7F from sign-extending into the other bytes. s
// needs at least four characters.
uint32_t Code(const char* s) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

// A DDS file: the 128-byte header followed by `data`.
struct DdsSpec {
    uint32_t width = 2, height = 2;
    uint32_t pfFlags = 0x41;  // RGB with alpha
    uint32_t fourCc = 0;
    uint32_t bits = 32;
    // With these defaults a pixel read as a little-endian 32-bit number is already 0xAARRGGBB, and
    // the 2 x 2 picture needs 16 bytes of data.
    uint32_t r = 0x00FF0000, g = 0x0000FF00, b = 0x000000FF, a = 0xFF000000;
};

// Offsets count from the start of the file, with the four magic bytes included. The data size is
// not checked against the spec, which lets the refusal tests build files whose header promises
// more than follows.
std::vector<uint8_t> MakeDds(const DdsSpec& s, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> f(128 + data.size(), 0);
    std::copy(data.begin(), data.end(), f.begin() + 128);
    std::memcpy(f.data(), "DDS ", 4);
    Put32(f, 4, 124);
    Put32(f, 8, 0x1007);
    Put32(f, 12, s.height);
    Put32(f, 16, s.width);
    Put32(f, 76, 32);
    Put32(f, 80, s.pfFlags);
    Put32(f, 84, s.fourCc);
    Put32(f, 88, s.bits);
    Put32(f, 92, s.r);
    Put32(f, 96, s.g);
    Put32(f, 100, s.b);
    Put32(f, 104, s.a);
    Put32(f, 108, 0x1000);
    return f;
}

DecodedImage MustDecode(const std::vector<uint8_t>& file) {
    DecodedImage image;
    const char* error = nullptr;
    // EXPECT is used because ASSERT can't be used in a function that returns a value. After a
    // failure the test goes on with whatever the image holds, so tests check the pixel count
    // before indexing where they can.
    EXPECT_TRUE(DecodeImage(file.data(), file.size(), image, &error)) << (error ? error : "");
    return image;
}

// In a folder of this run's own, removed at its end.
std::string TempPath(const char* name) {
    // Created on the first call and shared by the tests of this run, so fixtures need different
    // names or they overwrite each other.
    static const ScratchFolder folder("kestrane_texture_file_");
    return (folder.Path() / name).string();
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT leaves just this helper on failure; the calling test goes on.
    ASSERT_NE(f, nullptr);
    // An empty vector may have a null data pointer, so the write is skipped and an empty file
    // remains.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path.c_str(), bytes, 1 << 20));
    return bytes;
}

TEST(DdsReader, UncompressedPixelsByBitMasks) {
    // 32-bit A8R8G8B8: bytes B, G, R, A.
    DecodedImage argb = MustDecode(
        MakeDds({}, {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 0xFF, 0xFF, 0x00}));
    ASSERT_EQ(argb.argb.size(), 4u);
    // Bytes 10 20 30 40 are blue, green, red, alpha, which gives 0x40302010.
    EXPECT_EQ(argb.argb[0], 0x40302010u);
    // Zero alpha must not wipe the colour: the white stays under it.
    EXPECT_EQ(argb.argb[3], 0x00FFFFFFu);

    // 24-bit R8G8B8 without alpha reads as opaque.
    DdsSpec rgb;
    rgb.pfFlags = 0x40;
    rgb.bits = 24;
    rgb.width = 1;
    rgb.height = 1;
    EXPECT_EQ(MustDecode(MakeDds(rgb, {0x33, 0x22, 0x11})).argb[0], 0xFF112233u);

    // 16-bit: R5G6B5, A1R5G5B5 and A4R4G4B4 widen to 8 bits per channel.
    struct {
        uint32_t flags, r, g, b, a;
        uint16_t pixel;
        // Widening must reach the full range, so a 5-bit 31 becomes 255. For 0x0400 the green
        // field is 32 of 63, which becomes 130 (0x82), not the 128 a plain shift would give. In
        // 0x8421 each 4-bit digit doubles: 8 becomes 0x88.
        uint32_t expected;
    } cases[] = {
        {0x40, 0xF800, 0x07E0, 0x001F, 0, 0xF81F, 0xFFFF00FF},
        {0x40, 0xF800, 0x07E0, 0x001F, 0, 0x0400, 0xFF008200},
        {0x41, 0x7C00, 0x03E0, 0x001F, 0x8000, 0x7C00, 0x00FF0000},
        {0x41, 0x7C00, 0x03E0, 0x001F, 0x8000, 0x801F, 0xFF0000FF},
        {0x41, 0x0F00, 0x00F0, 0x000F, 0xF000, 0x8421, 0x88442211},
    };
    for (const auto& c : cases) {
        DdsSpec s;
        s.width = s.height = 1;
        s.bits = 16;
        s.pfFlags = c.flags;
        s.r = c.r;
        s.g = c.g;
        s.b = c.b;
        s.a = c.a;
        // The 16-bit pixel is stored low byte first, as the file holds it.
        DecodedImage image = MustDecode(
            MakeDds(s, {static_cast<uint8_t>(c.pixel), static_cast<uint8_t>(c.pixel >> 8)}));
        EXPECT_EQ(image.argb[0], c.expected) << std::hex << c.pixel;
    }
}

// One DXT colour block: c0, c1 (R5G6B5) and 2-bit indices for the 16 texels.
std::vector<uint8_t> ColorBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
    // Texel 0 owns the lowest two index bits. 0xE4 is 11 10 01 00 in binary, so texels 0 to 3 take
    // entries 0, 1, 2, 3 and the other twelve take entry 0.
    return {uint8_t(c0),
            uint8_t(c0 >> 8),
            uint8_t(c1),
            uint8_t(c1 >> 8),
            uint8_t(indices),
            uint8_t(indices >> 8),
            uint8_t(indices >> 16),
            uint8_t(indices >> 24)};
}

TEST(DdsReader, DxtBlocks) {
    DdsSpec s;
    // This flag makes fourCc name the format, so the default bit count and masks are left as they
    // are.
    s.pfFlags = 0x4;
    s.width = s.height = 4;

    // DXT1, four-colour mode (c0 > c1): red, blue and the two thirds between.
    s.fourCc = Code("DXT1");
    DecodedImage four = MustDecode(MakeDds(s, ColorBlock(0xF800, 0x001F, 0xE4)));  // 0,1,2,3
    EXPECT_EQ(four.argb[0], 0xFFFF0000u);
    EXPECT_EQ(four.argb[1], 0xFF0000FFu);
    // Two parts red to one part blue: 2 * 255 / 3 = 170 (0xAA) and 255 / 3 = 85 (0x55). Entry 3
    // swaps the weights.
    EXPECT_EQ(four.argb[2], 0xFFAA0055u);
    EXPECT_EQ(four.argb[3], 0xFF5500AAu);
    // Texel 4 begins the second row, where the index bits are zero again.
    EXPECT_EQ(four.argb[4], 0xFFFF0000u);
    // Three-colour mode (c0 <= c1): the half way colour and transparent black.
    DecodedImage three = MustDecode(MakeDds(s, ColorBlock(0x001F, 0xF800, 0xE4)));
    // Half of 255 is rounded down to 127 (0x7F) in both channels.
    EXPECT_EQ(three.argb[2], 0xFF7F007Fu);
    EXPECT_EQ(three.argb[3], 0x00000000u);

    // DXT3: explicit 4-bit alpha before the colour block.
    s.fourCc = Code("DXT3");
    // The low half of a byte belongs to the left texel. 0x0F makes texel 0 opaque and texel 1
    // clear; 0xF0 makes texel 2 clear and texel 3 opaque. Row two starts at the third byte, so
    // texel 4 is clear.
    std::vector<uint8_t> dxt3 = {0x0F, 0xF0, 0, 0, 0, 0, 0, 0};
    // Both end colours are white and each index is 0, so only alpha can differ in the blocks that
    // reuse this.
    std::vector<uint8_t> white = ColorBlock(0xFFFF, 0xFFFF, 0);
    dxt3.insert(dxt3.end(), white.begin(), white.end());
    DecodedImage explicitAlpha = MustDecode(MakeDds(s, dxt3));
    EXPECT_EQ(explicitAlpha.argb[0], 0xFFFFFFFFu);
    EXPECT_EQ(explicitAlpha.argb[1], 0x00FFFFFFu);
    EXPECT_EQ(explicitAlpha.argb[3], 0xFFFFFFFFu);
    EXPECT_EQ(explicitAlpha.argb[4], 0x00FFFFFFu);

    // DXT5: a0 = 255, a1 = 0, eight-step ramp; texels 0..3 use indices 0, 1, 2, 7.
    s.fourCc = Code("DXT5");
    // Each index takes three bits, so texel n starts at bit 3 * n. Sixteen of them fill 48 bits,
    // written below as six bytes, lowest first.
    uint64_t bits = 0 | 1u << 3 | 2u << 6 | 7u << 9;
    std::vector<uint8_t> dxt5 = {255, 0};
    for (int i = 0; i < 6; ++i)
        dxt5.push_back(uint8_t(bits >> (8 * i)));
    dxt5.insert(dxt5.end(), white.begin(), white.end());
    DecodedImage ramp = MustDecode(MakeDds(s, dxt5));
    EXPECT_EQ(ramp.argb[0] >> 24, 255u);
    EXPECT_EQ(ramp.argb[1] >> 24, 0u);
    EXPECT_EQ(ramp.argb[2] >> 24, 218u);  // (6 * 255 + 1 * 0) / 7
    // Index 7 is the last step of the ramp: (1 * 255 + 6 * 0) / 7 = 36.
    EXPECT_EQ(ramp.argb[3] >> 24, 36u);
    // a0 <= a1: six steps plus 0 and 255.
    dxt5[0] = 0;
    dxt5[1] = 255;
    // In this mode index 6 stands for a fixed 0 and index 7 for a fixed 255, whatever the two end
    // values are.
    bits = 6u | 7u << 3;
    for (int i = 0; i < 6; ++i)
        dxt5[2 + i] = uint8_t(bits >> (8 * i));
    DecodedImage six = MustDecode(MakeDds(s, dxt5));
    EXPECT_EQ(six.argb[0] >> 24, 0u);
    EXPECT_EQ(six.argb[1] >> 24, 255u);

    // A size that is no multiple of 4 uses whole blocks and keeps its size.
    s.fourCc = Code("DXT1");
    // 5 x 3 texels need two blocks across and one down, 16 bytes in all. The red block covers
    // columns 0 to 3, and the green one supplies column 4.
    s.width = 5;
    s.height = 3;
    std::vector<uint8_t> two = ColorBlock(0xF800, 0xF800, 0);
    std::vector<uint8_t> green = ColorBlock(0x07E0, 0x07E0, 0);
    two.insert(two.end(), green.begin(), green.end());
    DecodedImage odd = MustDecode(MakeDds(s, two));
    EXPECT_EQ(odd.width, 5);
    EXPECT_EQ(odd.height, 3);
    EXPECT_EQ(odd.argb[3], 0xFFFF0000u);
    // Row 2, column 4: rows are 5 pixels apart in the result, not the 8 that the two blocks span.
    EXPECT_EQ(odd.argb[2 * 5 + 4], 0xFF00FF00u);
}

TEST(DdsReader, MalformedFilesAreRefused) {
    // The 2 x 2 default needs exactly 16 data bytes, so the file has none to spare and a cut of
    // one byte already matters.
    std::vector<uint8_t> good = MakeDds({}, std::vector<uint8_t>(16, 0x7F));
    // Every cut of a good file is refused (and never read past its end).
    for (size_t n = 0; n < good.size(); ++n) {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(good.data(), n, image, nullptr)) << n << " bytes";
    }
    // The uncut file must pass, or the refusals above would prove nothing about length.
    EXPECT_EQ(MustDecode(good).argb.size(), 4u);

    // True needs both a failed decode and a reason given, so a silent refusal fails the test too.
    auto refused = [](std::vector<uint8_t> file) {
        DecodedImage image;
        const char* error = nullptr;
        bool ok = DecodeImage(file.data(), file.size(), image, &error);
        return !ok && error != nullptr;
    };
    struct {
        const char* what;
        size_t at;
        uint32_t value;
    } patches[] = {
        {"header size", 4, 100}, {"pixel format size", 76, 0},   {"zero width", 16, 0},
        {"zero height", 12, 0},  {"huge width", 16, 0x40000000}, {"huge height", 12, 0xFFFFFFFF},
        {"8-bit pixels", 88, 8}, {"no RGB flag", 80, 0x1},       {"split red mask", 92, 0x00F0F000},
    };
    // Each patch goes into a fresh copy, so one wrong field at a time is tested. The offsets are
    // those MakeDds writes. The split mask 0x00F0F000 has a gap in bits 16 to 19, so it is no
    // single run of bits.
    for (const auto& p : patches) {
        std::vector<uint8_t> bad = good;
        Put32(bad, p.at, p.value);
        EXPECT_TRUE(refused(bad)) << p.what;
    }
    DdsSpec compressed;
    compressed.pfFlags = 0x4;
    compressed.width = compressed.height = 8;
    compressed.fourCc = Code("DXT1");
    // 8 x 8 texels are four blocks: 32 bytes in DXT1 at 8 each, 64 in DXT5 at 16 each. One byte
    // less must be refused, while the exact size below is accepted.
    EXPECT_TRUE(refused(MakeDds(compressed, std::vector<uint8_t>(31, 0)))) << "short DXT1";
    EXPECT_FALSE(refused(MakeDds(compressed, std::vector<uint8_t>(32, 0))));
    compressed.fourCc = Code("DXT5");
    EXPECT_TRUE(refused(MakeDds(compressed, std::vector<uint8_t>(63, 0)))) << "short DXT5";
    compressed.fourCc = Code("ATI2");
    EXPECT_TRUE(refused(MakeDds(compressed, std::vector<uint8_t>(64, 0)))) << "unknown code";
    // A width whose row size would overflow a 32-bit product.
    DdsSpec wide;
    wide.width = 16384;
    wide.height = 16384;
    // The header asks for 16384 * 16384 * 4 = 1073741824 bytes of pixels, and 64 follow.
    EXPECT_TRUE(refused(MakeDds(wide, std::vector<uint8_t>(64, 0))));
}

TEST(TextureFile, BmpAndJpegByContent) {
    // 2 x 2 RGB: red, green / blue, white; row 0 is the top.
    uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string bmp = TempPath("tiny.bmp");
    ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), 2, 2, 3, rgb));
    // BMP rows are stored bottom first and padded to four bytes, so 6 bytes of pixels take 8 here.
    // The decoder has to turn the rows over and skip the padding to give red at index 0.
    DecodedImage image = MustDecode(ReadFile(bmp));
    ASSERT_EQ(image.argb.size(), 4u);
    EXPECT_EQ(image.argb[0], 0xFFFF0000u);
    EXPECT_EQ(image.argb[1], 0xFF00FF00u);
    EXPECT_EQ(image.argb[2], 0xFF0000FFu);
    EXPECT_EQ(image.argb[3], 0xFFFFFFFFu);

    // JPEG is lossy, so one flat colour is used, with a tolerance of 3 per channel and a look at a
    // pixel in the middle.
    std::vector<uint8_t> flat(16 * 16 * 3);
    for (size_t i = 0; i < flat.size(); i += 3) {
        flat[i] = 200;
        flat[i + 1] = 100;
        flat[i + 2] = 50;
    }
    std::string jpg = TempPath("tiny.jpg");
    ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 16, 16, 3, flat.data(), 100));
    DecodedImage photo = MustDecode(ReadFile(jpg));
    ASSERT_EQ(photo.width, 16);
    uint32_t p = photo.argb[8 * 16 + 8];
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
    EXPECT_NEAR(int(p & 0xFF), 50, 3);

    // The name does not matter: a BMP called .dds loads as a BMP.
    std::string misnamed = TempPath("looks_like.dds");
    WriteFile(misnamed, ReadFile(bmp));
    std::unique_ptr<GfxDevice, DeviceDeleter> device(CreateNullDevice());
    GfxTexture* t = CreateTextureFromFile(*device, misnamed.c_str(), 0);
    ASSERT_NE(t, nullptr);
    // Asking for 0 levels gives the full chain: 2 x 2, then 1 x 1.
    EXPECT_EQ(t->LevelCount(), 2);
    EXPECT_EQ(t->levels[0][1], 0xFF00FF00u);
    // The texture is a plain pointer, so it is handed back while the device still exists; the
    // device goes at the end of the scope.
    device->ReleaseTexture(t);
}

// A 32-bit BMP's fourth byte is unused without bit masks: opaque pixels.
TEST(TextureFile, ThirtyTwoBitBmpIsOpaque) {
    // 14 bytes of file header, 40 of picture header, then two 4-byte pixels. Fields not set below
    // stay zero.
    std::vector<uint8_t> f(54 + 8, 0);
    f[0] = 'B', f[1] = 'M';
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    Put32(f, 10, 54);  // pixels
    Put32(f, 14, 40);  // header size
    Put32(f, 18, 2);   // width
    Put32(f, 22, 1);   // height
    f[26] = 1;         // planes
    f[28] = 32;        // bits, BI_RGB
    const uint8_t pixels[8] = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00};
    std::copy(pixels, pixels + 8, f.begin() + 54);
    DecodedImage image = MustDecode(f);
    ASSERT_EQ(image.argb.size(), 2u);
    // The fourth bytes are 0x80 and 0x00, yet both pixels must come out with alpha 255.
    EXPECT_EQ(image.argb[0], 0xFF302010u);
    EXPECT_EQ(image.argb[1], 0xFF605040u);
}

TEST(TextureFile, MalformedBmpJpegAndUnknownFormatsAreRefused) {
    uint8_t rgb[4 * 4 * 3] = {};
    std::string bmp = TempPath("cut.bmp");
    ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), 4, 4, 3, rgb));
    std::string jpg = TempPath("cut.jpg");
    ASSERT_TRUE(stbi_write_jpg(jpg.c_str(), 4, 4, 3, rgb, 90));
    for (const std::string& path : {bmp, jpg}) {
        std::vector<uint8_t> whole = ReadFile(path);
        for (size_t n : {size_t{2}, size_t{3}, size_t{20}, size_t{54}, whole.size() / 2}) {
            DecodedImage none;
            // The cut gets a buffer of exactly n bytes, so a memory checker can notice a read past
            // its end. The BMP is 54 + 4 * 12 = 102 bytes, so a cut at 54 keeps its headers and
            // loses every pixel.
            std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
            EXPECT_FALSE(DecodeImage(cut.data(), cut.size(), none, nullptr)) << path << " " << n;
        }
    }
    // A BMP header claiming a huge picture is refused before any allocation.
    std::vector<uint8_t> huge = ReadFile(bmp);
    // Offsets 18 and 22 hold width and height. At three bytes a pixel this claims 30000000000
    // bytes, more than 32 bits can count.
    Put32(huge, 18, 100000);
    Put32(huge, 22, 100000);
    DecodedImage none;
    EXPECT_FALSE(DecodeImage(huge.data(), huge.size(), none, nullptr));
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_FALSE(DecodeImage(png.data(), png.size(), none, nullptr));
    EXPECT_FALSE(DecodeImage(nullptr, 0, none, nullptr));
}

TEST(TextureFile, MissingFilesAndFoldersLeaveNoTexture) {
    std::unique_ptr<GfxDevice, DeviceDeleter> device(CreateNullDevice());
    std::string folder = TempPath("a_folder");
    mkdir(folder.c_str(), 0755);
    // On Linux a folder can be opened for reading and fails only when read, so it is a different
    // case from a missing file.
    EXPECT_EQ(CreateTextureFromFile(*device, folder.c_str(), 0), nullptr);
    EXPECT_EQ(CreateTextureFromFile(*device, TempPath("no_such_file.bmp").c_str(), 0), nullptr);
    EXPECT_EQ(CreateTextureFromFile(*device, nullptr, 0), nullptr);
    std::string empty = TempPath("empty.dds");
    WriteFile(empty, {});
    EXPECT_EQ(CreateTextureFromFile(*device, empty.c_str(), 0), nullptr);
    // The mip count asked for is kept.
    std::string dds = TempPath("four.dds");
    DdsSpec s;
    s.width = s.height = 8;
    WriteFile(dds, MakeDds(s, std::vector<uint8_t>(8 * 8 * 4, 0x80)));
    // 8 x 8 has a full chain of four levels (8, 4, 2, 1), so each count asked for here is
    // possible.
    for (int levels : {1, 2, 4}) {
        GfxTexture* t = CreateTextureFromFile(*device, dds.c_str(), levels);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->LevelCount(), levels);
        device->ReleaseTexture(t);
    }
}

}  // namespace
