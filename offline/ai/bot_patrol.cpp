// The patrol state, its steps in their fixed order (a later step overrides an
// earlier one).
#include "offline/ai/bot_patrol.h"

#include <cmath>

#include "engine/map/block_collision.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "offline/ai/bot_senses.h"

namespace {

// Drives one frame of a bot's patrol by setting bits in its controlBits. BotPatrolStep first lets
// some held keys go at random, then resolves a random branch and lets the waypoint press new ones.
// The walk back to the post can wipe that result, and the later steps add to or correct what is
// left. The place on the path lives in pathPoint and botPointTimer, the way back in
// botReturnFrames and botPost. Hearing, sight or a dead teammate change botState, and the last
// step reads it to record the post.
constexpr float ArriveDistance = 0.5f;
constexpr float WalkDeadBand = 0.008726644f;   // 0.5 degree
constexpr float WalkCone = 0.10471973f;        // 6 degrees
constexpr float RunCone = 0.87266445f;         // 50 degrees
constexpr float WaitWalkCone = 0.069813155f;   // 4 degrees
constexpr float FaceTolerance = 0.043633223f;  // 2.5 degrees
constexpr int32_t FaceFrames = 166;
constexpr float FollowClose = 1.8f;
constexpr float FollowWalk = 2.4f;
constexpr float FollowCone = 0.34906578f;       // 20 degrees
constexpr float ThrowTolerance = 0.026179934f;  // 1.5 degrees
constexpr float QuarterTurn = 1.570796f;
constexpr float PostReached = 0.35f;
constexpr float PostCone = 0.034906577f;         // 2 degrees
constexpr float PostProbeAngle = 1.0471973f;     // 60 degrees
constexpr float LookDownLow = -0.55850524f;      // -32 degrees
constexpr float LookDownHigh = -0.4886921f;      // -28 degrees
constexpr float DeadTeammateCone = 0.69813156f;  // 40 degrees
constexpr float DeadTeammateRange = 2.2f;
constexpr int16_t FirstReturnFrames = 200;
constexpr int16_t MoreReturnFrames = 133;
constexpr int16_t MostReturnFrames = 333;
constexpr int SightCandidates = 24;

constexpr uint16_t Moving = ControlForward | ControlWalk;

// The timer is both the frame count of a face-direction point and the release flag of a
// wait-for-alert point, so it must restart at 0: a leftover count would release the next wait at
// once. With a `next` of -1 BotPoints::At gives null, and steps 2 and 3 are skipped from then on.
void MoveOn(BotContext& c, int i, Human& h, int16_t next) {
    h.pathPoint = next;
    c.bots.botPointTimer[i] = 0;
}

// Step 3 for a follow waypoint: keep close to the leader.
void Follow(BotContext& c, Human& h, int leader) {
    if (leader < 0) return;
    const Human& l = c.world.humans[leader];
    const float d = HorizontalDistance(h, l.x, l.z);
    if (d <= FollowClose) {
        c.Press(h.controlBits, ControlTurnLeft, 65);
        c.Press(h.controlBits, ControlTurnRight, 65);
        return;
    }
    const float b = Bearing(h, l.x, l.z);
    SteerToward(h, b);
    if (std::fabs(b) >= FollowCone) return;
    // Moves only with the leader within 20 degrees of the heading: walking up to 2.4 units away,
    // running beyond.
    h.controlBits |= d <= FollowWalk ? ControlWalk : ControlForward;
    const BlockMap& map = *c.world.blocks;
    if (!ProbeInBlock(map, h, h.yaw, 0.6f, 1.0f)) return;
    // With a block straight ahead, probes 45 degrees left, then right, and strafes to the first
    // free side; with both blocked no strafe key is added.
    if (!ProbeInBlock(map, h, h.yaw - 0.785398f, 0.6f, 1.0f))
        h.controlBits |= ControlStrafeLeft;
    else if (!ProbeInBlock(map, h, h.yaw + 0.785398f, 0.6f, 1.0f))
        h.controlBits |= ControlStrafeRight;
}

// Step 3 for a grenade point: switch to the grenade, aim at the point and
// throw; without a grenade the point is skipped.
void ThrowAtPoint(BotContext& c, int i, Human& h, int point) {
    h.controlBits = 0;
    const int slot = h.slot & 1;
    if (h.weapon[slot] != WeaponGrenade) {
        if (h.weapon[1 - slot] == WeaponGrenade)
            h.controlBits = ControlSwitchWeapon;
        else
            MoveOn(c, i, h, c.points.Next(point));
    }
    // Read again because MoveOn may just have changed it: a bot without a grenade already aims at
    // the next point, and a path that ended gives no target.
    const int q = h.pathPoint;
    const MapPoint* target = c.points.At(q);
    if (!target) return;
    const float b = Bearing(h, target->x, target->z);
    SteerToward(h, b);
    const float e = Elevation(HorizontalDistance(h, target->x, target->z),
                              (h.y + BotEyeHeight) - target->y, h.tilt + h.pitch);
    if (e > 0) h.controlBits |= ControlLookUp;
    if (e < 0) h.controlBits |= ControlLookDown;
    // Both errors must be under 1.5 degrees with the grenade in hand. Moving on in the same step
    // keeps it to one throw per visit.
    if (std::fabs(b) < ThrowTolerance && std::fabs(e) < ThrowTolerance &&
        h.weapon[slot] == WeaponGrenade) {
        h.controlBits |= ControlFire;
        MoveOn(c, i, h, c.points.Next(q));
    }
}

// Step 3: the current waypoint by its mode.
void FollowWaypoint(BotContext& c, int i, Human& h, int point, const MapPoint& p) {
    if (p.param1 == WaypointFollow) return Follow(c, h, c.points.Leader(point));
    if (p.param1 == WaypointThrowGrenade) return ThrowAtPoint(c, i, h, point);
    if (HorizontalDistance(h, p.x, p.z) <= ArriveDistance) {
        switch (p.param1) {
            case WaypointWait:
                WaitAtPoint(c, h, p.r);
                break;
            case WaypointWalk:
            case WaypointRun:
                MoveOn(c, i, h, c.points.Next(point));
                break;
            case WaypointFaceDirection:
                TurnTowardFacing(h, p.r, FaceTolerance);
                if (++c.bots.botPointTimer[i] >= FaceFrames) MoveOn(c, i, h, c.points.Next(point));
                break;
            case WaypointWaitForAlert:
                WaitAtPoint(c, h, p.r);
                if (c.bots.botPointTimer[i] != 0) MoveOn(c, i, h, c.points.Next(point));
                break;
            default:
                break;
        }
        return;
    }
    // Still on the way, so the keys are built anew, and a bot outside its mode's cone turns on the
    // spot. At 20 degrees off, a running bot already moves (under 50) while a walking one only
    // turns (6 or more).
    h.controlBits = 0;
    const float b = Bearing(h, p.x, p.z);
    SteerToward(h, b, WalkDeadBand);
    const float ab = std::fabs(b);
    if (p.param1 == WaypointWalk) {
        if (ab < WalkCone) h.controlBits |= ControlWalk;
    } else if (p.param1 == WaypointRun) {
        if (ab < RunCone) h.controlBits |= ControlForward;
    } else if (ab < WaitWalkCone) {
        h.controlBits |= ControlWalk;
    }
}

// Step 4: the walk back to where the bot left its patrol.
void ReturnToPost(BotContext& c, int i, Human& h) {
    BotTable& t = c.bots;
    if (t.botReturnFrames[i] <= 0) return;
    // Wipes what the waypoint pressed, so the return wins while frames remain. The count drops
    // even if the bot makes no headway, which limits how long it tries.
    h.controlBits = 0;
    --t.botReturnFrames[i];
    if (HorizontalDistance(h, t.botPostX[i], t.botPostZ[i]) < PostReached) {
        t.botReturnFrames[i] = 0;
        return;
    }
    const float b = Bearing(h, t.botPostX[i], t.botPostZ[i]);
    SteerToward(h, b);
    if (std::fabs(b) >= PostCone) return;
    h.controlBits |= ControlForward;
    if (c.Draw() % 2 != 0) return;
    const BlockMap& map = *c.world.blocks;
    const bool left = ProbeInBlock(map, h, h.yaw - PostProbeAngle, 0.5f, 1.0f);
    const bool right = ProbeInBlock(map, h, h.yaw + PostProbeAngle, 0.5f, 1.0f);
    if (right && !left) h.controlBits |= ControlStrafeLeft;
    if (left && !right) h.controlBits |= ControlStrafeRight;
}

bool SegmentAheadHits(const BlockMap& map, const Human& h, float height) {
    const Vector3 from{h.x, h.y + height, h.z};
    const Vector3 to{static_cast<float>(h.x + std::sin(h.yaw) * 0.42f), h.y + height,
                     static_cast<float>(h.z + std::cos(h.yaw) * 0.42f)};
    return SegmentHitsBlock(map, from, to) != 0;
}

// Step 9: a jump over what blocks the legs but not the chest.
void JumpObstacles(BotContext& c, Human& h) {
    // The draw comes first, so a standing bot uses up a value too; swapping the tests would change
    // which numbers later draws get.
    if (c.Draw() % 16 != 0 || !(h.controlBits & Moving)) return;
    const BlockMap& map = *c.world.blocks;
    if ((SegmentAheadHits(map, h, 1.0f) || SegmentAheadHits(map, h, 0.32f)) &&
        !SegmentAheadHits(map, h, 1.3f))
        h.controlBits |= ControlJump;
}

// Step 10: moving keys held, speed up, but not a step further since the
// last frame.
void GetUnstuck(BotContext& c, int i, Human& h) {
    if (c.Draw() % 28 != 0 || !(h.controlBits & Moving)) return;
    const double speed =
        std::sqrt(static_cast<double>(h.vx) * h.vx + static_cast<double>(h.vz) * h.vz);
    const BotTable& t = c.bots;
    // botLast is the position EndBotStep stored in the previous step. A speed above 0.01 with less
    // than 0.005 covered since then means something holds the bot in place.
    if (speed <= 0.01 ||
        Distance3(h.x, h.y, h.z, t.botLastX[i], t.botLastY[i], t.botLastZ[i]) >= 0.005f)
        return;
    h.controlBits &= static_cast<uint16_t>(~Moving);
    if (c.Draw() % 2 == 0) h.controlBits |= ControlBack;
    if (c.Draw() % 2 == 0)
        h.controlBits |= c.Draw() % 2 == 0 ? ControlStrafeLeft : ControlStrafeRight;
    if (c.Draw() % 3 == 0) h.controlBits |= ControlJump;
    h.controlBits |= c.Draw() % 2 == 0 ? ControlTurnLeft : ControlTurnRight;
}

// Step 12: a dead teammate right in front.
void DeadTeammate(BotContext& c, int i, Human& h) {
    if (c.Draw() % 3 != 0) return;
    const int j = c.Draw() % SightCandidates;
    // The slot is drawn from 24 whatever the number of humans, so a draw past humanCount finds
    // nobody. Together with the first draw, a given body is tried in about one step of 72.
    if (j >= c.world.profile.humanCount) return;
    const Human& d = c.world.humans[j];
    if (d.state != HumanDead || d.team != h.team) return;
    if (std::fabs(Bearing(h, d.x, d.z)) >= DeadTeammateCone) return;
    if (Distance3(h.x, h.y, h.z, d.x, d.y, d.z) >= DeadTeammateRange) return;
    h.controlBits &= static_cast<uint16_t>(~Moving);
    c.bots.botState[i] = BotAlert;
}

}  // namespace

