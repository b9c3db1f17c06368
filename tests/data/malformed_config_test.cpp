// config.dat cut at every length and with seeded byte changes: the record is
// always whole, its name terminated, and a cut file reads as if zeros
// followed what it holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/config_data.h"
#include "tests/mutation_harness.h"

namespace {

TEST(MalformedConfigData, EveryPrefixAndSeededChangesGiveAWholeRecord) {
    const std::vector<uint8_t> valid = ReadFileBytes(std::string(KESTRANE_RUN_DIR) + "/config.dat");
    ASSERT_EQ(valid.size(), ConfigFileSize) << "no config.dat in the run folder";
    ForEveryPrefixAndMutation(valid, 4101, [&](const uint8_t* p, size_t n) {
        const ConfigData c = DecodeConfig(p, n);
        EXPECT_LT(std::strlen(c.name), static_cast<size_t>(ConfigNameSize));
        uint8_t again[ConfigFileSize];
        EncodeConfig(c, again);
        if (n != ConfigOldFileSize) {
            // The bytes read come back; the rest reads as zeros.
            for (size_t i = 0; i + 1 < ConfigFileSize; ++i) {
                const uint8_t expected = i < n ? p[i] : 0;
                if (again[i] != expected) {
                    ADD_FAILURE() << "byte " << i << " of a " << n << "-byte file";
                    break;
                }
            }
        }
        return true;
    });
}

}  // namespace
