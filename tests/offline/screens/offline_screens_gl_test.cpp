// The five offline screens drawn for real through the render pass on the GL
// device, with the sample data's offline pictures, models, glyph font and
// system font: a few chosen pixels of each, and each saved as a PNG for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/mission_table.h"
#include "engine/render/hud.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "engine/world/humans.h"
#include "offline/screens/offline_render.h"
#include "offline/screens/offline_screens.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/render_pass_gl_test.h"

namespace {

namespace fs = std::filesystem;

// A mission message 50 frames after it came up.
struct MessageHooks : OfflineFrameHooks {
    const char* message = nullptr;
    const char* MissionMessage(int32_t& frames) override {
        frames = 50;
        return message;
    }
};

class OfflineScreensGlTest : public RenderPassGlTest, SceneDrawer {
  protected:
    OfflineScreensGlTest() { state.profile = OfflineRenderProfile(); }
    void SetUp() override {
        RenderPassGlTest::SetUp();
        if (HasFatalFailure()) return;
        EnterRunFolder();
        const char* const* names = OfflineTextureNames();
        for (int slot = 0; slot < OfflineTextureSlotCount; ++slot)
            if (names[slot]) LoadTextureSlot(state.textures, *device_, slot, names[slot], 0);
        LoadTextureSlot(state.textures, *device_, TexFont, FontTextureName, 1);
        LoadTextureSlot(state.textures, *device_, TexSky, "./data/sky/sky1.jpg", 0);
        LoadTextureSlot(state.textures, *device_, TexBriefing1, "./data/briefing/map1.jpg", 0);
        LoadTextureSlot(state.textures, *device_, TexBriefing2, "./data/briefing/map2.jpg", 0);
        LoadTextureSlot(state.textures, *device_, 0, "./data/tex/brick.bmp", 4);
        LoadStartupMeshes(*device_, meshes);
        CreateSystemFont(*device_, fonts, 0, 18);

        SetDefaultConfig(config);
        config.brightness = 0;
        config.crosshairChange = 0;
        world->blocks = map.get();
        world->config = &config;
        world->skyNumber = 1;
        ASSERT_NO_FATAL_FAILURE(BuildYard(*world));
        shell.view = ViewState{};
        shell.fps = 33;
        UpdatePlayerCamera(*world, shell);
        ClearFloatingTexts(floating);
    }
    void TearDown() override {
        if (device_) {
            ReleaseSystemFont(*device_, fonts, 0);
            ReleaseMeshes(*device_, meshes);
        }
        RenderPassGlTest::TearDown();
    }

    void DrawScreen(GfxDevice& device) override {
        ScreenContext screen{shell,          config, *world,   players,
                             state.textures, meshes, floating, NoScreenLog()};
        screen.cursorX = cursorX;
        screen.cursorY = cursorY;
        OfflineScreenContext context{screen, fonts, game, *mission, hooks};
        DrawOfflineScreen(device, context);
    }
    void Render(ScreenState screenState, int32_t screenFrames) {
        shell.screenState = screenState;
        shell.screenFrames = screenFrames;
        RenderScene(state, OfflineSceneInputs(shell, *world, game.playerHuman), this);
        Read();
    }
    // The sum of r, g and b of the pixels in the rectangle.
    long Brightness(int x0, int y0, int x1, int y1) const {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = Pixel(x, y);
                sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            }
        return sum;
    }

    MeshTable meshes;
    SystemFonts fonts;
    std::unique_ptr<World> world = std::make_unique<World>();
    ShellState shell;
    ConfigData config;
    PlayerTable players;
    FloatingTexts floating;
    OfflineState game;
    std::unique_ptr<MissionData> mission = std::make_unique<MissionData>();
    MessageHooks hooks;
    int cursorX = 0, cursorY = 0;
};

TEST_F(OfflineScreensGlTest, OpeningInItsLetterboxWithCreditsAndFades) {
    ASSERT_GE(AddFloatingText(floating, 60, 150, 20, 20, "GRAPHIC", 255, 255, 255), 0);
    floating.slot[0].age = 50;
    Render(ScreenStateOpening, 200);
    SavePicture("offline_opening.png");
    // Opaque black bars above and below; the world and the credit between.
    EXPECT_EQ(CountNear(0, 0, 640, 40, 0xFF000000u, 0), 640 * 40);
    EXPECT_EQ(CountNear(0, 440, 640, 480, 0xFF000000u, 0), 640 * 40);
    const long open = Brightness(0, 40, 640, 440);
    EXPECT_GT(open, 640L * 400 * 30);
    EXPECT_GT(CountNear(60, 150, 200, 170, 0xFFFFFFFFu), 40);

    // Fading in at frame 10 and out at frame 450: darker; black from 500.
    Render(ScreenStateOpening, 10);
    EXPECT_LT(Brightness(0, 40, 640, 440), open / 2);
    Render(ScreenStateOpening, 450);
    EXPECT_LT(Brightness(0, 40, 640, 440), open * 9 / 10);
    Render(ScreenStateOpening, 520);
    EXPECT_EQ(CountNear(0, 180, 640, 480, 0xFF000000u, 0), 640 * 300);
    // The credits are drawn over the veil.
    EXPECT_GT(CountNear(60, 150, 200, 170, 0xFFFFFFFFu), 40);
}

