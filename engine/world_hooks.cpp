// The do-nothing hooks.
#include "engine/world_hooks.h"

WorldHooks& NoWorldHooks() {
    // No state: sharing one instance between worlds is harmless.
    static WorldHooks none;
    return none;
}
