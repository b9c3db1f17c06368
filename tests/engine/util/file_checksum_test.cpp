// File checksums over small fixture files and generated larger ones.
#include "engine/util/file_checksum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "tests/scratch_folder.h"

namespace {

// Checks an alternating byte sum on arrays, then two whole-file sums on small fixtures and on
// generated files. The generated ones live in a scratch folder made before each test and removed
// after it. FileChecksum adds the bytes at even offsets, subtracts those at odd ones and keeps 16
// bits, while FileSampleSum adds the first, last and middle byte. Both give 0 for an empty or
// missing file, so that result alone does not tell the two apart.
std::string Fixture(const char* name) {
    return std::string(KESTRANE_TEST_DIR) + "/fixtures/" + name;
}

TEST(AlternatingByteSum, EvenPositionsMinusOdd) {
    const uint8_t a[] = {1, 2, 3};
    const uint8_t b[] = {0xFF, 0x00};
    const uint8_t c[] = {0x00, 0xFF};
    EXPECT_EQ(AlternatingByteSum(a, 3), 2);
    EXPECT_EQ(AlternatingByteSum(b, 2), 255);  // bytes are unsigned
    EXPECT_EQ(AlternatingByteSum(c, 2), -255);
    EXPECT_EQ(AlternatingByteSum(a, 0), 0);
    EXPECT_EQ(AlternatingByteSum(a, -4), 0);
}

TEST(FileChecksum, Fixtures) {
    EXPECT_EQ(FileChecksum(Fixture("abc.bin").c_str()), 97 - 98 + 99);
    EXPECT_EQ(FileChecksum(Fixture("high_bytes.bin").c_str()), 255 - 0 + 255 - 128);
    // -16 in 16 bits.
    EXPECT_EQ(FileChecksum(Fixture("two_bytes.bin").c_str()), 0xFFF0);
    EXPECT_EQ(FileChecksum(Fixture("empty.bin").c_str()), 0);
    EXPECT_EQ(FileChecksum(Fixture("missing.bin").c_str()), 0);
    EXPECT_EQ(FileChecksum(KESTRANE_TEST_DIR), 0);  // a folder cannot be read
}

TEST(FileSampleSum, Fixtures) {
    EXPECT_EQ(FileSampleSum(Fixture("abc.bin").c_str()), 97 + 99 + 98);
    // First FF, last 80, middle (offset 2) FF: unsigned bytes.
    EXPECT_EQ(FileSampleSum(Fixture("high_bytes.bin").c_str()), 255 + 128 + 255);
    EXPECT_EQ(FileSampleSum(Fixture("one_byte.bin").c_str()), 3 * 0x7F);  // counted three times
    // The middle offset is 2 / 2 = 1, which is also the last byte, so 0x20 counts twice.
    EXPECT_EQ(FileSampleSum(Fixture("two_bytes.bin").c_str()), 0x10 + 2 * 0x20);
    EXPECT_EQ(FileSampleSum(Fixture("empty.bin").c_str()), 0);
    EXPECT_EQ(FileSampleSum(Fixture("missing.bin").c_str()), 0);
}

class LargeFileChecksum : public ::testing::Test {
  protected:
    std::string path;
    void SetUp() override {
        dir = MakeScratchFolder("kestrane_checksum_");
        path = (dir / "file").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    // `count` bytes alternating `even`, `odd`.
    void Write(size_t count, uint8_t even, uint8_t odd) {
        std::vector<char> bytes(count);
        for (size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<char>(i % 2 ? odd : even);
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before a checksum opens it. Opening truncates, which lets one test call Write twice.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(count));
    }
};

TEST_F(LargeFileChecksum, PositionsCountAcrossTheWholeFile) {
    Write(20003, 1, 3);  // 10002 × 1 - 10001 × 3, past several read chunks
    EXPECT_EQ(FileChecksum(path.c_str()), 65536 - 20001);
    // First (offset 0) 1, last (offset 20002) 1, middle (offset 10001) 3.
    EXPECT_EQ(FileSampleSum(path.c_str()), 1 + 1 + 3);
}

TEST_F(LargeFileChecksum, KeepsTheLow16Bits) {
    Write(600, 255, 0);  // 76500
    EXPECT_EQ(FileChecksum(path.c_str()), 76500 - 65536);
    Write(600, 0, 255);  // -76500
    // -76500 + 65536 is still negative, so a second 65536 is needed to reach the 16-bit value
    // 54572.
    EXPECT_EQ(FileChecksum(path.c_str()), 2 * 65536 - 76500);
}

}  // namespace
