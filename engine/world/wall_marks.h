// WallMark: square decals laid flat on a wall (blood behind a hit human).
// The online server sends every new mark to its clients through the hooks.
#pragma once

#include <cstdint>

#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;

constexpr int MaxWallMarks = 5;

struct WallMark {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float axisA[3] = {};
    float axisB[3] = {};
    float size = 0.0f;  // half-diagonal
    float growth = 0.0f;
    uint8_t alpha = 0;
    int8_t alphaDelta = 0;
    uint8_t texture = 0;
    int16_t life = 0;  // 0 free, -1 no time limit
    int16_t delay = 0;
};

// Empties the table (a map start).
void ClearWallMarks(World& world);

// Takes the first free slot; a full table drops the mark. On the server the
// mark is told to the clients (position and normal), but only when it was
// stored. `velocity` may be null (no motion). `normal` is a unit face normal; the
// angle turns the square about it, in degrees.
void AddWallMark(World& world, const ShellState& shell, const float position[3],
                 const float* velocity, const float normal[3], float angleDegrees, float size,
                 float growth, uint8_t alpha, int8_t alphaDelta, uint8_t texture, int16_t life,
                 int16_t delay);
// Ages the marks: after their delay they grow and fade, and end when faded.
void UpdateWallMarks(World& world);
// Draws every mark with the alpha test on; whether marks are shown at all
// (blood) is the caller's choice.
void DrawWallMarks(const World& world, GfxDevice& device, const TextureTable& textures);
