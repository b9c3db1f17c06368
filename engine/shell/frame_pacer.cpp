// PaceFrame and UpdateSpeedMeter.
#include "engine/shell/frame_pacer.h"

namespace {

// b - a as a signed distance on the wrapping clock.
int32_t ClockDiff(uint32_t b, uint32_t a) {
    // The unsigned subtraction wraps before the cast: b = 5 and a = 0xFFFFFFFB give 10, not a huge
    // distance.
    return static_cast<int32_t>(b - a);
}

}  // namespace

void PaceFrame(PacerState& pacer, FrameClock& clock) {
    if (!pacer.started) {
        pacer.started = true;
        pacer.lastFrameTime = clock.Now();
        return;
    }
    const uint32_t target = pacer.lastFrameTime + FrameMs;
    const int32_t left = ClockDiff(target, clock.Now());
    if (left > 0) {
        // With 15 ms left, a bank of 10 becomes 25 and the frame runs on at once; a bank of 20
        // would reach 35, so the frame waits and the bank stays 20.
        if (static_cast<int64_t>(pacer.paceBank) + left < FrameMs) {
            pacer.paceBank += left;
        } else {
            if (left >= 10) clock.Sleep(static_cast<uint32_t>(left - 2));
            clock.WaitUntil(target);
        }
    } else {
        int64_t bank = static_cast<int64_t>(pacer.paceBank) + left;
        pacer.paceBank = bank < -FrameMs ? -FrameMs : static_cast<int32_t>(bank);
    }
    pacer.lastFrameTime = clock.Now();
}

void UpdateSpeedMeter(ShellState& shell, FrameClock& clock) {
    SpeedMeterState& meter = shell.meter;
    meter.framesInWindow += 1;
    const uint32_t now = clock.Now();
    if (meter.started && ClockDiff(now, meter.windowStart) < 1000) return;
    meter.started = true;
    shell.fps = meter.framesInWindow;
    meter.framesInWindow = 0;
    meter.windowStart = now;
    // At a steady 33 frames the ratio settles near 0.99, because the halved old value doubles the
    // 0.495 added each window.
    double ratio = shell.fps * static_cast<double>(0.015f) + shell.speedRatio * 0.5;
    shell.speedRatio = ratio > 1.0 ? 1.0f : static_cast<float>(ratio);
}
