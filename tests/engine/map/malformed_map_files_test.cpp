// Block data and point data, cut at every length and with seeded byte
// changes, from the run folder's sample map: no read leaves the input (the
// sanitizers watch), a file cut inside its header or its blocks is refused,
// and a point file keeps only whole records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/map/block_data.h"
#include "engine/map/point_data.h"
#include "tests/mutation_harness.h"

namespace {

const std::string MapFolder = std::string(KESTRANE_RUN_DIR) + "/data/map1/";

TEST(MalformedBlockData, EveryPrefixAndSeededChangesStayInBounds) {
    const std::vector<uint8_t> valid = ReadFileBytes(MapFolder + "temp.bd1");
    ASSERT_GT(valid.size(), BlockHeaderSize) << "no sample block data";
    auto file = std::make_unique<BlockFile>();
    ASSERT_TRUE(DecodeBlockFile(valid.data(), valid.size(), *file));
    const int blocks = file->blockCount;
    const size_t whole = BlockHeaderSize + static_cast<size_t>(blocks) * BlockRecordSize;
    ForEveryPrefixAndMutation(valid, 104, [&](const uint8_t* p, size_t n) {
        const bool ok = DecodeBlockFile(p, n, *file);
        // Only a prefix that holds every block is a file (the changed copies
        // are whole).
        if (n < whole) {
            EXPECT_FALSE(ok) << n << " bytes";
        }
        if (ok) {
            EXPECT_GE(file->blockCount, 0);
            EXPECT_LE(file->blockCount, MaxBlocks);
            EXPECT_LE(BlockHeaderSize + static_cast<size_t>(file->blockCount) * BlockRecordSize, n);
        }
        return ok;
    });
}

TEST(MalformedPointData, EveryPrefixAndSeededChangesKeepWholeRecords) {
    const std::vector<uint8_t> valid = ReadFileBytes(MapFolder + "temp.pd1");
    ASSERT_GT(valid.size(), PointHeaderSize) << "no sample point data";
    auto table = std::make_unique<PointTable>();
    ASSERT_TRUE(DecodePointData(valid.data(), valid.size(), *table));
    const int points = table->pointCount;
    ASSERT_GT(points, 0);
    ForEveryPrefixAndMutation(valid, 116, [&](const uint8_t* p, size_t n) {
        const bool ok = DecodePointData(p, n, *table);
        if (n < PointHeaderSize) {
            EXPECT_FALSE(ok);
        }
        if (ok) {
            EXPECT_GE(table->pointCount, 0);
            EXPECT_LE(table->pointCount, MaxPoints);
            EXPECT_LE(PointHeaderSize + static_cast<size_t>(table->pointCount) * PointRecordSize,
                      n);
        }
        if (ok && n <= valid.size() && p != nullptr && n >= PointHeaderSize &&
            std::equal(p, p + n, valid.begin())) {
            // A prefix of the file: every whole record it holds, no more.
            const size_t whole = (n - PointHeaderSize) / PointRecordSize;
            EXPECT_EQ(table->pointCount, static_cast<int>(whole < size_t(points) ? whole : points));
        }
        return ok;
    });
}

}  // namespace
