// The per-frame update of the human table: the arm pose decays, dying humans
// fall, the own human (on a client) moves and handles its weapon, every living
// human's legs are animated and empty-handed players' arms hang. Other
// players' humans are moved by their state messages, not here; the server
// moves no human.
#pragma once

#include <cstdint>

struct World;
struct ShellState;
struct Human;

void UpdateHumans(World& world, ShellState& shell);

// The movement of human `i` for one frame under its ControlBits: turning,
// running, walking, strafing, jumping, falling, colliding with and sliding on
// the block map, fall damage. Needs world.blocks.
void MoveHuman(World& world, const ShellState& shell, int i);

// One frame of the leg animation.
void AnimateLegs(Human& h);
// One frame of a dying human: the body tips over away from the hit, the head
// drops; after 15 frames it is dead (a robot then gives off smoke).
void DyingStep(World& world, Human& h);
