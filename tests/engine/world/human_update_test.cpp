// The frame of the whole human table beside movement: the leg animation's
// cycles, the dying fall and the robot's smoke, the hanging arms of empty
// hands, the arm pose decay and the state frame counter.
#include <gtest/gtest.h>

#include <vector>

#include "engine/util/degrees.h"
#include "tests/engine/world_fixture.h"

namespace {

struct HumanUpdateTest : ::testing::Test, WorldFixture {
    HumanUpdateTest() {
        SetBoxes(*map, {Floor});
        // Human 0 is the own human; the tests look at human 1, which no one
        // moves here.
        Spawn(0.0f, 0.0f, 0.0f);
        other = Spawn(3.0f, 0.0f, 0.0f);
    }
    int other = -1;

    std::vector<int> LegFrames(uint8_t motion, int8_t legStep, int frames) {
        H(other).motion = motion;
        H(other).legStep = legStep;
        std::vector<int> seen;
        for (int i = 0; i < frames; ++i) {
            Frame();
            seen.push_back(H(other).legFrame);
        }
        return seen;
    }
};

// Running forward: a new frame every second update (4 sub-frames a frame, a
// step past 6), 1 to 12 and round again.
TEST_F(HumanUpdateTest, RunningLegsCycleForward) {
    const std::vector<int> expected = {0, 1, 1, 2, 2, 3,  3,  4,  4,  5,  5,  6, 6, 7,
                                       7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 1, 1, 2};
    EXPECT_EQ(LegFrames(MotionRun, 4, 28), expected);
}

// Running backwards (-2 a frame) plays the cycle in reverse from 12.
TEST_F(HumanUpdateTest, BackwardsLegsCycleBackward) {
    const std::vector<int> expected = {12, 12, 12, 12, 11, 11, 11, 11, 10};
    EXPECT_EQ(LegFrames(MotionRun, -2, 9), expected);
}

// Walking: frames 13 to 20 at sub-frames 3, 6, ..., 24, then round again.
TEST_F(HumanUpdateTest, WalkingLegsStepThroughTheWalkFrames) {
    std::vector<int> expected;
    int frame = 0;
    for (int sub = 1; sub <= 27; ++sub) {
        const int s = sub > 24 ? sub - 24 : sub;
        if (s % 3 == 0) frame = 12 + s / 3;
        expected.push_back(frame);
    }
    EXPECT_EQ(LegFrames(MotionWalk, 1, 27), expected);
    EXPECT_EQ(expected[23], 20);
    EXPECT_EQ(expected[26], 13);
}

TEST_F(HumanUpdateTest, StandingShowsTheStandingLegs) {
    H(other).legFrame = 7;
    EXPECT_EQ(LegFrames(MotionStand, 0, 1), std::vector<int>{0});
}

TEST_F(HumanUpdateTest, ArmPoseHalvesAndStateFramesCountAndWrap) {
    H(other).armPose = 0.4f;
    H(other).stateFrames = 254;
    Frame();
    EXPECT_EQ(H(other).armPose, 0.2f);
    EXPECT_EQ(H(other).stateFrames, 255);
    Frame();
    EXPECT_EQ(H(other).stateFrames, 0);
}

// A dying human tips away from the hit: hit from the front (the hit
// direction is where the shot came from) it falls back, to the positive side.
TEST_F(HumanUpdateTest, DyingHumansTipOverAwayFromTheHit) {
    struct Row {
        int16_t hitDirection;  // degrees; the human faces yaw 0
        float firstTilt;
    };
    const Row rows[] = {{0, Degrees(1)}, {89, Degrees(1)}, {135, Degrees(-1)}, {-180, Degrees(-1)}};
    for (const Row& row : rows) {
        Human& h = H(other);
        h.state = HumanDying;
        h.stateFrames = 0;
        h.tilt = 0.0f;
        h.pitch = 0.1f;
        h.hitDirection = row.hitDirection;
        Frame();
        EXPECT_EQ(h.tilt, row.firstTilt) << row.hitDirection;
        EXPECT_FLOAT_EQ(h.pitch, 0.1f + Degrees(6));
        Frame();  // stateFrames 1: the tilt grows by 0.75 degree
        EXPECT_NEAR(h.tilt, row.firstTilt * 1.75f, 1e-6) << row.hitDirection;
    }
}

TEST_F(HumanUpdateTest, DyingLastsFifteenFramesThenTheBodyLies) {
    Human& h = H(other);
    h.state = HumanDying;
    h.stateFrames = 0;
    h.pitch = -0.2f;
    for (int i = 0; i < 15; ++i) {
        Frame();
        EXPECT_EQ(h.state, HumanDying) << i;
    }
    Frame();
    EXPECT_EQ(h.state, HumanDead);
    EXPECT_EQ(h.stateFrames, 1);  // reset, then counted in the same frame
    EXPECT_EQ(h.pitch, Degrees(-90));
    const float tilt = h.tilt;
    Frames(3);
    EXPECT_EQ(h.tilt, tilt);
    EXPECT_EQ(world->effects[0].life, 0);  // only robots smoke
}

// A robot gives off three puffs of smoke when it comes to rest: 7 draws each,
// in the order of the effect's fields.
TEST_F(HumanUpdateTest, ADeadRobotSmokes) {
    constexpr int8_t RobotType = 10;
    ASSERT_EQ(world->Tables().humanSpec[RobotType].kind, HumanKindRobot);
    const int robot = AddHuman(*world, 1.0f, 2.0f, 3.0f, 0.0f, RobotType, 1, -1, -1, 0);
    H(robot).state = HumanDying;
    H(robot).stateFrames = 15;
    GameRandom r = world->random;
    // The own human stands on the floor: one slope draw per frame, first.
    r.Next();
    Frame();
    EXPECT_EQ(H(robot).state, HumanDead);
    for (int puff = 0; puff < 3; ++puff) {
        const Effect& e = world->effects[puff];
        EXPECT_FLOAT_EQ(e.x, 1.0f + (r.Next() % 11 - 5) * 0.01f);
        EXPECT_FLOAT_EQ(e.z, 3.0f + (r.Next() % 11 - 5) * 0.01f);
        EXPECT_FLOAT_EQ(e.roll, Degrees(r.Next() % 360));
        EXPECT_FLOAT_EQ(e.halfSize, 2.0f + (r.Next() % 21 - 10) * 0.1f);
        EXPECT_FLOAT_EQ(e.vx, (r.Next() % 11 - 5) * 0.01f);
        EXPECT_FLOAT_EQ(e.vy, 0.01f + (r.Next() % 5 - 2) * 0.01f);
        EXPECT_FLOAT_EQ(e.vz, (r.Next() % 11 - 5) * 0.01f);
        EXPECT_FLOAT_EQ(e.y, 2.2f);
        EXPECT_EQ(e.alpha, 80);
        EXPECT_EQ(e.alphaDelta, -1);
        EXPECT_EQ(e.life, 80);
        EXPECT_EQ(e.texture, 12);
        EXPECT_EQ(e.growth, 0.01f);
    }
    EXPECT_EQ(world->effects[3].life, 0);
    EXPECT_EQ(world->random.state, r.state);
}

// A player's human with empty hands lets its arms hang straight down; one
// with a weapon, or no player's, does not.
TEST_F(HumanUpdateTest, EmptyHandsHangDown) {
    Human& h = H(other);
    h.pitch = 0.3f;
    h.weapon[h.slot] = WeaponNone;
    Frame();
    EXPECT_EQ(h.armPose, 0.0f);  // no player owns it

    h.ownerPlayer = 2;
    Frame();
    EXPECT_FLOAT_EQ(h.armPose, Degrees(-70) - 0.3f);
    h.state = HumanSwitching;
    Frame();
    EXPECT_FLOAT_EQ(h.armPose, Degrees(-70) - 0.3f);
    h.state = HumanReloading;
    Frame();
    EXPECT_FLOAT_EQ(h.armPose, (Degrees(-70) - 0.3f) * 0.5f);

    h.state = HumanAlive;
    h.weapon[h.slot] = WeaponMp5;
    h.armPose = 0.5f;
    Frame();
    EXPECT_EQ(h.armPose, 0.25f);
}

TEST_F(HumanUpdateTest, FreeSlotsAreLeftAlone) {
    H(5).stateFrames = 9;
    Frame();
    EXPECT_EQ(H(5).state, HumanFree);
    EXPECT_EQ(H(5).stateFrames, 9);
}

}  // namespace
