// Playing world sounds through PlaySound3D.
#include "engine/world/world_sound.h"

#include "engine/assets/sound.h"
#include "engine/shell_state.h"
#include "engine/world.h"

// Plays one positioned sample with the world camera as the listener, passing on whether this peer
// is the server.
void PlayWorldSound(const World& world, const ShellState& shell, float x, float y, float z, int id,
                    int8_t volume) {
    // Both pointers are dereferenced below, so a missing config silences the world too.
    if (world.soundLibrary == nullptr || world.config == nullptr) return;
    Vector3 camera{world.camera.x, world.camera.y, world.camera.z};
    PlaySound3D(*world.soundLibrary, *world.config, shell.netRole == NetRoleServer, camera, x, y, z,
                id, volume);
}
