// Matrix and plane helpers, computed in float as the game's numbers expect.
#include "platform/matrix.h"

#include <cmath>

namespace {

// Builds transforms and planes from a few small vector helpers. The rotations all go through
// PlaneRotation and are chained by MatrixMultiply, while the look-at matrix and PlaneFromPoints
// derive their directions from Cross and Normalized. Everything is returned by value and no state
// is kept, so calls may come in any order.
Float3 Sub(const Float3& a, const Float3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const Float3& a, const Float3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Float3 Cross(const Float3& a, const Float3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged, which avoids dividing by zero and filling the result with
// NaN.
Float3 Normalized(const Float3& v) {
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

// The turn by a of the plane of axes i and j that takes axis i towards axis
// j: each of the three rotations is one of these.
Matrix PlaneRotation(int i, int j, float a) {
    const float c = std::cos(a), s = std::sin(a);
    Matrix r = MatrixIdentity();
    r.m[i][i] = c;
    r.m[i][j] = s;
    r.m[j][i] = -s;
    r.m[j][j] = c;
    return r;
}

}  // namespace

Matrix MatrixIdentity() {
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Matrix MatrixScaling(float sx, float sy, float sz) {
    Matrix r = MatrixIdentity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return r;
}

Matrix MatrixTranslation(float x, float y, float z) {
    Matrix r = MatrixIdentity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix MatrixRotationX(float a) {
    return PlaneRotation(1, 2, a);
}

Matrix MatrixRotationY(float a) {
    // The axis order is z then x, not x then z: swapping them would reverse the turn.
    return PlaneRotation(2, 0, a);
}

Matrix MatrixRotationZ(float a) {
    return PlaneRotation(0, 1, a);
}

Matrix MatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    return MatrixMultiply(MatrixMultiply(MatrixRotationZ(roll), MatrixRotationX(pitch)),
                          MatrixRotationY(yaw));
}

Matrix MatrixMultiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of a times column j of b; with row vectors this makes p * (a * b) equal (p *
            // a) * b.
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                        a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

Matrix MatrixLookAtLH(const Float3& eye, const Float3& at, const Float3& up) {
    // If eye equals at, or up is parallel to the line of sight, a cross product or difference is
    // zero and the matching axes stay zero.
    Float3 z = Normalized(Sub(at, eye));
    Float3 x = Normalized(Cross(up, z));
    // z and x are already perpendicular unit vectors, so their product needs no normalising.
    Float3 y = Cross(z, x);
    Matrix r = MatrixIdentity();
    // The axes fill columns, so multiplying a row vector takes its dot product with each axis.
    r.m[0][0] = x.x;
    r.m[1][0] = x.y;
    r.m[2][0] = x.z;
    r.m[0][1] = y.x;
    r.m[1][1] = y.y;
    r.m[2][1] = y.z;
    r.m[0][2] = z.x;
    r.m[1][2] = z.y;
    r.m[2][2] = z.z;
    // Moves the eye to the origin, measured along the new axes.
    r.m[3][0] = -Dot(x, eye);
    r.m[3][1] = -Dot(y, eye);
    r.m[3][2] = -Dot(z, eye);
    return r;
}

Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    Matrix r{};
    r.m[0][0] = xScale;
    r.m[1][1] = yScale;
    // With zNear 1 and zFar 101 this is 1.01 and m[3][2] is -1.01: z = 1 gives 0, and z = 101
    // gives 101, which is 1 after the divide by w. The planes must differ.
    r.m[2][2] = zFar / (zFar - zNear);
    // Copies z into w for the later perspective divide.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -zNear * zFar / (zFar - zNear);
    return r;
}

Float3 TransformCoord(const Float3& p, const Matrix& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

Plane PlaneFromPointNormal(const Float3& point, const Float3& normal) {
    return {normal.x, normal.y, normal.z, -Dot(normal, point)};
}

Plane PlaneFromPoints(const Float3& a, const Float3& b, const Float3& c) {
    // Swapping b and c flips the normal. Points on one line give a zero normal and so an all-zero
    // plane.
    return PlaneFromPointNormal(a, Normalized(Cross(Sub(b, a), Sub(c, a))));
}

bool PlaneIntersectLine(const Plane& plane, const Float3& v1, const Float3& v2, Float3* out) {
    Float3 normal{plane.a, plane.b, plane.c};
    Float3 direction = Sub(v2, v1);
    float k = Dot(normal, direction);
    if (k == 0.0f) return false;
    // t has the opposite sign to the usual line parameter, hence the subtraction below. For plane
    // (0, 1, 0, -2) and a line from the origin to (0, 1, 0), k is 1, t is -2 and y becomes 2.
    float t = (plane.d + Dot(normal, v1)) / k;
    *out = {v1.x - direction.x * t, v1.y - direction.y * t, v1.z - direction.z * t};
    return true;
}

// This is a signed distance only when the normal has unit length; PlaneFromPointNormal keeps
// whatever length it is given.
float PlaneDotCoord(const Plane& plane, const Float3& p) {
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}
