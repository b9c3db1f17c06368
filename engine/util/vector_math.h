// The vector helpers every moving thing uses: normalising, the angle between
// two directions, triangle normals, the planar rotation and the rotations built
// on it, a safe arc tangent, angle wrapping and the degenerate-triangle test.
//
// Vectors are changed in place. Intermediate results are computed in double;
// only the stored components are rounded to float. Yaw 0 looks along +z and the
// forward direction of yaw φ is (sin φ, cos φ) in (x, z).
#pragma once

#include "engine/util/vector3.h"

// Leaves a vector of length exactly 0 unchanged.
void Normalize(Vector3& v);
// The length of (x, y, z), the components taken in double.
double VectorLength(double x, double y, double z);
// Radians between two unit vectors; a dot product pushed past ±1 by rounding
// gives 0 or π.
double AngleBetween(const Vector3& a, const Vector3& b);
// n = (b - c) × (a - b), not normalised. Returns &n.
Vector3* TriangleNormal(Vector3& n, const Vector3& a, const Vector3& b, const Vector3& c);
// Turns the pair by phi so that +b turns towards +a; (0, 0) stays.
void Rotate2D(float& a, float& b, float phi);
// Roll on (x, y), then pitch on (y, z), then yaw on (x, z).
void RotateVector(Vector3& v, float roll, float pitch, float yaw);
// (x, z) by alpha, then (y, z) by beta, then (x, y) by gamma:
// RotateVectorInverse(v, -yaw, -pitch, -roll) undoes RotateVector(v, roll, pitch, yaw).
void RotateVectorInverse(Vector3& v, float alpha, float beta, float gamma);
// atan2(a, b), the angle from +b towards +a; 0 for (0, 0).
double Atan2Safe(float a, float b);
// Wraps to [-π, π] in whole hundredths of a degree, truncated towards zero.
void WrapAngle(float& angle);
// Turns v by phi about axis; an axis of length 0 turns about +y.
void RotateAboutAxis(Vector3& v, const Vector3& axis, float phi);
// 0 when the three points lie on one line within 0.0001, else 1.
int IsNonDegenerateTriangle(const Vector3& p, const Vector3& q, const Vector3& r);
