// The offline camera: the circling death view and its tilt, the camera held
// 0.05 in front of a wall, and no camera update without a player's human.
#include "offline/world/offline_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "tests/offline/world/offline_world_fixture.h"

namespace {

struct OfflineCamera : ::testing::Test, OfflineWorldFixture {
    OfflineCamera() { Spawn(0.0f, 0.0f, 0); }
    // The orbit tilt plus the body's pitch, wrapped: what the death view
    // steers.
    float Tilt() {
        float p = world->cameraOrbitPitch + H().pitch;
        WrapAngle(p);
        return p;
    }
};

TEST_F(OfflineCamera, TheDeathViewCirclesAndTiltsToLookStraightDown) {
    shell.view.firstPerson = 1;
    UpdateOfflineCamera(*world, shell, 0);
    H().state = HumanDead;
    H().pitch = 0.0f;
    // The first dead frame forces third person; the next one's view switch
    // starts the orbit 20 degrees down.
    UpdateOfflineCamera(*world, shell, 0);
    EXPECT_EQ(shell.view.firstPerson, 0);
    int frames = 0;
    while (Tilt() > Degrees(-89) && frames < 100) {
        UpdateOfflineCamera(*world, shell, 0);
        ++frames;
    }
    // From -20 degrees at 1.5 a frame: 46 frames, one more where the sum of
    // the single-precision steps ends a hair short of -89.
    EXPECT_GE(frames, 46);
    EXPECT_LE(frames, 47);
    // Circling a degree a frame since the switch reset the orbit.
    EXPECT_NEAR(world->cameraOrbitYaw, Degrees(frames), 1e-4);
    for (int i = 0; i < 20; ++i)
        UpdateOfflineCamera(*world, shell, 0);
    EXPECT_LE(Tilt(), Degrees(-89) + 1e-6);
    EXPECT_GE(Tilt(), Degrees(-91) - 1e-6);
    // A switch to first person does not hold.
    shell.view.firstPerson = 1;
    UpdateOfflineCamera(*world, shell, 0);
    EXPECT_EQ(shell.view.firstPerson, 0);
}

TEST_F(OfflineCamera, AgainstAWallTheCameraStandsJustInFrontOfIt) {
    // A wall 0.5 behind the human: the third-person camera 1.4 behind would
    // be inside it.
    SetBoxes(*map, {OfflineFloor, Box{-3.0f, 0.0f, -2.0f, 3.0f, 4.0f, -0.5f}});
    shell.view.firstPerson = 0;
    H().pitch = 0.0f;
    for (int i = 0; i < 60; ++i)
        UpdateOfflineCamera(*world, shell, 0);
    EXPECT_NEAR(world->camera.z, -0.5f + CameraWallOffset, 1e-4);
}

TEST_F(OfflineCamera, WithoutAPlayersHumanTheCameraStaysPut) {
    world->camera = Camera{1, 2, 3, 0.5f, 0.25f, 0};
    for (int32_t none : {-1, 7, 24, 1000}) {
        UpdateOfflineCamera(*world, shell, none);
        EXPECT_EQ(world->camera.x, 1.0f) << none;
        EXPECT_EQ(world->camera.yaw, 0.5f) << none;
    }
}

}  // namespace
