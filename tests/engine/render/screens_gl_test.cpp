// The screens drawn for real through the render pass on the GL device, with
// the sample data's font, pictures, models and skins: the server's map
// list, a map with humans under the full HUD, and the score table. Checked
// at chosen places and saved as PNGs for a person to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/hud.h"
#include "engine/render/screens.h"
#include "engine/world.h"
#include "engine/world/camera.h"
#include "engine/world/humans.h"
#include "platform/screenshot.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/render_pass_gl_test.h"

namespace {

namespace fs = std::filesystem;

struct ContextDrawer : SceneDrawer {
    ScreenContext* screen = nullptr;
    void DrawScreen(GfxDevice& device) override { ::DrawScreen(device, *screen); }
};

class ScreensGlTest : public RenderPassGlTest {
  protected:
    void SetUp() override {
        run = KESTRANE_RUN_DIR;
        ASSERT_TRUE(fs::exists(run / "data/char.dds")) << "no sample data in " << run;
        RenderPassGlTest::SetUp();
        if (HasFatalFailure()) return;
        EnterRunFolder();
        for (int slot = 0; slot < TextureSlotCount; ++slot)
            if (TextureNames[slot])
                LoadTextureSlot(state.textures, *device_, slot, TextureNames[slot], 0);
        LoadTextureSlot(state.textures, *device_, TexFont, FontTextureName, 1);
        LoadTextureSlot(state.textures, *device_, TexSky, "./data/sky/sky1.bmp", 0);
        LoadTextureSlot(state.textures, *device_, 0, "./data/tex/brick.bmp", 4);
        LoadStartupMeshes(*device_, meshes);

        SetDefaultConfig(config);
        config.brightness = 0;
        config.crosshairChange = 0;
        world->blocks = map.get();
        world->config = &config;
        ClearFloatingTexts(floating);
        shell.speedRatio = 1.0f;
        shell.savedListScroll = 255;
        shell.screenFrames = 255;
        drawer.screen = &screen;
    }
    void TearDown() override {
        if (device_) ReleaseMeshes(*device_, meshes);
        RenderPassGlTest::TearDown();
    }

    void Render() {
        RenderScene(state, GameSceneInputs(shell, *world), &drawer);
        Read();
    }
    int CountDifferent(const std::vector<uint32_t>& other, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Pixel(x, y) != other[y * GfxScreenWidth + x];
        return n;
    }

    // The yard with the enemy a player and a team mate beside it.
    void Yard() {
        ASSERT_NO_FATAL_FAILURE(BuildYard(*world));
        ASSERT_EQ(AddHuman(*world, -2.5f, 0, 7, 2.5f, 0, 0, -1, -1, 0), 2);
        Human& own = world->humans[0];
        own.hp = 60;
        own.aimError = 2;
        own.ownerPlayer = 0;
        world->humans[1].ownerPlayer = 3;
        world->humans[2].ownerPlayer = 4;
        std::strcpy(players.records[3].name, "bob");
        players.ownPlayerSlot = 0;
        players.records[0].human = 0;
        world->skyNumber = 1;
        shell.screenState = ScreenStatePlaying;
        shell.netRole = NetRoleClient;
        shell.view = ViewState{};
        UpdatePlayerCamera(*world, shell);
    }

    fs::path run;
    MeshTable meshes;
    std::unique_ptr<World> world = std::make_unique<World>();
    ShellState shell;
    ConfigData config;
    PlayerTable players;
    FloatingTexts floating;
    ScreenContext screen{shell,          config, *world,   players,
                         state.textures, meshes, floating, NoScreenLog()};
    ContextDrawer drawer;
};

TEST_F(ScreensGlTest, ServerMapListWithTheRowUnderTheMouse) {
    shell.screenState = ScreenStateMenu;
    shell.netRole = NetRoleServer;
    shell.screenFrames = 0;
    shell.mapIndex = 2;
    screen.cursorX = 600;
    screen.cursorY = 150;
    Render();
    SavePicture("screens_map_list.png");
    // Rows 0 to 5 in the list colour, row 2 lit; glyph cells are opaque
    // inside, so their own colour shows unblended.
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const int y = 250 + 30 * row;
        const uint32_t colour = row == 2 ? 0xFFFF8C8Cu : 0xFF8C8CFFu;
        EXPECT_GT(CountNear(280, y, 580, y + 25, colour), 40);
        EXPECT_EQ(CountNear(280, y, 580, y + 25, row == 2 ? 0xFF8C8CFFu : 0xFFFF8C8Cu), 0);
    }
    // "< DOWN >" in white; no "<  UP  >" at the top of the list.
    EXPECT_GT(CountNear(279, 429, 479, 454, 0xFFFFFFFFu), 40);
    EXPECT_EQ(CountNear(279, 219, 479, 244, 0xFFFFFFFFu), 0);
    // The mouse cross in red through the list's empty right-hand side.
    const uint32_t cross = Pixel(600, 470);
    EXPECT_GT(int((cross >> 16) & 0xFF), 170);
    EXPECT_LT(int((cross >> 8) & 0xFF), 60);
    // The version, white, ending at 635.
    EXPECT_GT(CountNear(575, 64, 635, 84, 0xFFFFFFFFu), 15);
}

