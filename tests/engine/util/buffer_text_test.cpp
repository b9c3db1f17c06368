// Character search, percent encoding and buffer shift.
#include "engine/util/buffer_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(IndexOfChar, FirstOccurrenceOrLength) {
    EXPECT_EQ(IndexOfChar("name&1092&x", '&'), 4u);
    EXPECT_EQ(IndexOfChar("abc", '&'), 3u);
    EXPECT_EQ(IndexOfChar("", '&'), 0u);
    EXPECT_EQ(IndexOfChar("&abc", '&'), 0u);
}

TEST(PercentEncodeAll, EveryByteLowerCaseHex) {
    char out[32];
    PercentEncodeAll("ab", out, sizeof out);
    EXPECT_STREQ(out, "%61%62");
    PercentEncodeAll("", out, sizeof out);
    EXPECT_STREQ(out, "");
    // Bytes above 127 are encoded as unsigned, digits lower case.
    PercentEncodeAll("\xE9 /Z", out, sizeof out);
    EXPECT_STREQ(out, "%e9%20%2f%5a");
}

TEST(PercentEncodeAll, SmallDestinationKeepsWholeBytes) {
    // Exactly 3 × length + 1 holds everything; one byte less drops the last byte.
    char out[10];
    std::memset(out, '#', sizeof out);
    PercentEncodeAll("abc", out, 10);
    EXPECT_STREQ(out, "%61%62%63");
    std::memset(out, '#', sizeof out);
    PercentEncodeAll("abc", out, 9);
    EXPECT_STREQ(out, "%61%62");
    EXPECT_EQ(out[7], '#');  // nothing written past the terminator
    PercentEncodeAll("abc", out, 1);
    EXPECT_STREQ(out, "");
}

TEST(ShiftBufferLeft, MovesTheTailDown) {
    struct Case {
        int32_t n;
        const char* want;
        int32_t result;
    };
    const Case cases[] = {
        {2, "cdefef", 4},  {1, "bcdeff", 5},
        {0, "abcdef", 6},  {6, "abcdef", 0},   // n >= length changes nothing
        {9, "abcdef", -3}, {-2, "abcdef", 8},  // a negative count moves nothing
    };
    for (const Case& c : cases) {
        uint8_t buffer[6];
        std::memcpy(buffer, "abcdef", 6);
        EXPECT_EQ(ShiftBufferLeft(buffer, 6, c.n), c.result) << c.n;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), c.want) << c.n;
    }
}

}  // namespace
