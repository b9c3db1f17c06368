// The do-nothing hooks.
#include "engine/world_hooks.h"

#include "engine/shell_state.h"
#include "engine/world.h"

WorldHooks& NoWorldHooks() {
    // No state: sharing one instance between worlds is harmless.
    static WorldHooks none;
    return none;
}

bool DecidesAsServer(const World& world, const ShellState& shell) {
    return shell.netRole == NetRoleServer || world.hooks->ActsAsServer();
}
