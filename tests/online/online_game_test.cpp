// Start-up and shut-down of the online program on the null graphics device,
// in a copy of the run folder: what each finds, fills and leaves.
#include "online/online_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/engine/drawn_screen.h"
#include "tests/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Takes OnlineGame from InitGame to ShutdownGame and looks at what it leaves in the shell, the
// log, the transport and the folder. The shell belongs to the fixture and the game works on it in
// place, so tests read results from it and reset it for a second game only after the first has
// shut down. The graphics backend, port text and replay path are set between construction and
// InitGame, which uses them. Some tests skip InitGame and set fields by hand to check a single
// decision.
class OnlineGameTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path previous;
    ShellState shell;
    ConfigData config;
    GameRandom random;

    void SetUp() override {
        dir = MakeScratchFolder("kestrane_online_game_");
        // Tests delete models and write a ban list, so they work on a copy and the run folder is
        // only read.
        fs::copy(fs::path(KESTRANE_RUN_DIR) / "data", dir / "data", fs::copy_options::recursive);
        fs::copy_file(fs::path(KESTRANE_RUN_DIR) / "libsndlite.so", dir / "libsndlite.so");
        previous = fs::current_path();
        // The program's paths, such as ./data/model/leg.x, are relative, so the copy has to be the
        // current folder before InitGame.
        fs::current_path(dir);
        // Sends message boxes to stderr, where the failure tests capture and compare their text.
        setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
        SetDefaultConfig(config);
        config.sound = 0;  // no audio device here
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

TEST_F(OnlineGameTest, StartsWithEverySlotFilledAndReleasesEverything) {
    shell.netRole = NetRoleServer;
    OnlineGame game(shell, config, random);
    game.d3d.backend = NullGraphicsBackend();
    ASSERT_EQ(game.InitGame(), 1);
    ASSERT_NE(game.d3d.d3dDevice, nullptr);
    EXPECT_EQ(game.missingModels, 0);
    EXPECT_EQ(game.missingTextures, 0);
    EXPECT_NE(game.meshes.mesh[47], nullptr);  // an in-between frame
    EXPECT_EQ(game.meshes.subsetCount[47], game.meshes.subsetCount[17]);
    EXPECT_EQ(shell.screenState, ScreenStateConnecting);
    EXPECT_FLOAT_EQ(shell.speedRatio, 1.0f);
    EXPECT_EQ(shell.view.hudMode, HudFull);
    // Sound switched off: the library is there but not started.
    EXPECT_TRUE(game.soundLibraryLoaded);
    EXPECT_EQ(game.loadedSounds, 0);

    game.ShutdownGame();
    EXPECT_EQ(game.d3d.d3dDevice, nullptr);
    EXPECT_EQ(game.meshes.mesh[0], nullptr);
}

// The exit's score save follows what the network driver last saw: a
// connection that failed in the last frame still counts its game.
TEST_F(OnlineGameTest, ExitScoreSaveReadsTheDriversLastState) {
    shell.netRole = NetRoleClient;
    OnlineGame game(shell, config, random);
    // The first two cases make the two states disagree, so the answer shows which one is read:
    // lastNetState, not the transport's netState. In the third, the slot of -1 alone turns the
    // answer to false, although the last state is running.
    game.players.ownPlayerSlot = 3;
    game.transport->netState = NetStateFailed;
    game.net.lastNetState = NetStateRunning;
    EXPECT_TRUE(game.ClientJoinedRunningGame());
    game.transport->netState = NetStateRunning;
    game.net.lastNetState = NetStateFailed;
    EXPECT_FALSE(game.ClientJoinedRunningGame());
    game.net.lastNetState = NetStateRunning;
    game.players.ownPlayerSlot = -1;
    EXPECT_FALSE(game.ClientJoinedRunningGame());
    game.transport->netState = NetStateIdle;
}

TEST_F(OnlineGameTest, GreetingLinesByPacingAndRole) {
    struct Case {
        int32_t ioPacing;
        NetRole role;
        ReplayState replay;
        const char* lines[4];
    };
    // The first two lines are fixed. A non-zero ioPacing puts a grey debug line third and pushes
    // the role's line to fourth: "wait..." for a server, "connecting..." for a client. A replay
    // uses both places, here ending in an error because the path set below cannot be opened, and
    // still moves to the menu state.
    const Case cases[] = {
        {0,
         NetRoleClient,
         ReplayNone,
         {"Kestrane online test 1.8", "created by team VARSO", "connecting...", ""}},
        {1,
         NetRoleServer,
         ReplayNone,
         {"Kestrane online test 1.8", "created by team VARSO", "debug A", "wait..."}},
        {2,
         NetRoleClient,
         ReplayNone,
         {"Kestrane online test 1.8", "created by team VARSO", "debug B", "connecting..."}},
        {0,
         NetRoleClient,
         ReplayPlaying,
         {"Kestrane online test 1.8", "created by team VARSO", "replay start",
          "replay file open error"}},
    };
    for (const Case& c : cases) {
        shell = ShellState{};
        shell.ioPacing = c.ioPacing;
        shell.netRole = c.role;
        shell.replayState = c.replay;
        OnlineGame game(shell, config, random);
        game.d3d.backend = NullGraphicsBackend();
        game.net.replay.path = "/nonexistent/replay.dat";
        ASSERT_EQ(game.InitGame(), 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_STREQ(game.log.lines[i], c.lines[i]) << i;
        EXPECT_EQ(game.log.colours[0], 0xFFFFFFFFu);
        if (c.ioPacing) {
            EXPECT_EQ(game.log.colours[2], 0xFFB4B4B4u);
        }
        EXPECT_EQ(shell.screenState,
                  c.replay == ReplayPlaying ? ScreenStateMenu : ScreenStateConnecting);
        game.ShutdownGame();
    }
}

TEST_F(OnlineGameTest, ServerTransportListensAndReplayStartsNone) {
    shell.netRole = NetRoleServer;
    OnlineGame game(shell, config, random);
    game.d3d.backend = NullGraphicsBackend();
    // Port 0 lets the system choose a free port, so no fixed number can clash with one in use; the
    // chosen one shows up in listenPort.
    std::snprintf(game.network.portText, sizeof game.network.portText, "0");
    game.network.maxPlayers = 4;
    ASSERT_EQ(game.InitGame(), 1);
    // listenPort may still be 0 when InitGame returns, so it is polled: 200 rounds of 5 ms, about
    // one second of waiting.
    for (int i = 0; i < 200 && game.transport->listenPort == 0; ++i)
        usleep(5000);
    EXPECT_NE(game.transport->listenPort, 0);
    EXPECT_EQ(game.transport->maxPlayers, 4);
    game.ShutdownGame();
    EXPECT_EQ(game.transport->connectionThreadRunning, 0);

    shell = ShellState{};
    shell.netRole = NetRoleClient;
    shell.replayState = ReplayPlaying;
    OnlineGame replay(shell, config, random);
    replay.d3d.backend = NullGraphicsBackend();
    ASSERT_EQ(replay.InitGame(), 1);
    // A replay opens no connection: the state is failed from the start, no thread runs, and the
    // player limit is 12.
    EXPECT_EQ(replay.transport->netState, NetStateFailed);
    EXPECT_EQ(replay.transport->maxPlayers, 12);
    EXPECT_EQ(replay.transport->connectionThreadRunning, 0);
    replay.ShutdownGame();
}

TEST_F(OnlineGameTest, ServerKeepsItsBanListAndEveryPeerMeasuresItsModels) {
    const auto readBanList = [] {
        std::ifstream in("banlist.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Lower case going in and upper case coming out shows that the server parsed the list and
    // wrote it anew instead of appending to the file.
    std::ofstream("banlist.txt") << "0a-0b-0c\n";
    EnvId added;
    added.bytes[0] = 0xEE;
    // Server first, since the client round checks the file it left. The client adds the same id to
    // a list it did not read, so if it saved, the file would shrink to EE-00-00 alone.
    for (NetRole role : {NetRoleServer, NetRoleClient}) {
        shell = ShellState{};
        shell.netRole = role;
        OnlineGame game(shell, config, random);
        game.d3d.backend = NullGraphicsBackend();
        std::snprintf(game.network.portText, sizeof game.network.portText, "0");
        std::snprintf(game.network.serverAddressText, sizeof game.network.serverAddressText,
                      "127.0.0.1");
        ASSERT_EQ(game.InitGame(), 1);
        // Only a server reads the list.
        EXPECT_EQ(game.net.banList.count, role == NetRoleServer ? 1 : 0);
        for (MeshSlot slot = 0; slot < MeshSlotCount; ++slot) {
            const float* e = game.net.meshExtents.extent[slot];
            // Ties measuring to loading in both directions: an empty slot has to sum to zero and a
            // loaded one to more.
            EXPECT_EQ(e[0] + e[1] + e[2] > 0.0f, game.meshes.mesh[slot] != nullptr) << slot;
        }
        AddBannedEnvId(game.net.banList, added);
        game.ShutdownGame();
        // The server writes it back; a client leaves the file alone.
        EXPECT_EQ(readBanList(), "0A-0B-0C\nEE-00-00\n");
    }
}

TEST_F(OnlineGameTest, MissingSoundLibraryEndsStartUpBeforeTheDevice) {
    fs::remove(dir / "libsndlite.so");
    OnlineGame game(shell, config, random);
    game.d3d.backend = NullGraphicsBackend();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(game.InitGame(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("error|dll load failed\n"), std::string::npos) << err;
    EXPECT_EQ(game.d3d.d3dDevice, nullptr);
}

TEST_F(OnlineGameTest, MissingModelsAreCountedAndNamed) {
    fs::remove(dir / "data" / "model" / "leg.x");
    fs::remove(dir / "data" / "scope.dds");
    OnlineGame game(shell, config, random);
    game.d3d.backend = NullGraphicsBackend();
    ::testing::internal::CaptureStderr();
    // Unlike the sound library, an absent model or texture does not stop start-up: InitGame still
    // returns 1, and the gap shows in the counters and on stderr.
    ASSERT_EQ(game.InitGame(), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.missingModels, 1);
    EXPECT_EQ(game.missingTextures, 1);
    EXPECT_NE(err.find("model ./data/model/leg.x could not be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find("texture ./data/scope.dds could not be loaded"), std::string::npos) << err;
    game.ShutdownGame();
}

}  // namespace

namespace {

// The screens through the program's own drawer, into a recording device.
RecordingDevice* recording = nullptr;
// Besides returning the device to the backend's caller, this keeps its address in recording, the
// test's way to the recorded draws. The test clears that pointer after ShutdownGame, when the game
// has let go of the device.
GfxDevice* CreateRecordingDevice(void*, const GfxPresentParams&, GfxDeviceChoice) {
    return recording = new RecordingDevice;
}

TEST_F(OnlineGameTest, ConnectingLogAndServerMapListAreDrawn) {
    shell.netRole = NetRoleServer;
    OnlineGame game(shell, config, random);
    game.d3d.backend = NullGraphicsBackend();
    game.d3d.backend.createDevice = CreateRecordingDevice;
    std::snprintf(game.network.portText, sizeof game.network.portText, "0");
    ASSERT_EQ(game.InitGame(), 1);
    const GfxTexture* font = game.d3d.textures.slot[TexFont];
    ASSERT_NE(font, nullptr);

    game.RenderScene();
    DrawnScreen s = ReadDrawnScreen(recording->draws, font);
    EXPECT_NE(s.Text("Kestrane online test 1.8", 0xFFFFFFFFu), nullptr);
    EXPECT_NE(s.Text("wait...", LogConnecting), nullptr);
    EXPECT_FALSE(s.HasText("BUILDING_TDM"));

    // Emptied between the two frames, so that the next read sees the menu frame alone and no text
    // left from the connecting screen.
    recording->draws.clear();
    shell.screenState = ScreenStateMenu;
    shell.screenFrames = 0;
    shell.mapIndex = -1;
    game.RenderScene();
    s = ReadDrawnScreen(recording->draws, font);
    const DrawnItem* row = s.Text("BUILDING_TDM", 0xFF8C8CFFu);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->y1, 250);
    EXPECT_TRUE(s.HasText("ONLINEtest"));
    // The recent log lines beside the list.
    EXPECT_NE(s.Text("wait...", LogConnecting), nullptr);
    game.ShutdownGame();
    recording = nullptr;
}

}  // namespace

namespace {

// The bot drives the player's own human, not whichever human the view shows,
// and nothing before the player has a human.
TEST_F(OnlineGameTest, DebugBotDrivesOnlyTheOwnHuman) {
    shell.netRole = NetRoleClient;
    OnlineGame game(shell, config, random);
    game.world.humans[3].state = HumanAlive;  // own, empty-handed
    game.world.humans[5].state = HumanAlive;
    // The viewed human gets a loaded weapon and the own one none, so the bot's later choice to
    // fetch a weapon points to human 3, not human 5.
    game.world.humans[5].weapon[0] = WeaponMp5;
    game.world.humans[5].loaded[0] = 30;
    shell.view.viewHuman = 5;
    EXPECT_FALSE(game.DebugBotOn());
    SetCommandLine(game.log, "bot");
    ExecuteCommand(game.console);
    EXPECT_TRUE(game.DebugBotOn());

    // The bot is on, but the player has been given no slot or human here. An unchanged random
    // state shows that the update did not even draw a number.
    const uint32_t before = random.state;
    game.UpdateDebugBot();
    EXPECT_EQ(random.state, before);
    EXPECT_EQ(game.debugBot.state, DebugBotIdle);

    game.players.ownPlayerSlot = 1;
    // The slot leads to a record and the record to a human: slot 1, human 3.
    game.players.records[1].human = 3;
    game.UpdateDebugBot();
    EXPECT_EQ(game.debugBot.state, DebugBotFetchWeapon);
    EXPECT_EQ(game.world.humans[5].controlBits, 0);
}

}  // namespace
