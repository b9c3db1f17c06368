// The shotgun's six pellets, computed alike on every peer from the seed that
// the shot carries, so that their spread and their shot ids agree everywhere.
#pragma once

#include <cstdint>

#include "engine/util/spread_random.h"
#include "engine/world_actions.h"

struct World;

// Seeds `spread` with the shot's seed and adds the six pellets (life 40),
// spiralling outward around the aimed direction, each with its shot id and
// the shooter. Every draw of the generator happens even when the bullet table
// is full, so a peer with fewer free slots still agrees on the pellets it
// adds. A shooter outside the human table adds no pellet.
void FireShotgunPellets(World& world, SpreadRandomState& spread, const ShotgunShot& shot);
