// The thirteen arenas of the built-in map table and the block textures they
// share.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/map_kit.h"

struct SampleMap {
    const char* folder;  // under data/, e.g. "map1"
    MapLayout layout;
};

std::vector<SampleMap> BuildSampleMaps();

// The offline training yard (file units): a long walled yard with a pen in
// its middle whose walls (1.4 world units) a human can neither climb nor
// jump, but a shot at eye height passes over.
constexpr float TrainingYardHalfX = 60;
constexpr float TrainingYardHalfZ = 200;
constexpr float TrainingPenHalf = 25;
constexpr float TrainingPenWallHeight = 14;
MapLayout TrainingYard();

// Writes the shared block textures into `texDir` (data/tex).
bool WriteBlockTextures(const std::string& texDir);
