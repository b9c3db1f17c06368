// Which model file goes into which mesh slot at start-up, and which pairs of
// leg-animation key frames are blended into the in-between slots.
#pragma once

#include <cstdint>

// Mesh slots of the online program; the offline build has one more, the
// add-on model.
constexpr int MeshSlotCount = 62;
constexpr int MeshSlotCountOffline = 63;
constexpr int MeshSlotSky = 26;
constexpr int MeshSlotAddon = 62;

// The start-up file of each slot, loaded in slot order; null for the slots
// that hold in-between frames (47 to 56).
extern const char* const MeshFileNames[MeshSlotCount];

// An in-between frame: the mean of two key frames (blend factor 0.5); the slot
// takes the subset count of its first source.
struct InBetweenFrame {
    int8_t slot;
    int8_t first;
    int8_t second;
};
constexpr int InBetweenFrameCount = 10;
constexpr float InBetweenBlendFactor = 0.5f;
// In the order they are built.
extern const InBetweenFrame InBetweenFrames[InBetweenFrameCount];
