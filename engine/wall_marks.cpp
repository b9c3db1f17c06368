// Wall marks. (Being filled in.)
#include "engine/wall_marks.h"

#include "engine/world.h"

// The three functions have empty bodies, so calling them changes neither the world nor the device.
void AddWallMark(World&, const ShellState&, const float*, const float*, const float*, float, float,
                 float, uint8_t, int8_t, uint8_t, int16_t, int16_t) {}
void UpdateWallMarks(World&) {}
void DrawWallMarks(const World&, GfxDevice&, const TextureTable&) {}
