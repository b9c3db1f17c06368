// The seedable pellet generator: every peer seeds it with the seed carried in
// a shotgun shot and so computes the same pellet spread and ids.
#pragma once

#include <cstdint>

struct SpreadRandomState {
    int32_t spreadStateA = 0;
    int32_t spreadStateB = 0;
};

// -1 draws a value 0 to 65535; any other argument seeds (a negative seed
// changes nothing) and returns 0.
int32_t SpreadRandom(SpreadRandomState& state, int32_t argument);
