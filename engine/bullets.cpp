// Bullets. (Being filled in.)
#include "engine/bullets.h"

#include "engine/world.h"

// Keeps no bullets: adding one ignores its arguments and returns -1, and updating or drawing
// changes nothing.
int32_t AddBullet(World&, float, float, float, float, float, int8_t, uint8_t, uint8_t, int8_t,
                  int8_t) {
    return -1;
}
void UpdateBullets(World&, const ShellState&) {}
void DrawBullets(const World&, int, GfxDevice&, const MeshTable&, const TextureTable&) {}
