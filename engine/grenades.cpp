// Grenades. (Being filled in.)
#include "engine/grenades.h"

#include "engine/world.h"

// Stores no grenades: adding one returns -1 whatever the arguments, and updating, exploding and
// drawing leave the world unchanged.
int32_t AddGrenade(World&, float, float, float, float, float, float, uint8_t, uint8_t) {
    return -1;
}
void UpdateGrenades(World&, const ShellState&) {}
void ExplodeGrenade(World&, const ShellState&, int32_t) {}
void DrawGrenades(const World&, GfxDevice&, const MeshTable&, const TextureTable&) {}
