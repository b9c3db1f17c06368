// The spawn search.
#include "tools/sandbox/spawn_spot.h"

#include <algorithm>
#include <cmath>

#include "engine/block_collision.h"

namespace {

constexpr float Spacing = 0.5f;
constexpr int MaxRings = 400;
constexpr float DropHeight = 1.0f;
constexpr float Elbow = 0.5f;  // free room beside the body

struct Bounds {
    float x0 = 1e30f, y0 = 1e30f, z0 = 1e30f;
    float x1 = -1e30f, y1 = -1e30f, z1 = -1e30f;
};

Bounds WorldBounds(const BlockMap& map) {
    Bounds b;
    for (int i = 0; i < map.blockCount; ++i) {
        for (int k = 0; k < BlockCornerCount; ++k) {
            const Vector3 c = BlockCorner(map.blocks[i], k);
            b.x0 = std::min(b.x0, c.x * FileToWorld);
            b.x1 = std::max(b.x1, c.x * FileToWorld);
            b.y0 = std::min(b.y0, c.y * FileToWorld);
            b.y1 = std::max(b.y1, c.y * FileToWorld);
            b.z0 = std::min(b.z0, c.z * FileToWorld);
            b.z1 = std::max(b.z1, c.z * FileToWorld);
        }
    }
    return b;
}

bool OpenFloorAt(const BlockMap& map, const Bounds& b, float x, float z, Vector3& spot) {
    Vector3 hit;
    const int face =
        SegmentNearestBlockHit(map, Vector3{x, b.y1 + 1.0f, z}, Vector3{x, b.y0 - 1.0f, z}, &hit);
    if (face < 0) return false;
    if (map.faceNormal[face / BlockFaceCount][face % BlockFaceCount].y < 0.9f) return false;
    const float y = hit.y + DropHeight;
    const float around[4][2] = {{Elbow, 0}, {-Elbow, 0}, {0, Elbow}, {0, -Elbow}};
    for (const auto& d : around)
        if (IsPointInBlock(map, x + d[0], y, z + d[1])) return false;
    spot = Vector3{x, y, z};
    return true;
}

}  // namespace

bool FindSpawnSpot(const BlockMap& map, Vector3& spot) {
    if (map.blockCount <= 0) return false;
    const Bounds b = WorldBounds(map);
    const float cx = (b.x0 + b.x1) * 0.5f, cz = (b.z0 + b.z1) * 0.5f;
    for (int ring = 0; ring < MaxRings; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(i < 0 ? -i : i, j < 0 ? -j : j) != ring) continue;
                if (OpenFloorAt(map, b, cx + i * Spacing, cz + j * Spacing, spot)) return true;
            }
        }
    }
    return false;
}

bool FindTargetSpot(const BlockMap& map, const Vector3& from, float distance, float& yaw,
                    Vector3& spot) {
    constexpr float EighthTurn = 0.7853982f;
    constexpr float HeadHeight = 1.9f;
    for (int k = 0; k < 8; ++k) {
        const float a = k * EighthTurn;
        const float x = from.x + std::sin(a) * distance, z = from.z + std::cos(a) * distance;
        Vector3 floor;
        const int face = SegmentNearestBlockHit(map, Vector3{x, from.y + 1.0f, z},
                                                Vector3{x, from.y - 4.0f, z}, &floor);
        if (face < 0 || map.faceNormal[face / BlockFaceCount][face % BlockFaceCount].y < 0.9f)
            continue;
        // `from` is 1.0 above its floor.
        const Vector3 eyes{from.x, from.y - 1.0f + HeadHeight, from.z};
        const Vector3 head{x, floor.y + HeadHeight, z};
        if (SegmentHitsBlock(map, eyes, head) || IsPointInBlock(map, x, floor.y + 1.0f, z))
            continue;
        yaw = a;
        spot = floor;
        return true;
    }
    return false;
}
