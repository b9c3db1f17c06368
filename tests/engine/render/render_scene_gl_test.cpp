// The render pass on the real GL device: a frame with nothing filled in is
// the clear colour; a screen drawn inside it sees this frame's fog and view.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/render_scene.h"
#include "platform/screenshot.h"
#include "tests/platform/gl_test_window.h"

namespace {

int boxes = 0;
int CountBox(const char*, const char*, MessageBoxIcon) {
    return ++boxes;
}

class RenderSceneGlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(window));
        state.backend.showMessageBox = CountBox;
        boxes = 0;
        ConfigData config;
        ASSERT_EQ(InitDirect3D(state, window, config), 1);
        pixels.resize(640 * 480);
    }
    void TearDown() override {
        ReleaseDirect3D(state);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    uint32_t Pixel(int x, int y) const { return pixels[y * 640 + x]; }

    SDL_Window* window = nullptr;
    Direct3DState state;
    std::vector<uint32_t> pixels;
};

TEST_F(RenderSceneGlTest, EmptyFrameIsTheClearColour) {
    SceneInputs in;
    RenderScene(state, in, nullptr);
    ASSERT_TRUE(state.d3dDevice->ReadPixels(pixels.data()));
    EXPECT_EQ(Pixel(0, 0), 0xFF0F0F0Fu);
    EXPECT_EQ(Pixel(639, 479), 0xFF0F0F0Fu);
}

// A white wall across the view at a chosen distance ahead of the camera.
struct WallDrawer : SceneDrawer {
    float distance = 37.5f;
    void DrawScreen(GfxDevice& d) override {
        float z = 10.0f + distance;  // the camera stands at z = 10
        float s = distance;
        BlockVertex v[4] = {{s, s, z, 0xFFFFFFFF, 0, 0},
                            {s, -s, z, 0xFFFFFFFF, 0, 1},
                            {-s, -s, z, 0xFFFFFFFF, 1, 1},
                            {-s, s, z, 0xFFFFFFFF, 1, 0}};
        d.DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof(BlockVertex));
    }
};

TEST_F(RenderSceneGlTest, ScreenDrawsInThisFramesFogAndView) {
    SceneInputs in;
    in.playing = true;
    in.skyNumber = 5;  // fog (90, 55, 40)
    in.cameraZ = 10.0f;
    WallDrawer wall;
    RenderScene(state, in, &wall);
    ASSERT_TRUE(state.d3dDevice->ReadPixels(pixels.data()));
    // Half way into the fog: (255 + fog) / 2 per channel.
    uint32_t p = Pixel(320, 240);
    EXPECT_NEAR(int((p >> 16) & 0xFF), (255 + 90) / 2, 2);
    EXPECT_NEAR(int((p >> 8) & 0xFF), (255 + 55) / 2, 2);
    EXPECT_NEAR(int(p & 0xFF), (255 + 40) / 2, 2);
    const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR");
    std::string path = std::string(dir ? dir : ".") + "/render_scene_fog.png";
    EXPECT_TRUE(SavePng(path.c_str(), 640, 480, pixels.data()));

    // Beyond the far plane nothing is drawn; behind the camera neither.
    wall.distance = 85.0f;
    RenderScene(state, in, &wall);
    ASSERT_TRUE(state.d3dDevice->ReadPixels(pixels.data()));
    EXPECT_EQ(Pixel(320, 240), 0xFF0F0F0Fu);
    in.cameraYaw = 3.1415927f;
    wall.distance = 20.0f;
    RenderScene(state, in, &wall);
    ASSERT_TRUE(state.d3dDevice->ReadPixels(pixels.data()));
    EXPECT_EQ(Pixel(320, 240), 0xFF0F0F0Fu);
}

TEST_F(RenderSceneGlTest, LostDeviceRecoversAndDrawsAsBefore) {
    SceneInputs in;
    in.playing = true;
    in.cameraZ = 10.0f;
    WallDrawer wall;
    wall.distance = 4.0f;  // nearer than the fog start: pure white
    state.d3dDevice->ForceDeviceLoss(3);
    for (int frame = 0; frame < 4; ++frame)
        RenderScene(state, in, &wall);
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(state.d3dDevice->IsLost());
    RenderScene(state, in, &wall);
    ASSERT_TRUE(state.d3dDevice->ReadPixels(pixels.data()));
    EXPECT_EQ(Pixel(320, 240), 0xFFFFFFFFu);
}

}  // namespace
