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

struct Human;

void UpdateHumanWeapon(World& world, ShellState& shell, int human);

// The steps of UpdateHumanWeapon, in its order, for a program that composes
// its own weapon handling from them. `focus` marks the human the local
// player drives: only its unzoomed sniper shot gets the full aim error, only
// its zoomed shot kicks as a zoom, and only its switch turns the zoom off.
// The ids of the drop, the shot and the throw, and the shotgun's seed, are
// drawn only under the profile's drawsNetworkIds (0 otherwise).
void DropStep(World& world, Human& h, int i);
void CooldownStep(Human& h);
void FireStep(World& world, const ShellState& shell, Human& h, int i, bool focus);
void ThrowStep(World& world, Human& h, int i);
void ReloadStep(World& world, Human& h);
void SwitchStep(World& world, ShellState& shell, Human& h, int i, bool focus);
void FireModeStep(Human& h);
void RecoverAimStep(const World& world, Human& h);
// All of the steps above in that order: the whole of UpdateHumanWeapon for
// a human already known to be in the table.
void RunWeaponSteps(World& world, ShellState& shell, Human& h, int i, bool focus);

// The spread of one shot or throw in radians: a whole number of 0.15-degree
// steps drawn evenly from -e..e, e = moveError + aimError. One draw.
double DrawSpread(GameRandom& random, int e);
// A random 32-bit id: the first draw shifted left by 16, or-ed with a second.
uint32_t DrawId(GameRandom& random);
