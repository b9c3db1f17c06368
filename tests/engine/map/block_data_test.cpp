// Block data: the file layout against hand-written bytes, malformed files,
// face normals, shading and the band filter's masks.
#include "engine/map/block_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/engine/block_fixtures.h"
#include "tests/scratch_folder.h"

namespace {

// Checks how block files are decoded, what geometry is derived from them and how a whole map is
// loaded and drawn. The first tests work on bytes in memory and change single fields of a known
// good file, so that a refusal has one cause. The geometry tests build blocks directly and compare
// normals, centres and masks with values worked out by hand. The loading tests write files into a
// scratch folder and load them on the null device, whose vertex buffers can be read back; a load
// that fails must leave the previous map as it was.
TEST(BlockFile, UnitBoxBytesDecodeFieldByField) {
    std::vector<uint8_t> bytes = UnitBoxFile();
    // Ten names of 31 bytes (310) and a 16-bit count make a header of 312. The record adds 24
    // corner floats (96), 48 texture coordinates (192), six texture indices (24) and a final word
    // (4), 316 in all.
    ASSERT_EQ(bytes.size(), 628u);
    BlockFile file{};
    ASSERT_TRUE(DecodeBlockFile(bytes.data(), bytes.size(), file));
    EXPECT_EQ(file.blockCount, 1);
    EXPECT_STREQ(file.textureNames[0], "t.bmp");
    EXPECT_STREQ(file.textureNames[9], "z");
    for (int t = 1; t < 9; t++)
        EXPECT_STREQ(file.textureNames[t], "");
    const Block& b = file.blocks[0];
    Block box = BoxBlock({0, 0, 0, 1, 1, 1});
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(b.x[k], box.x[k]) << k;
        EXPECT_EQ(b.y[k], box.y[k]) << k;
        EXPECT_EQ(b.z[k], box.z[k]) << k;
    }
    // The first and last entries are checked because an array read with a wrong start or length
    // would shift one of them.
    EXPECT_EQ(b.u[0], 0.25f);
    EXPECT_EQ(b.u[23], 1.0f);
    EXPECT_EQ(b.v[0], 2.0f);
    EXPECT_EQ(b.v[23], 0.75f);
    const int32_t textures[6] = {0, 0, 0, 0, 0, 12};
    for (int f = 0; f < 6; f++)
        EXPECT_EQ(b.texture[f], textures[f]) << f;
    // The last word of the record, passed through as it is. An error in the size of an earlier
    // field would show up here.
    EXPECT_EQ(b.reserved, static_cast<int32_t>(0xDEADBEEF));
}

TEST(BlockFile, CountsUpToTheTable) {
    // The table holds 160 blocks and larger counts are cut to that. Only the records that will be
    // loaded have to be present, so a count of 200 with 160 records is accepted.
    struct Case {
        int16_t count;
        int records;
        int loaded;
    } cases[] = {{0, 0, 0}, {3, 3, 3}, {160, 160, 160}, {200, 200, 160}, {200, 160, 160}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = FileWithCount(c.count, c.records);
        BlockFile file{};
        ASSERT_TRUE(DecodeBlockFile(bytes.data(), bytes.size(), file)) << c.count;
        EXPECT_EQ(file.blockCount, c.loaded) << c.count;
    }
}

