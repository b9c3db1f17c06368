// The own human's movement as scripted frames on small block maps: running
// and its velocity rule, the motion table's priorities, turning, walls, steps,
// jumps, falls and their damage, slope slides, the sanity checks, crowding,
// and who moves at all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/degrees.h"
#include "tests/engine/world_fixture.h"

namespace {

struct MovementTest : ::testing::Test, WorldFixture {
    MovementTest() { SetBoxes(*map, {Floor}); }
};

TEST_F(MovementTest, StandingStillOnTheFloorStaysPut) {
    Spawn(1.0f, 0.0f, 2.0f);
    Frames(20);
    EXPECT_EQ(H().x, 1.0f);
    EXPECT_EQ(H().y, 0.0f);
    EXPECT_EQ(H().z, 2.0f);
    EXPECT_EQ(H().vy, 0.0f);
    EXPECT_EQ(H().motion, MotionStand);
    EXPECT_EQ(H().moveError, 0);
    EXPECT_EQ(world->noiseEvents[0].tag, 0);
}

// Each frame adds 0.07 along the heading, moves by the velocity and halves it:
// the human reaches 0.14 a frame.
TEST_F(MovementTest, RunningForwardFollowsTheVelocityRule) {
    Spawn(0.0f, 0.0f, 0.0f);
    const float expected[] = {0.07f, 0.175f, 0.2975f, 0.42875f, 0.564375f};
    for (float z : expected) {
        Frame(ControlForward);
        EXPECT_NEAR(H().z, z, 1e-6f);
        EXPECT_EQ(H().x, 0.0f);
        EXPECT_EQ(H().y, 0.0f);
    }
    Frames(30, ControlForward);
    const float before = H().z;
    Frame(ControlForward);
    EXPECT_NEAR(H().z - before, 0.14f, 1e-5f);
    EXPECT_EQ(H().motion, MotionRun);
    EXPECT_EQ(H().legStep, 4);
    EXPECT_EQ(H().moveError, 8);
}

// Which way a combination of keys goes, at steady speed with yaw 0 (forward
// is +z, right is +x).
struct MotionCaseRow {
    const char* name;
    uint16_t controls;
    float dx, dz;  // displacement per frame at steady speed
    uint8_t motion;
    int8_t legStep;
    int8_t moveError;
    float legYaw;  // the legs' heading they ease to
};

class MotionTableTest : public MovementTest, public ::testing::WithParamInterface<MotionCaseRow> {};

TEST_P(MotionTableTest, KeysChooseTheMotion) {
    const MotionCaseRow& row = GetParam();
    Spawn(0.0f, 0.0f, 0.0f);
    Frames(60, row.controls);
    const float x = H().x, z = H().z;
    Frame(row.controls);
    EXPECT_NEAR(H().x - x, row.dx, 2e-4f) << row.name;
    EXPECT_NEAR(H().z - z, row.dz, 2e-4f) << row.name;
    EXPECT_EQ(H().motion, row.motion) << row.name;
    EXPECT_EQ(H().legStep, row.legStep) << row.name;
    EXPECT_EQ(H().moveError, row.moveError) << row.name;
    EXPECT_NEAR(H().legYaw, row.legYaw, 1e-4f) << row.name;
}

constexpr float Diagonal = 0.08485281f;      // 0.12 * cos 45
constexpr float BackDiagonal = 0.05374012f;  // 0.076 * cos 45

INSTANTIATE_TEST_SUITE_P(
    Keys, MotionTableTest,
    ::testing::Values(
        MotionCaseRow{"walk", ControlWalk, 0.0f, 0.07f, MotionWalk, 1, 4, 0.0f},
        MotionCaseRow{"walk beats the direction keys",
                      ControlWalk | ControlBack | ControlStrafeLeft, 0.0f, 0.07f, MotionWalk, 1, 4,
                      0.0f},
        MotionCaseRow{"forward", ControlForward, 0.0f, 0.14f, MotionRun, 4, 8, 0.0f},
        MotionCaseRow{"forward beats back", ControlForward | ControlBack, 0.0f, 0.14f, MotionRun, 4,
                      8, 0.0f},
        MotionCaseRow{"forward left", ControlForward | ControlStrafeLeft, -Diagonal, Diagonal,
                      MotionRun, 4, 8, Degrees(-45)},
        MotionCaseRow{"forward right", ControlForward | ControlStrafeRight, Diagonal, Diagonal,
                      MotionRun, 4, 8, Degrees(45)},
        MotionCaseRow{"back", ControlBack, 0.0f, -0.076f, MotionRun, -2, 6, 0.0f},
        MotionCaseRow{"back left", ControlBack | ControlStrafeLeft, -BackDiagonal, -BackDiagonal,
                      MotionRun, -2, 6, Degrees(45)},
        MotionCaseRow{"back right", ControlBack | ControlStrafeRight, BackDiagonal, -BackDiagonal,
                      MotionRun, -2, 6, Degrees(-45)},
        MotionCaseRow{"left", ControlStrafeLeft, -0.1f, 0.0f, MotionRun, 3, 7, Degrees(-90)},
        MotionCaseRow{"left beats right", ControlStrafeLeft | ControlStrafeRight, -0.1f, 0.0f,
                      MotionRun, 3, 7, Degrees(-90)},
        MotionCaseRow{"right", ControlStrafeRight, 0.1f, 0.0f, MotionRun, 3, 7, Degrees(90)},
        MotionCaseRow{"none", 0, 0.0f, 0.0f, MotionStand, 0, 0, 0.0f}));

// Walking makes no noise; every other motion records one where the human
// stood before it moved, tagged with its team + 1.
TEST_F(MovementTest, RunningIsHeardAndWalkingIsNot) {
    struct Row {
        uint16_t controls;
        float radius;  // 0: silent
    };
    const Row rows[] = {{ControlWalk, 0.0f},
                        {ControlForward, 4.0f},
                        {ControlForward | ControlStrafeRight, 4.0f},
                        {ControlBack, 3.0f},
                        {ControlBack | ControlStrafeLeft, 3.0f},
                        {ControlStrafeLeft, 3.5f},
                        {ControlStrafeRight, 3.5f},
                        {0, 0.0f}};
    Spawn(0.0f, 0.0f, 0.0f, 0.0f, 1);
    for (const Row& row : rows) {
        for (int frame = 0; frame < 5; ++frame) {
            world->noiseEvents[0] = NoiseEvent{};
            const Human before = H();
            Frame(row.controls);
            const NoiseEvent& n = world->noiseEvents[0];
            if (row.radius == 0.0f) {
                EXPECT_EQ(n.tag, 0) << row.controls;
                continue;
            }
            EXPECT_EQ(n.tag, 2) << row.controls;
            EXPECT_EQ(n.radius, row.radius) << row.controls;
            EXPECT_EQ(n.x, before.x);
            EXPECT_EQ(n.y, before.y);
            EXPECT_EQ(n.z, before.z);
        }
    }
}

// The online program keeps one noise slot: only the first noise stays.
TEST_F(MovementTest, OnlyTheFirstNoiseStaysInTheOnlineSlot) {
    Spawn(0.0f, 0.0f, 0.0f);
    Frame(ControlForward);
    const NoiseEvent first = world->noiseEvents[0];
    Frames(3, ControlBack);
    EXPECT_EQ(world->noiseEvents[0].radius, first.radius);
    EXPECT_EQ(world->noiseEvents[0].z, first.z);
}

TEST_F(MovementTest, TurnKeysBuildUpSpeedAndStopAtOnce) {
    Spawn(0.0f, 0.0f, 0.0f);
    Frame(ControlTurnRight);
    EXPECT_FLOAT_EQ(H().yaw, Degrees(0.8));
    Frame(ControlTurnRight);
    EXPECT_FLOAT_EQ(H().yaw, Degrees(0.8) + Degrees(0.8) * 1.8f);
    Frame(ControlTurnRight | ControlTurnLeft);
    EXPECT_EQ(H().yawSpeed, 0.0f);
    const float yaw = H().yaw;
    Frame();
    EXPECT_EQ(H().yaw, yaw);

    const float pitch = H().pitch;
    Frame(ControlLookUp);
    EXPECT_FLOAT_EQ(H().pitch, pitch + Degrees(0.8));
    Frame(ControlLookUp | ControlLookDown);
    EXPECT_FLOAT_EQ(H().pitch, pitch + Degrees(0.8));
    EXPECT_EQ(H().pitchSpeed, 0.0f);
}

TEST_F(MovementTest, PitchStaysWithinSeventyDegrees) {
    Spawn(0.0f, 0.0f, 0.0f);
    Frames(200, ControlLookUp);
    EXPECT_EQ(H().pitch, 1.2217302f);
    world->mouseDy = -127;
    Frames(5);
    EXPECT_EQ(H().pitch, -1.2217302f);
}

// Mouse steps turn by mouseFactor degrees each; yaw is never wrapped.
TEST_F(MovementTest, MouseTurnsByTheMouseFactor) {
    Spawn(0.0f, 0.0f, 0.0f);
    shell.mouseFactor = 0.25f;
    world->mouseDx = -100;
    Frames(100);
    EXPECT_NEAR(H().yaw, 100 * 100 * 0.25 * 0.017453289, 1e-3);
    EXPECT_GT(H().yaw, 43.0f);
}

// A wall across +z: running straight at it stops the human; running at it
// at 45 degrees slides along it.
TEST_F(MovementTest, RunningIntoAWallStopsOrSlidesAlongIt) {
    SetBoxes(*map, {Floor, {-20.0f, 0.0f, 3.0f, 20.0f, 3.0f, 4.0f}});
    Spawn(0.0f, 0.0f, 0.0f);
    Frames(40, ControlForward);
    EXPECT_LT(H().z, 3.0f);
    EXPECT_GT(H().z, 2.5f);
    EXPECT_EQ(H().x, 0.0f);
    const float stopped = H().z;
    Frames(10, ControlForward);
    EXPECT_EQ(H().z, stopped);

    H().yaw = Degrees(45);
    const float x = H().x;
    Frames(30, ControlForward);
    EXPECT_LT(H().z, 3.0f);
    EXPECT_GT(H().x - x, 1.0f);
    EXPECT_EQ(H().y, 0.0f);
}

// A step of 0.18 is climbed (0.04 a frame while the feet push against its
// edge); one of 0.5 is not. The steps reach below the floor, as the feet of a
// landed human sink a little into it.
TEST_F(MovementTest, LowStepsAreClimbedAndHighOnesAreNot) {
    SetBoxes(*map, {Floor, {-5.0f, -1.0f, 1.0f, 5.0f, 0.18f, 10.0f}});
    Spawn(0.0f, 0.0f, 0.0f);
    Frames(30, ControlForward);
    EXPECT_GE(H().y, 0.18f);
    EXPECT_LE(H().y, 0.2201f);
    EXPECT_GT(H().z, 3.0f);

    SetBoxes(*map, {Floor, {-5.0f, -1.0f, 1.0f, 5.0f, 0.5f, 10.0f}});
    world->humans[0] = Human{};
    Spawn(0.0f, 0.0f, 0.0f);
    Frames(30, ControlForward);
    EXPECT_EQ(H().y, 0.0f);
    EXPECT_LT(H().z, 1.0f);
}

// Jump speed 0.22 per sub-step, a third of it moved per sub-step, gravity
// 0.0066 each: the apex is 0.33 * (34 * 0.22 - 0.0066 * 561) = 1.2465 up, and
// the feet are back within 0.05 of the floor after 67 sub-steps.
TEST_F(MovementTest, AJumpRisesAndLandsOnTime) {
    Spawn(0.0f, 0.0f, 0.0f);
    Frame(ControlJump);
    EXPECT_EQ(H().vy, 0.22f);
    float apex = 0.0f;
    int airborne = 0;
    while (airborne < 40) {
        Frame();
        ++airborne;
        apex = std::fmax(apex, H().y);
        if (H().vy == 0.0f) break;
    }
    EXPECT_NEAR(apex, 1.2465f, 0.005f);
    EXPECT_EQ(airborne, 23);  // sub-step 67 falls in the 23rd frame
    EXPECT_LT(H().y, 0.05f);
    EXPECT_GT(H().y, -0.25f);
    EXPECT_TRUE(world->hooks == &hooks && hooks.fallDamage.empty());
}

// A running jump clears a gap of 2.5 (0.14 a frame for 23 frames is 3.2);
// running off the edge without jumping drops into it.
TEST_F(MovementTest, ARunningJumpClearsAGap) {
    const Box near{-5.0f, -1.0f, -5.0f, 5.0f, 0.0f, 1.0f};
    const Box far{-5.0f, -1.0f, 3.5f, 5.0f, 0.0f, 10.0f};
    const Box pit{-50.0f, -21.0f, -50.0f, 50.0f, -20.0f, 50.0f};
    SetBoxes(*map, {near, far, pit});
    Spawn(0.0f, 0.0f, -4.0f);
    while (H().z < 0.7f)
        Frame(ControlForward);
    Frame(ControlForward | ControlJump);
    Frames(30, ControlForward);
    EXPECT_NEAR(H().y, 0.0f, 0.25f);
    EXPECT_GT(H().z, 3.5f);

    world->humans[0] = Human{};
    Spawn(0.0f, 0.0f, -4.0f);
    Frames(120, ControlForward);
    EXPECT_LT(H().y, -19.0f);
}

// Landing faster than 0.38 costs (speed - 0.38) * 375 plus 0 to 4; in double
// with single-precision constants the terminal speed 0.7 gives 119 to 123.
TEST_F(MovementTest, HardLandingsCostHitPoints) {
    struct Row {
        float vy;
        int base;  // -1: no damage and no draw for it
    };
    const Row rows[] = {{-0.38f, -1}, {-0.4f, 7}, {-0.5f, 45}, {-0.7f, 119}};
    for (const Row& row : rows) {
        world->humans[0] = Human{};
        hooks.fallDamage.clear();
        Spawn(0.0f, 0.1f, 0.0f);
        H().vy = row.vy;
        GameRandom next = world->random;
        Frame();
        if (row.base < 0) {
            EXPECT_EQ(H().hp, 120) << row.vy;
            EXPECT_TRUE(hooks.fallDamage.empty()) << row.vy;
            continue;
        }
        const int damage = row.base + next.Next() % 5;
        EXPECT_EQ(H().hp, 120 - damage) << row.vy;
        ASSERT_EQ(hooks.fallDamage.size(), 1u) << row.vy;
        EXPECT_EQ(hooks.fallDamage[0], damage) << row.vy;
        EXPECT_EQ(H().vy, 0.0f);
    }
}

// From 30 units up the fall reaches the terminal speed.
TEST_F(MovementTest, AFallFromThirtyUnitsCostsTheTerminalDamage) {
    Spawn(0.0f, 30.0f, 0.0f);
    GameRandom next = world->random;
    int frames = 0;
    while (hooks.fallDamage.empty() && frames < 200) {
        Frame();
        ++frames;
        if (H().y > 0.5f) {
            EXPECT_EQ(H().moveError, 22);
        }
    }
    ASSERT_EQ(hooks.fallDamage.size(), 1u);
    EXPECT_EQ(hooks.fallDamage[0], 119 + next.Next() % 5);
    EXPECT_EQ(H().hp, 120 - hooks.fallDamage[0]);
    EXPECT_LT(H().y, 0.05f);
}

// Every grounded frame draws once for the slope test; a hard landing draws
// for its damage first.
TEST_F(MovementTest, GroundedFramesDrawOncePerFrame) {
    Spawn(0.0f, 0.0f, 0.0f);
    GameRandom next = world->random;
    Frames(5);
    for (int i = 0; i < 5; ++i)
        next.Next();
    EXPECT_EQ(world->random.state, next.state);
}

// A box whose top face is tilted by `degrees` about the x axis: it rises
// towards +z, its normal leaning towards -z.
Block TiltedBox(double degrees) {
    Block b = BoxBlock({-5.0f, -1.0f, -5.0f, 5.0f, 0.0f, 5.0f});
    const double a = degrees * 3.14159265358979 / 180.0;
    for (int k = 0; k < BlockCornerCount; ++k) {
        const double y = b.y[k], z = b.z[k];
        b.y[k] = static_cast<float>(y * std::cos(a) + z * std::sin(a));
        b.z[k] = static_cast<float>(z * std::cos(a) - y * std::sin(a));
    }
    return b;
}

// A seed whose first draw is a multiple of 3: the slope test's own chance.
uint32_t SeedWithFirstDrawMultipleOf3() {
    for (uint32_t seed = 1;; ++seed) {
        GameRandom r;
        r.Seed(seed);
        if (r.Next() % 3 == 0) return seed;
    }
}

// A 60-degree face sends the human down it along its normal, replacing the
// jump of the same frame, and blocks jumps for 8 frames.
TEST_F(MovementTest, ASteepFaceSlidesTheHumanAndBlocksJumping) {
    const double a = 60.0 * 3.14159265358979 / 180.0;
    SetBlocks(*map, {TiltedBox(60.0)});
    const float surface = static_cast<float>(std::tan(a));  // the face's height at z = 1
    Spawn(0.0f, surface + 0.02f, 1.0f);
    world->random.Seed(SeedWithFirstDrawMultipleOf3());
    Frame(ControlJump);
    EXPECT_EQ(world->slideCooldown[0], 8);
    EXPECT_NEAR(H().vy, -0.05 * std::sin(a), 1e-6);
    EXPECT_NEAR(H().vz, -0.12 * std::sin(a), 1e-6);
    EXPECT_NEAR(H().vx, 0.0f, 1e-6);

    // On flat ground now: the jump key does nothing for 7 more frames.
    SetBoxes(*map, {Floor});
    H().x = H().y = H().z = 0.0f;
    H().vx = H().vz = H().vy = 0.0f;
    for (int frame = 2; frame <= 8; ++frame) {
        Frame(ControlJump);
        EXPECT_EQ(H().vy, 0.0f) << frame;
    }
    Frame(ControlJump);
    EXPECT_EQ(H().vy, 0.22f);
    EXPECT_EQ(world->slideCooldown[0], 0);
}

// A move of more than 1.2 in one frame is undone completely.
TEST_F(MovementTest, AFarMoveIsUndone) {
    Spawn(0.0f, 0.0f, 0.0f);
    H().vz = 2.0f;
    Frame();
    EXPECT_EQ(H().x, 0.0f);
    EXPECT_EQ(H().z, 0.0f);
    EXPECT_EQ(H().y, 0.0f);
}

// Two humans closer than 0.5 push apart by (0.5 - d) * 0.45 each.
TEST_F(MovementTest, CrowdedHumansPushApart) {
    Spawn(0.0f, 0.0f, 0.0f);
    const int other = Spawn(0.3f, 0.0f, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(H().vx, -0.2f * 0.45f);
    EXPECT_FLOAT_EQ(H(other).vx, 0.2f * 0.45f);
    // The push is undone by the sanity check (the human had no velocity of
    // its own to move by), so the positions stay.
    EXPECT_EQ(H(other).x, 0.3f);
}

// Only the viewed human of a client moves; a server moves no one.
TEST_F(MovementTest, OnlyTheClientsOwnHumanMoves) {
    Spawn(0.0f, 0.0f, 0.0f);
    const int other = Spawn(5.0f, 0.0f, 0.0f);
    H(other).controlBits = ControlForward;
    Frames(5, ControlForward);
    EXPECT_GT(H().z, 0.5f);
    EXPECT_EQ(H(other).z, 0.0f);

    shell.netRole = NetRoleServer;
    const float z = H().z;
    Frames(5, ControlForward);
    EXPECT_EQ(H().z, z);
}

TEST_F(MovementTest, BadlyHurtHumansAimWorse) {
    Spawn(0.0f, 0.0f, 0.0f);
    H().hp = 39;
    Frame(ControlForward);
    EXPECT_EQ(H().moveError, 11);
    Frame();
    EXPECT_EQ(H().moveError, 3);
}

}  // namespace
