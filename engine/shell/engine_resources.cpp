// The shared engine start-up and shut-down.
#include "engine/shell/engine_resources.h"

#include "engine/assets/sound.h"
#include "engine/util/message_box_format.h"

bool StartEngineResources(const EngineResources& r, SoundProgram program, void* window,
                          ConfigData& config, int* loadedSounds) {
    // The library must be there even when sound is switched off.
    if (!LoadSoundLibrary(r.sound, program)) {
        MessageBoxFormat("error", "dll load failed");
        return false;
    }
    r.soundLibraryLoaded = true;
    if (!InitDirect3D(r.d3d, window, config)) {
        ReleaseDirect3D(r.d3d);
        return false;
    }
    GfxDevice& device = *r.d3d.d3dDevice;
    CreateSystemFont(device, r.fonts, 0, 18);
    LoadStartupMeshes(device, r.meshes);
    const int sounds = StartSound(r.sound, config, window);
    if (loadedSounds) *loadedSounds = sounds;
    return true;
}

void ReleaseEngineResources(const EngineResources& r, const ConfigData& config) {
    // Ends and unloads the library only when sound ran; a silent game
    // leaves it loaded until the process ends.
    if (r.soundLibraryLoaded) EndSound(r.sound, config);
    if (r.d3d.d3dDevice) {
        GfxDevice& device = *r.d3d.d3dDevice;
        ReleaseMeshes(device, r.meshes);
        ReleaseBlockResources(r.blocks, device, r.d3d.textures);
        ReleaseSystemFont(device, r.fonts, 0);
    }
    ReleaseDirect3D(r.d3d);
}
