// The steps of a human's movement, in the order MoveHuman runs them, for a
// program that composes its own movement: turning (M2), the motion table
// (M3), the push by the velocity (M4), crowding (M5), collision and step-up
// (M6), the slide cooldown (M7), the physics sub-steps with landing, jumping
// and slope slides (M8), the sanity checks (M9) and the hurt penalty (M10).
#pragma once

#include <cstdint>

struct World;
struct ShellState;
struct Human;

// How a falling human finds the ground under its feet.
enum class GroundTest : uint8_t {
    // Four points around the feet (ahead, behind, 90 degrees to either side),
    // at 0.015 and then at 0.05.
    FourPoints,
    // The same with the side points 45 degrees off ahead.
    FourPointsHalfSide,
    // The point under the feet, and failing that the one 0.03 behind it.
    PointAndBehind,
};

struct FallRules {
    GroundTest ground;
    // A hard landing costs hit points (told through SendFallDamage).
    bool landingDamage;
    // A slope slide is tested when a draw modulo slideOdds is 0 (or the human
    // moves, or its slide cooldown runs).
    int slideOdds;
};

// What the head-height segment test of M9 puts back when it hits.
enum class HeadCheck : uint8_t { None, ResetXZ, ResetAll };

// M2: the turn and look controls; with `mouse` also this frame's mouse
// offsets.
void TurnStep(World& world, const ShellState& shell, Human& h, bool mouse);
// M3: motion, leg step, move error, the noise of the move, the push and the
// legs' heading.
void MotionStep(World& world, Human& h);
// M4: the velocity moves the human and halves.
void PushStep(Human& h);
// M5: humans closer than 0.5 push each other apart (both velocities change).
void CrowdStep(World& world, int i);
// M6 from the frame's start point; false (and nothing done) when the human
// neither moved nor has vertical speed.
bool CollideStep(World& world, int i, float x0, float y0, float z0);
void SlideCooldownStep(World& world, int i);
void FallStep(World& world, int i, const FallRules& rules);
void CheckMoveStep(World& world, int i, float x0, float y0, float z0, HeadCheck head);
void HurtStep(Human& h);