void TurnTowardFacing(Human& h, float r, float deadBand) {
    // Wrapping picks the shorter way round: from yaw 170 degrees to a facing of -170, the raw -340
    // becomes 20, a right turn.
    float delta = r - h.yaw;
    WrapAngle(delta);
    SteerToward(h, delta, deadBand);
}

void WaitAtPoint(BotContext& c, Human& h, float r) {
    c.Press(h.controlBits, ControlTurnLeft, 85);
    c.Press(h.controlBits, ControlTurnRight, 85);
    if (c.Draw() % 80 == 1) TurnTowardFacing(h, r);
}

void BotPatrolStep(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    BotTable& t = c.bots;
    uint16_t& bits = h.controlBits;

    // 1. Keys let go at random.
    ReleaseKeysAtRandom(c, bits, ReleaseOdds{5, 12, 12, 15, 18});

    // 2. A random branch chooses the next point.
    if (const MapPoint* p = c.points.At(h.pathPoint); p && p->kind == PointRandomBranch) {
        // A branch that names no point gives -1. A branch leading to another branch is resolved in
        // the next step, since step 3 accepts only waypoints.
        const int branch = c.Draw() % 2 == 0 ? 0 : 1;
        h.pathPoint = c.points.Branch(h.pathPoint, branch);
        t.botPointTimer[i] = 0;
    }

    // 3. The waypoint.
    if (const MapPoint* p = c.points.At(h.pathPoint); p && p->kind == PointWaypoint)
        FollowWaypoint(c, i, h, h.pathPoint, *p);

    // 4. Back to the post.
    ReturnToPost(c, i, h);

    // 5. A patrolling bot looks about 30 degrees down, except at a grenade
    // point.
    const MapPoint* current = c.points.At(h.pathPoint);
    // Between -32 and -28 degrees neither key is pressed, a band that keeps the view from
    // swinging. The point was looked up after step 3, so a bot that has just thrown is judged by
    // its next point.
    if (!current || current->kind != PointWaypoint || current->param1 != WaypointThrowGrenade) {
        if (h.pitch < LookDownLow) bits |= ControlLookUp;
        if (h.pitch > LookDownHigh) bits |= ControlLookDown;
    }

    // 6. An empty magazine: reload, or drop the empty weapon (a case is
    // kept).
    const int slot = h.slot & 1;
    if (h.loaded[slot] == 0) {
        if (h.reserve[slot] == 0) {
            if (h.weapon[slot] != WeaponCase) bits |= ControlDropWeapon;
        } else {
            bits |= ControlReload;
        }
    }

    // 7. Empty hands look at the floor.
    if (h.weapon[slot] == WeaponNone) {
        bits &= static_cast<uint16_t>(~ControlLookUp);
        bits |= ControlLookDown;
    }

    // The order decides which state wins: an enemy found by the sight probes replaces the alert
    // set by hearing, and a dead teammate found afterwards sets the alert again.
    Hearing(c, i);                                         // 8.
    JumpObstacles(c, h);                                   // 9.
    GetUnstuck(c, i, h);                                   // 10.
    SightProbes(c, i, PatrolSight, LevelOf(c, h).probes);  // 11.
    DeadTeammate(c, i, h);                                 // 12.

    // 13. Leaving the patrol marks the post to come back to.
    if (t.botState[i] != BotPatrol) {
        // A count of 0 means no return was under way, so the present place becomes the post.
        // Otherwise the old post stays and only time is added: 100 frames left become 233, while
        // 250 would give 383 and are capped at 333.
        if (t.botReturnFrames[i] == 0) {
            t.botReturnFrames[i] = FirstReturnFrames;
            t.botPostX[i] = h.x;
            t.botPostZ[i] = h.z;
        } else {
            const int more = t.botReturnFrames[i] + MoreReturnFrames;
            t.botReturnFrames[i] =
                static_cast<int16_t>(more < MostReturnFrames ? more : MostReturnFrames);
        }
    }
}
