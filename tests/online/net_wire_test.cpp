// Fixed-point encodings (worked numbers, truncation, saturation) and the
// little-endian field order.
#include "online/net_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins down the numbers and bytes that two peers have to agree on. A float goes through an encoder
// into an int16_t and back through the matching decoder, so the expected values fix the scale: 50
// steps per unit of position, 400 per unit of drop speed. The field tests write a buffer with
// WireWriter and read it with WireReader; both move forward through the bytes, so reads have to
// follow the order and widths of the writes.
struct EncodeCase {
    const char* what;
    int16_t (*encode)(float);
    float value;
    int16_t expected;
};

TEST(FixedPoint, EncodesTruncatedTowardZeroAndSaturates) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1.239 * 50 = 61.95 is cut to 61, and -61.95 to -61 rather than -62. Infinities take the
    // limit of their sign and NaN becomes 0; a plain cast of such floats to int16_t would be
    // undefined in C++.
    const EncodeCase cases[] = {
        {"position -0.019", EncodePosition, -0.019f, 0},
        {"position 1.239", EncodePosition, 1.239f, 61},
        {"position -1.239", EncodePosition, -1.239f, -61},
        {"position 655.34 (largest)", EncodePosition, 655.34f, 32767},
        {"position 700 saturates", EncodePosition, 700.0f, 32767},
        {"position -700 saturates", EncodePosition, -700.0f, -32768},
        {"position +inf", EncodePosition, inf, 32767},
        {"position -inf", EncodePosition, -inf, -32768},
        {"position NaN", EncodePosition, std::nanf(""), 0},
        {"yaw pi", EncodeAngle, 3.14159265f, 100},
        {"yaw -pi", EncodeAngle, -3.14159265f, -100},
        {"angle 0.03 (below one step)", EncodeAngle, 0.03f, 0},
        {"angle 2000 saturates", EncodeAngle, 2000.0f, 32767},
        {"drop speed 0.03", EncodeDropSpeed, 0.03f, 12},
        {"drop speed 0.19", EncodeDropSpeed, 0.19f, 76},
        {"drop speed -0.0024", EncodeDropSpeed, -0.0024f, 0},
        {"drop speed 100 saturates", EncodeDropSpeed, 100.0f, 32767},
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(c.encode(c.value), c.expected) << c.what;
}

TEST(FixedPoint, DecodesWithTheGameFactors) {
    EXPECT_FLOAT_EQ(DecodePosition(61), 1.22f);
    EXPECT_FLOAT_EQ(DecodePosition(-32768), -655.36f);
    // Compared exactly, because the factor is slightly below pi / 100: 100 steps give 3.1415917,
    // not pi.
    EXPECT_EQ(DecodeAngle(100), 3.1415917f);
    EXPECT_EQ(DecodeAngle(100), 100.0f * 0.031415917f);
    EXPECT_FLOAT_EQ(DecodeDropSpeed(12), 0.03f);
    EXPECT_FLOAT_EQ(DecodeDropSpeed(-400), -1.0f);
}

TEST(FixedPoint, RoundTripStaysWithinOneStep) {
    // Stays inside -655.36..655.34, where nothing saturates; the extra 1e-4 below absorbs float
    // rounding.
    for (float v = -600.0f; v < 600.0f; v += 0.37f) {
        float back = DecodePosition(EncodePosition(v));
        EXPECT_LE(std::fabs(back - v), 0.02f + 1e-4f) << v;
        // Truncation never moves a value away from zero.
        EXPECT_LE(std::fabs(back), std::fabs(v) + 1e-4f) << v;
    }
}

TEST(WireFields, AreLittleEndianInOrder) {
    uint8_t bytes[32] = {};
    WireWriter w(bytes);
    w.U8(0x01);
    w.I16(-2);
    w.U32(0x11223344u);
    w.F32(1.0f);
    w.Text("abcdef", 4);
    // 1 + 2 + 4 + 4 + 4 = 15: a text takes its full width, here three characters and a NUL.
    ASSERT_EQ(w.position, 15);
    const uint8_t expected[15] = {0x01, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11, 0x00,
                                  0x00, 0x80, 0x3F, 'a',  'b',  'c',  0x00};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << i;

    WireReader r(bytes);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.U32(), 0x11223344u);
    EXPECT_EQ(r.F32(), 1.0f);
    char text[4];
    r.Text(text, 4);
    EXPECT_STREQ(text, "abc");
}

TEST(WireFields, ATextFieldWithoutNulIsTerminatedOnRead) {
    const uint8_t bytes[4] = {'w', 'x', 'y', 'z'};
    char text[4];
    WireReader(bytes).Text(text, 4);
    EXPECT_STREQ(text, "wxy");
}

// A payload shorter than its layout: the reads past its end give zeros, take
// nothing from beyond it, and leave the flag the decoder checks once.
TEST(WireFields, MalformedShortPayloadReadsZerosAndFlagsTheOverrun) {
    const uint8_t bytes[3] = {0x01, 0x02, 0x03};
    WireReader r(bytes);
    EXPECT_EQ(r.U16(), 0x0201);
    EXPECT_TRUE(r.Ok());
    // One byte is left and four are needed, so the whole read gives 0, and the U8 after it does
    // not get the leftover 0x03.
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.U8(), 0);  // the end stays the end
    char text[4] = {'x', 'x', 'x', 'x'};
    r.Text(text, 4);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(r.Ok());
}

}  // namespace
