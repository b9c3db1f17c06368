// The sample data's block data writer against the game's reader: every field
// of every block of a full map comes back bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/map/block_data.h"
#include "tests/scratch_folder.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/map_kit.h"

namespace {

// Compares the stored bytes, so 0.0f and -0.0f count as different although == calls them equal,
// and a NaN matches a NaN with the same bits.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class Bd1RoundTrip : public ::testing::Test {
  protected:
    std::string path;
    void SetUp() override {
        dir = MakeScratchFolder("kestrane_bd1_");
        path = (dir / "map.bd1").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Bd1RoundTrip, FullMapComesBackBitForBit) {
    MapLayout layout;
    for (int t = 0; t < BlockTextureCount; t++) {
        // The lengths grow by three from 1, so with ten names the longest has 28 characters and
        // still leaves room for a terminating zero.
        layout.textureNames.push_back(std::string(t * 3 + 1, static_cast<char>('a' + t)));
    }
    layout.Arena(200, 150, 40, 0, 1);
    // The loop watches the block count, not i, because a shape call decides for itself how many
    // blocks it adds. The position pattern spreads the shapes: i = 10 gives x = -190 + 370 % 350 =
    // -170 and z = -140 + 530 % 260 = -130.
    for (int i = 0; layout.blocks.size() < MaxBlocks; i++) {
        float x = -190 + (i * 37) % 350, z = -140 + (i * 53) % 260;
        switch (i % 3) {
            case 0:
                layout.Box(x, 0, z, x + 7.5f, 12 + i % 9, z + 3.25f, i % 10, (i + 3) % 10);
                break;
            case 1:
                layout.Wall(x, z, x + 40, z - 17, 6, 22, i % 10);
                break;
            default:
                layout.Ramp(x, z, x + 30, z + 20, 0, 0, 11, i % 2, 2, 9);
        }
    }
    // The last shape may carry the list past MaxBlocks. Trimming makes the table exactly full,
    // which the size and count checks below rely on.
    layout.blocks.resize(MaxBlocks);
    // A writer or reader that lost the sign would still pass an == comparison; only SameBits
    // notices.
    layout.blocks[5].x[3] = -0.0f;
    layout.blocks[6].u[23] = 1e-42f;  // a denormal keeps its bits too
    ASSERT_TRUE(WriteBlockData(path, layout));
    EXPECT_EQ(std::filesystem::file_size(path), BlockHeaderSize + MaxBlocks * BlockRecordSize);

    auto file = std::make_unique<BlockFile>();
    ASSERT_TRUE(ReadBlockFile(path.c_str(), *file));
    // Fatal, because the loops below would otherwise compare records that the reader never filled.
    ASSERT_EQ(file->blockCount, MaxBlocks);
    for (int t = 0; t < BlockTextureCount; t++) {
        EXPECT_EQ(file->textureNames[t], layout.textureNames[t]);
    }
    for (int b = 0; b < MaxBlocks; b++) {
        const MapBlock& w = layout.blocks[b];
        const Block& r = file->blocks[b];
        for (int k = 0; k < 8; k++) {
            EXPECT_TRUE(SameBits(w.x[k], r.x[k]) && SameBits(w.y[k], r.y[k]) &&
                        SameBits(w.z[k], r.z[k]))
                << b << " " << k;
        }
        // Six faces with four corners each give 24 texture coordinate pairs per block.
        for (int j = 0; j < 24; j++) {
            EXPECT_TRUE(SameBits(w.u[j], r.u[j]) && SameBits(w.v[j], r.v[j])) << b << " " << j;
        }
        for (int f = 0; f < 6; f++)
            EXPECT_EQ(w.texture[f], r.texture[f]) << b << " " << f;
    }
}

// A layout may name fewer textures than the file has slots: the unused slots must read back as
// empty strings, and a file without any block must still be accepted.
TEST_F(Bd1RoundTrip, EmptyMapAndUnusedNames) {
    MapLayout layout;
    layout.textureNames = {"../tex/floor.bmp"};
    ASSERT_TRUE(WriteBlockData(path, layout));
    auto file = std::make_unique<BlockFile>();
    ASSERT_TRUE(ReadBlockFile(path.c_str(), *file));
    EXPECT_EQ(file->blockCount, 0);
    EXPECT_STREQ(file->textureNames[0], "../tex/floor.bmp");
    for (int t = 1; t < BlockTextureCount; t++)
        EXPECT_STREQ(file->textureNames[t], "");
}

}  // namespace
