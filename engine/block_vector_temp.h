// TEMPORARY stand-in for engine/vector_math.h and the plane helpers of
// platform/matrix.h, which are being written elsewhere. Same names and
// semantics; this file goes away as soon as those land.
#pragma once

#include <cmath>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Float3 {
    float x, y, z;
};

struct Plane {
    float a, b, c, d;
};

inline void Normalize(Vector3& v) {
    double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                              static_cast<double>(v.z) * v.z);
    if (length == 0.0) return;
    v.x = static_cast<float>(v.x / length);
    v.y = static_cast<float>(v.y / length);
    v.z = static_cast<float>(v.z / length);
}

inline double AngleBetween(const Vector3& a, const Vector3& b) {
    double d = static_cast<double>(a.z) * b.z + static_cast<double>(a.y) * b.y +
               static_cast<double>(a.x) * b.x;
    if (d > 1.0) return 0.0;
    if (d < -1.0) return 3.14159265358979323846;
    return std::acos(d);
}

inline Vector3* TriangleNormal(Vector3& n, const Vector3& a, const Vector3& b, const Vector3& c) {
    double bcx = static_cast<double>(b.x) - c.x;
    double bcy = static_cast<double>(b.y) - c.y;
    double bcz = static_cast<double>(b.z) - c.z;
    double abx = static_cast<double>(a.x) - b.x;
    double aby = static_cast<double>(a.y) - b.y;
    double abz = static_cast<double>(a.z) - b.z;
    n.x = static_cast<float>(bcy * abz - bcz * aby);
    n.y = static_cast<float>(abx * bcz - bcx * abz);
    n.z = static_cast<float>(bcx * aby - abx * bcy);
    return &n;
}

inline int IsNonDegenerateTriangle(const Vector3& p, const Vector3& q, const Vector3& r) {
    auto side = [](const Vector3& a, const Vector3& b) {
        double x = static_cast<double>(a.x) - b.x, y = static_cast<double>(a.y) - b.y,
               z = static_cast<double>(a.z) - b.z;
        return static_cast<float>(std::sqrt(x * x + y * y + z * z));
    };
    float s1 = side(p, q), s2 = side(q, r), s3 = side(r, p);
    double longest, others;
    if (s1 > s3 && s1 > s2) {
        longest = s1;
        others = static_cast<double>(s2) + s3;
    } else if (s2 > s1 && s2 > s3) {
        longest = s2;
        others = static_cast<double>(s1) + s3;
    } else if (s3 > s1 && s3 > s2) {
        longest = s3;
        others = static_cast<double>(s1) + s2;
    } else {
        return 1;
    }
    return std::fabs(longest - others) < 0.0001f ? 0 : 1;
}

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
