// The weapon half of the own human's frame: dropping, firing, throwing,
// reloading, switching and fire-mode changes from its ControlBits, the
// magazine, the reserve and the aim error. It runs right after the human's
// movement, for the same human. Every action is told to the server through the
// world's hooks; the bullet, pellets, grenade or dropped weapon appear only
// when the server's relay comes back. The fire effects show at once.
#pragma once

#include <cstdint>

struct World;
struct ShellState;
struct GameRandom;

void UpdateHumanWeapon(World& world, ShellState& shell, int human);

// The spread of one shot or throw in radians: a whole number of 0.15-degree
// steps drawn evenly from -e..e, e = moveError + aimError. One draw.
double DrawSpread(GameRandom& random, int e);
// A random 32-bit id: the first draw shifted left by 16, or-ed with a second.
uint32_t DrawId(GameRandom& random);
