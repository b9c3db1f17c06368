// Small deterministic helpers for generated content: a seeded noise source.
#pragma once

#include <cstdint>

struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // -1 .. 1
    double Signed() { return (Next() & 0xFFFFFF) / double(0x7FFFFF) - 1.0; }
    // 0 .. 1
    double Unit() { return (Next() & 0xFFFFFF) / double(0xFFFFFF); }
};
