// Where the sandbox puts its human on a map that has no spawn points: the
// first flat, open floor found from the middle of the map outwards.
#pragma once

#include "engine/block_data.h"

// A point 1.0 above a floor face (normal within about 25 degrees of straight
// up) that nothing covers, with room around it; searched on square rings of
// 0.5 spacing around the middle of the map's blocks. False for a map without
// such a floor.
bool FindSpawnSpot(const BlockMap& map, Vector3& spot);

// Where a target stands `distance` ahead of `from` (a spot of FindSpawnSpot):
// the first heading, from yaw 0 in eighths of a turn, with open floor there
// and a clear line between the two heads. `spot` is on that floor.
bool FindTargetSpot(const BlockMap& map, const Vector3& from, float distance, float& yaw,
                    Vector3& spot);
