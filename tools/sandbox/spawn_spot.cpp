// Where the sandbox puts its target.
#include "tools/sandbox/spawn_spot.h"

#include <cmath>

#include "engine/map/block_collision.h"

// Tries eight headings around `from`, starting at +z, and returns the first with a nearly level
// floor, a clear line between the heads and no block at body height; `yaw` and `spot` stay
// untouched on failure.
bool FindTargetSpot(const BlockMap& map, const Vector3& from, float distance, float& yaw,
                    Vector3& spot) {
    constexpr float EighthTurn = 0.7853982f;
    constexpr float HeadHeight = 1.9f;
    for (int k = 0; k < 8; ++k) {
        const float a = k * EighthTurn;
        const float x = from.x + std::sin(a) * distance, z = from.z + std::cos(a) * distance;
        Vector3 floor;
        // With the own floor at 0, `from` is at 1 and this searches from 2 down to -3.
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
