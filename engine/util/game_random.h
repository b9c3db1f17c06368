// The game's random generator: the C library's classic linear congruential
// generator with its 15-bit range (0 to 32767). One per world; seeded at start-up
// (startup_seed.h) and from a fixed seed in unit tests. The C library's own rand()
// is never used for game decisions.
#pragma once

#include <cstdint>

constexpr int GameRandomMax = 32767;

struct GameRandom {
    uint32_t state = 1;

    void Seed(uint32_t seed) { state = seed; }
    // 0 to 32767.
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};
