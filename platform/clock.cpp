// Clock on the monotonic system clock.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {
const auto processStart = std::chrono::steady_clock::now();
}

uint32_t TimeMs() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - processStart);
    return static_cast<uint32_t>(elapsed.count()) + 1000000u;
}

void SleepMs(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SleepUntilMs(uint32_t target) {
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - processStart).count();
    const int32_t left = static_cast<int32_t>(target - (static_cast<uint32_t>(elapsed) + 1000000u));
    if (left <= 0) return;
    // The moment the millisecond count reaches the target, not a duration
    // from now: the sleep ends on the deadline however late it started.
    std::this_thread::sleep_until(processStart + std::chrono::milliseconds(elapsed + left));
}
