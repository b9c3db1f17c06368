// Vector helpers against hand-worked values.
#include "engine/util/vector_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr float HalfPi = 1.5707964f;

void ExpectNear(const Vector3& v, float x, float y, float z, float tolerance = 1e-6f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(VectorMath, Normalize) {
    Vector3 zero;
    Normalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    Vector3 v{0.0f, 3.0f, 4.0f};
    Normalize(v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.6f);
    EXPECT_EQ(v.z, 0.8f);

    Vector3 w{-2.0f, 0.0f, 0.0f};
    Normalize(w);
    EXPECT_EQ(w.x, -1.0f);
}

TEST(VectorMath, AngleBetweenClampsRoundedDotProducts) {
    // 0.6f² + 0.8f² is 1.0000000477 in double: past 1 by rounding alone.
    Vector3 a{0.6f, 0.8f, 0.0f};
    Vector3 opposite{-0.6f, -0.8f, 0.0f};
    EXPECT_EQ(AngleBetween(a, a), 0.0);
    EXPECT_EQ(AngleBetween(a, opposite), Pi);
    EXPECT_DOUBLE_EQ(AngleBetween({1, 0, 0}, {0, 0, 1}), Pi / 2);
    EXPECT_DOUBLE_EQ(AngleBetween({0, 1, 0}, {0, -1, 0}), Pi);
}

TEST(VectorMath, TriangleNormalIsBMinusCCrossAMinusB) {
    Vector3 n;
    EXPECT_EQ(TriangleNormal(n, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}), &n);
    ExpectNear(n, 0, 1, 0, 0);
    // Not normalised, and the sign shows the operand order.
    TriangleNormal(n, {1, 2, 3}, {4, 6, 8}, {0, 1, 5});
    ExpectNear(n, -13, 11, -1, 0);
}

TEST(VectorMath, Rotate2DTurnsPlusBTowardsPlusA) {
    struct Case {
        float a, b, phi, wantA, wantB;
    };
    const Case cases[] = {
        {0, 1, HalfPi, 1, 0},  // yaw π/2 looks along +x
        {0, 1, 0.5f, std::sin(0.5f), std::cos(0.5f)},
        {1, 0, HalfPi, 0, -1},
        {3, 4, 3.1415927f, -3, -4},  // radius kept
        {0, 0, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        float a = c.a, b = c.b;
        Rotate2D(a, b, c.phi);
        EXPECT_NEAR(a, c.wantA, 1e-6f) << c.a << "," << c.b << " by " << c.phi;
        EXPECT_NEAR(b, c.wantB, 1e-6f) << c.a << "," << c.b << " by " << c.phi;
    }
    // (0, 0) is left exactly, even with a NaN angle.
    float a = 0, b = 0;
    Rotate2D(a, b, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
}

TEST(VectorMath, RotateVectorOrderAndInverse) {
    // Pitch before yaw: (0,0,1) pitched up onto +y, where the yaw has no effect.
    Vector3 v{0, 0, 1};
    RotateVector(v, 0, HalfPi, HalfPi);
    ExpectNear(v, 0, 1, 0);
    // Roll first: +x rolls onto -y, the pitch takes -y to +z, the yaw +z to +x.
    Vector3 w{1, 0, 0};
    RotateVector(w, HalfPi, HalfPi, HalfPi);
    ExpectNear(w, 1, 0, 0);
    Vector3 u{1, 0, 0};
    RotateVector(u, HalfPi, 0, 0);
    ExpectNear(u, 0, -1, 0);

    const float roll = 0.3f, pitch = -1.1f, yaw = 2.5f;
    Vector3 p{1, 2, 3};
    RotateVector(p, roll, pitch, yaw);
    RotateVectorInverse(p, -yaw, -pitch, -roll);
    ExpectNear(p, 1, 2, 3, 2e-6f);
}

TEST(VectorMath, Atan2Safe) {
    EXPECT_EQ(Atan2Safe(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Atan2Safe(1, 0), Pi / 2);
    EXPECT_DOUBLE_EQ(Atan2Safe(0, -1), Pi);
    EXPECT_DOUBLE_EQ(Atan2Safe(-1, 0), -Pi / 2);
    EXPECT_EQ(Atan2Safe(0, 1), 0.0);
}

TEST(VectorMath, WrapAngleQuantisesToHundredthsOfADegree) {
    struct Case {
        float angle, want;
    };
    const Case cases[] = {
        {4.0f, -2.2832391f},  // -130.82 degrees
        {-4.0f, 2.2832391f},  // +130.82 degrees
        {0.0001f, 0.0f},      // below 0.01 degree
        {0.0f, 0.0f},
        {3.1415927f, 3.1415918f},    // +180.00 stays +π (quantised)
        {-3.1415927f, -3.1415918f},  // and -180.00 stays -π
        {3.1418f, -3.1414173f},      // 180.01 wraps to -179.99
        {7.0f, 0.71680653f},         // a whole turn removed
        {-7.0f, -0.71680653f},       // the remainder keeps the sign
        // Beyond 32 bits of hundredths the truncation gives INT32_MIN, whose
        // remainder is -11648: a defined angle instead of undefined behaviour.
        {1e10f, -2.032959f},
        {std::numeric_limits<float>::quiet_NaN(), -2.032959f},
    };
    for (const Case& c : cases) {
        float angle = c.angle;
        WrapAngle(angle);
        EXPECT_FLOAT_EQ(angle, c.want) << "from " << c.angle;
    }
}

TEST(VectorMath, RotateAboutAxis) {
    Vector3 v{0, 0, 1};
    RotateAboutAxis(v, {0, 1, 0}, HalfPi);
    ExpectNear(v, 1, 0, 0);
    // A zero axis turns about +y as well.
    Vector3 w{0, 0, 1};
    RotateAboutAxis(w, {0, 0, 0}, HalfPi);
    ExpectNear(w, 1, 0, 0);
    // About +x: +y turns onto +z.
    Vector3 u{0, 1, 0};
    RotateAboutAxis(u, {1, 0, 0}, HalfPi);
    ExpectNear(u, 0, 0, 1);

    // A slanted axis is kept, lengths are kept, and -phi undoes phi.
    const Vector3 axis{1, 2, 3};
    Vector3 onAxis = axis;
    RotateAboutAxis(onAxis, axis, 1.2f);
    ExpectNear(onAxis, 1, 2, 3, 4e-6f);
    Vector3 p{-2, 0.5f, 1};
    RotateAboutAxis(p, axis, 1.2f);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), std::sqrt(5.25f), 4e-6f);
    RotateAboutAxis(p, axis, -1.2f);
    ExpectNear(p, -2, 0.5f, 1, 4e-6f);
}

TEST(VectorMath, IsNonDegenerateTriangle) {
    struct Case {
        Vector3 p, q, r;
        int want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0},         // |R-P| longest
        {{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 0},         // |P-Q| longest
        {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},         // |Q-R| longest
        {{0, 0, 0}, {1, 0.00001f, 0}, {2, 0, 0}, 0},  // within the tolerance
        {{0, 0, 0}, {1, 0.02f, 0}, {2, 0, 0}, 1},     // outside it
        {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, 1},         // right triangle
        {{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, 1},         // no strictly longest side
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 1},         // two equal points
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNonDegenerateTriangle(c.p, c.q, c.r), c.want)
            << c.q.x << "," << c.q.y << " / " << c.r.x;
}

}  // namespace