TEST_F(ScreensGlTest, MapWithHumansUnderTheFullHud) {
    Yard();
    // The same frame without the other two humans, for comparison.
    world->humans[1].state = HumanFree;
    world->humans[2].state = HumanFree;
    Render();
    const std::vector<uint32_t> empty = pixels_;
    world->humans[1].state = HumanAlive;
    world->humans[2].state = HumanAlive;
    Render();
    SavePicture("screens_game_hud.png");

    // The enemy stands in the middle below the crosshair, the team mate to
    // the left.
    EXPECT_GT(CountDifferent(empty, 300, 260, 340, 320), 600);
    EXPECT_GT(CountDifferent(empty, 160, 250, 300, 330), 200);
    // The sky above the wall.
    const uint32_t sky = Pixel(320, 120);
    EXPECT_NE(sky, 0xFF0F0F0Fu);
    // Health 60: "STATE" and "CAUTION" in 0xFFCBFF00.
    EXPECT_GT(CountNear(23, 435, 113, 459, 0xFFCBFF00u), 15);
    EXPECT_GT(CountNear(132, 435, 258, 459, 0xFFCBFF00u), 60);
    // The rounds in white, the weapon's name in white on the right panel.
    EXPECT_GT(CountNear(23, 385, 167, 409, 0xFFFFFFFFu), 40);
    EXPECT_GT(CountNear(394, 386, 458, 406, 0xFFFFFFFFu), 20);
    // The red crosshair strokes left and right of the middle.
    EXPECT_GT(CountNear(306, 238, 317, 243, 0xFFFF0000u), 5);
    EXPECT_GT(CountNear(323, 238, 335, 243, 0xFFFF0000u), 5);
    // The enemy's name tag in blue under the crosshair.
    EXPECT_GT(CountNear(257, 330, 383, 346, 0xFF6464FFu), 20);

    // A hit turns the screen red once; the frame's reset ends it.
    world->humans[0].hitDirection = 45;
    Render();
    SavePicture("screens_hit_flash.png");
    const uint32_t flash = Pixel(600, 200);
    EXPECT_GT(int((flash >> 16) & 0xFF), 190);
    EXPECT_LT(int(flash & 0xFF), 80);
    shell.frameDrawn = 1;
    ResetHitFlash(*world, shell);
    Render();
    EXPECT_NE(Pixel(600, 200), flash);
}

TEST_F(ScreensGlTest, ScoreTableOverTheGame) {
    Yard();
    players.maxPlayers = 10;
    players.records[0].joined = 1;
    std::strcpy(players.records[0].name, "alice");
    players.records[0].colour = 0xFFFF3C3Cu;
    players.records[0].score = 12;
    players.records[3].joined = 1;
    players.records[3].colour = 0xFF6464FFu;
    shell.keys.current[VkF12] = 0x80;
    Render();
    SavePicture("screens_scoreboard.png");
    // The header in green, alice's line in red, bob's in blue, and the dark
    // box behind them down to y 380.
    EXPECT_GT(CountNear(47, 100, 341, 118, 0xFF64FF64u), 40);
    EXPECT_GT(CountNear(47, 120, 397, 138, 0xFFFF3C3Cu), 40);
    EXPECT_GT(CountNear(47, 180, 397, 198, 0xFF6464FFu), 40);
    // The joined slot's number, pale, at the right end of its line.
    int brightest = 0;
    for (int y = 120; y < 138; ++y)
        for (int x = 569; x < 581; ++x)
            brightest = std::max(brightest, int(Pixel(x, y) & 0xFF));
    EXPECT_GT(brightest, 110);
    const uint32_t box = Pixel(500, 370);
    EXPECT_LT(int((box >> 16) & 0xFF) + int((box >> 8) & 0xFF) + int(box & 0xFF), 200);
}

}  // namespace
