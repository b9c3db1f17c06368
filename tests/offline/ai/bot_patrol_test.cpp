// Single patrol steps with scripted draws: arriving at a point by mode, the
// face-direction stay, the wait-for-alert release, the random branch by its
// draw, the grenade point (switch first, skip without a grenade), the
// follower's leader, the post and return time on leaving the patrol, and
// references that name nothing leaving the bot where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "offline/ai/bot_patrol.h"
#include "offline/ai/bot_senses.h"
#include "tests/offline/ai/bot_fixture.h"

namespace {

// A lone level-5 bot (team 1) at the origin on its path.
struct Patrol : BotFixture {
    // The test body's Bot() is human 0, so this spawn has to come first; a human added later takes
    // the next slot. playerHuman keeps the fixture's -1, so no human is the player's unless a test
    // sets it.
    Patrol() {
        Spawn(0, 0, 0, Level5Type, 1);
        scripted.fallback = 1;
    }
    Human& Bot() { return H(0); }
};

// One step per mode, with the point about 0.42 from the bot (0.3 on each axis), so it counts as
// reached at once. Whether pathPoint changes then depends on the mode alone, and a mode with no
// meaning, such as 9, holds the bot like a wait.
TEST(BotPatrolPoints, ArrivingMovesOnByModeAndWaitingStays) {
    struct Case {
        const char* name;
        int16_t mode;
        bool movesOn;
    } cases[] = {
        {"walk", WaypointWalk, true},
        {"run", WaypointRun, true},
        {"wait", WaypointWait, false},
        {"wait for an alert, none yet", WaypointWaitForAlert, false},
        {"face a direction, first frame", WaypointFaceDirection, false},
        {"an unknown mode", 9, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Patrol f;
        // Added first, so it is point 0, and its own next index of 0 leads back to itself. The
        // path therefore stays valid however far the bot gets.
        const int next = f.AddWaypoint(5, 5, WaypointWalk, 0);
        const int at = f.AddWaypoint(0.3f, 0.3f, k.mode, static_cast<int16_t>(next));
        f.Bot().pathPoint = static_cast<int16_t>(at);
        f.Step();
        EXPECT_EQ(f.Bot().pathPoint, k.movesOn ? next : at);
    }
}

// Each row places the point 10 units away at a bearing, positive to the right. The pairs bracket
// the angle within which the bot moves while it turns: between 5 and 7 degrees for a walk, 45 and
// 55 for a run, 3 and 5 for a wait point. Outside it the bot only turns.
TEST(BotPatrolPoints, OnTheWayWalkRunOrCreepTowardThePoint) {
    struct Case {
        int16_t mode;
        float degrees;
        uint16_t expected;
    } cases[] = {
        {WaypointWalk, 5, ControlWalk | ControlTurnRight},
        {WaypointWalk, 7, ControlTurnRight},
        {WaypointRun, 45, ControlForward | ControlTurnRight},
        {WaypointRun, -55, ControlTurnLeft},
        {WaypointWait, 3, ControlWalk | ControlTurnRight},
        {WaypointWait, 5, ControlTurnRight},
        {WaypointWait, 0.3f, ControlWalk},  // inside the half-degree dead band
    };
    for (const Case& k : cases) {
        Patrol f;
        const float a = k.degrees * 0.017453289f;
        f.Bot().pathPoint =
            static_cast<int16_t>(f.AddWaypoint(10 * std::sin(a), 10 * std::cos(a), k.mode, 0));
        // The check below compares the whole control word, so one extra look key would fail it.
        // Starting with the pitch already lowered keeps such a key out.
        f.Bot().pitch = -0.5f;  // looking 30 degrees down already
        f.Step();
        EXPECT_EQ(f.Bot().controlBits, k.expected) << k.mode << " at " << k.degrees;
    }
}

// The timer counts the steps spent at the point: after 165 it reads 165 and the bot is still
// there, and the next step moves it on and clears the timer.
TEST(BotPatrolPoints, AFaceDirectionPointIsLeftOnThe166thFrame) {
    Patrol f;
    const int next = f.AddWaypoint(5, 5, WaypointWalk, 0);
    const int at = f.AddWaypoint(0, 0, WaypointFaceDirection, static_cast<int16_t>(next), 1.0f);
    f.Bot().pathPoint = static_cast<int16_t>(at);
    for (int frame = 1; frame <= 165; ++frame)
        f.Step();
    EXPECT_EQ(f.Bot().pathPoint, at);
    EXPECT_EQ(f.bots.botPointTimer[0], 165);
    // Step() runs the AI without the humans' movement, so the yaw is still 0 after 165 steps and
    // the turn key is still wanted.
    EXPECT_NE(f.Bot().controlBits & ControlTurnRight, 0);  // toward r = 1.0
    f.Step();
    EXPECT_EQ(f.Bot().pathPoint, next);
    EXPECT_EQ(f.bots.botPointTimer[0], 0);
}

TEST(BotPatrolPoints, AWaitForAlertPointLetsGoOnceTheBotWasAlerted) {
    Patrol f;
    const int next = f.AddWaypoint(5, 5, WaypointWalk, 0);
    const int at = f.AddWaypoint(0, 0, WaypointWaitForAlert, static_cast<int16_t>(next));
    f.Bot().pathPoint = static_cast<int16_t>(at);
    // The state is set by hand for one step. That step leaves a 1 in the point timer, and the mark
    // outlasts the return to patrol, so the next patrol step lets the bot go.
    f.bots.botState[0] = BotAlert;
    f.Step();
    EXPECT_EQ(f.bots.botPointTimer[0], 1);
    f.bots.botState[0] = BotPatrol;
    f.Step();
    EXPECT_EQ(f.Bot().pathPoint, next);
}

TEST(BotPatrolPoints, ARandomBranchTakesItsFirstPointOnAnEvenDraw) {
    for (int draw : {2, 3}) {
        Patrol f;
        const int a = f.AddWaypoint(10, 0, WaypointWait, 0);
        const int b = f.AddWaypoint(-10, 0, WaypointWait, 0);
        const int branch =
            f.AddPoint(PointRandomBranch, 0, 0, static_cast<int16_t>(a), static_cast<int16_t>(b));
        f.Bot().pathPoint = static_cast<int16_t>(branch);
        // The step's walk draw and nine releases come first.
        f.scripted.script = std::vector<int>(10, 1);
        // This is the eleventh draw, the one that picks the branch: 2 is even and takes param1's
        // point, 3 is odd and takes param2's. A draw added or removed earlier in the step would
        // shift it onto another decision.
        f.scripted.script.push_back(draw);
        f.Step();
        EXPECT_EQ(f.Bot().pathPoint, draw == 2 ? a : b);
    }
}

TEST(BotPatrolPoints, AGrenadePointSwitchesToTheGrenadeOrIsSkippedWithoutOne) {
    struct Case {
        const char* name;
        int8_t inHand, other;
        // True when the path has moved on to the next point after the step, which holds for a
        // thrown grenade as well as for a missing one.
        bool skipped;
        uint16_t bit;
    } cases[] = {
        {"grenade in the other slot: switch", WeaponAk47, WeaponGrenade, false,
         ControlSwitchWeapon},
        {"no grenade: skipped", WeaponAk47, WeaponM4, true, 0},
        // Straight ahead and level with the eyes: aimed, thrown, moved on.
        {"grenade in hand, aimed: thrown", WeaponGrenade, WeaponAk47, true, ControlFire},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Patrol f;
        f.Bot().weapon[1] = k.inHand;
        f.Bot().weapon[0] = k.other;
        f.Bot().pitch = 0.0f;
        const int next = f.AddWaypoint(5, 5, WaypointWalk, 0);
        const int at = f.AddWaypoint(0, 8, WaypointThrowGrenade, static_cast<int16_t>(next));
        // The point is raised to eye height because the bot looks level along +z. Both aim errors
        // are then zero, and the throw can happen in this single step.
        f.points->points[at].y = BotEyeHeight;
        f.Bot().pathPoint = static_cast<int16_t>(at);
        f.Step();
        EXPECT_EQ(f.Bot().pathPoint, k.skipped ? next : at);
        // The row without a grenade expects no key. Its bit is 0, and masking with 0 could never
        // give the nonzero result asked for here.
        if (k.bit) {
            EXPECT_NE(f.Bot().controlBits & k.bit, 0);
        }
        EXPECT_EQ(f.Bot().controlBits & (ControlForward | ControlWalk), 0);
    }
}

// The three distances cover the three answers: at 1.5 the bot stands and only turns, at 2.2 it
// walks, at 6.0 it runs.
TEST(BotPatrolPoints, AFollowerRunsToItsLeaderAndStaysCloseToIt) {
    for (float distance : {1.5f, 2.2f, 6.0f}) {
        Patrol f;
        const int spawn = f.AddPoint(PointHumanSpawn, 0, distance, 0, 0);
        // A follower finds its leader in two hops: the waypoint's param2 names a spawn point, and
        // that point's id names the human's slot. AddPoint set the id to the point's own index, so
        // it must be overwritten here.
        f.points->points[spawn].id = static_cast<int16_t>(f.Spawn(0, distance, 0, Level5Type, 1));
        f.Bot().pathPoint =
            static_cast<int16_t>(f.AddWaypoint(0, 0, WaypointFollow, static_cast<int16_t>(spawn)));
        f.playerHuman = 1;
        f.scripted.fallback = 66;  // 66 mod 65 = 1: the close follower turns
        f.Step();
        const uint16_t bits = f.Bot().controlBits;
        if (distance < 1.8f) {
            EXPECT_EQ(bits & (ControlForward | ControlWalk), 0);
            EXPECT_NE(bits & (ControlTurnLeft | ControlTurnRight), 0);
        } else {
            EXPECT_NE(bits & (distance <= 2.4f ? ControlWalk : ControlForward), 0) << distance;
        }
    }
}

TEST(BotPatrolPoints, ReferencesThatNameNothingLeaveTheBotHoldingItsPlace) {
    struct Case {
        const char* name;
        int8_t kind;
        // Waypoint rows put mode into the point's param1 and ignore this param1; the branch row
        // does the reverse. The tested point is the table's only one, index 0, so a follower with
        // param2 0 names itself, a waypoint and not a spawn.
        int16_t mode, param1, param2;
    } cases[] = {
        {"a path past the points", PointWaypoint, WaypointWalk, 0, 150},
        {"a negative next point", PointWaypoint, WaypointRun, 0, -3},
        {"a follower whose spawn is no spawn", PointWaypoint, WaypointFollow, 0, 0},
        {"a follower naming a point past the table", PointWaypoint, WaypointFollow, 0, 120},
        {"a branch to nowhere", PointRandomBranch, 0, 77, 88},
        {"a grenade point leading nowhere", PointWaypoint, WaypointThrowGrenade, 0, 99},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Patrol f;
        const int p =
            f.AddPoint(k.kind, 0.2f, 0.2f, k.kind == PointWaypoint ? k.mode : k.param1, k.param2);
        f.Bot().pathPoint = static_cast<int16_t>(p);
        for (int frame = 0; frame < 5; ++frame)
            f.Step();
        // Either outcome is accepted: the reference may stay as it was or be cleared to -1, as
        // long as the bot never goes to another point.
        EXPECT_TRUE(f.Bot().pathPoint == p || f.Bot().pathPoint == -1);
        EXPECT_EQ(f.Bot().controlBits & (ControlForward | ControlWalk), 0);
        // A bot with no point at all stays put too.
        f.Bot().pathPoint = 4000;
        // Step() validates the references again before the AI runs, so an index written straight
        // into the human is checked first.
        f.Step();
        EXPECT_EQ(f.Bot().controlBits & (ControlForward | ControlWalk), 0);
    }
}

TEST(BotPatrolReturn, LeavingGivesTwoHundredFramesThenAddsUpToThreeHundredThirtyThree) {
    Patrol f;
    // Away from the origin, so that the post recorded below can be told from a zero.
    f.Bot().x = 3.0f;
    f.world->noiseEvents[0] = NoiseEvent{3.0f, 1.9f, 0.0f, 4.0f, NoiseTagNoSide};
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotAlert);
    EXPECT_EQ(f.bots.botReturnFrames[0], 200);
    EXPECT_EQ(f.bots.botPostX[0], 3.0f);
    // Leaving again while walking back (the walk counted one frame down
    // first): 133 more, at most 333 in all, the post kept.
    f.bots.botState[0] = BotPatrol;
    // The step counts 250 down to 249, and 249 + 133 = 382 is cut to 333. Starting from 10 below,
    // 9 + 133 = 142 stays under the limit.
    f.bots.botReturnFrames[0] = 250;
    f.Bot().x = 8.0f;
    f.world->noiseEvents[0] = NoiseEvent{8.0f, 1.9f, 0.0f, 4.0f, NoiseTagNoSide};
    f.Step();
    EXPECT_EQ(f.bots.botReturnFrames[0], 333);
    // The bot now stands at x 8, yet the post is still 3: an alert during the walk back must not
    // replace the place it returns to.
    EXPECT_EQ(f.bots.botPostX[0], 3.0f);
    f.bots.botState[0] = BotPatrol;
    f.bots.botReturnFrames[0] = 10;
    f.world->noiseEvents[0] = NoiseEvent{8.0f, 1.9f, 0.0f, 4.0f, NoiseTagNoSide};
    f.Step();
    EXPECT_EQ(f.bots.botReturnFrames[0], 9 + 133);
}

TEST(BotPatrolReturn, TheWalkBackRunsTowardThePostAndEndsWithinReach) {
    Patrol f;
    f.bots.botReturnFrames[0] = 50;
    f.bots.botPostX[0] = 0.0f;
    f.bots.botPostZ[0] = 10.0f;
    f.Bot().pitch = -0.5f;
    f.Step();
    EXPECT_EQ(f.Bot().controlBits & ControlForward, ControlForward);
    EXPECT_EQ(f.bots.botReturnFrames[0], 49);
    // The post is moved instead of the bot, which Step() never moves. Being 0.3 away ends the
    // return at once, dropping the 49 frames left to 0.
    f.bots.botPostZ[0] = 0.3f;
    f.Step();
    EXPECT_EQ(f.bots.botReturnFrames[0], 0);
}

TEST(BotPatrolDeadTeammate, ADeadTeammateCloseInFrontAlertsTheBot) {
    for (bool sameTeam : {true, false}) {
        Patrol f;
        f.Spawn(0, 1.5f, 0, Level5Type, sameTeam ? 1 : 0);
        f.H(1).state = HumanDead;
        // walk, nine releases, jump, stuck, six probes: then 0 in 3 and slot 1.
        f.scripted.script = std::vector<int>(18, 1);
        // The nineteenth draw, 3, passes the 0-in-3 check, and the twentieth, 25, picks slot 1,
        // where the dead human lies. Both teams get the same script, so the side alone decides
        // whether the bot is alerted.
        f.scripted.script.push_back(3);
        f.scripted.script.push_back(25);
        f.Step();
        EXPECT_EQ(f.bots.botState[0], sameTeam ? BotAlert : BotPatrol);
    }
}

}  // namespace
