// The world's sounds: a numbered sample at a position, heard from the camera,
// through the program's sound library. A world without a library (tests,
// tools) is silent, and so is the online server.
#pragma once

#include <cstdint>

struct World;
struct ShellState;

void PlayWorldSound(const World& world, const ShellState& shell, float x, float y, float z, int id,
                    int8_t volume);
