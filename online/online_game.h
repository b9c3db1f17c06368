// The online program's game: what start-up brings up and shut-down releases
// (sound library, graphics device and texture table, system font, models,
// sounds, message log, the block map), and the program's side of the frame's
// seams.
#pragma once

#include <memory>

#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/frame_hooks.h"
#include "engine/map/block_data.h"
#include "engine/player_records.h"
#include "engine/render/floating_text.h"
#include "engine/render/render_scene.h"
#include "engine/render/system_font_text.h"
#include "engine/shell/map_start.h"
#include "engine/shell_state.h"
#include "engine/util/game_random.h"
#include "engine/world.h"
#include "engine/world/debug_bot.h"
#include "engine/world/local_controls.h"
#include "engine/world/world_frame_hooks.h"
#include "online/console.h"
#include "online/lobby_client.h"
#include "online/message_log.h"
#include "online/net_game.h"
#include "online/net_transport.h"
#include "online/net_world_hooks.h"
#include "online/network_settings.h"
#include "platform/sound_library.h"

// Colours of the greeting lines.
constexpr uint32_t LogGreeting = 0xFFFFFFFFu;
constexpr uint32_t LogDebugPacing = 0xFFB4B4B4u;
constexpr uint32_t LogConnecting = 0xFFFF8000u;

// The world steps are the engine's (WorldFrameHooks); the network game's
// own are overridden here.
struct OnlineGame : WorldFrameHooks<FrameHooks>, SceneDrawer {
    OnlineGame(ShellState& shellState, ConfigData& configData, GameRandom& gameRandom);

    int InitGame() override;
    void ShutdownGame() override;
    void RenderScene() override;
    void ClearFloatingTexts() override;
    void ResetHitFlash() override;
    // A client whose network driver last saw the transport running and that
    // holds a player slot.
    bool ClientJoinedRunningGame() override;
    // Adds the own player's score, kills and deaths to score.txt.
    void SaveScoreFile() override;

    // The frame's network game and world.
    void UpdateNetwork() override;
    void UpdateCommandLine() override;
    bool CommandLineOpen() override;
    void ReadLocalControls() override;
    bool DebugBotOn() override;
    // Drives the own human only; nothing without one.
    void UpdateDebugBot() override;
    void InterpolateRemoteHumans() override;
    void SendOwnHumanState() override;
    void CheckHumanDeaths() override;
    void CheckTeamWipeout() override;

    // The server's map list and rounds.
    const char* MapListName(int row) override;
    void StartRound(int mapIndex) override;
    bool AutoRoundStartDue() override;
    void ScheduleAutoRoundStart(int mapIndex) override;
    void BroadcastRoundEnd() override;

    // The screen of the current state, inside the render pass.
    void DrawScreen(GfxDevice& device) override;

    ShellState& shell;
    ConfigData& config;
    GameRandom& random;

    // Where the main window is (null in tests without one) and which device
    // the graphics start-up makes.
    void* window = nullptr;
    Direct3DState d3d;
    SoundLibrary sound;
    bool soundLibraryLoaded = false;
    MeshTable meshes;
    SystemFonts fonts;
    FloatingTexts floatingTexts;
    MessageLog log;
    std::unique_ptr<BlockMap> blocks = std::make_unique<BlockMap>();
    // The world and the players the screens show; the network game fills
    // them once it runs.
    World world;
    PlayerTable players;
    // What the network dialog chose, and the connections it asks for.
    NetworkSettings network;
    // The lobby's shared model (null in tests without one): the game thread
    // publishes its state for the registration, and a public server
    // unregisters at shut-down.
    LobbyShared* lobby = nullptr;
    std::unique_ptr<NetTransport> transport = std::make_unique<NetTransport>();
    int32_t debugBotOn = 0;
    // Never reset: it survives rounds and the bot being switched off.
    DebugBotState debugBot;
    // What a round start loads the map with; made once the device exists.
    std::unique_ptr<MapState> mapState = std::make_unique<MapState>();
    SystemCursor cursor;
    std::unique_ptr<MapStartContext> mapStart;
    NetGame net;
    NetWorldHooks netHooks{net};
    // The command line and the F5-F8 presets of cmd.txt.
    Console console{net, debugBotOn};
    // With KESTRANE_LOG_STDOUT=1 every new message log line is also written
    // to standard output (for the whole-program tests); the next ring index
    // to write.
    bool echoLog = false;
    int32_t echoNext = 0;

    // What start-up found missing in the data folder (each also named on
    // standard error).
    int missingModels = 0;
    int missingTextures = 0;
    int loadedSounds = 0;
};
