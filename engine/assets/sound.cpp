// Sound-library binding, start and end, and positional sound.
#include "engine/assets/sound.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

int LoadSoundLibrary(SoundLibrary& library, SoundProgram program) {
    // The working folder's file, named by its full path: the loader would
    // otherwise hand back a library of the same relative name loaded earlier
    // from another folder.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(SoundLibraryFile, ec);
    if (ec) return 0;
    return OpenSoundLibrary(library, program, path.c_str());
}

void FreeSoundLibrary(SoundLibrary& library) {
    CloseSoundLibrary(library);
}

int StartSound(const SoundLibrary& library, ConfigData& config, void* window) {
    if (!config.sound) return 0;
    config.sound = static_cast<uint8_t>(library.DSinit(window));
    if (!config.sound) return 0;
    int loaded = 0;
    for (int id = 0; id < StartupSoundCount; ++id) {
        if (library.DSload(SoundFiles[id], id)) {
            ++loaded;
        } else {
            std::fprintf(stderr, "sound %s could not be loaded\n", SoundFiles[id]);
        }
    }
    return loaded;
}

void EndSound(SoundLibrary& library, const ConfigData& config) {
    if (!config.sound) return;
    library.DSend();
    FreeSoundLibrary(library);
}

std::optional<int> PositionalVolume(float dx, float dy, float dz, int volume) {
    float d = 3.0f * std::sqrt(dx * dx + dy * dy + dz * dz);
    // Same as "truncated d is 100 or more" for every finite distance, and a
    // position gone non-finite stays silent instead of overflowing the cast.
    if (!(d < 100.0f)) return std::nullopt;
    return static_cast<int>((100.0f - d) * volume * 0.01);
}

void PlaySound3D(const SoundLibrary& library, const ConfigData& config, bool onServer,
                 const Vector3& camera, float x, float y, float z, int id, int8_t volume) {
    if (!config.sound || onServer || !library.DSplay) return;
    std::optional<int> played = PositionalVolume(x - camera.x, y - camera.y, z - camera.z, volume);
    // Both games pass the third argument: the online library ignores it.
    if (played) library.DSplay(id, *played, 0);
}
