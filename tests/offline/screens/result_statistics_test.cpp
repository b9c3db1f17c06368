// The result screen's figures and lines as tables: the time in single
// precision, shotgun pellets counted a third each, an accuracy that never
// divides by zero nor shows above 100 %.
#include "offline/screens/result_statistics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds tables of frame counts and mission tallies to the result screen's calculations and
// compares what comes back. The first two tests call the calculations directly; the last goes
// through FormatResultLines and compares finished text, so a change in rounding can show up in
// both. No state passes from case to case.
TEST(ResultStatisticsTest, MissionTimeInMinutesAndSeconds) {
    struct Case {
        int32_t frames;
        int32_t minutes, seconds;
    };
    // A frame lasts 0.03 s and the seconds are cut, not rounded: 666 frames are 19.98 s and give
    // 19.
    const Case cases[] = {
        {0, 0, 0},     {667, 0, 20},      // 20.01 s
        {666, 0, 19},                     // 19.98 s
        {2000, 1, 0},                     // 60.0 s exactly
        {1999, 0, 59},                    // 59.97 s
        {4000, 2, 0},  {123456, 61, 43},  // 3703.68 s
        {-5, 0, 0},                       // never shown as a negative time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const MissionTime t = MissionTimeOf(c.frames);
        EXPECT_EQ(t.minutes, c.minutes);
        EXPECT_EQ(t.seconds, c.seconds);
    }
}

TEST(ResultStatisticsTest, RoundsOnTargetHeadShotsAndAccuracy) {
    struct Case {
        const char* why;
        MissionStatistics s;  // fired, hits, kills, head shots, pellet hits, pellet heads
        int32_t onTarget, headShots;
        float accuracy;
    };
    // Pellets are summed before the division by three and the remainder is dropped: 7 pellet hits
    // add 2 rounds, 4 pellet heads add 1. Accuracy uses that whole number, hence 2 / 3 and not 7 /
    // 9. Two hits from one round still count as 2, while the rate stops at 100.
    const Case cases[] = {
        {"nothing fired", {0, 0, 0, 0, 0, 0}, 0, 0, 0.0f},
        {"fired, all missed", {12, 0, 0, 0, 0, 0}, 0, 0, 0.0f},
        {"a quarter hit", {40, 10, 2, 1, 0, 0}, 10, 1, 25.0f},
        {"pellets count a third each", {3, 0, 1, 0, 7, 4}, 2, 1, 2.0f / 3.0f * 100.0f},
        {"hits without a round fired", {0, 3, 1, 0, 0, 0}, 3, 0, 0.0f},
        {"one round through two humans", {1, 2, 2, 2, 0, 0}, 2, 2, 100.0f},
        {"six pellets of one shot", {1, 0, 1, 0, 6, 6}, 2, 2, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RoundsOnTarget(c.s), c.onTarget);
        EXPECT_EQ(HeadShotCount(c.s), c.headShots);
        EXPECT_FLOAT_EQ(AccuracyRate(c.s), c.accuracy);
    }
}

TEST(ResultStatisticsTest, ResultLinesAsTheScreenShowsThem) {
    struct Case {
        MissionStatistics s;
        int32_t frames;
        const char* lines[ResultLineCount];
    };
    // The second case mixes both sources: 45 + 9 / 3 = 48 on target, and 48 / 120 is 40.0%.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0},
         667,
         {"Time  0min 20sec", "Rounds fired  0", "Rounds on target  0", "Accuracy rate  0.0%",
          "Kill  0 / HeadShot  0"}},
        {{120, 45, 7, 3, 9, 3},
         4567,
         {"Time  2min 17sec", "Rounds fired  120", "Rounds on target  48", "Accuracy rate  40.0%",
          "Kill  7 / HeadShot  4"}},
        {{1, 2, 2, 2, 0, 0},
         95,
         {"Time  0min  2sec", "Rounds fired  1", "Rounds on target  2", "Accuracy rate  100.0%",
          "Kill  2 / HeadShot  2"}},
    };
    for (const Case& c : cases) {
        const ResultLines lines = FormatResultLines(c.s, c.frames);
        // Without std::string, two C strings would be compared by address.
        for (int i = 0; i < ResultLineCount; ++i)
            EXPECT_EQ(std::string(lines.line[i]), c.lines[i]) << i;
    }
}

}  // namespace
