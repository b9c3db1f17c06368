// The 30 ms frame pacer and the frames-per-second meter.
#pragma once

#include <cstdint>

#include "engine/shell/shell_platform.h"
#include "engine/shell_state.h"

constexpr int32_t FrameMs = 30;

// Holds the loop to one frame per 30 ms. Earliness is banked (while the bank
// stays under 30) instead of waited; lateness lowers the bank, down to -30.
// Waiting sleeps only when 10 ms or more remain, then waits the rest to the
// deadline (the system clock sleeps to it, a test clock may spin). The
// first call only takes the time. Clock values are compared by their signed
// difference, so neither 2^31 nor the wrap of the clock can stall the loop.
void PaceFrame(PacerState& pacer, FrameClock& clock);

// Counts frames; once per 1000 ms window sets `fps` and the smoothed
// `speedRatio` (fps x 0.015 + half the old ratio, at most 1.0). The first call
// closes a window at once.
void UpdateSpeedMeter(ShellState& shell, FrameClock& clock);
