// The own human's movement in its fixed steps: start, turning, the motion
// table, the move, crowding, collision and step-up, the slide cooldown, the
// three physics sub-steps with landing, jumping and slope slides, the sanity
// checks, and the hurt penalty.
#include <cmath>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/human_movement.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "engine/world/noise_events.h"

namespace {

constexpr float TurnSpeedStep = Degrees(0.8);
constexpr float PitchLimit = 1.2217302f;  // 70 degrees
constexpr float SteepSlope = 0.8726645f;  // 50 degrees: too steep to stand on
constexpr int SlideCooldownFrames = 8;

// One row of the motion table. The push and the leg target share one
// direction, yaw + angle; a negative speed pushes backwards.
struct MotionCase {
    uint16_t controls;  // all of these set
    uint8_t motion;
    int8_t legStep;
    int8_t moveError;
    float noiseRadius;  // 0: silent
    float angle;
    float speed;
};

// The first matching row wins: walking beats every direction key, forward
// beats back, and left beats right.
constexpr MotionCase MotionCases[] = {
    {ControlWalk, MotionWalk, 1, 4, 0.0f, 0.0f, 0.035f},
    {ControlForward | ControlStrafeLeft, MotionRun, 4, 8, 4.0f, Degrees(-45), 0.06f},
    {ControlForward | ControlStrafeRight, MotionRun, 4, 8, 4.0f, Degrees(45), 0.06f},
    {ControlForward, MotionRun, 4, 8, 4.0f, 0.0f, 0.07f},
    {ControlBack | ControlStrafeLeft, MotionRun, -2, 6, 3.0f, Degrees(45), -0.038f},
    {ControlBack | ControlStrafeRight, MotionRun, -2, 6, 3.0f, Degrees(-45), -0.038f},
    {ControlBack, MotionRun, -2, 6, 3.0f, 0.0f, -0.038f},
    {ControlStrafeLeft, MotionRun, 3, 7, 3.5f, Degrees(-90), 0.05f},
    {ControlStrafeRight, MotionRun, 3, 7, 3.5f, Degrees(90), 0.05f},
};
constexpr MotionCase Standing = {0, MotionStand, 0, 0, 0.0f, 0.0f, 0.0f};

constexpr uint16_t MovementControls =
    ControlForward | ControlBack | ControlStrafeLeft | ControlStrafeRight | ControlWalk;

const MotionCase& MotionOf(uint16_t controls) {
    for (const MotionCase& m : MotionCases)
        if ((controls & m.controls) == m.controls) return m;
    return Standing;
}

const Vector3& FaceNormal(const BlockMap& map, int globalFace) {
    return map.faceNormal[globalFace / BlockFaceCount][globalFace % BlockFaceCount];
}

// The angle between a face's normal and straight up.
double SlopeOf(const Vector3& normal) {
    return AngleBetween(normal, Vector3{0.0f, 1.0f, 0.0f});
}

}  // namespace

// M2: the turn and look keys build up speed, the mouse turns at once.
void TurnStep(World& world, const ShellState& shell, Human& h, bool mouse) {
    const uint16_t c = h.controlBits;
    const bool up = c & ControlLookUp, down = c & ControlLookDown;
    const bool left = c & ControlTurnLeft, right = c & ControlTurnRight;
    if (up == down)
        h.pitchSpeed = 0.0f;
    else
        h.pitchSpeed = up ? h.pitchSpeed + TurnSpeedStep : h.pitchSpeed - TurnSpeedStep;
    if (left == right)
        h.yawSpeed = 0.0f;
    else
        h.yawSpeed = right ? h.yawSpeed + TurnSpeedStep : h.yawSpeed - TurnSpeedStep;
    h.yaw += h.yawSpeed;
    h.pitch += h.pitchSpeed;
    h.yawSpeed *= 0.8f;
    h.pitchSpeed *= 0.8f;
    if (mouse) {
        const double factor = shell.mouseFactor;
        h.yaw = static_cast<float>(h.yaw - world.mouseDx * factor * DegreeFactor);
        h.pitch = static_cast<float>(h.pitch + world.mouseDy * factor * DegreeFactor);
    }
    if (h.pitch > PitchLimit) h.pitch = PitchLimit;
    if (h.pitch < -PitchLimit) h.pitch = -PitchLimit;
}

