// Block maps built in code for the block tests: axis-aligned boxes in the
// corner order map makers use (corners 0-3 the top ring, 4-7 the bottom ring
// below them), which gives face 0 +y, 1 -y, 2 -z, 3 +x, 4 +z, 5 -x.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/map/block_data.h"

struct Box {
    float x0, y0, z0, x1, y1, z1;  // world units
};

// One block, box 0..10 file units, written out by hand so that a layout
// mistake shared by a writer and the reader still shows. Name 0 "t.bmp" at
// offset 0, name 9 "z" at offset 279, count 1 at offset 310.
inline std::vector<uint8_t> UnitBoxFile() {
    std::vector<uint8_t> bytes(310, 0x00);
    const uint8_t name0[] = {0x74, 0x2E, 0x62, 0x6D, 0x70};  // "t.bmp"
    std::memcpy(bytes.data(), name0, sizeof name0);
    bytes[279] = 0x7A;  // "z"
    const std::vector<uint8_t> rest = {
        0x01, 0x00,  // block count
        // x of corners 0-7: 0, 10, 10, 0, 0, 10, 10, 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00,
        0x00, 0x00,
        // y: 10, 10, 10, 10, 0, 0, 0, 0
        0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20,
        0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00,
        // z: 0, 0, 10, 10, 0, 0, 10, 10
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x20,
        0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00,
        0x20, 0x41};
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    // u: 0.25 first, then 23 x 1.0; v: 23 x 2.0, then 0.75 last.
    const uint8_t quarter[] = {0x00, 0x00, 0x80, 0x3E}, one[] = {0x00, 0x00, 0x80, 0x3F};
    const uint8_t two[] = {0x00, 0x00, 0x00, 0x40}, threeQuarters[] = {0x00, 0x00, 0x40, 0x3F};
    bytes.insert(bytes.end(), quarter, quarter + 4);
    for (int i = 0; i < 23; i++)
        bytes.insert(bytes.end(), one, one + 4);
    for (int i = 0; i < 23; i++)
        bytes.insert(bytes.end(), two, two + 4);
    bytes.insert(bytes.end(), threeQuarters, threeQuarters + 4);
    const std::vector<uint8_t> tail = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // textures 0-2
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,  // 0, 0, 12
        0xEF, 0xBE, 0xAD, 0xDE};                                                 // reserved
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// A file of `count` and `records` copies of the unit box's record.
inline std::vector<uint8_t> FileWithCount(int16_t count, int records) {
    std::vector<uint8_t> box = UnitBoxFile();
    std::vector<uint8_t> bytes(box.begin(), box.begin() + 310);
    bytes.push_back(static_cast<uint8_t>(count & 0xFF));
    bytes.push_back(static_cast<uint8_t>((count >> 8) & 0xFF));
    for (int i = 0; i < records; i++)
        bytes.insert(bytes.end(), box.begin() + 312, box.end());
    return bytes;
}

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
