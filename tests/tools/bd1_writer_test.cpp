// The sample data's block data writer against the game's reader.
#include "tools/sample_data/bd1_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "tools/sample_data/block_shapes.h"

namespace {

// A byte comparison, needed because the table below holds -0.0f, which == would accept as plain
// zero.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The fatal count check leaves only this helper, not the calling test, and keeps the block loop
// from comparing tables of different length. Names are compared up to their terminating zero, and
// blocks past blockCount are not looked at.
void ExpectSameFile(const BlockFile& a, const BlockFile& b) {
    ASSERT_EQ(a.blockCount, b.blockCount);
    for (int t = 0; t < BlockTextureCount; t++)
        EXPECT_STREQ(a.textureNames[t], b.textureNames[t]);
    for (int i = 0; i < a.blockCount; i++) {
        const Block &x = a.blocks[i], &y = b.blocks[i];
        for (int k = 0; k < 8; k++) {
            EXPECT_TRUE(SameBits(x.x[k], y.x[k]) && SameBits(x.y[k], y.y[k]) &&
                        SameBits(x.z[k], y.z[k]))
                << i << " " << k;
        }
        for (int j = 0; j < 24; j++) {
            EXPECT_TRUE(SameBits(x.u[j], y.u[j]) && SameBits(x.v[j], y.v[j])) << i << " " << j;
        }
        for (int f = 0; f < 6; f++)
            EXPECT_EQ(x.texture[f], y.texture[f]);
        EXPECT_EQ(x.reserved, y.reserved);
    }
}

// A full table of odd values: signs, -0, tiny and huge floats, every
// texture number, names of every length up to 30.
std::unique_ptr<BlockFile> FullFile() {
    auto file = std::make_unique<BlockFile>();
    std::memset(file.get(), 0, sizeof *file);
    // The fixed seed lets a failure be repeated with the same table.
    std::mt19937 rng(5);
    for (int t = 0; t < BlockTextureCount; t++) {
        // Lengths go up in threes: slot 0 gets an empty name and slot 9 gets 27 times 'j', which
        // fits the 31-byte field with its zero.
        std::string name(t * 3, static_cast<char>('a' + t));
        std::snprintf(file->textureNames[t], BlockTextureNameSize, "%s", name.c_str());
    }
    const float odd[] = {-0.0f, 1e-42f, -3.4e38f, 0.1f, -1234.5f, 1.0f};
    for (int b = 0; b < MaxBlocks; b++) {
        Block& block = file->blocks[b];
        // The texture argument runs from -1 to 11, so it also passes numbers outside the ten name
        // slots. The writer has to store them as they are.
        block = BoxBlock(-b, 0, b, b + 1, 2 * b + 1, b + 3, b % 13 - 1);
        // Replaces one corner value on each axis, so the block is no longer a clean box; the
        // format must carry any float.
        for (float* f : {block.x, block.y, block.z})
            f[rng() % 8] = odd[rng() % 6];
        for (int j = 0; j < 24; j++) {
            // The cast to float comes before the subtraction because the generator's result is
            // unsigned and would wrap below zero. The values are whole numbers from -500 to 499,
            // scaled by powers of two from 2^-10 to 2^9.
            block.u[j] = std::ldexp(static_cast<float>(rng() % 1000) - 500, rng() % 20 - 10);
            block.v[j] = odd[(b + j) % 6];
        }
        // One face per block gets a full 32-bit number, negative ones included, and b % 6 moves it
        // through all six faces.
        block.texture[b % 6] = static_cast<int32_t>(rng());
        block.reserved = static_cast<int32_t>(rng());
    }
    file->blockCount = MaxBlocks;
    return file;
}

// Checks the same table twice, first through the memory buffer and then through a file on disk, so
// that a fault in the file handling shows up apart from one in the encoding.
TEST(Bd1Writer, RoundTripsThroughTheReader) {
    auto file = FullFile();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeBlockFile(*file, bytes));
    EXPECT_EQ(bytes.size(), BlockHeaderSize + MaxBlocks * BlockRecordSize);
    auto back = std::make_unique<BlockFile>();
    ASSERT_TRUE(DecodeBlockFile(bytes.data(), bytes.size(), *back));
    ExpectSameFile(*file, *back);

    std::string path =
        (std::filesystem::temp_directory_path() /
         ("kestrane_bd1_writer_" +
          std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".bd1"))
            .string();
    ASSERT_TRUE(WriteBlockFile(path.c_str(), *file));
    auto read = std::make_unique<BlockFile>();
    ASSERT_TRUE(ReadBlockFile(path.c_str(), *read));
    // The contents are already in memory, so the file can go before the comparison.
    std::filesystem::remove(path);
    ExpectSameFile(*file, *read);
}

TEST(Bd1Writer, NamesArePaddedWithZerosAndTheCountIsLittleEndian) {
    auto file = std::make_unique<BlockFile>();
    std::memset(file.get(), 0x55, sizeof *file);  // garbage after every name
    // Only the first byte is cleared, so each name is empty but followed by 0x55 bytes. An encoder
    // that copied the whole field would let them through.
    for (auto& name : file->textureNames)
        name[0] = 0;
    // Nine bytes: the eight letters and the terminating zero.
    std::memcpy(file->textureNames[2], "wall.bmp", 9);
    file->blockCount = 0;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeBlockFile(*file, bytes));
    ASSERT_EQ(bytes.size(), BlockHeaderSize);
    for (std::size_t i = 0; i < BlockNamesSize; i++) {
        // Each name field takes 31 bytes, so slot 2 starts at 2 * 31 = 62 and its eight letters
        // end at 69. All other name bytes must be zero.
        bool inName = i >= 62 && i < 70;
        EXPECT_EQ(bytes[i], inName ? static_cast<uint8_t>("wall.bmp"[i - 62]) : 0) << i;
    }
    file->blockCount = MaxBlocks;
    ASSERT_TRUE(EncodeBlockFile(*file, bytes));
    // The count follows the ten names, at 10 * 31 = 310, low byte first: 160 is A0 00. The vector
    // still held the previous result, so this also shows that encoding replaces its contents
    // instead of appending.
    EXPECT_EQ(bytes[310], 0xA0);
    EXPECT_EQ(bytes[311], 0x00);
}

TEST(Bd1Writer, RefusesWhatTheGameWouldRefuse) {
    auto file = std::make_unique<BlockFile>();
    std::memset(file.get(), 0, sizeof *file);
    std::vector<uint8_t> bytes;
    // One step outside each end of the valid range, 0 to MaxBlocks. A refusal must leave no
    // partial output behind.
    for (int count : {-1, MaxBlocks + 1}) {
        file->blockCount = count;
        EXPECT_FALSE(EncodeBlockFile(*file, bytes)) << count;
        EXPECT_TRUE(bytes.empty());
    }
    file->blockCount = 0;
    // Fills the whole field and leaves no room for a terminating zero. The count is valid again,
    // so the name alone causes the refusal.
    std::memset(file->textureNames[4], 'n', BlockTextureNameSize);
    EXPECT_FALSE(EncodeBlockFile(*file, bytes));
}

}  // namespace
