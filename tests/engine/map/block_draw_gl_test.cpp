// Blocks drawn on the real GL device inside the render pass: a face is seen
// from the side its normal points to, in its grey, with its texture
// modulated; from inside a block its faces are culled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/map/block_data.h"
#include "engine/render/render_scene.h"
#include "platform/screenshot.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/render_pass_gl_test.h"

namespace {

struct BlockDrawer : SceneDrawer {
    const BlockMap* map = nullptr;
    const TextureTable* textures = nullptr;
    void DrawScreen(GfxDevice& device) override { DrawBlocks(*map, device, *textures); }
};

class BlockDrawGlTest : public RenderPassGlTest {
  protected:
    void SetUp() override {
        RenderPassGlTest::SetUp();
        if (HasFatalFailure()) return;
        drawer.map = map.get();
        drawer.textures = &state.textures;
    }
    // Renders the map from the camera and returns the pixel at the centre.
    uint32_t CentreFrom(float x, float y, float z, float yaw, float pitch = 0) {
        SceneInputs in;
        in.playing = true;
        in.cameraX = x;
        in.cameraY = y;
        in.cameraZ = z;
        in.cameraYaw = yaw;
        in.cameraPitch = pitch;
        RenderScene(state, in, &drawer);
        Read();
        return Pixel(320, 240);
    }

    BlockDrawer drawer;
};

constexpr uint32_t ClearColour = 0xFF0F0F0F;
uint32_t Grey(uint32_t g) {
    return 0xFF000000u | g << 16 | g << 8 | g;
}

TEST_F(BlockDrawGlTest, FacesShowTheirGreyFromOutsideAndAreCulledFromInside) {
    SetBoxes(*map, {{-1, -1, 2, 1, 1, 4}});  // 2 to 4 ahead along +z, nearer than the fog
    BuildBlockGeometry(*map, *state.d3dDevice);
    const float pi = 3.14159265f;
    // Looking along +z at the -z face (face 2, grey 199).
    EXPECT_EQ(CentreFrom(0, 0, 0, 0), Grey(199));
    if (const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR")) {
        EXPECT_TRUE(
            SavePng((std::string(dir) + "/block_draw.png").c_str(), 640, 480, pixels_.data()));
    }
    // From +x looking along -x at the +x face (171), from -x at the -x face (214),
    // from behind at the +z face (186).
    EXPECT_EQ(CentreFrom(3, 0, 3, -pi / 2), Grey(171));
    EXPECT_EQ(CentreFrom(-3, 0, 3, pi / 2), Grey(214));
    EXPECT_EQ(CentreFrom(0, 0, 6, pi), Grey(186));
    // From above looking down at the top (233), from below up at the bottom
    // (152): a positive pitch looks up.
    EXPECT_EQ(CentreFrom(0, 3, 3, 0, -pi / 2), Grey(233));
    EXPECT_EQ(CentreFrom(0, -3, 3, 0, pi / 2), Grey(152));
    // Inside the block every face turns its back: nothing is drawn.
    EXPECT_EQ(CentreFrom(0, 0, 3, 0), ClearColour);
}

TEST_F(BlockDrawGlTest, TextureIsModulatedByTheGreyAndUnusedNumbersAreNotDrawn) {
    Block b = BoxBlock({-1, -1, 2, 1, 1, 4});
    for (int f = 0; f < 6; f++) {
        b.texture[f] = 12;  // collision only
        for (int j = 0; j < 4; j++)
            b.u[f * 4 + j] = b.v[f * 4 + j] = 0.5f;
    }
    SetBlocks(*map, {b});
    BuildBlockGeometry(*map, *state.d3dDevice);
    EXPECT_EQ(CentreFrom(0, 0, 0, 0), ClearColour);

    b.texture[2] = 7;
    SetBlocks(*map, {b});
    BuildBlockGeometry(*map, *state.d3dDevice);
    // A flat red texture in slot 7: red x 199, no green or blue.
    std::vector<uint32_t> red(16 * 16, 0xFFFF0000u);
    state.textures.slot[7] = state.d3dDevice->CreateTexture(16, 16, 4, red.data());
    uint32_t p = CentreFrom(0, 0, 0, 0);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 199, 1);
    EXPECT_EQ(p & 0xFFFF, 0u);
}

}  // namespace
