// Blocks of the sample maps' shapes, in the corner order the game expects
// (corners 0-3 the top ring, 4-7 the ring below it), so that every face
// normal points out: face 0 top, 1 bottom, 2 -z, 3 +x, 4 +z, 5 -x.
#pragma once

#include <cstdint>

#include "engine/block_data.h"

// The box [x0, x1] x [y0, y1] x [z0, z1] in file units, every face with
// `texture` and the whole picture once per face.
Block BoxBlock(float x0, float y0, float z0, float x1, float y1, float z1, int32_t texture);
