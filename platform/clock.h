// The millisecond clock and sleep of the platform layer.
#pragma once

#include <cstdint>

// Milliseconds of the system clock as an unsigned 32-bit value that wraps.
// Counted from process start plus 1,000,000, so that the clock is always well
// past 1000 and a wrap lies 49 days away.
uint32_t TimeMs();
void SleepMs(uint32_t ms);
// Sleeps until TimeMs() reads `target` or later (compared by signed
// difference, so the wrap is no deadline); returns at once for a past one.
void SleepUntilMs(uint32_t target);
