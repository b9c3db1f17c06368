// Start-up and shut-down of the offline program, and its plain screens.
#include "offline/shell/offline_game.h"

#include <cstdio>

#include "engine/assets/sound.h"
#include "engine/assets/texture_table.h"
#include "engine/render/screen_draw.h"
#include "engine/render/screens.h"
#include "engine/util/message_box_format.h"
#include "engine/util/startup_seed.h"
#include "engine/world/camera.h"
#include "platform/window.h"

namespace {

constexpr uint32_t TextShadow = 0xA0000000u;
constexpr uint32_t RowColor = 0xFFFFFFFFu;
constexpr uint32_t RowHoverColor = 0xFFFFC800u;
constexpr uint32_t TitleColor = 0xFFFF3C3Cu;

// Where the title camera starts, looking over the opening's alley.
constexpr Camera OpeningCamera{-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};

void DrawShadowedText(GfxDevice& device, const TextureTable& textures, const char* text, float x,
                      float y, float w, float h, uint32_t color) {
    DrawGlyphText(device, textures, text, TexFont, x + 1, y + 1, w, h, TextShadow);
    DrawGlyphText(device, textures, text, TexFont, x, y, w, h, color);
}

void DrawVeil(GfxDevice& device, int32_t counter) {
    if (counter < 255) DrawRect(device, 0, 0, 640, 480, 0, 0, 0, 255 - (counter < 0 ? 0 : counter));
}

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
    d3d.profile.alphaTestGreaterThanOne = true;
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
    ::RenderScene(d3d, GameSceneInputs(shell, world), this);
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
    const TextureTable& tex = d3d.textures;
    const ScreenState state = shell.screenState;
    if (state == ScreenStateOpening || state == ScreenStateMenu || state == ScreenStatePlaying) {
        DrawSky(device, screen);
        DrawWorld(device, screen);
    }
    BeginScreenDrawing(device);
    switch (state) {
        case ScreenStateMenu: {
            DrawRect(device, 260, 130, 640, 470, 0, 0, 0, 120);
            for (int i = 0; i < MissionListRows; ++i) {
                const int row = shell.screenFrames + i;
                if (row < 0 || row >= MissionListCount) continue;
                DrawShadowedText(device, tex, MissionTable[row].listName, 280,
                                 static_cast<float>(195 + 30 * i - 25), 20, 25,
                                 row == game.missionRow ? RowHoverColor : RowColor);
            }
            DrawShadowedText(device, tex, "<  UP  >", 280, 140, 25, 25,
                             game.missionRow == MissionListScrollUp ? RowHoverColor : RowColor);
            DrawShadowedText(device, tex, "< DOWN >", 280, 410, 25, 25,
                             game.missionRow == MissionListScrollDown ? RowHoverColor : RowColor);
            if (game.scrollThumbLength > 0)
                DrawRect(device, 620, static_cast<float>(140 + game.scrollThumbTop), 640,
                         static_cast<float>(140 + game.scrollThumbTop + game.scrollThumbLength),
                         255, 255, 255, game.scrollThumbState == ScrollThumbIdle ? 120 : 200);
            DrawShadowedText(device, tex, OfflineWindowTitle, 20, 20, 32, 40, TitleColor);
            DrawVeil(device, shell.savedListScroll);
            break;
        }
        case ScreenStateBriefing: {
            const bool two = shell.screenFrames == 1;
            DrawTexturedRect(device, tex, 20, 20, two ? 210 : 300, 220, 255, TexBriefing1);
            if (two) DrawTexturedRect(device, tex, 220, 20, 410, 220, 255, TexBriefing2);
            if (game.missionRow >= 0 && game.missionRow < MissionCount)
                DrawShadowedText(device, tex, MissionTable[game.missionRow].title, 20, 235, 14, 20,
                                 RowHoverColor);
            DrawSystemFontText(device, fonts, mission.briefingText, 20, 265, 0xFFFFFFFFu, 0);
            DrawShadowedText(device, tex, "CLICK TO START", 420, 440, 14, 20, RowColor);
            break;
        }
        case ScreenStatePlaying:
            if (mission.missionNight) DrawRect(device, 0, 0, 640, 480, 0, 0, 20, 60);
            DrawVeil(device, shell.screenFrames);
            break;
        case ScreenStateResult: {
            const char* text =
                game.missionResult == MissionWin ? "MISSION COMPLETE" : "MISSION FAILED";
            DrawShadowedText(device, tex, text, 120, 200, 25, 30, RowHoverColor);
            char line[64];
            std::snprintf(line, sizeof line, "TIME %d.%d s", game.missionFrames * 3 / 100,
                          game.missionFrames * 3 / 10 % 10);
            DrawShadowedText(device, tex, line, 120, 250, 14, 20, RowColor);
            break;
        }
        default:
            break;
    }
    DrawFloatingTexts(device, tex, floatingTexts);
    if (config.brightness != 0)
        DrawRect(device, 0, 0, 640, 480, 255, 255, 255, config.brightness * 5);
}
