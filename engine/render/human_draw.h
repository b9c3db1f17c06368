// Drawing the humans: body, animated legs, arms and the weapon in hand from
// the mesh slots, in the skin of each human's type. The own human seen from
// its eyes shows only its arms and weapon, and those only while the own-body
// view is on; once dead its whole body lies there.
#pragma once

#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;

// Inside the 3-D pass; leaves the mesh vertex format selected.
void DrawHumans(const World& world, const ShellState& shell, GfxDevice& device,
                const MeshTable& meshes, const TextureTable& textures);
