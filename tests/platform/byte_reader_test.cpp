// The bounded cursor: fields in little-endian order, and a read past the end
// that reads nothing, yields zeros and stays flagged.
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsLittleEndianFieldsInOrder) {
    const uint8_t bytes[] = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56,
                             0x34, 0x12, 0x00, 0x00, 0x80, 0x3F};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x12345678u);
    EXPECT_EQ(r.F32(), 1.0f);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReader, MalformedShortInputFlagsTheOverrunAndReadsZeros) {
    const uint8_t bytes[] = {0xAA, 0xBB, 0xCC};
    // Each case reads one field that needs more than what is left after a prefix.
    struct Case {
        size_t skip;
        int width;
    } cases[] = {{0, 4}, {2, 2}, {3, 1}, {1, 4}};
    for (const Case& c : cases) {
        ByteReader r(bytes, sizeof bytes);
        r.Skip(c.skip);
        ASSERT_TRUE(r.Ok());
        uint32_t v = c.width == 1 ? r.U8() : c.width == 2 ? r.U16() : r.U32();
        EXPECT_EQ(v, 0u) << c.skip << "+" << c.width;
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.AtEnd());
        // Once flagged, later reads stay zero even if they would fit.
        EXPECT_EQ(r.U8(), 0);
        EXPECT_FALSE(r.Ok());
    }
    ByteReader r(bytes, sizeof bytes);
    char out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    r.Bytes(out, sizeof out);
    EXPECT_FALSE(r.Ok());
    for (char ch : out)
        EXPECT_EQ(ch, 0);
    ByteReader s(bytes, sizeof bytes);
    s.Skip(4);
    EXPECT_FALSE(s.Ok());
}
