// Present on a window larger than the picture: windowed, the picture sits 1:1
// at the top left; full screen, it is scaled into the letterbox, upright.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx_device.h"
#include "platform/screen_geometry.h"

namespace {

struct PresentCase {
    int fullScreen;
    int windowW, windowH;
};

class GlPresentTest : public ::testing::TestWithParam<PresentCase> {};

// The window's pixel at (x, y) from its top left, after the present.
uint32_t WindowPixel(int x, int y, int windowH) {
    uint32_t p = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, windowH - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &p);
    return p;
}

TEST_P(GlPresentTest, PictureLandsUprightInItsRectangle) {
    const PresentCase c = GetParam();
    // The window's own pixels are read after the swap, which keeps them only
    // on the offscreen driver's single surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("present", 0, 0, c.windowW, c.windowH,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    GfxPresentParams params;
    params.fullScreen = c.fullScreen;
    GfxDevice* device = CreateGlDevice(window, params, GfxDeviceChoice::Hardware, nullptr);
    ASSERT_NE(device, nullptr);
    // Red top half, blue bottom half.
    device->Clear(ClearTarget | ClearDepth, 0xFF0000FF, 1.0f);
    ScreenVertex top[4] = {{640, 0, 0, 1, 0xFFFF0000, 0, 0},
                           {640, 240, 0, 1, 0xFFFF0000, 0, 0},
                           {0, 240, 0, 1, 0xFFFF0000, 0, 0},
                           {0, 0, 0, 1, 0xFFFF0000, 0, 0}};
    device->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    device->DrawFromMemory(PrimitiveTriangleFan, 2, top, sizeof(ScreenVertex));
    ASSERT_EQ(device->Present(), PresentResult::Ok);

    ScreenRect r = c.fullScreen ? LetterboxRect(c.windowW, c.windowH) : ScreenRect{0, 0, 640, 480};
    EXPECT_EQ(WindowPixel(r.x + 4, r.y + 4, c.windowH), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(r.x + r.w - 4, r.y + r.h - 4, c.windowH), 0xFF0000FFu);
    // The bars, and the rest of a larger window, are black.
    if (r.x > 0) {
        EXPECT_EQ(WindowPixel(r.x / 2, c.windowH / 2, c.windowH), 0xFF000000u);
    }
    if (r.y > 0) {
        EXPECT_EQ(WindowPixel(c.windowW / 2, r.y / 2, c.windowH), 0xFF000000u);
    }
    if (!c.fullScreen && c.windowW > 640) {
        EXPECT_EQ(WindowPixel(700, 100, c.windowH), 0xFF000000u);
    }

    DestroyDevice(device);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

INSTANTIATE_TEST_SUITE_P(Windows, GlPresentTest,
                         ::testing::Values(PresentCase{0, 640, 480}, PresentCase{0, 800, 600},
                                           PresentCase{1, 1280, 720}, PresentCase{1, 800, 1000},
                                           PresentCase{1, 640, 480}));

}  // namespace