// M3: the motion, the noise it makes (before the human moves), the push and
// the legs' heading.
void MotionStep(World& world, Human& h) {
    const MotionCase& m = MotionOf(h.controlBits);
    h.motion = m.motion;
    h.legStep = m.legStep;
    h.moveError = m.moveError;
    if (m.noiseRadius > 0.0f)
        AddNoiseEvent(world, h.x, h.y, h.z, m.noiseRadius, static_cast<uint8_t>(h.team + 1));
    const double heading = static_cast<double>(h.yaw) + m.angle;
    if (m.speed != 0.0f) {
        h.vx = static_cast<float>(h.vx + std::sin(heading) * m.speed);
        h.vz = static_cast<float>(h.vz + std::cos(heading) * m.speed);
    }
    h.legYaw = static_cast<float>(h.legYaw * static_cast<double>(0.85f) + heading * 0.15f);
}

// M5: humans closer than 0.5 push each other apart.
void CrowdStep(World& world, int i) {
    Human& h = world.humans[i];
    for (int j = 0; j < world.profile.humanCount; ++j) {
        Human& o = world.humans[j];
        if (j == i || !IsAliveState(o.state)) continue;
        const double dx = static_cast<double>(h.x) - o.x;
        const double dz = static_cast<double>(h.z) - o.z;
        const double d = std::sqrt(dx * dx + dz * dz);
        if (!(d < 0.5f && std::fabs(static_cast<double>(h.y) - o.y) < 1.95f)) continue;
        const double p = 0.5f - d;
        Vector3 n{static_cast<float>(dx), 0.0f, static_cast<float>(dz)};
        Normalize(n);
        const double nx = n.x, nz = n.z;
        h.vx = static_cast<float>(h.vx + nx * p * 0.45f);
        h.vz = static_cast<float>(h.vz + nz * p * 0.45f);
        o.vx = static_cast<float>(o.vx - nx * p * 0.45f);
        o.vz = static_cast<float>(o.vz - nz * p * 0.45f);
    }
}

// M6: the probes bend the move along the faces they ran into; a low step is
// climbed; a body across a face or a head stuck in a wall is put back.
bool CollideStep(World& world, int i, float x0, float y0, float z0) {
    Human& h = world.humans[i];
    BlockMap& map = *world.blocks;
    const Vector3 move{h.x - x0, h.y - y0, h.z - z0};
    const double length = VectorLength(move.x, move.y, move.z);
    if (!(length > 0.0 || h.vy != 0.0f)) return false;
    Vector3 d = move;
    Normalize(d);
    const double dx = d.x, dz = d.z;

    const int id = 7 * i;
    auto slide = [&](double px, double py, double pz, int k, int8_t mode) {
        return SlideAgainstBlock(map, static_cast<float>(px), static_cast<float>(py),
                                 static_cast<float>(pz), h.x, h.y, h.z, x0, y0, z0, id + k, mode);
    };
    if (slide(h.x, h.y + 2.0f, h.z, 0, 1) && h.vy > 0.0f) h.vy = 0.0f;
    slide(h.x, h.y, h.z, 2, 0);
    slide(h.x + dx * 0.28f, h.y + 1.0f, h.z + dz * 0.28f, 3, 2);
    // Across the components (d.z, d.x), not the perpendicular: beside the
    // human for a move along an axis, ahead and behind for a diagonal one.
    slide(h.x + dz * 0.28f, h.y + 1.0f, h.z + dx * 0.28f, 4, 2);
    slide(h.x - dz * 0.28f, h.y + 1.0f, h.z - dx * 0.28f, 5, 2);
    if (world.mapProbeFlag) {
        slide(h.x, h.y + 0.9f, h.z, 1, 2);
        slide(h.x, h.y + 1.3f, h.z, 6, 2);
    }

    const float aheadX = static_cast<float>(h.x + dx * 0.2f);
    const float aheadZ = static_cast<float>(h.z + dz * 0.2f);
    const int low = IsPointInBlock(map, aheadX, h.y, aheadZ);
    const int high = IsPointInBlock(map, aheadX, h.y + 0.32f, aheadZ);
    const bool moving = std::fabs(h.vx) >= 0.02f || std::fabs(h.vz) >= 0.02f;
    if (low == 1 && high == 0 && moving && world.slideCooldown[i] <= 0) {
        const int face = SegmentNearestBlockHit(map, Vector3{h.x, h.y, h.z},
                                                Vector3{h.x, h.y - 0.12f, h.z}, nullptr);
        if (face < 0 || SlopeOf(FaceNormal(map, face)) < SteepSlope) {
            h.y += 0.04f;
            h.vy *= 0.2f;
        }
    }

    if (SegmentHitsBlock(map, Vector3{h.x, h.y + 1.8f, h.z}, Vector3{h.x, h.y + 0.2f, h.z})) {
        h.x = x0;
        h.z = z0;
    }
    const float headY = h.y + 1.94f;
    if (IsPointInBlock(map, h.x, headY, h.z) &&
        IsPointInBlock(map, static_cast<float>(h.x + h.vx * 11.0), headY,
                       static_cast<float>(h.z + h.vz * 11.0))) {
        h.x = x0;
        h.y = y0;
        h.z = z0;
    }
    return true;
}

