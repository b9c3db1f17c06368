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

// Where the pellets' random numbers come from: Draw(n) is 0..n-1, Id() the
// pellet's shot id (a generator may draw none and give 0).
struct PelletDraws {
    virtual ~PelletDraws() = default;
    virtual int32_t Draw(int32_t n) = 0;
    virtual uint32_t Id() = 0;
};
// The six pellets of `shot` in their spiral: the first radius (a hundredth of
// a degree per step) and angle, then per pellet the angle step, each pellet's
// id after its angle. The bullets carry `shooter` and `statsKind`. A shooter
// (of the shot) outside the human table adds no pellet.
void AddShotgunPellets(World& world, const ShotgunShot& shot, PelletDraws& draws, int32_t shooter,
                       uint8_t statsKind);
