// Matrix and plane helpers against values worked by hand.
#include "platform/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float Pi = 3.14159265f;

void ExpectPoint(const Float3& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

// p * m with the divide by w.
Float3 Project(const Float3& p, const Matrix& m) {
    Float3 q = TransformCoord(p, m);
    float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    return {q.x / w, q.y / w, q.z / w};
}

TEST(Matrix, RotationsTurnTheAxesTheGameExpects) {
    ExpectPoint(TransformCoord({0, 0, 1}, MatrixRotationY(Pi / 2)), 1, 0, 0);
    ExpectPoint(TransformCoord({0, 1, 0}, MatrixRotationX(Pi / 2)), 0, 0, 1);
    ExpectPoint(TransformCoord({1, 0, 0}, MatrixRotationZ(Pi / 2)), 0, 1, 0);
    // Yaw pi/2 maps +z to +x.
    ExpectPoint(TransformCoord({0, 0, 1}, MatrixRotationYawPitchRoll(Pi / 2, 0, 0)), 1, 0, 0);
    // Pitch acts before yaw: +z pitched down to -y stays there under the yaw.
    ExpectPoint(TransformCoord({0, 0, 1}, MatrixRotationYawPitchRoll(Pi / 2, Pi / 2, 0)), 0, -1, 0);
    // Roll acts first: +x rolled to +y, then pitched to +z, then yawed to +x.
    ExpectPoint(TransformCoord({1, 0, 0}, MatrixRotationYawPitchRoll(Pi / 2, Pi / 2, Pi / 2)), 1, 0,
                0);
}

TEST(Matrix, MultiplyAppliesTheLeftMatrixFirst) {
    Matrix translateThenScale = MatrixMultiply(MatrixTranslation(1, 0, 0), MatrixScaling(2, 2, 2));
    ExpectPoint(TransformCoord({0, 0, 0}, translateThenScale), 2, 0, 0);
    Matrix scaleThenTranslate = MatrixMultiply(MatrixScaling(2, 2, 2), MatrixTranslation(1, 0, 0));
    ExpectPoint(TransformCoord({0, 0, 0}, scaleThenTranslate), 1, 0, 0);
    ExpectPoint(TransformCoord({1, 2, 3}, MatrixIdentity()), 1, 2, 3);
}

TEST(Matrix, LookAtPutsTheEyeAtTheOriginLookingAlongZ) {
    // Along +z with +y up: a plain translation.
    Matrix v = MatrixLookAtLH({1, 2, 3}, {1, 2, 4}, {0, 1, 0});
    ExpectPoint(TransformCoord({1, 2, 3}, v), 0, 0, 0);
    ExpectPoint(TransformCoord({2, 3, 5}, v), 1, 1, 2);
    // Looking along +x: the world's -z is on the right.
    Matrix side = MatrixLookAtLH({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    ExpectPoint(TransformCoord({0, 0, -1}, side), 1, 0, 0);
    ExpectPoint(TransformCoord({5, 0, 0}, side), 0, 0, 5);
    EXPECT_FLOAT_EQ(side.m[3][3], 1.0f);
}

TEST(Matrix, PerspectiveMapsNearToZeroAndFarToOne) {
    Matrix p = MatrixPerspectiveFovLH(Pi / 2, 1.0f, 1.0f, 3.0f);
    ExpectPoint(Project({0, 0, 1}, p), 0, 0, 0);
    ExpectPoint(Project({0, 0, 3}, p), 0, 0, 1);
    ExpectPoint(Project({2, 2, 2}, p), 1, 1, 0.75f);  // 90 degrees: the edge at x = z
    // The aspect narrows x only.
    Matrix wide = MatrixPerspectiveFovLH(Pi / 2, 2.0f, 1.0f, 3.0f);
    ExpectPoint(Project({2, 2, 2}, wide), 0.5f, 1, 0.75f);
}

TEST(Plane, FromPointsAndPointNormal) {
    Plane p = PlaneFromPoints({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(p.b, -1.0f);
    EXPECT_FLOAT_EQ(p.a + p.c + p.d, 0.0f);
    Plane q = PlaneFromPointNormal({0, 2, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(q.d, -2.0f);
    EXPECT_FLOAT_EQ(PlaneDotCoord(q, {5, 3, 7}), 1.0f);
    Plane r = PlaneFromPoints({0, 0, 5}, {0, 2, 5}, {4, 0, 5});  // scaled normal is normalised
    EXPECT_FLOAT_EQ(r.c, -1.0f);
    EXPECT_FLOAT_EQ(r.d, 5.0f);
}

TEST(Plane, IntersectLineMeetsTheLineAndRefusesParallels) {
    Plane y1 = PlaneFromPointNormal({0, 1, 0}, {0, 1, 0});
    Float3 out{9, 9, 9};
    ASSERT_TRUE(PlaneIntersectLine(y1, {0, 0, 0}, {0, 2, 2}, &out));
    ExpectPoint(out, 0, 1, 1);
    // The line, not the segment: beyond v2 counts.
    ASSERT_TRUE(PlaneIntersectLine(y1, {0, -2, 0}, {0, -1, 1}, &out));
    ExpectPoint(out, 0, 1, 3);
    out = {9, 9, 9};
    EXPECT_FALSE(PlaneIntersectLine(y1, {0, 0, 0}, {1, 0, 0}, &out));
    ExpectPoint(out, 9, 9, 9);
}

}  // namespace