namespace {

// The four points around the feet at `distance`, just below them, are all
// inside blocks: ahead, behind and `side` to either side.
bool FeetPointsInside(const BlockMap& map, const Human& h, double distance, float side) {
    const double angles[4] = {h.yaw, h.yaw + static_cast<double>(Degrees(180)),
                              h.yaw + static_cast<double>(side), h.yaw - static_cast<double>(side)};
    const float y = h.y - 0.05f;
    for (double a : angles) {
        const float x = static_cast<float>(h.x + std::sin(a) * distance);
        const float z = static_cast<float>(h.z + std::cos(a) * distance);
        if (!IsPointInBlock(map, x, y, z)) return false;
    }
    return true;
}

bool Grounded(const BlockMap& map, const Human& h, GroundTest test) {
    if (test == GroundTest::PointAndBehind) {
        const float y = h.y - 0.05f;
        if (IsPointInBlock(map, h.x, y, h.z)) return true;
        const double yaw = h.yaw;
        const float bx = static_cast<float>(h.x - std::sin(yaw) * static_cast<double>(0.03f));
        const float bz = static_cast<float>(h.z - std::cos(yaw) * static_cast<double>(0.03f));
        return IsPointInBlock(map, bx, y, bz) != 0;
    }
    const float side = test == GroundTest::FourPointsHalfSide ? Degrees(45) : Degrees(90);
    return FeetPointsInside(map, h, 0.015f, side) || FeetPointsInside(map, h, 0.05f, side);
}

// A face of 50 degrees or more under the feet sends the human sliding down
// it and blocks jumps and step-ups for a while.
void SlopeSlide(World& world, int i) {
    Human& h = world.humans[i];
    BlockMap& map = *world.blocks;
    const int face = SegmentNearestBlockHit(map, Vector3{h.x, h.y + 0.25f, h.z},
                                            Vector3{h.x, h.y - 0.1f, h.z}, nullptr);
    if (face < 0) return;
    const Vector3& n = FaceNormal(map, face);
    const double slope = SlopeOf(n);
    if (slope < SteepSlope) return;
    h.vx = n.x * 0.12f;
    h.vz = n.z * 0.12f;
    h.vy = static_cast<float>(-0.05f * std::sin(slope));
    const float aheadX = static_cast<float>(h.x + 3.0 * h.vx);
    const float aheadZ = static_cast<float>(h.z + 3.0 * h.vz);
    if (IsPointInBlock(map, aheadX, static_cast<float>(h.y + 3.0 * h.vy), aheadZ)) {
        h.vy = 0.0f;
        if (IsPointInBlock(map, aheadX, h.y, aheadZ)) h.vx = h.vz = 0.0f;
    }
    world.slideCooldown[i] = SlideCooldownFrames;
}

// M8 after touching the ground: fall damage, the jump, the slope slide.
void Land(World& world, int i, const FallRules& rules) {
    Human& h = world.humans[i];
    if (rules.landingDamage && h.vy < -0.38f) {
        // In double with single-precision constants: a landing at -0.7
        // costs 119 to 123, as (0.7 - 0.38) * 375 falls just short of 120.
        const double hard = (-static_cast<double>(h.vy) - static_cast<double>(0.38f)) * 375.0;
        const int32_t damage = static_cast<int32_t>(world.random.Next() % 5 + hard);
        h.hp = static_cast<int16_t>(h.hp - damage);
        world.hooks->SendFallDamage(damage);
    }
    h.vy = 0.0f;
    if ((h.controlBits & ControlJump) && world.slideCooldown[i] <= 0) h.vy = 0.22f;
    // The draw comes first and is always made.
    const bool chance = world.random.Next() % rules.slideOdds == 0;
    if (chance || (h.controlBits & MovementControls) || world.slideCooldown[i] > 0)
        SlopeSlide(world, i);
}

}  // namespace

