// The presentation of one shot of a human: the weapon's report, the noise
// bots hear, the muzzle flash, two puffs of gun smoke, the ejected shell case
// and the kick of the arms. It adds no bullet and decides nothing.
#pragma once

#include <cstdint>

struct World;
struct ShellState;

// Once per shot (one call for all pellets of a shotgun shot), never for a
// throw. `human` may come from a peer: a slot outside the table, a free slot
// or a weapon outside the table shows nothing.
void SpawnFireEffects(World& world, const ShellState& shell, int32_t human);
