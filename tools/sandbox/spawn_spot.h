// Where the sandbox puts its human on a map that has no spawn points: the
// first flat, open floor found from the middle of the map outwards.
#pragma once

#include "engine/block_data.h"

// A point 1.0 above a floor face (normal within about 25 degrees of straight
// up) that nothing covers, with room around it; searched on square rings of
// 0.5 spacing around the middle of the map's blocks. False for a map without
// such a floor.
bool FindSpawnSpot(const BlockMap& map, Vector3& spot);
