// The offline update of the human table (varies
// engine/world/human_update.cpp and the movement of
// engine/world/human_movement.cpp): every alive, reloading or switching human
// of the 24 moves and handles its weapon, the player's and the computer's
// alike. Movement differs in that only the player's human turns with the
// mouse, the legs step right after the motion table, zombies strike after the
// crowding step, a human that moves below y -10 dies, landing costs nothing,
// the ground test is the player's four points (45 degrees to the sides) or
// one point and the one behind it for everyone else, slope slides are tested
// on one draw in four, and only the player's human has the head-height
// check, which then puts back the whole position.
#pragma once

#include <cstdint>

struct World;
struct ShellState;
struct Human;

// The human of `slot` when it is a slot of the table and not free; null for
// -1 and every other slot (the offline meaning of "no player").
Human* PlayerHumanOf(World& world, int32_t slot);

void UpdateOfflineHumans(World& world, ShellState& shell, int32_t playerHuman);

// One frame of the movement of human `i`; `focus` when it is the player's.
void MoveOfflineHuman(World& world, const ShellState& shell, int i, bool focus);

// Below this height a moving human falls out of the map and dies.
constexpr float VoidDeathY = -10.0f;
