// The engine's start-up and shut-down that both games share: the sound
// library (its absence ends the game with "dll load failed"), the graphics
// device with its texture table, system font 0, the start-up models and the
// sounds; and their release in the opposite order, with the block map's
// resources. Each game keeps the pieces as its own members and names them
// here.
#pragma once

#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/map/block_data.h"
#include "engine/render/render_scene.h"
#include "engine/render/system_font_text.h"
#include "platform/sound_library.h"

struct EngineResources {
    Direct3DState& d3d;
    SoundLibrary& sound;
    // Set once the library is loaded: only then is sound ended at shut-down.
    bool& soundLibraryLoaded;
    MeshTable& meshes;
    SystemFonts& fonts;
    BlockMap& blocks;
};

// False when the game cannot run (its box has been shown). `loadedSounds`
// gets the number of samples loaded.
bool StartEngineResources(const EngineResources& r, SoundProgram program, void* window,
                          ConfigData& config, int* loadedSounds);
void ReleaseEngineResources(const EngineResources& r, const ConfigData& config);
