// A clock for the pacer and speed meter that moves only when told to: sleeps
// advance it (plus an optional overshoot) and each pass of a busy wait
// advances it by 1 ms.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/shell/shell_platform.h"

struct FakeClock : FrameClock {
    uint32_t now = 0;
    uint32_t overshoot = 0;
    std::vector<uint32_t> sleeps;
    int spins = 0;

    uint32_t Now() override { return now; }
    void Sleep(uint32_t ms) override {
        sleeps.push_back(ms);
        now += ms + overshoot;
    }
    void SpinWait() override {
        // A wait that would last days in real time ends the test instead.
        if (++spins > 100000) throw std::runtime_error("the busy wait does not end");
        now += 1;
    }
};