TEST(BlockFile, MalformedFilesAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> unterminated = UnitBoxFile();
    std::memset(unterminated.data() + 31, 'a', 31);  // name 1: 31 letters, no terminator
    // Name 9 starts at 9 * 31 = 279 and is directly followed by the count, so a search for its
    // terminator would run on into other fields.
    std::vector<uint8_t> lastUnterminated = UnitBoxFile();
    std::memset(lastUnterminated.data() + 279, 'a', 31);
    std::vector<uint8_t> truncatedRecord = UnitBoxFile();
    truncatedRecord.pop_back();
    std::vector<uint8_t> truncatedHeader = UnitBoxFile();
    // One byte less than the 312 of the header.
    truncatedHeader.resize(311);
    // Being cut to 160 doesn't rescue a large count: 0x7FFF with 2 records and 200 with 159 both
    // still promise more than the file holds.
    const Case cases[] = {
        {"negative count", FileWithCount(-1, 1)},
        {"most negative count", FileWithCount(INT16_MIN, 0)},
        {"huge count", FileWithCount(0x7FFF, 2)},
        {"count beyond the records", FileWithCount(3, 1)},
        {"count 200 with 159 records", FileWithCount(200, 159)},
        {"record cut short", truncatedRecord},
        {"header cut short", truncatedHeader},
        {"empty", {}},
        {"unterminated name", unterminated},
        {"unterminated last name", lastUnterminated},
    };
    for (const Case& c : cases) {
        BlockFile file{};
        EXPECT_FALSE(DecodeBlockFile(c.bytes.data(), c.bytes.size(), file)) << c.what;
    }
}

