// The bots' parts of the sample missions: the enemies' path with a run, a
// lookout that faces a direction, a walk and a random branch back into it;
// an enemy post that waits for an alert, one that waits for ever, a grenade
// thrower with its throw point, allies that follow the player, and an enemy
// of a type that names bot level 6 (the four such types in turn).
#pragma once

#include <vector>

#include "tools/sample_data/pd1_writer.h"

// Adds the bots' points to an arena's offline points for mission row `row`;
// leaves them as they are when the arena has no paths.
void AddBotPlans(std::vector<PointRecord>& points, int row);
