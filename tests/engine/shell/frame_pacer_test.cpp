// The frame pacer and speed meter over a fake clock: banking, the -30 floor,
// the first call, sleeping only from 10 ms on, late frames, 2^31 and the wrap.
#include "engine/shell/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/fake_clock.h"

namespace {

struct PacedFrame {
    uint32_t work;    // ms the frame's work took
    int32_t bank;     // paceBank afterwards
    uint32_t sleep;   // the one sleep asked for, 0 for none
    int spins;        // ms of busy waiting
    uint32_t length;  // ms from the previous frame's end to this one's
};

// Starts the pacer at `start`, then runs the frames and checks each.
void RunPacedFrames(uint32_t start, uint32_t overshoot, const std::vector<PacedFrame>& frames) {
    FakeClock clock;
    clock.now = start;
    clock.overshoot = overshoot;
    PacerState pacer;
    PaceFrame(pacer, clock);
    EXPECT_EQ(pacer.lastFrameTime, start);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i + 1);
        const PacedFrame& f = frames[i];
        const uint32_t previous = pacer.lastFrameTime;
        clock.sleeps.clear();
        clock.spins = 0;
        clock.now += f.work;
        PaceFrame(pacer, clock);
        EXPECT_EQ(pacer.paceBank, f.bank);
        if (f.sleep)
            EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{f.sleep});
        else
            EXPECT_TRUE(clock.sleeps.empty());
        EXPECT_EQ(clock.spins, f.spins);
        EXPECT_EQ(pacer.lastFrameTime - previous, f.length);
        EXPECT_EQ(pacer.lastFrameTime, clock.now);
    }
}

TEST(PaceFrame, BanksEarlinessWaitsWhenFullAndRemembersLateness) {
    RunPacedFrames(1000000, 0,
                   {
                       {10, 20, 0, 0, 10},   // 20 early: banked, not waited
                       {5, 20, 23, 2, 30},   // 25 more would pass 30: sleep, then spin
                       {28, 22, 0, 0, 28},   // 2 early: banked
                       {21, 22, 0, 9, 30},   // 9 left: too little to sleep, spin only
                       {80, -28, 0, 0, 80},  // 50 late
                       {45, -30, 0, 0, 45},  // 15 late: the bank stops at -30
                       {0, 0, 0, 0, 0},      // early frames run at once until banked
                       {0, 0, 28, 2, 30},    // bank full again: held to 30 ms
                       {30, 0, 0, 0, 30},    // exactly on time counts as late by 0
                   });
}

TEST(PaceFrame, SleepsFromTenMillisecondsLeft) {
    // Bank 25 first, so that any earliness of 5 or more is waited.
    RunPacedFrames(5000, 0,
                   {
                       {5, 25, 0, 0, 5},
                       {20, 25, 8, 2, 30},  // 10 left: sleep 8
                       {21, 25, 0, 9, 30},  // 9 left: no sleep
                   });
}

TEST(PaceFrame, FirstCallOnlyTakesTheTime) {
    for (uint32_t start : {0u, 1000u, 0x7FFFFFFFu, 0x80000010u, 0x90000000u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(start);
        FakeClock clock;
        clock.now = start;
        PacerState pacer;
        PaceFrame(pacer, clock);
        EXPECT_TRUE(clock.sleeps.empty());
        EXPECT_EQ(clock.spins, 0);
        EXPECT_EQ(pacer.paceBank, 0);
        EXPECT_EQ(pacer.lastFrameTime, start);
    }
}

TEST(PaceFrame, CrossesTwoToTheThirtyFirst) {
    RunPacedFrames(0x7FFFFFF0u, 0,
                   {
                       {10, 20, 0, 0, 10},
                       {15, 20, 13, 2, 30},
                       {80, -30, 0, 0, 80},
                   });
}

TEST(PaceFrame, SurvivesTheWrapEvenWhenSleepOvershoots) {
    // The target 0xFFFFFFFE lies just below the wrap; a sleep that overshoots
    // by 5 ms reads 1 on the clock, which is past the target.
    RunPacedFrames(0xFFFFFFDBu, 5,
                   {
                       {5, 25, 0, 0, 5},
                       {2, 25, 26, 0, 33},
                       {10, 25, 18, 0, 33},
                   });
}

TEST(UpdateSpeedMeter, FirstCallClosesAWindow) {
    for (uint32_t start : {1000000u, 0xA0000000u}) {
        SCOPED_TRACE(start);
        FakeClock clock;
        clock.now = start;
        ShellState shell;
        shell.speedRatio = 1.0f;
        UpdateSpeedMeter(shell, clock);
        EXPECT_EQ(shell.fps, 1);
        EXPECT_FLOAT_EQ(shell.speedRatio, 0.515f);
        EXPECT_EQ(shell.meter.framesInWindow, 0);
        EXPECT_EQ(shell.meter.windowStart, start);
    }
}

TEST(UpdateSpeedMeter, ClosesAWindowOnReaching1000Ms) {
    FakeClock clock;
    clock.now = 2000;
    ShellState shell;
    shell.speedRatio = 1.0f;
    UpdateSpeedMeter(shell, clock);
    for (int i = 0; i < 32; ++i) {
        clock.now += 30;
        UpdateSpeedMeter(shell, clock);
    }
    clock.now = 2999;
    UpdateSpeedMeter(shell, clock);
    EXPECT_EQ(shell.fps, 1);  // 33 frames counted, window still open
    clock.now = 3000;
    UpdateSpeedMeter(shell, clock);
    EXPECT_EQ(shell.fps, 34);
    EXPECT_EQ(shell.meter.windowStart, 3000u);
    EXPECT_FLOAT_EQ(shell.speedRatio, 34 * 0.015f + 0.515f * 0.5f);
}

TEST(UpdateSpeedMeter, SettlesAtThreeHundredthsOfTheRateAndStopsAtOne) {
    for (int rate : {20, 33, 34}) {
        SCOPED_TRACE(rate);
        FakeClock clock;
        clock.now = 1000000;
        ShellState shell;
        shell.speedRatio = 1.0f;
        UpdateSpeedMeter(shell, clock);
        for (int window = 0; window < 40; ++window) {
            for (int i = 1; i < rate; ++i)
                UpdateSpeedMeter(shell, clock);
            clock.now += 1000;
            UpdateSpeedMeter(shell, clock);
            ASSERT_LE(shell.speedRatio, 1.0f);
        }
        EXPECT_EQ(shell.fps, rate);
        EXPECT_NEAR(shell.speedRatio, rate >= 34 ? 1.0f : rate * 0.03f, 1e-5);
    }
}

TEST(UpdateSpeedMeter, WindowAcrossTheWrapLastsItsSecond) {
    FakeClock clock;
    clock.now = 0xFFFFFF00u;
    ShellState shell;
    UpdateSpeedMeter(shell, clock);
    clock.now = 0xFFFFFF10u;  // beyond start + 1000 only in unsigned wrapped terms
    UpdateSpeedMeter(shell, clock);
    EXPECT_EQ(shell.fps, 1);
    EXPECT_EQ(shell.meter.framesInWindow, 1);
    clock.now = 0xFFFFFF00u + 1000u;
    UpdateSpeedMeter(shell, clock);
    EXPECT_EQ(shell.fps, 2);
}

}  // namespace