// Corners that would make the normals and the shading NaN are refused; the
// bound itself still decodes.
TEST(BlockFile, MalformedCornersAreRefused) {
    struct Case {
        int coordinate;  // 0-7 x, 8-15 y, 16-23 z of the first block
        float value;
        bool accepted;
    };
    // The limit is 1e6 on either side and belongs to the accepted range; 1.0000001e6 is just above
    // it. 3.0e38 is finite, but its square overflows a float, so testing for infinity and NaN
    // alone would not be enough.
    const Case cases[] = {
        {0, std::nanf(""), false}, {9, INFINITY, false}, {17, -INFINITY, false},
        {3, 3.0e38f, false},       {12, -1.0e7f, false}, {23, 1.0000001e6f, false},
        {5, 1.0e6f, true},         {20, -1.0e6f, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = UnitBoxFile();
        // The corners open the record, x then y then z with eight floats each, so coordinate 9 is
        // y[1] at byte 312 + 36 = 348.
        std::memcpy(bytes.data() + BlockHeaderSize + 4 * c.coordinate, &c.value, 4);
        BlockFile file{};
        EXPECT_EQ(DecodeBlockFile(bytes.data(), bytes.size(), file), c.accepted)
            << c.coordinate << " " << c.value;
    }
}

class BlockFileOnDisk : public ::testing::Test {
  protected:
    // A folder per test, removed with its contents in TearDown, so files of one test can't be seen
    // by another.
    std::filesystem::path dir;
    void SetUp() override { dir = MakeScratchFolder("kestrane_blocks_"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Writes or replaces a file in the scratch folder and returns its full path. An empty vector
    // leaves an empty file; fwrite is skipped then because data() may be null.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::string path = (dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
};

TEST_F(BlockFileOnDisk, ReadsAFileAndRefusesWhatCannotBeRead) {
    BlockFile file{};
    // The count is cut to the table on this path too, so reading from disk must accept more
    // records than it keeps.
    EXPECT_TRUE(ReadBlockFile(Write("box.bd1", FileWithCount(200, 200)).c_str(), file));
    EXPECT_EQ(file.blockCount, 160);
    EXPECT_FALSE(ReadBlockFile((dir / "missing.bd1").string().c_str(), file));
    // Opening a folder succeeds on Linux; the read then fails.
    EXPECT_FALSE(ReadBlockFile(dir.string().c_str(), file));
}

// The same refusals as in memory, reached through the disk: a file that opens and reads well but
// whose count doesn't fit its length.
TEST_F(BlockFileOnDisk, MalformedShortFileIsRefused) {
    BlockFile file{};
    EXPECT_FALSE(ReadBlockFile(Write("short.bd1", FileWithCount(3, 1)).c_str(), file));
    EXPECT_FALSE(ReadBlockFile(Write("neg.bd1", FileWithCount(-1, 3)).c_str(), file));
}

TEST(BlockPath, LongPathsAreRefusedNotCut) {
    char out[BlockPathSize];
    // 90 + 9 = 99 characters fit together with the terminator. The sum also shows that no
    // separator is put between the two parts, so the directory has to bring its own slash.
    std::string dir(90, 'd');
    EXPECT_TRUE(JoinBlockPath(out, dir.c_str(), "123456789"));  // 99 characters
    EXPECT_EQ(std::strlen(out), 99u);
    EXPECT_FALSE(JoinBlockPath(out, dir.c_str(), "1234567890"));
    // On a refusal the buffer holds an empty string, not the part that would have fitted.
    EXPECT_STREQ(out, "");
}

TEST(BandOf, BoundariesBelongToTheInnerBands) {
    // With threshold 1 the bands are below -1, from -1 to 0, above 0 up to 1, and above 1. Both
    // thresholds thus fall to the inner bands and 0 to band 1. nextafter gives the closest float
    // beyond a border, so a comparison with the wrong strictness fails here.
    struct Case {
        float c;
        int band;
    } cases[] = {{-2.0f, 0},
                 {std::nextafter(-1.0f, -2.0f), 0},
                 {-1.0f, 1},
                 {-0.5f, 1},
                 {0.0f, 1},
                 {-0.0f, 1},
                 {1e-30f, 2},
                 {1.0f, 2},
                 {std::nextafter(1.0f, 2.0f), 3},
                 {5.0f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(BandOf(c.c, 1.0f), c.band) << c.c;
}

TEST(BlockGeometry, UnitBoxNormalsCentresShadesAndMasks) {
    auto map = NewBlockMap();
    // Boxes are given in world units, while the stored corners are ten times as large.
    SetBoxes(*map, {{0, 0, 0, 1, 1, 1}});
    const Vector3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1},
                                {1, 0, 0}, {0, 0, 1},  {-1, 0, 0}};
    const Vector3 centres[6] = {{0.5f, 1, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0},
                                {1, 0.5f, 0.5f}, {0.5f, 0.5f, 1}, {0, 0.5f, 0.5f}};
    const int greys[6] = {233, 152, 199, 171, 186, 214};
    for (int f = 0; f < 6; f++) {
        const Vector3& n = map->faceNormal[0][f];
        EXPECT_EQ(n.x, normals[f].x) << f;
        EXPECT_EQ(n.y, normals[f].y) << f;
        EXPECT_EQ(n.z, normals[f].z) << f;
        const Vector3& c = map->faceCenter[0][f];
        EXPECT_FLOAT_EQ(c.x, centres[f].x) << f;
        EXPECT_FLOAT_EQ(c.y, centres[f].y) << f;
        EXPECT_FLOAT_EQ(c.z, centres[f].z) << f;
        const Plane& p = map->facePlane[0][f];
        // The plane must contain the face centre, which puts a..d in world units like the centres.
        EXPECT_FLOAT_EQ(p.a * c.x + p.b * c.y + p.c * c.z + p.d, 0.0f) << f;
        EXPECT_EQ(FaceGreyLevel(n), greys[f]) << f;
    }
    // Mean |x| and |z| over the corners is 5 file units: 0.5 in world units.
    EXPECT_FLOAT_EQ(map->bandThresholdX, 0.5f);
    EXPECT_FLOAT_EQ(map->bandThresholdZ, 0.5f);
    // The box spans x = 0 to 1 with a threshold of 0.5: 0 is in band 1 and 1 is in band 3. The
    // bits from 1 to 3 are set, band 2 in between included, which gives binary 1110.
    EXPECT_EQ(map->bandMaskX[0], 0x0E);
    EXPECT_EQ(map->bandMaskZ[0], 0x0E);
}

// The centroid of a block's corners, file units.
Vector3 Centroid(const Block& b) {
    Vector3 c;
    // Dividing before adding gives the mean of the eight corners. The result is in file units, so
    // it needs the factor 0.1 before it is compared with a face centre.
    for (int k = 0; k < 8; k++) {
        c.x += b.x[k] / 8;
        c.y += b.y[k] / 8;
        c.z += b.z[k] / 8;
    }
    return c;
}

TEST(BlockGeometry, NormalsPointOutOfBoxesAndSlantedBlocks) {
    auto map = NewBlockMap();
    // Slanted shapes are included because a normal with the wrong sign or from the wrong corners
    // can go unnoticed on a box.
    Block ramp = BoxBlock({-3, 0, 2, 5, 2, 6});
    ramp.y[2] = ramp.y[3] = 1;  // the top slopes down towards +z, keeping an edge
    Block skewed = BoxBlock({10, 0, 10, 12, 3, 11});
    for (int k = 0; k < 4; k++)
        skewed.x[k] += 7;  // the top ring shifted along x
    SetBlocks(*map, {BoxBlock({0, 0, 0, 1, 1, 1}), BoxBlock({-40, -2, -7, 35, 0, 90}),
                     BoxBlock({-0.5f, 3, -0.5f, 0.5f, 3.1f, 0.5f}), ramp, skewed});
    for (int b = 0; b < map->blockCount; b++) {
        Vector3 mid = Centroid(map->blocks[b]);
        for (int f = 0; f < 6; f++) {
            const Vector3& n = map->faceNormal[b][f];
            const Vector3& c = map->faceCenter[b][f];
            EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0, 1e-6) << b << f;
            // The dot product of the normal with the way from the middle of the block to the face
            // centre. It is positive when the normal points outwards: for the top of the unit box
            // the way is (0, 0.5, 0) and the result 0.5.
            double out =
                n.x * (c.x - mid.x * 0.1) + n.y * (c.y - mid.y * 0.1) + n.z * (c.z - mid.z * 0.1);
            EXPECT_GT(out, 0.0) << "block " << b << " face " << f;
        }
    }
}

TEST(BlockGeometry, CollinearCornersTakeTheOtherThree) {
    auto map = NewBlockMap();
    Block b = BoxBlock({0, 0, 0, 1, 1, 1});
    // Corner 2 between corners 1 and 3: face 0's c[1], c[2], c[3] on one line.
    b.x[2] = 5;
    // The top is still flat, so its normal has to be straight up. Three corners on a line give a
    // cross product of zero, and a unit normal here shows that another three were used.
    b.z[2] = 5;
    SetBlocks(*map, {b});
    EXPECT_EQ(map->faceNormal[0][0].x, 0.0f);
    EXPECT_EQ(map->faceNormal[0][0].y, 1.0f);
    EXPECT_EQ(map->faceNormal[0][0].z, 0.0f);
}

TEST(BlockGeometry, CollapsedEdgeGivesZeroNormals) {
    auto map = NewBlockMap();
    Block wedge = BoxBlock({0, 0, 0, 1, 1, 1});
    wedge.y[2] = wedge.y[3] = 0;  // corners 2 and 3 lowered onto 6 and 7
    Block thin = BoxBlock({0, 0, 0, 1, 1, 1});
    thin.y[2] = thin.y[3] = 0.1f;  // a thin edge stays
    SetBlocks(*map, {wedge, thin});
    // In the wedge, face 4 has shrunk to a single line and face 3 has two corners in one place.
    // The thin block's edge of 0.1 file units is enough for a normal, so there is no minimum
    // thickness at that size.
    for (int f : {3, 4}) {
        const Vector3& n = map->faceNormal[0][f];
        EXPECT_EQ(n.x == 0 && n.y == 0 && n.z == 0, true) << f;
        const Vector3& m = map->faceNormal[1][f];
        EXPECT_NE(m.x == 0 && m.y == 0 && m.z == 0, true) << f;
    }
}

TEST(BlockGeometry, MasksSpanTheBandsOfTheCorners) {
    auto map = NewBlockMap();
    // Mean |x| = 10 file units: the faces at x = -10 and 10 lie exactly on the
    // thresholds.
    SetBoxes(*map, {{-1, 0, 2, 1, 1, 3}, {-1, 0, -3, 1, 1, -2}});
    EXPECT_FLOAT_EQ(map->bandThresholdX, 1.0f);
    EXPECT_FLOAT_EQ(map->bandThresholdZ, 2.5f);
    EXPECT_EQ(map->bandMaskX[0], 0x06);  // -t (band 1) to +t (band 2)
    EXPECT_EQ(map->bandMaskZ[0], 0x0C);  // 20 and 30 against 25: bands 2 and 3
    // The second box mirrors the first in z and its mask mirrors too, from the upper two bits to
    // the lower two.
    EXPECT_EQ(map->bandMaskZ[1], 0x03);  // -30 and -20: bands 0 and 1
}

// A 4 x 2 24-bit BMP written out by hand: 78 bytes, first byte 'B' (66), the
// middle one (offset 39) 0x0B, the last 0x27.
std::vector<uint8_t> SmallBmp() {
    // 54 bytes of header, then two rows of 4 * 3 = 12 bytes. A row length that is a multiple of
    // four needs no padding, so the size is 54 + 24 = 78.
    std::vector<uint8_t> bytes = {0x42, 0x4D, 0x4E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36,
                                  0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,
                                  0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00,
                                  0x00, 0x18, 0x00, 0x00, 0x00, 0x13, 0x0B, 0x00, 0x00, 0x13, 0x0B,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The pixel bytes are 0x10 to 0x27, rising by one, which makes the last byte known for the
    // checksum.
    for (uint8_t b = 0x10; b < 0x28; b++)
        bytes.push_back(b);
    return bytes;
}

// Loading on the null device, which keeps every resource on the CPU.
class BlockMapLoad : public BlockFileOnDisk {
  protected:
    // The map's buffers and the textures are created through this device, so TearDown releases
    // them first and destroys the device after that.
    GfxDevice* device = CreateNullDevice();
    TextureTable textures;
    std::unique_ptr<BlockMap> map = NewBlockMap();
    std::string directory;
    void SetUp() override {
        BlockFileOnDisk::SetUp();
        // The trailing slash is needed because the loader joins folder and name without adding
        // one.
        directory = dir.string() + "/";
        // Sends message boxes to stderr, where Load can capture their text and no window waits for
        // a click.
        setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
    }
    void TearDown() override {
        // Order matters here: resources, then the device, then the folder.
        ReleaseBlockResources(*map, *device, textures);
        DestroyDevice(device);
        BlockFileOnDisk::TearDown();
    }
    // LoadBlockData's result and the boxes it showed.
    int Load(const char* name, std::string* boxes = nullptr) {
        // Lets go of the buffers and textures of an earlier load, so a test can call Load
        // repeatedly. The block data itself survives the release, which the test of failed loads
        // depends on.
        ReleaseBlockResources(*map, *device, textures);
        ::testing::internal::CaptureStderr();
        // Capturing surrounds just this call, so the text returned comes from the loader alone.
        int result = LoadBlockData(*map, *device, textures, directory.c_str(), name);
        std::string shown = ::testing::internal::GetCapturedStderr();
        if (boxes) *boxes = shown;
        return result;
    }
};

TEST_F(BlockMapLoad, UnitBoxBuildsTexturesBuffersAndChecksum) {
    Write("temp.bd1", UnitBoxFile());
    Write("t.bmp", SmallBmp());
    std::string boxes;
    ASSERT_EQ(Load("temp.bd1", &boxes), 1);
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(map->blockCount, 1);
    EXPECT_STREQ(map->textureNames[0], "t.bmp");
    // "t.bmp" loads; the empty names (the folder itself) and the missing "z" do not.
    ASSERT_NE(textures.slot[0], nullptr);
    EXPECT_EQ(textures.slot[0]->width, 4);
    for (int t = 1; t < 10; t++)
        EXPECT_EQ(textures.slot[t], nullptr) << t;

    // Five faces use texture 0; face 5 uses 12, which is never drawn.
    EXPECT_EQ(map->faceCountByTexture[0], 5);
    ASSERT_NE(map->vertexBuffers[0], nullptr);
    // A face is two triangles, six vertices of 24 bytes (position, colour, u and v), hence 144
    // bytes.
    EXPECT_EQ(map->vertexBuffers[0]->bytes.size(), 5u * 144u);
    for (int t = 1; t < 10; t++)
        EXPECT_EQ(map->vertexBuffers[t], nullptr) << t;
    // Face 0 comes first: drawing corners 3, 2, 1 and 3, 1, 0, grey 233,
    // texture coordinates u[0..3] and v[0..3].
    BlockVertex v[6];
    std::memcpy(v, map->vertexBuffers[0]->bytes.data(), sizeof v);
    const int corners[6] = {3, 2, 1, 3, 1, 0};
    // The place of each vertex within the face, used to pick its texture coordinates; the corner
    // numbers above pick its position. Corner 3 is place 0 and corner 0 is place 3.
    const int js[6] = {0, 1, 2, 0, 2, 3};
    const Block& b = map->blocks[0];
    for (int i = 0; i < 6; i++) {
        // Positions stay in file units in the buffer; the scale to world units is applied when
        // drawing.
        EXPECT_EQ(v[i].x, b.x[corners[i]]) << i;
        EXPECT_EQ(v[i].y, b.y[corners[i]]) << i;
        EXPECT_EQ(v[i].z, b.z[corners[i]]) << i;
        // 233 is 0xE9, the grey of an upward face, repeated in the three colour channels with full
        // alpha.
        EXPECT_EQ(v[i].color, 0xFFE9E9E9u) << i;
        EXPECT_EQ(v[i].u, js[i] == 0 ? 0.25f : 1.0f) << i;
        EXPECT_EQ(v[i].v, 2.0f) << i;
    }
    // FileChecksum of the 628 bytes (65292) + 'B' + 0x0B + 0x27 of t.bmp;
    // the missing "z" adds nothing.
    EXPECT_EQ(map->mapChecksum, 65408);
}

TEST_F(BlockMapLoad, ChecksumSeesFirstMiddleAndLastTextureBytesOnly) {
    Write("temp.bd1", UnitBoxFile());
    Write("t.bmp", SmallBmp());
    ASSERT_EQ(Load("temp.bd1"), 1);
    uint16_t base = map->mapChecksum;
    // The sampled offsets in a file of 78 bytes are 0, 78 / 2 = 39 and 77. Offset 50 is the
    // counter-check: a change there goes unseen.
    for (std::size_t at : {std::size_t{0}, std::size_t{39}, std::size_t{77}, std::size_t{50}}) {
        std::vector<uint8_t> changed = SmallBmp();
        // Flipping the lowest bit moves a byte by one, enough to change a sum that includes it.
        // The load succeeds even with the altered first byte.
        changed[at] ^= 0x01;
        Write("t.bmp", changed);
        ASSERT_EQ(Load("temp.bd1"), 1);
        if (at == 50) {
            EXPECT_EQ(map->mapChecksum, base) << at;
        } else {
            EXPECT_NE(map->mapChecksum, base) << at;
        }
    }
}

TEST_F(BlockMapLoad, EmptyMapHasNoBuffers) {
    Write("empty.bd1", FileWithCount(0, 0));
    ASSERT_EQ(Load("empty.bd1"), 1);
    EXPECT_EQ(map->blockCount, 0);
    for (int t = 0; t < 10; t++)
        EXPECT_EQ(map->vertexBuffers[t], nullptr);
    // The counter runs on for the life of the device, so the test compares it before and after.
    uint64_t draws = device->DrawCallCount();
    DrawBlocks(*map, *device, textures);
    EXPECT_EQ(device->DrawCallCount(), draws);
}

TEST_F(BlockMapLoad, MalformedOrMissingFilesLeaveThePreviousMapWhole) {
    std::vector<uint8_t> good = FileWithCount(3, 3);
    Write("good.bd1", good);
    ASSERT_EQ(Load("good.bd1"), 1);
    // A copy of the loaded state to compare against. The checks use the data arrays, not the
    // buffers, since Load releases those before each attempt.
    auto before = NewBlockMap();
    *before = *map;
    std::vector<uint8_t> unterminated = UnitBoxFile();
    // 62 = 2 * 31 is where name 2 starts.
    std::memset(unterminated.data() + 62, 'a', 31);
    Write("neg.bd1", FileWithCount(-1, 4));
    Write("huge.bd1", FileWithCount(0x7FFF, 4));
    Write("short.bd1", FileWithCount(3, 1));
    Write("nonul.bd1", unterminated);
    // One character more than the 99 that fit, so joining the path fails before a file is opened.
    std::string longName(100 - directory.size(), 'n');  // the path has 100 characters
    // The empty name leads to the folder itself, which can be opened but not read. Whatever the
    // cause, the caller gets 0 and the same single message.
    for (const std::string& name :
         {std::string("neg.bd1"), std::string("huge.bd1"), std::string("short.bd1"),
          std::string("nonul.bd1"), std::string("missing.bd1"), std::string(""), longName}) {
        std::string boxes;
        EXPECT_EQ(Load(name.c_str(), &boxes), 0) << name;
        EXPECT_EQ(boxes, "error|block data open failed\n") << name;
        EXPECT_EQ(map->blockCount, 3) << name;
        // The whole table is compared, unused entries too, so a partial overwrite by a refused
        // file would be caught.
        EXPECT_EQ(std::memcmp(map->blocks, before->blocks, sizeof map->blocks), 0) << name;
        EXPECT_EQ(std::memcmp(map->faceNormal, before->faceNormal, sizeof map->faceNormal), 0);
        EXPECT_EQ(std::memcmp(map->bandMaskX, before->bandMaskX, sizeof map->bandMaskX), 0);
        EXPECT_EQ(map->mapChecksum, before->mapChecksum) << name;
    }
}

TEST_F(BlockMapLoad, DrawsOncePerBufferAtAScaleOfOneTenth) {
    Write("temp.bd1", FileWithCount(2, 2));
    ASSERT_EQ(Load("temp.bd1"), 1);
    // Give the second block's faces textures 3 and 9 (and one of 40, never drawn).
    for (int f = 0; f < 6; f++)
        map->blocks[1].texture[f] = f < 3 ? 3 : (f < 5 ? 9 : 40);
    // The buffers from the load were grouped by the old texture indices, so they have to be built
    // again before the new ones count.
    BuildBlockGeometry(*map, *device);
    // Block 0 gives five faces to texture 0. Block 1 gives three to texture 3 and two to texture
    // 9; its last face has index 40 and is counted nowhere.
    EXPECT_EQ(map->faceCountByTexture[0], 5);
    EXPECT_EQ(map->faceCountByTexture[3], 3);
    EXPECT_EQ(map->faceCountByTexture[9], 2);
    uint64_t draws = device->DrawCallCount();
    DrawBlocks(*map, *device, textures);
    // Three textures have faces, so there are three draws, however many faces they share out.
    EXPECT_EQ(device->DrawCallCount() - draws, 3u);
    // The matrix is read back after drawing: a scale of 0.1 turns file units into the world units
    // of the collision data, with no shift along x.
    Matrix world = device->GetTransform(TransformWorld);
    EXPECT_FLOAT_EQ(world.m[0][0], 0.1f);
    EXPECT_FLOAT_EQ(world.m[1][1], 0.1f);
    EXPECT_FLOAT_EQ(world.m[2][2], 0.1f);
    EXPECT_FLOAT_EQ(world.m[3][3], 1.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
}

}  // namespace
