// The weapon half of the own human's frame: dropping, firing, throwing,
// reloading, switching and fire-mode changes from its ControlBits. It runs
// right after the human's movement, for the same human.
#pragma once

struct World;
struct ShellState;

void UpdateHumanWeapon(World& world, ShellState& shell, int human);
