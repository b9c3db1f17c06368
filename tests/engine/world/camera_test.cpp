// The cameras: first person at the eyes, third person behind and pulled in by
// a wall, the orbit keys and the view switch, and the free camera flying with
// the movement keys.
#include "engine/world/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/degrees.h"
#include "tests/engine/world_fixture.h"

namespace {

constexpr uint8_t VkNumpad4 = VkNumpad0 + 4;
constexpr uint8_t VkNumpad8 = VkNumpad0 + 8;

struct CameraTest : ::testing::Test, WorldFixture {
    CameraTest() {
        SetBoxes(*map, {Floor});
        Spawn(1.0f, 0.0f, 2.0f, 0.0f);
        H().pitch = 0.0f;
    }
    void Hold(std::initializer_list<uint8_t> keys) {
        for (int k = 0; k < VirtualKeyCount; ++k)
            shell.keys.current[k] = 0;
        for (uint8_t k : keys)
            shell.keys.current[k] = 0x80;
    }
    const Camera& Cam() const { return world->camera; }
};

TEST_F(CameraTest, FirstPersonSitsJustInFrontOfTheEyes) {
    H().yaw = Degrees(90);
    H().pitch = 0.25f;
    UpdatePlayerCamera(*world, shell);
    EXPECT_EQ(Cam().yaw, Degrees(90));
    EXPECT_EQ(Cam().pitch, 0.25f);
    EXPECT_EQ(Cam().roll, 0.0f);
    EXPECT_NEAR(Cam().x, 1.0f + 0.01f * std::cos(0.25), 1e-6);
    EXPECT_NEAR(Cam().y, 1.9f + 0.01f * std::sin(0.25), 1e-6);
    EXPECT_NEAR(Cam().z, 2.0f, 1e-6);
}

// The first call sees the switch to third person: 20 degrees below the
// human's pitch, then the camera's angles blend towards it by 0.2 a frame.
TEST_F(CameraTest, ThirdPersonFollowsFromBehindAtTheBlendRate) {
    shell.view.firstPerson = 1;
    UpdatePlayerCamera(*world, shell);
    shell.view.firstPerson = 0;
    UpdatePlayerCamera(*world, shell);
    EXPECT_EQ(world->cameraOrbitPitch, -0.34906578f);
    EXPECT_FLOAT_EQ(Cam().pitch, -0.34906578f * 0.2f);
    for (int i = 0; i < 200; ++i)
        UpdatePlayerCamera(*world, shell);
    EXPECT_NEAR(Cam().pitch, -0.34906578f, 1e-6);
    // 1.4 behind and 0.3 above the eye, turned by the pitch.
    const double p = -0.34906578;
    EXPECT_NEAR(Cam().x, 1.0f, 1e-5);
    EXPECT_NEAR(Cam().y, 1.9 + 0.3 * std::cos(p) - 1.4 * std::sin(p), 1e-5);
    EXPECT_NEAR(Cam().z, 2.0 - 1.4 * std::cos(p) - 0.3 * std::sin(p), 1e-5);

    shell.view.firstPerson = 1;
    UpdatePlayerCamera(*world, shell);
    EXPECT_EQ(world->cameraOrbitPitch, 0.0f);
    EXPECT_EQ(Cam().pitch, H().pitch);
}

// Back to a wall: the camera sits on the wall's face between the human and
// the point 1.4 behind.
TEST_F(CameraTest, AWallBehindPullsTheCameraIn) {
    SetBoxes(*map, {Floor, {-10.0f, 0.0f, -1.0f, 10.0f, 5.0f, 1.5f}});
    shell.view.firstPerson = 0;
    for (int i = 0; i < 100; ++i)
        UpdatePlayerCamera(*world, shell);
    EXPECT_NEAR(Cam().z, 1.5f, 1e-5);
    EXPECT_GT(Cam().y, 1.9f);
    EXPECT_EQ(Cam().x, 1.0f);
}

TEST_F(CameraTest, OrbitKeysTurnOnlyInThirdPerson) {
    shell.view.firstPerson = 1;
    Hold({VkNumpad4, VkNumpad8});
    UpdatePlayerCamera(*world, shell);
    EXPECT_EQ(world->cameraOrbitYaw, 0.0f);
    EXPECT_EQ(Cam().yaw, 0.0f);

    shell.view.firstPerson = 0;
    Hold({VkNumpad4});
    for (int i = 0; i < 45; ++i)
        UpdatePlayerCamera(*world, shell);
    EXPECT_NEAR(world->cameraOrbitYaw, 3.14159265 / 2, 1e-5);
    EXPECT_EQ(world->cameraOrbitPitch, -0.34906578f);
    Hold({VkNumpad8});
    UpdatePlayerCamera(*world, shell);
    EXPECT_FLOAT_EQ(world->cameraOrbitPitch, -0.34906578f - 0.034906577f);
    Hold({VkNumpad0 + 5});
    UpdatePlayerCamera(*world, shell);
    EXPECT_FLOAT_EQ(world->cameraOrbitPitch, -0.34906578f);
    Hold({});
    for (int i = 0; i < 200; ++i)
        UpdatePlayerCamera(*world, shell);
    // Looking along +x from behind the human: the camera is on its -x side.
    EXPECT_LT(Cam().x, 1.0f - 0.3f);
    EXPECT_NEAR(Cam().z, 2.0f, 1e-4);

    // A dead human's camera no longer orbits.
    H().state = HumanDead;
    const float yaw = world->cameraOrbitYaw;
    Hold({VkNumpad4});
    UpdatePlayerCamera(*world, shell);
    EXPECT_EQ(world->cameraOrbitYaw, yaw);
}

struct FreeCameraRow {
    const char* name;
    float pitch;
    std::initializer_list<KeyBinding> keys;
    float dx, dy, dz;
};

TEST_F(CameraTest, TheFreeCameraFliesWithTheMovementKeys) {
    const FreeCameraRow rows[] = {
        {"forward", 0.0f, {KeyForward}, 0.0f, 0.0f, 0.16f},
        {"forward and back", 0.0f, {KeyForward, KeyBack}, 0.0f, 0.0f, 0.06f},
        {"fast forward and back", 0.0f, {KeyForward, KeyBack, KeyFire}, 0.0f, 0.0f, 0.12f},
        {"back", 0.0f, {KeyBack}, 0.0f, 0.0f, -0.1f},
        {"left", 0.0f, {KeyStrafeLeft}, -0.12f, 0.0f, 0.0f},
        {"fast right", 0.0f, {KeyStrafeRight, KeyFire}, 0.24f, 0.0f, 0.0f},
        {"straight up", Degrees(90), {KeyForward}, 0.0f, 0.16f, 0.0f},
    };
    for (const FreeCameraRow& row : rows) {
        world->camera = Camera{};
        world->camera.pitch = row.pitch;
        for (int k = 0; k < VirtualKeyCount; ++k)
            shell.keys.current[k] = 0;
        for (KeyBinding b : row.keys)
            shell.keys.current[BoundKeyCode(config, b)] = 0x80;
        for (int frame = 1; frame <= 10; ++frame) {
            UpdateFreeCamera(*world, shell, config);
            EXPECT_NEAR(Cam().x, row.dx * frame, 1e-5) << row.name;
            EXPECT_NEAR(Cam().y, row.dy * frame, 1e-5) << row.name;
            EXPECT_NEAR(Cam().z, row.dz * frame, 1e-5) << row.name;
        }
    }
}

// Mouse look without a pitch limit; walls do not stop the free camera.
TEST_F(CameraTest, TheFreeCameraLooksWithTheMouseAndIgnoresWalls) {
    SetBoxes(*map, {Floor, {-10.0f, -10.0f, 1.0f, 10.0f, 10.0f, 2.0f}});
    shell.mouseFactor = 0.25f;
    world->mouseDy = 127;
    for (int i = 0; i < 4; ++i)
        UpdateFreeCamera(*world, shell, config);
    EXPECT_NEAR(Cam().pitch, 4 * 127 * 0.25 * 0.017453289, 1e-5);
    EXPECT_GT(Cam().pitch, Degrees(90));

    world->camera = Camera{};
    world->mouseDx = world->mouseDy = 0;
    shell.keys.current[BoundKeyCode(config, KeyForward)] = 0x80;
    for (int i = 0; i < 30; ++i)
        UpdateFreeCamera(*world, shell, config);
    EXPECT_NEAR(Cam().z, 4.8f, 1e-4);
}

}  // namespace
