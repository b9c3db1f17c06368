// Start-up and shut-down of the online program on the null graphics device,
// in a copy of the run folder: what each finds, fills and leaves.
#include "online/online_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class OnlineGameTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path previous;
    ShellState shell;
    ConfigData config;
    GameRandom random;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrane_online_game_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(fs::path(KESTRANE_RUN_DIR) / "data", dir / "data", fs::copy_options::recursive);
        fs::copy_file(fs::path(KESTRANE_RUN_DIR) / "libsndlite.so", dir / "libsndlite.so");
        previous = fs::current_path();
        fs::current_path(dir);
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

TEST_F(OnlineGameTest, GreetingLinesByPacingAndRole) {
    struct Case {
        int32_t ioPacing;
        NetRole role;
        ReplayState replay;
        const char* lines[4];
    };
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
         {"Kestrane online test 1.8", "created by team VARSO", "", ""}},
    };
    for (const Case& c : cases) {
        shell = ShellState{};
        shell.ioPacing = c.ioPacing;
        shell.netRole = c.role;
        shell.replayState = c.replay;
        OnlineGame game(shell, config, random);
        game.d3d.backend = NullGraphicsBackend();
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
    ASSERT_EQ(game.InitGame(), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.missingModels, 1);
    EXPECT_EQ(game.missingTextures, 1);
    EXPECT_NE(err.find("model ./data/model/leg.x could not be loaded"), std::string::npos) << err;
    EXPECT_NE(err.find("texture ./data/scope.dds could not be loaded"), std::string::npos) << err;
    game.ShutdownGame();
}

}  // namespace
