// Block maps built in code for the block tests: axis-aligned boxes in the
// corner order map makers use (corners 0-3 the top ring, 4-7 the bottom ring
// below them), which gives face 0 +y, 1 -y, 2 -z, 3 +x, 4 +z, 5 -x.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/block_data.h"

struct Box {
    float x0, y0, z0, x1, y1, z1;  // world units
};

// A box in file units from world-unit bounds; every face uses texture 0.
inline Block BoxBlock(const Box& w) {
    float x0 = w.x0 * 10, y0 = w.y0 * 10, z0 = w.z0 * 10;
    float x1 = w.x1 * 10, y1 = w.y1 * 10, z1 = w.z1 * 10;
    Block b{};
    const float xs[8] = {x0, x1, x1, x0, x0, x1, x1, x0};
    const float zs[8] = {z0, z0, z1, z1, z0, z0, z1, z1};
    for (int k = 0; k < 8; k++) {
        b.x[k] = xs[k];
        b.y[k] = k < 4 ? y1 : y0;
        b.z[k] = zs[k];
    }
    return b;
}

// A map with the given blocks and its geometry computed; the entry-face
// cache is left as it was.
inline void SetBlocks(BlockMap& map, std::initializer_list<Block> blocks) {
    map.blockCount = 0;
    for (const Block& b : blocks)
        map.blocks[map.blockCount++] = b;
    ComputeBlockGeometry(map);
}

inline void SetBoxes(BlockMap& map, std::initializer_list<Box> boxes) {
    map.blockCount = 0;
    for (const Box& b : boxes)
        map.blocks[map.blockCount++] = BoxBlock(b);
    ComputeBlockGeometry(map);
}

inline std::unique_ptr<BlockMap> NewBlockMap() {
    return std::make_unique<BlockMap>();
}