void FallStep(World& world, int i, const FallRules& rules) {
    Human& h = world.humans[i];
    for (int step = 0; step < 3; ++step) {
        h.y = static_cast<float>(h.y + h.vy * static_cast<double>(0.33f));
        if (Grounded(*world.blocks, h, rules.ground)) {
            Land(world, i, rules);
            return;
        }
        h.vy -= 0.0066f;
        if (h.vy < -0.7f) h.vy = -0.7f;
        h.moveError = 22;
    }
}

// M9: a move that went too far in one frame, or through a face at head
// height, is undone.
void CheckMoveStep(World& world, int i, float x0, float y0, float z0, HeadCheck head) {
    Human& h = world.humans[i];
    const double dx = static_cast<double>(h.x) - x0;
    const double dy = static_cast<double>(h.y) - y0;
    const double dz = static_cast<double>(h.z) - z0;
    const double sx = 2.0 * h.vx, sz = 2.0 * h.vz;
    const double allowed = std::sqrt(sx * sx + sz * sz) + 0.1f;
    if (VectorLength(dx, dy, dz) > 1.2f || std::sqrt(dx * dx + dz * dz) > allowed) {
        h.x = x0;
        h.y = y0;
        h.z = z0;
    } else if (head != HeadCheck::None &&
               SegmentHitsBlock(*world.blocks, Vector3{x0, y0 + 1.7f, z0},
                                Vector3{h.x, h.y + 1.7f, h.z})) {
        h.x = x0;
        if (head == HeadCheck::ResetAll) h.y = y0;
        h.z = z0;
    }
}

void PushStep(Human& h) {
    h.x += h.vx;
    h.z += h.vz;
    h.vx *= 0.5f;
    h.vz *= 0.5f;
}

void SlideCooldownStep(World& world, int i) {
    if (world.slideCooldown[i] > 0) world.slideCooldown[i] -= 1;
}

void HurtStep(Human& h) {
    if (h.hp < 40) h.moveError = static_cast<int8_t>(h.moveError + 3);
}

void MoveHuman(World& world, const ShellState& shell, int i) {
    Human& h = world.humans[i];
    const float x0 = h.x, y0 = h.y, z0 = h.z;
    h.moveError = 0;
    TurnStep(world, shell, h, true);
    MotionStep(world, h);
    PushStep(h);
    CrowdStep(world, i);
    CollideStep(world, i, x0, y0, z0);
    SlideCooldownStep(world, i);
    FallStep(world, i, FallRules{GroundTest::FourPoints, true, 3});
    CheckMoveStep(world, i, x0, y0, z0, HeadCheck::ResetXZ);
    HurtStep(h);
}
