// The seeds a program's generators start from: the clock mixed with the
// system's entropy, so that two processes started in the same second (two
// clients on one machine, a server and its clients) never draw the same
// shot, grenade and item ids.
#pragma once

#include <cstdint>

#include "engine/util/game_random.h"

// A fresh seed on every call.
uint32_t StartupSeed();

// Seeds the program's generator and the world's one, each with its own seed.
void SeedAtStartup(GameRandom& program, GameRandom& world);
