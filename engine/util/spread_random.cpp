// The pellet generator. Its integer arithmetic wraps at 32 bits (done in
// unsigned, where wrapping is defined); % keeps the dividend's sign and >> is
// arithmetic, as every peer must compute them.
#include "engine/util/spread_random.h"

int32_t SpreadRandom(SpreadRandomState& state, int32_t argument) {
    if (argument != -1) {
        if (argument >= 0) {
            uint32_t s = static_cast<uint32_t>(argument);
            state.spreadStateA = static_cast<int32_t>(s * 8u);
            state.spreadStateB = static_cast<int32_t>(s * 920u + 10647u);
        }
        return 0;
    }
    int32_t a = state.spreadStateA;
    int32_t c = static_cast<int32_t>(static_cast<uint32_t>(a % 256) +
                                     (static_cast<uint32_t>(state.spreadStateB) << 8));
    state.spreadStateB = c;
    state.spreadStateA =
        static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(c >> 4) + 12u);
    return (state.spreadStateA & 0xFFFF) ^ (c & 0xFFFF);
}
