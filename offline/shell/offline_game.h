// The offline program's game: what start-up brings up and shut-down releases
// (sound library, graphics device and texture table, system font, models,
// sounds, the block map, the opening mission), the mission start behind the
// frame's seams, and the inputs of the offline screens (offline/screens/).
//
// The frame's world steps are the engine's, with the offline variants of the
// controls, the humans and the camera and the offline world hooks (shots,
// throws and drops created at once, statistics counted) and the bot AI
// (offline/ai/); the mission messages, events and add-ons (offline/mission/).
//
// The whole program draws from one random generator, the world's: the shell's
// draws (the demo behind the list) and the world's come from one sequence,
// seeded once at start-up.
#pragma once

#include <memory>

#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/map/block_data.h"
#include "engine/player_records.h"
#include "engine/render/floating_text.h"
#include "engine/render/render_scene.h"
#include "engine/render/system_font_text.h"
#include "engine/shell_state.h"
#include "engine/util/game_random.h"
#include "engine/world.h"
#include "engine/world/local_controls.h"
#include "engine/world/world_frame_hooks.h"
#include "offline/ai/bot_random.h"
#include "offline/ai/bot_state.h"
#include "offline/mission/mission_start.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_world_hooks.h"
#include "platform/sound_library.h"

// The main window's title.
constexpr char OfflineWindowTitle[] = "Raidfall";

struct OfflineGame : WorldFrameHooks<OfflineFrameHooks>, SceneDrawer {
    OfflineGame(ShellState& shellState, ConfigData& configData, OfflineState& offlineState,
                CursorControl& cursorControl);

    int InitGame() override;
    void ShutdownGame() override;
    void RenderScene() override;
    void ClearFloatingTexts() override;
    void AgeFloatingTexts() override;
    void AddFloatingText(float x, float y, float w, float h, const char* text, int r, int g,
                         int b) override;
    void LoadBriefing() override;
    void LoadMapWorld(int source) override;
    void ReadLocalControls() override;
    void UpdateHumans() override;
    void EchoPlayerAim();
    void UpdatePlayerCamera() override;
    bool ViewedHumanCanZoom() override;
    // The bot AI over this game's world and mission points.
    void UpdateBots(int run) override;

    void DrawScreen(GfxDevice& device) override;

    // The engine's pieces that start-up brings up and shut-down releases.
    struct EngineResources Resources();

    // The mission's messages, events and add-ons (offline/mission/).
    void TickMissionMessage() override;
    void CheckMissionEvents(int reset) override;
    void LoadMissionMessages(const char* path) override;
    const char* MissionMessage(int32_t& frames) override;
    const char* AddonName(int index) override;
    const char* AddonTitle() override;

    // The add-on missions of the "addon" folder, sorted by name.
    void ScanAddonMissions();

    // The world's mission start on this game's tables.
    MissionStartContext MissionStart();

    ShellState& shell;
    ConfigData& config;
    OfflineState& game;
    CursorControl& cursor;

    // Where the main window is (null in tests without one).
    void* window = nullptr;
    Direct3DState d3d;
    SoundLibrary sound;
    bool soundLibraryLoaded = false;
    MeshTable meshes;
    SystemFonts fonts;
    FloatingTexts floatingTexts;
    std::unique_ptr<BlockMap> blocks = std::make_unique<BlockMap>();
    World world;
    // The program's one random generator.
    GameRandom& random = world.random;
    OfflineWorldHooks worldHooks{world, game};
    MissionData mission;
    AddonList addons;
    // The offline article rows with the add-on article's, which the world
    // reads.
    AddonArticleRows addonArticles;
    BotTable bots;
    GameBotRandom botRandom{world.random};
    // The screens' context wants a player table; the offline program has no
    // players.
    PlayerTable players;
    // KESTRANE_STATE_STDOUT set: each mission start and each human that
    // starts dying print a line on stdout (for the whole-program tests), and
    // so does each change of the living player's aim (tenths of a degree),
    // loaded rounds, aim error or heading to the enemy.
    bool echoState = false;
    int echoedAim[5] = {0, 0, -1, 0, 0};
};
