// The offline weapon handling of one human (varies
// engine/world/human_weapons.cpp): the engine's weapon steps in their order,
// with every human's shots, throws and drops created at once through the
// offline world hooks, the sniper rule and the zoom only for the player's
// human, and one step more (W11): a human at 0 hit points or below starts
// dying and drops both its weapons.
#pragma once

struct World;
struct ShellState;
struct Human;

// `focus`: human `i` is the player's.
void UpdateOfflineWeapon(World& world, ShellState& shell, int i, bool focus);

// W11: at 0 hit points or below, dying from this frame on, and both slots
// dropped in turn (each with a random heading, direction, speed and lift; a
// slot without a weapon adds none). Loaded and reserve rounds stay as they
// were.
void DeathDropStep(World& world, Human& h);
