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
