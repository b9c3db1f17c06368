// The pellet generator's sequence: every peer must draw the same numbers.
#include "engine/util/spread_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Pins the draw sequence and the two state words behind it, since equal seeds must give equal
// numbers. A seed of 0 or more overwrites both words, and -1 draws the next number and advances
// them. Draw collects successive numbers from a state that the caller has already seeded.
std::vector<int32_t> Draw(SpreadRandomState& state, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(SpreadRandom(state, -1));
    return values;
}

TEST(SpreadRandom, SeedZeroFirstDraws) {
    SpreadRandomState state;
    EXPECT_EQ(SpreadRandom(state, 0), 0);
    // First draw by hand: A = 0 and B = 10647 give c = 2725632 and A = -170340, so the result is
    // 0x669C ^ 0x9700 = 61852.
    EXPECT_EQ(Draw(state, 3), (std::vector<int32_t>{61852, 2355, 26286}));
}

TEST(SpreadRandom, StateAfterSeedAndDraw) {
    // Seed 7: A = 56, B = 7 × 920 + 10647 = 17087. Draw: c = 56 + (17087 << 8)
    // = 4374328; A = 56 - (4374328 >> 4) + 12 = -273327; the result is
    // (A & 0xFFFF) ^ (c & 0xFFFF) = 0xD451 ^ 0xBF38 = 0x6B69.
    SpreadRandomState state;
    SpreadRandom(state, 7);
    EXPECT_EQ(state.spreadStateA, 56);
    EXPECT_EQ(state.spreadStateB, 17087);
    EXPECT_EQ(SpreadRandom(state, -1), 0x6B69);
    EXPECT_EQ(state.spreadStateA, -273327);
    EXPECT_EQ(state.spreadStateB, 4374328);
}

TEST(SpreadRandom, NegativeStateUsesSignedRemainderAndArithmeticShift) {
    // A = -300: -300 % 256 = -44 (not 212); c = -44 + (1 << 8) = 212.
    // B = -4096: c = 0 + (-4096 << 8) = -1048576; c >> 4 = -65536 (arithmetic).
    SpreadRandomState state{-300, 1};
    SpreadRandom(state, -1);
    EXPECT_EQ(state.spreadStateB, 212);
    EXPECT_EQ(state.spreadStateA, -300 - (212 >> 4) + 12);
    SpreadRandomState shifted{0, -4096};
    SpreadRandom(shifted, -1);
    EXPECT_EQ(shifted.spreadStateB, -1048576);
    EXPECT_EQ(shifted.spreadStateA, 65536 + 12);
}

TEST(SpreadRandom, LargeSeedsWrapAt32Bits) {
    // 0x7FFFFFFF × 8 and × 920 + 10647 wrap modulo 2^32.
    SpreadRandomState state;
    SpreadRandom(state, 0x7FFFFFFF);
    EXPECT_EQ(state.spreadStateA, -8);
    EXPECT_EQ(state.spreadStateB, -920 + 10647);
    // Both operands of the final exclusive or are masked to 16 bits, so even wrapped, negative
    // state words give 0 to 65535.
    for (int32_t value : Draw(state, 100)) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 65535);
    }
}

TEST(SpreadRandom, NegativeSeedLeavesStateAndReseedRepeats) {
    SpreadRandomState state;
    SpreadRandom(state, 1234);
    Draw(state, 5);
    SpreadRandomState before = state;
    // Of the negative arguments, -1 draws; -5 returns 0 and must not advance the sequence.
    EXPECT_EQ(SpreadRandom(state, -5), 0);
    EXPECT_EQ(state.spreadStateA, before.spreadStateA);
    EXPECT_EQ(state.spreadStateB, before.spreadStateB);

    SpreadRandom(state, 32767);
    std::vector<int32_t> first = Draw(state, 20);
    SpreadRandom(state, 32767);
    // Seeding replaces both words, so the twenty draws in between leave no trace.
    EXPECT_EQ(Draw(state, 20), first);
}

}  // namespace
