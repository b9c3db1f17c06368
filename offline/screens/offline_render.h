// The offline program's variant of the render pass (InitDirect3D,
// RenderScene, ReleaseDirect3D): 59 texture slots whose start-up pictures
// under model/ and article/ are ".jpg" files, slot 58 kept for the add-on
// texture; the nearer near plane; the alpha test "greater than 1" for the
// wall marks; and the frame's inputs, in which the zoomed field of view
// follows the scope of the player's human rather than the viewed one.
#pragma once

#include <cstdint>

#include "engine/assets/texture_table.h"
#include "engine/render/render_scene.h"

struct ShellState;
struct World;

constexpr int OfflineTextureSlotCount = 59;
static_assert(OfflineTextureSlotCount <= TextureSlotCapacity);
// Filled by the add-on loader; no start-up file.
constexpr int TexAddon = 58;

// The start-up files of the 59 slots, null where a slot has none: the
// online program's files, the pictures under model/ and article/ named
// ".jpg" instead of ".bmp".
const char* const* OfflineTextureNames();
constexpr int OfflineTextureFileSize = 64;
// The offline file of an online start-up file; false when it does not fit.
bool OfflineTextureFile(const char* online, char (&file)[OfflineTextureFileSize]);

// Slots and names above, near plane 0.1, the wall marks' alpha test.
RenderProfile OfflineRenderProfile();

// The frame's render inputs; the scope that narrows the zoomed view is the
// one of the player's human's weapon in hand (none without a player).
SceneInputs OfflineSceneInputs(const ShellState& shell, const World& world, int32_t playerHuman);
