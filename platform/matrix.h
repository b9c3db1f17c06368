// Matrix and plane helpers of the graphics layer: 4 x 4 matrices for row
// vectors (a point is transformed as p * M, M[3] holds the translation), the
// left-handed look-at and perspective with depth 0 at the near plane and 1 at
// the far plane, rotations, scaling, translation and products, and planes
// through points. Pure maths; no device needed.
#pragma once

struct Float3 {
    float x, y, z;
};

// Plane a*x + b*y + c*z + d = 0; (a, b, c) is its normal.
struct Plane {
    float a, b, c, d;
};

struct Matrix {
    float m[4][4];
};

Matrix MatrixIdentity();
Matrix MatrixScaling(float sx, float sy, float sz);
Matrix MatrixTranslation(float x, float y, float z);
// Rotations by angle a in radians; positive angles turn +y towards +z (X),
// +z towards +x (Y) and +x towards +y (Z).
Matrix MatrixRotationX(float a);
Matrix MatrixRotationY(float a);
Matrix MatrixRotationZ(float a);
// Roll about z first, then pitch about x, then yaw about y: yaw pi/2 turns +z
// into +x.
Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
// a * b: a is applied first.
Matrix MatrixMultiply(const Matrix& a, const Matrix& b);
// The view from eye towards at with up roughly up; the eye looks along +z.
Matrix MatrixLookAtLH(const Float3& eye, const Float3& at, const Float3& up);
// Vertical field of view fovY (radians), aspect width / height, near and far
// planes. Points at the near plane get depth 0, at the far plane depth 1.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// p * m with w = 1, without the divide by w.
Float3 TransformCoord(const Float3& p, const Matrix& m);

Plane PlaneFromPointNormal(const Float3& point, const Float3& normal);
// The plane through three points; the normal is (b - a) x (c - a), normalised.
Plane PlaneFromPoints(const Float3& a, const Float3& b, const Float3& c);
// Where the line through v1 and v2 (not only the segment) meets the plane.
// Returns false, leaving out untouched, when the line is exactly parallel to
// the plane.
bool PlaneIntersectLine(const Plane& plane, const Float3& v1, const Float3& v2, Float3* out);
// a*x + b*y + c*z + d for the point.
float PlaneDotCoord(const Plane& plane, const Float3& p);
