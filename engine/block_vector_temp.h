// TEMPORARY stand-in for the plane helpers of platform/matrix.h, which are
// being written elsewhere. Same names and semantics; this file goes away as
// soon as those land.
#pragma once

struct Float3 {
    float x, y, z;
};

struct Plane {
    float a, b, c, d;
};

inline Plane PlaneFromPointNormal(const Float3& p, const Float3& n) {
    return {n.x, n.y, n.z, -(n.x * p.x + n.y * p.y + n.z * p.z)};
}

inline bool PlaneIntersectLine(const Plane& plane, const Float3& v1, const Float3& v2,
                               Float3* out) {
    Float3 dir{v2.x - v1.x, v2.y - v1.y, v2.z - v1.z};
    float dot = plane.a * dir.x + plane.b * dir.y + plane.c * dir.z;
    if (dot == 0.0f) return false;
    float t = (plane.d + plane.a * v1.x + plane.b * v1.y + plane.c * v1.z) / dot;
    *out = {v1.x - t * dir.x, v1.y - t * dir.y, v1.z - t * dir.z};
    return true;
}