TEST_F(OfflineScreensGlTest, MissionListWithDimmedUpArrowAndTheRowUnderTheMouse) {
    shell.savedListScroll = 255;
    game.scrollThumbLength = 41;
    game.missionRow = 2;
    cursorX = 300;
    cursorY = 230;
    Render(ScreenStateMenu, 0);
    SavePicture("offline_mission_list.png");
    for (int row = 0; row < MissionListRows; ++row) {
        SCOPED_TRACE(row);
        const int y = 170 + 30 * row;
        const uint32_t colour = row == 2 ? 0xFFFF8C8Cu : 0xFF8C8CFFu;
        EXPECT_GT(CountNear(280, y, 600, y + 25, colour), 40);
    }
    // The dimmed "<  UP  >" has no white pixel; "< DOWN >" has many.
    EXPECT_EQ(CountNear(279, 139, 479, 164, 0xFFFFFFFFu, 20), 0);
    EXPECT_GT(CountNear(279, 409, 479, 434, 0xFFFFFFFFu), 40);
    // The idle thumb is yellow at the top of the track.
    const uint32_t thumb = Pixel(630, 160);
    EXPECT_GT(int((thumb >> 16) & 0xFF), 150);
    EXPECT_GT(int((thumb >> 8) & 0xFF), 150);
    EXPECT_LT(int(thumb & 0xFF), 90);
    // Without add-ons there is no toggle line under the panel.
    EXPECT_EQ(CountNear(279, 441, 620, 461, 0xFFFFFFFFu, 20), 0);

    // Scrolled by one the up arrow is white; with add-ons the toggle shows.
    game.addonCount = 2;
    Render(ScreenStateMenu, 1);
    EXPECT_GT(CountNear(279, 139, 479, 164, 0xFFFFFFFFu), 40);
    EXPECT_GT(CountNear(279, 439, 620, 461, 0xFFFFFFFFu), 40);
}

TEST_F(OfflineScreensGlTest, BriefingWithHeaderTitlePicturesAndText) {
    game.missionRow = 0;
    std::snprintf(mission->briefingText, sizeof mission->briefingText, "%s",
                  "Walk to the gate.\nMind the pen.");
    shell.frameCounter = 0;
    Render(ScreenStateBriefing, 1);
    SavePicture("offline_briefing.png");
    EXPECT_GT(CountNear(80, 30, 560, 70, 0xFFF0DC14u), 100);        // "BRIEFING"
    EXPECT_GT(CountNear(100, 90, 540, 114, 0xFFFF6414u, 10), 40);   // the title
    EXPECT_GT(CountNear(230, 180, 630, 220, 0xFFFFFFFFu, 40), 30);  // the text
    EXPECT_GT(CountNear(250, 430, 502, 454, 0xFFFAFAFAu), 40);      // "RAIDFALL MODE!"
    // Two pictures, one above the other, where the page is otherwise dark.
    EXPECT_GT(Brightness(45, 135, 195, 275), Brightness(450, 250, 600, 390) + 150L * 140 * 30);
    EXPECT_GT(Brightness(45, 305, 195, 445), Brightness(450, 250, 600, 390) + 150L * 140 * 30);
}

TEST_F(OfflineScreensGlTest, GameWithTheOfflineHudMessageAndHitFlash) {
    game.playerHuman = 0;
    world->humans[0].hp = 60;
    shell.fps = 25;
    hooks.message = "Reach the gate";
    Render(ScreenStatePlaying, 255);
    SavePicture("offline_game.png");
    // "  HP " and the bar in the health colour of 60.
    EXPECT_GT(CountNear(59, 435, 113, 459, 0xFFCBFF00u), 15);
    EXPECT_GT(CountNear(132, 435, 258, 459, 0xFFCBFF00u, 40), 10);  // thin bars
    EXPECT_GT(CountNear(23, 385, 167, 409, 0xFFFFFFFFu), 40);       // the rounds
    // The processing speed in magenta at the top right.
    int magenta = 0;
    for (int y = 5; y < 23; ++y)
        for (int x = 355; x < 635; ++x) {
            const uint32_t p = Pixel(x, y);
            magenta += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) > 180;
        }
    EXPECT_GT(magenta, 40);
    // The mission message in white under the crosshair.
    EXPECT_GT(CountNear(200, 340, 440, 360, 0xFFFFFFFFu, 30), 20);

    world->humans[0].hitDirection = 45;
    Render(ScreenStatePlaying, 255);
    SavePicture("offline_game_hit_flash.png");
    const uint32_t flash = Pixel(600, 200);
    EXPECT_GT(int((flash >> 16) & 0xFF), 190);
    EXPECT_LT(int(flash & 0xFF), 80);
    EXPECT_EQ(world->humans[0].hitDirection, HitDirectionNone);
}

TEST_F(OfflineScreensGlTest, ResultWithBannerAndStatistics) {
    game.missionRow = 0;
    game.missionFrames = 667;
    game.statistics = MissionStatistics{10, 4, 1, 1, 0, 0};
    game.missionResult = MissionWin;
    Render(ScreenStateResult, 0);
    SavePicture("offline_result_win.png");
    EXPECT_GT(CountNear(100, 150, 540, 180, 0xFF0AFF14u), 60);  // "W I N"
    EXPECT_EQ(CountNear(100, 150, 540, 180, 0xFFFF0000u), 0);
    for (int line = 0; line < 5; ++line)
        EXPECT_GT(CountNear(100, 210 + 50 * line, 540, 240 + 50 * line, 0xFFFFFFFFu), 60) << line;

    game.missionResult = MissionDefeat;
    Render(ScreenStateResult, 0);
    SavePicture("offline_result_defeat.png");
    EXPECT_GT(CountNear(100, 150, 540, 180, 0xFFFF0000u), 60);  // "DEFEAT"
    EXPECT_EQ(CountNear(100, 150, 540, 180, 0xFF0AFF14u), 0);
}

}  // namespace
