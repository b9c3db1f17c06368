// The offline point data of a sample mission, cut at every length and with
// seeded byte changes: no read leaves the input (the sanitizers watch), a
// file cut inside its count is refused, references and chain heads stay
// inside the table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "offline/mission/offline_point_data.h"
#include "tests/mutation_harness.h"

namespace {

TEST(MalformedOfflinePointData, EveryPrefixAndSeededChangesStayInsideTheTable) {
    const std::vector<uint8_t> valid =
        ReadFileBytes(std::string(KESTRANE_RUN_DIR) + "/data/map10/kt.pd1");
    ASSERT_GT(valid.size(), PointHeaderSize) << "no sample mission points";
    auto table = std::make_unique<PointTable>();
    EventChains chains;
    ASSERT_TRUE(DecodeOfflinePointData(valid.data(), valid.size(), *table, chains));
    ForEveryPrefixAndMutation(valid, 3102, [&](const uint8_t* p, size_t n) {
        const bool ok = DecodeOfflinePointData(p, n, *table, chains);
        if (n < PointHeaderSize) {
            EXPECT_FALSE(ok);
        }
        if (ok) {
            EXPECT_LE(table->pointCount, MaxOfflinePoints);
            EXPECT_LE(PointHeaderSize + static_cast<size_t>(table->pointCount) * PointRecordSize,
                      n);
            for (const int16_t head : chains.head)
                EXPECT_TRUE(head == -1 || (head >= 0 && head < table->pointCount));
        }
        return ok;
    });
}

}  // namespace
