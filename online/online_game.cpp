// Start-up and shut-down of the online program, in their fixed orders.
#include "online/online_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/mesh_files.h"
#include "engine/assets/sound.h"
#include "engine/assets/texture_table.h"
#include "engine/render/hud.h"
#include "engine/render/screens.h"
#include "engine/shell/engine_resources.h"
#include "engine/shell/score_file.h"
#include "engine/util/message_box_format.h"
#include "engine/util/startup_seed.h"
#include "engine/util/version_text.h"
#include "online/message_log_draw.h"
#include "platform/clipboard.h"
#include "platform/window.h"

namespace {

// Models and textures that start-up could not fill; a sample folder that is
// whole has none.
int CountMissingModels(const MeshTable& meshes) {
    int missing = 0;
    for (MeshSlot slot = 0; slot < MeshSlotCount; ++slot) {
        // A slot without a file name is meant to be empty, so its null mesh is not counted as
        // missing.
        if (MeshFileNames[slot] && !meshes.mesh[slot]) {
            std::fprintf(stderr, "model %s could not be loaded\n", MeshFileNames[slot]);
            ++missing;
        }
    }
    return missing;
}

int CountMissingTextures(const TextureTable& textures) {
    int missing = 0;
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        if (TextureNames[slot] && !textures.slot[slot]) {
            std::fprintf(stderr, "texture %s could not be loaded\n", TextureNames[slot]);
            ++missing;
        }
    }
    // The font's file name comes from FontTextureName and not from the name table, so its slot
    // gets a check of its own.
    if (!textures.slot[TexFont]) {
        std::fprintf(stderr, "texture %s could not be loaded\n", FontTextureName);
        ++missing;
    }
    return missing;
}

}  // namespace

// The base is built before any member, so the world it receives is at that point no more than a
// reference to bind. Net takes references to the transport, players and log, which must therefore
// stay declared above it in the class.
OnlineGame::OnlineGame(ShellState& shellState, ConfigData& configData, GameRandom& gameRandom)
    : WorldFrameHooks(world, shellState, configData),
      shell(shellState),
      config(configData),
      random(gameRandom),
      net(*transport, shellState, world, players, log, configData, gameRandom) {
    // These pointers lead into this object and its block map, so an OnlineGame must stay where it
    // was built; a copy or move would leave them aimed at the old one.
    world.blocks = blocks.get();
    world.config = &config;
    world.hooks = &netHooks;
    net.frameHooks = this;
}

// Returns 1 when the game is up and 0 when the engine's resources fail, in which case neither the
// map context nor the transport has been started. The caller sets window, network and the shell's
// role beforehand, because they are read here.
int OnlineGame::InitGame() {
    // Every process draws its own ids: the world's generator makes the
    // shot, grenade and drop ids that peers match their copies by.
    SeedAtStartup(random, world.random);

    const EngineResources resources{d3d, sound, soundLibraryLoaded, meshes, fonts, *blocks};
    if (!StartEngineResources(resources, SoundProgram::Online, window, config, &loadedSounds))
        return 0;
    // The device exists only once the resources have started, so the map context that refers to it
    // cannot be made in the constructor. The unique_ptr owns the context and net borrows it.
    GfxDevice& device = *d3d.d3dDevice;
    mapStart = std::make_unique<MapStartContext>(
        MapStartContext{shell, config, world, *blocks, device, d3d.textures, cursor, *mapState});
    net.mapStart = mapStart.get();
    missingModels = CountMissingModels(meshes);
    missingTextures = CountMissingTextures(d3d.textures);
    // Measures the loaded models, so it must follow the resource start.
    ComputeAllMeshExtents(meshes, net.meshExtents);

    world.soundLibrary = &sound;
    world.blood = config.blood != 0;
    LoadCommandPresets(console.presets);
    console.presets.delay = 0;
    console.readClipboard = ReadClipboardText;

    ShowCursor(false);
    shell.speedRatio = 1.0f;
    debugBotOn = 0;
    ::ClearFloatingTexts(floatingTexts);
    shell.view.hudMode = HudFull;
    shell.view.ownBodyView = 0;

    ClearMessageLog(log);
    const char* echo = std::getenv("KESTRANE_LOG_STDOUT");
    // Only the exact text "1" turns the echo on; "true" or "01" leaves it off.
    echoLog = echo && std::strcmp(echo, "1") == 0;
    // Has to match the log's write index at this point, before the greeting is added, for the
    // first UpdateNetwork to print the greeting lines.
    echoNext = 0;
    char line[MessageLogLineChars + 1];
    std::snprintf(line, sizeof line, "Kestrane online test %s", VersionText);
    AddLogLineColored(log, line, LogGreeting);
    AddLogLineColored(log, "created by team VARSO", LogGreeting);
    if (shell.ioPacing == 1) AddLogLineColored(log, "debug A", LogDebugPacing);
    if (shell.ioPacing == 2) AddLogLineColored(log, "debug B", LogDebugPacing);

    // Comes before the settings are copied in, so that the reset cannot undo them, and NetStart
    // comes after them, so that it starts with the chosen address, port and limits.
    NetReset(*transport);
    if (shell.replayState != ReplayPlaying) {
        std::snprintf(transport->serverAddressText, sizeof transport->serverAddressText, "%s",
                      network.serverAddressText);
        std::snprintf(transport->portText, sizeof transport->portText, "%s", network.portText);
        transport->ioPacing = shell.ioPacing;
        if (shell.netRole == NetRoleServer) {
            // The player limit goes to both the transport and the player table, which must agree.
            // A client sets neither here.
            transport->maxPlayers = network.maxPlayers;
            players.maxPlayers = network.maxPlayers;
            net.timeLimitFrames = network.timeLimitFrames;
        }
        NetStart(*transport, shell.netRole);
        shell.screenState = ScreenStateConnecting;
        AddLogLineColored(log, shell.netRole == NetRoleServer ? "wait..." : "connecting...",
                          LogConnecting);
    } else {
        // A replay starts at the map list with twelve player slots; no
        // transport thread ever runs.
        NetResetSlot(*transport, 0);
        transport->netState = NetStateFailed;
        transport->maxPlayers = 12;
        shell.screenState = ScreenStateMenu;
        players.maxPlayers = 12;
        shell.replayMode = true;
        StartReplay(net);
    }
    // Runs last for live games and replays alike, once the transport, player limit and screen
    // state are set.
    InitNetworkGame(net);
    return 1;
}

