// The games' sound: binding the sound library from the working folder,
// starting it and loading the start-up sounds, and PlaySound3D, the only way
// the world plays a sound: a numbered sample at a position, fading with its
// distance from the camera.
#pragma once

#include <cstdint>
#include <optional>

#include "data/config_data.h"
#include "data/sound_table.h"
#include "engine/util/vector3.h"
#include "platform/sound_library.h"

// Taken from the working folder, never searched for.
constexpr const char* SoundLibraryFile = "./libsndlite.so";

// 1 when the library was loaded, 0 when it is missing or lacks a name the
// program calls; the caller then shows "dll load failed" and ends.
int LoadSoundLibrary(SoundLibrary& library, SoundProgram program);
void FreeSoundLibrary(SoundLibrary& library);

// Start-up: only when `config.sound` is set, starts the library with the main
// window and keeps the low byte of its answer in `config.sound` (0 = no
// sound); when sound then runs, loads the start-up sounds in id order. From
// here on `config.sound` tells whether sound runs. Returns how many sounds
// were loaded; each that fails is named on standard error.
int StartSound(const SoundLibrary& library, ConfigData& config, void* window);

// Shut-down: only when sound runs, ends the library and unloads it.
void EndSound(SoundLibrary& library, const ConfigData& config);

// The library volume of a sound of `volume` percent at offset (dx, dy, dz)
// world units from the camera: `volume` at the camera, fading linearly to 0
// at 33.3 units; empty beyond, where nothing plays. `volume` outside 0-100 is
// passed through the same formula unchecked (the library clamps).
std::optional<int> PositionalVolume(float dx, float dy, float dz, int volume);

// Plays sample `id` at (x, y, z) as heard from the camera at `camera`. Silent
// when sound does not run (`config.sound` 0) and on the online server
// (`onServer`).
void PlaySound3D(const SoundLibrary& library, const ConfigData& config, bool onServer,
                 const Vector3& camera, float x, float y, float z, int id, int8_t volume);
