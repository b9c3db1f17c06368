// Effect: the billboard particles of the world (smoke and dust puffs, muzzle
// flashes, blood, shell cases) and AddEffect, which puts one into the first
// free slot. The frame ages them and the screen draws them.
#pragma once

#include <cstdint>

#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

struct World;

struct Effect {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float roll = 0.0f;  // in the view plane, radians
    float halfSize = 0.0f;
    uint8_t darkness = 0;  // drawn in the grey 255 - darkness
    uint8_t alpha = 0;
    float vx = 0.0f, vy = 0.0f, vz = 0.0f;
    float gravity = 0.0f;  // added to vy every frame
    float rollSpeed = 0.0f;
    float growth = 0.0f;  // added to halfSize every frame
    int8_t darknessDelta = 0;
    int8_t alphaDelta = 0;
    uint8_t life = 0;     // frames left; 0 free; 255 no time limit
    uint8_t texture = 0;  // TextureSlot
};

// The parameters of one new effect, in AddEffect's order.
struct EffectSpec {
    float x, y, z, roll, halfSize;
    uint8_t darkness, alpha;
    float vx, vy, vz, rollSpeed, gravity, growth;
    int8_t darknessDelta, alphaDelta;
    uint8_t life, texture;
};

// Takes the first slot whose life is 0; a full table drops the effect.
void AddEffect(World& world, const EffectSpec& entry);

// Empties the table (a map start).
void ClearEffects(World& world);

// Ages every live effect by one frame: fade, move, turn, grow; frees it at
// the end of its life or when it has faded out.
void UpdateEffects(World& world);
// Fills world.effectOrder with the live effects in front of the camera,
// farthest first, ended by -1 unless every entry is used.
void SortEffectsByDepth(World& world);
// Sorts, then draws the effects as camera-facing squares.
void DrawEffects(World& world, GfxDevice& device, const TextureTable& textures);
