// Building pieces for the sample arenas: floors, walls, boxes, ramps and
// stairs as eight-cornered blocks in file units (a human stands about 20
// units tall; a step of up to 3 units is climbed, ramps stay below 40
// degrees). Every block's corners are put in the order that makes its face
// normals point outward, and every face gets texture coordinates that tile
// its picture every 32 units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MapBlock {
    float x[8], y[8], z[8];
    float u[24], v[24];
    int32_t texture[6];
};

struct MapLayout {
    std::vector<std::string> textureNames;  // at most ten, relative to the map folder
    std::vector<MapBlock> blocks;           // at most 160

    // Axis-aligned box; `side` textures the four walls and the bottom, `top` the top.
    void Box(float x0, float y0, float z0, float x1, float y1, float z1, int side, int top);
    // A wall from (x0, z0) to (x1, z1) on the ground, `thickness` across, `height` tall.
    void Wall(float x0, float z0, float x1, float z1, float thickness, float height, int tex);
    // A ramp over the rectangle, rising along +x (axis 0) or +z (axis 1) from
    // height y0 to y1; its underside is flat at `base`.
    void Ramp(float x0, float z0, float x1, float z1, float base, float y0, float y1, int axis,
              int side, int top);
    // Stairs of `steps` boxes of equal rise climbing from y0 to y1 along +x or +z.
    void Stairs(float x0, float z0, float x1, float z1, float y0, float y1, int steps, int axis,
                int side, int top);
    // The ground slab of the whole arena, its top at y = 0, and a ring of
    // outer walls `wallHeight` tall.
    void Arena(float halfX, float halfZ, float wallHeight, int ground, int wall);
};

// Builds one block from a bottom ring (corners 0-3) and the top ring above it.
MapBlock MakeBlock(const float bottom[4][3], const float top[4][3], const int32_t texture[6]);
