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

// Writes the shared block textures into `texDir` (data/tex).
bool WriteBlockTextures(const std::string& texDir);
