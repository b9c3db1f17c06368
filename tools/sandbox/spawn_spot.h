// Where the sandbox puts a target for the own human to shoot at.
#pragma once

#include "engine/map/block_data.h"

// Where a target stands `distance` ahead of `from` (a point 1.0 above the
// floor the own human stands on): the first heading, from yaw 0 in eighths of
// a turn, with open floor there and a clear line between the two heads.
// `spot` is on that floor.
bool FindTargetSpot(const BlockMap& map, const Vector3& from, float distance, float& yaw,
                    Vector3& spot);
