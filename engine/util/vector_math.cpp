// Vector helpers: double-precision intermediates, float storage.
#include "engine/util/vector_math.h"

#include <cmath>
#include <cstdint>

namespace {

// Builds the three-axis rotations from one planar turn, Rotate2D, applied to pairs of components
// in a fixed order; each turn stores its pair as float before the next reads it, so the order
// matters. Normalize and the triangle test share VectorLength, and Atan2Safe supplies the angles
// RotateAboutAxis turns by. No state is kept between calls.
constexpr double Pi = 3.14159265358979323846;

// Truncation towards zero to 32 bits. Values the type cannot hold (and NaN)
// give INT32_MIN, the processor's "integer indefinite", so an absurd angle
// from a file or a peer wraps to a defined value instead of undefined behaviour.
int32_t TruncateToInt32(double value) {
    // Negating the range test also catches NaN. The lower bound is one below INT32_MIN because
    // -2147483648.5 still truncates into range.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

float SideLength(const Vector3& a, const Vector3& b) {
    return static_cast<float>(VectorLength(static_cast<double>(a.x) - b.x,
                                           static_cast<double>(a.y) - b.y,
                                           static_cast<double>(a.z) - b.z));
}

}  // namespace

void Normalize(Vector3& v) {
    double length = VectorLength(v.x, v.y, v.z);
    if (length == 0.0) return;
    v.x = static_cast<float>(v.x / length);
    v.y = static_cast<float>(v.y / length);
    v.z = static_cast<float>(v.z / length);
}

double AngleBetween(const Vector3& a, const Vector3& b) {
    double d = static_cast<double>(a.z) * b.z + static_cast<double>(a.y) * b.y +
               static_cast<double>(a.x) * b.x;
    // acos gives NaN outside -1 to 1, so both ends are cut off first.
    if (d > 1.0) return 0.0;
    if (d < -1.0) return Pi;
    return std::acos(d);
}

Vector3* TriangleNormal(Vector3& n, const Vector3& a, const Vector3& b, const Vector3& c) {
    double bcx = static_cast<double>(b.x) - c.x;
    double bcy = static_cast<double>(b.y) - c.y;
    double bcz = static_cast<double>(b.z) - c.z;
    double abx = static_cast<double>(a.x) - b.x;
    double aby = static_cast<double>(a.y) - b.y;
    double abz = static_cast<double>(a.z) - b.z;
    // The differences are all taken before n is written, so n may be one of the corners. Corners
    // (0,1,0), (0,0,0), (1,0,0) give (0,0,-1).
    n.x = static_cast<float>(bcy * abz - bcz * aby);
    n.y = static_cast<float>(abx * bcz - bcx * abz);
    n.z = static_cast<float>(bcx * aby - abx * bcy);
    return &n;
}

void Rotate2D(float& a, float& b, float phi) {
    if (a == 0.0f && b == 0.0f) return;
    double r = std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b);
    // The angle is measured from +b, so a is the sine side: (0, 1) turned by π/2 becomes (1, 0).
    double theta = std::atan2(static_cast<double>(a), static_cast<double>(b)) + phi;
    a = static_cast<float>(r * std::sin(theta));
    b = static_cast<float>(r * std::cos(theta));
}

void RotateVector(Vector3& v, float roll, float pitch, float yaw) {
    Rotate2D(v.x, v.y, roll);
    Rotate2D(v.y, v.z, pitch);
    Rotate2D(v.x, v.z, yaw);
}

void RotateVectorInverse(Vector3& v, float alpha, float beta, float gamma) {
    Rotate2D(v.x, v.z, alpha);
    Rotate2D(v.y, v.z, beta);
    Rotate2D(v.x, v.y, gamma);
}

double Atan2Safe(float a, float b) {
    if (a == 0.0f && b == 0.0f) return 0.0;
    return std::atan2(static_cast<double>(a), static_cast<double>(b));
}

void WrapAngle(float& angle) {
    int32_t h = TruncateToInt32(static_cast<double>(angle) * 5729.579f);
    // The remainder keeps its sign and stays within ±35999, so one correction is enough: 27000
    // (270 degrees) becomes -9000. Both 18000 and -18000 stay as they are.
    h %= 36000;
    if (h > 18000) h -= 36000;
    if (h < -18000) h += 36000;
    angle = static_cast<float>(h * static_cast<double>(0.00017453288f));
}

void RotateAboutAxis(Vector3& v, const Vector3& axis, float phi) {
    // Bring the axis onto +y, turn about +y, and bring it back.
    float heading = static_cast<float>(Atan2Safe(axis.x, axis.z));
    float flat = static_cast<float>(
        std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.z) * axis.z));
    float tilt = static_cast<float>(Atan2Safe(flat, axis.y));
    // The first turn brings the axis to x = 0 and the second onto +y; the last two undo them in
    // reverse order. About +x, a quarter turn takes +z to -y.
    Rotate2D(v.x, v.z, -heading);
    Rotate2D(v.z, v.y, -tilt);
    Rotate2D(v.x, v.z, phi);
    Rotate2D(v.z, v.y, tilt);
    Rotate2D(v.x, v.z, heading);
}

int IsNonDegenerateTriangle(const Vector3& p, const Vector3& q, const Vector3& r) {
    float s1 = SideLength(p, q);
    float s2 = SideLength(q, r);
    float s3 = SideLength(r, p);
    // Only a strictly longest side can be the sum of the other two.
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
    // Sides 1, 2 and 3 differ by 0 and give 0; sides 3, 4 and 5 compare 5 with 7 and give 1.
    return std::fabs(longest - others) < 0.0001f ? 0 : 1;
}

double VectorLength(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}
