// NoiseEvent: the sounds that computer-controlled humans can hear, recorded
// by movement, shots, impacts and explosions. The online program keeps one
// slot that nothing reads or frees until the next map start; the offline bot
// AI reads and frees its thirty every frame.
#pragma once

#include <cstdint>

struct World;

// NoiseEvent.tag: 0 free, team + 1 for a human's noise, or NoiseTagNoSide.
constexpr uint8_t NoiseTagNoSide = 0xFF;

struct NoiseEvent {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float radius = 0.0f;  // how far it carries, world units
    uint8_t tag = 0;
};

// Stores the noise in the first slot whose tag is 0, or drops it.
void AddNoiseEvent(World& world, float x, float y, float z, float radius, uint8_t tag);