// Takes things down from the network inwards: recording, replay and transport stop while the world
// and graphics still exist, and the engine's resources go afterwards. The ban list and the lobby
// need none of those resources, so they can wait until the end.
void OnlineGame::ShutdownGame() {
    if (shell.netRole == NetRoleServer) StopRecording(net);
    EndReplay(net);
    NetShutdown(*transport);
    ShowCursor(true);
    // The map context refers to the device that is released next, so net must let go of it first.
    net.mapStart = nullptr;
    ReleaseEngineResources(EngineResources{d3d, sound, soundLibraryLoaded, meshes, fonts, *blocks},
                           config);
    // The role is tested first, so a client never writes the ban list. A failed save is reported
    // but does not stop the shut-down.
    if (shell.netRole == NetRoleServer && !SaveBanList(net.banList, net.banListFile))
        std::fprintf(stderr, "%s could not be saved; the old list is kept\n", net.banListFile);
    // Last: a public server leaves the lobby's list (bounded in time).
    if (shell.netRole == NetRoleServer && lobby && lobby->publicServer.load() == 1)
        LobbyUnregister(*lobby);
}

// Passes itself to the engine's renderer as the scene drawer, and the renderer calls back into
// DrawScreen within its pass. The queue counts are refreshed beforehand so that this frame's debug
// lines show them.
void OnlineGame::RenderScene() {
    if (shell.netRole == NetRoleServer) {
        // The server's debug lines show each connection's waiting messages.
        for (int slot = 0; slot < PlayerRecordCount; ++slot)
            players.outgoingQueued[slot] = NetOutgoingCount(*transport, slot);
    }
    ::RenderScene(d3d, GameSceneInputs(shell, world), this);
}

void OnlineGame::DrawScreen(GfxDevice& device) {
    MessageLogScreen logScreen(log, d3d.textures);
    ScreenContext screen{shell,        config, world,         players,
                         d3d.textures, meshes, floatingTexts, logScreen};
    // Without a window the cursor keeps the position ScreenContext starts with.
    if (window) GetCursorClientPos(&screen.cursorX, &screen.cursorY);
    ::DrawScreen(device, screen);
}

// The leading :: is needed here and in the similar methods: the member hides the engine's function
// of the same name, and an unqualified call would not compile.
void OnlineGame::ResetHitFlash() {
    ::ResetHitFlash(world, shell);
}

void OnlineGame::ClearFloatingTexts() {
    ::ClearFloatingTexts(floatingTexts);
}

// The slot is checked at both ends, so true also means that ownPlayerSlot can be used as an index
// into the player records.
bool OnlineGame::ClientJoinedRunningGame() {
    // What the network driver last saw, not the live state: a connection
    // that fails in the last frame has not had its score saved yet.
    return net.lastNetState == NetStateRunning && players.ownPlayerSlot >= 0 &&
           players.ownPlayerSlot < PlayerRecordCount;
}

void OnlineGame::SaveScoreFile() {
    ::SaveScoreFile(players);
}
