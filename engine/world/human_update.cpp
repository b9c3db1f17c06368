// The human table's frame: arm pose, dying, own movement and weapon, legs,
// hanging arms, state frames.
#include "engine/world/human_update.h"

#include <cmath>

#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/effects.h"
#include "engine/world/human_weapons.h"
#include "engine/world/humans.h"

namespace {

constexpr int DyingFrames = 15;
constexpr int ArmsMeshEmptyHands = 27;
constexpr uint8_t TexSmokeSlot = 12;

// A number from -5 to 5 hundredths, the spread of the robot's smoke.
float SmokeJitter(GameRandom& random) {
    return static_cast<float>((random.Next() % 11 - 5) * static_cast<double>(0.01f));
}

// A dead robot gives off three puffs of smoke. The random numbers are drawn
// in the order of AddEffect's parameters.
void RobotSmoke(World& world, const Human& h) {
    GameRandom& r = world.random;
    for (int puff = 0; puff < 3; ++puff) {
        EffectSpec s{};
        s.x = static_cast<float>(h.x + static_cast<double>(SmokeJitter(r)));
        s.y = h.y + 0.2f;
        s.z = static_cast<float>(h.z + static_cast<double>(SmokeJitter(r)));
        s.roll = Degrees(r.Next() % 360);
        s.halfSize = static_cast<float>(2.0f + (r.Next() % 21 - 10) * static_cast<double>(0.1f));
        s.darkness = 0;
        s.alpha = 80;
        s.vx = SmokeJitter(r);
        s.vy = static_cast<float>(0.01f + (r.Next() % 5 - 2) * static_cast<double>(0.01f));
        s.vz = SmokeJitter(r);
        s.rollSpeed = 0.0f;
        s.gravity = 0.0f;
        s.growth = 0.01f;
        s.darknessDelta = 0;
        s.alphaDelta = -1;
        s.life = 80;
        s.texture = TexSmokeSlot;
        AddEffect(world, s);
    }
}

}  // namespace

// The body tips over to the side away from the hit and the head drops.
void DyingStep(World& world, Human& h) {
    h.legYaw = h.yaw;
    float a = static_cast<float>(h.hitDirection * static_cast<double>(DegreeFactor) - h.yaw);
    WrapAngle(a);
    if (h.tilt == 0.0f) {
        h.tilt = std::fabs(a) < Degrees(90) ? Degrees(1) : Degrees(-1);
    } else {
        const double grow = h.stateFrames * static_cast<double>(Degrees(0.75));
        h.tilt = static_cast<float>(h.tilt > 0.0f ? h.tilt + grow : h.tilt - grow);
    }
    h.pitch = h.pitch > 0.0f ? h.pitch + Degrees(6) : h.pitch - Degrees(6);
    if (h.pitch > Degrees(90)) h.pitch = Degrees(90);
    if (h.pitch < Degrees(-90)) h.pitch = Degrees(-90);
    if (h.stateFrames >= DyingFrames) {
        h.state = HumanDead;
        h.stateFrames = 0;
        if (SpecOf(world, h).kind == HumanKindRobot) RobotSmoke(world, h);
    }
}

namespace {

// A player's human with nothing (or the case) in hand lets its arms hang
// straight down whatever its look pitch.
void HangArms(const World& world, Human& h) {
    if (h.ownerPlayer == -1) return;
    if (h.state != HumanAlive && h.state != HumanSwitching) return;
    if (WeaponInHand(world, h).armsMesh != ArmsMeshEmptyHands) return;
    h.armPose = Degrees(-70) - h.pitch;
}

}  // namespace

void AnimateLegs(Human& h) {
    h.legSubFrame = static_cast<int8_t>(h.legSubFrame + h.legStep);
    switch (h.motion) {
        case MotionRun:
            if (h.legSubFrame > 6) {
                h.legFrame = static_cast<int8_t>(h.legFrame + 1);
                if (h.legFrame >= 13) h.legFrame = 1;
                h.legSubFrame = 0;
            }
            if (h.legSubFrame < 0) {
                h.legFrame = static_cast<int8_t>(h.legFrame - 1);
                if (h.legFrame < 1) h.legFrame = 12;
                h.legSubFrame = 6;
            }
            break;
        case MotionWalk:
            // Sub-frames 3, 6, ..., 24 show walk frames 13 to 20.
            if (h.legSubFrame > 0 && h.legSubFrame <= 24 && h.legSubFrame % 3 == 0)
                h.legFrame = static_cast<int8_t>(12 + h.legSubFrame / 3);
            if (h.legSubFrame == 24) h.legSubFrame = 0;
            break;
        case MotionStand:
            h.legFrame = 0;
            break;
        default:
            break;
    }
}

void UpdateHumans(World& world, ShellState& shell) {
    for (int i = 0; i < world.profile.humanCount; ++i) {
        Human& h = world.humans[i];
        if (h.state == HumanFree) continue;
        h.armPose *= 0.5f;
        if (h.state == HumanDying) {
            DyingStep(world, h);
        } else if (h.state != HumanDead) {
            if (shell.netRole == NetRoleClient && i == shell.view.viewHuman) {
                MoveHuman(world, shell, i);
                UpdateHumanWeapon(world, shell, i);
            }
            AnimateLegs(h);
            HangArms(world, h);
        }
        h.stateFrames = static_cast<uint8_t>(h.stateFrames + 1);
    }
}
