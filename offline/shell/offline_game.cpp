// Start-up and shut-down of the offline program, and its screens' inputs.
#include "offline/shell/offline_game.h"

#include "engine/assets/sound.h"
#include "engine/assets/texture_table.h"
#include "engine/render/screens.h"
#include "engine/util/message_box_format.h"
#include "engine/util/startup_seed.h"
#include "engine/world/camera.h"
#include "offline/screens/offline_render.h"
#include "offline/screens/offline_screens.h"
#include "platform/window.h"

namespace {

// Where the title camera starts, looking over the opening's alley.
constexpr Camera OpeningCamera{-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};

}  // namespace

OfflineGame::OfflineGame(ShellState& shellState, ConfigData& configData, GameRandom& gameRandom,
                         OfflineState& offlineState, CursorControl& cursorControl)
    : shell(shellState),
      config(configData),
      random(gameRandom),
      game(offlineState),
      cursor(cursorControl) {
    world.profile = OfflineWorldProfile();
    world.blocks = blocks.get();
    world.config = &config;
    meshes.slotCount = MeshSlotCountOffline;
    d3d.profile = OfflineRenderProfile();
}

MissionStartContext OfflineGame::MissionStart() {
    return MissionStartContext{shell,        config, world, *blocks, *d3d.d3dDevice,
                               d3d.textures, cursor, game,  mission, *this};
}

int OfflineGame::InitGame() {
    SeedAtStartup(random, world.random);
    if (!LoadSoundLibrary(sound, SoundProgram::Offline)) {
        MessageBoxFormat("error", "dll load failed");
        return 0;
    }
    soundLibraryLoaded = true;
    if (!InitDirect3D(d3d, window, config)) {
        ReleaseDirect3D(d3d);
        return 0;
    }
    GfxDevice& device = *d3d.d3dDevice;
    CreateSystemFont(device, fonts, 0, 18);
    LoadStartupMeshes(device, meshes);
    StartSound(sound, config, window);
    world.soundLibrary = &sound;
    world.blood = config.blood != 0;

    ScanAddonMissions();
    game.addonListShown = 0;
    game.otherListScroll = 0;
    ShowCursor(false);
    ::ClearFloatingTexts(floatingTexts);
    shell.view.hudMode = HudFull;
    shell.view.ownBodyView = 0;

    game.missionRow = MissionOpeningRow;
    world.skyNumber = 1;
    LoadMapWorld(-1);

    shell.screenState = ScreenStateOpening;
    shell.screenFrames = 0;
    shell.savedListScroll = 0;
    game.playerHuman = -1;
    world.camera = OpeningCamera;
    return 1;
}

void OfflineGame::ScanAddonMissions() {
    game.addonCount = 0;
}

void OfflineGame::ShutdownGame() {
    ShowCursor(true);
    if (soundLibraryLoaded) EndSound(sound, config);
    if (d3d.d3dDevice) {
        GfxDevice& device = *d3d.d3dDevice;
        ReleaseMeshes(device, meshes);
        ReleaseBlockResources(*blocks, device, d3d.textures);
        ReleaseSystemFont(device, fonts, 0);
    }
    ReleaseDirect3D(d3d);
}

void OfflineGame::LoadBriefing() {
    if (!d3d.d3dDevice) return;
    MissionStartContext c = MissionStart();
    ::LoadBriefing(c);
}

void OfflineGame::LoadMapWorld(int source) {
    if (!d3d.d3dDevice) return;
    MissionStartContext c = MissionStart();
    ::LoadMapWorld(c, source);
    if (game.playerHuman >= 0) shell.view.viewHuman = game.playerHuman;
}

bool OfflineGame::HumanFreeOrDead(int slot) {
    if (slot < 0 || slot >= world.profile.humanCount) return true;
    const uint8_t state = world.humans[slot].state;
    return state == HumanFree || state == HumanDead;
}

void OfflineGame::UpdatePlayerCamera() {
    if (game.playerHuman < 0 || game.playerHuman >= world.profile.humanCount) return;
    shell.view.viewHuman = game.playerHuman;
    ::UpdatePlayerCamera(world, shell);
}

void OfflineGame::RenderScene() {
    ::RenderScene(d3d, OfflineSceneInputs(shell, world, game.playerHuman), this);
}

void OfflineGame::ClearFloatingTexts() {
    ::ClearFloatingTexts(floatingTexts);
}

void OfflineGame::AgeFloatingTexts() {
    ::AgeFloatingTexts(floatingTexts);
}

void OfflineGame::AddFloatingText(float x, float y, float w, float h, const char* text, int r,
                                  int g, int b) {
    ::AddFloatingText(floatingTexts, x, y, w, h, text, r, g, b);
}

void OfflineGame::DrawScreen(GfxDevice& device) {
    ScreenContext screen{shell,        config, world,         players,
                         d3d.textures, meshes, floatingTexts, NoScreenLog()};
    if (window) GetCursorClientPos(&screen.cursorX, &screen.cursorY);
    OfflineScreenContext context{screen, fonts, game, mission, *this};
    DrawOfflineScreen(device, context);
}
