// Drawn for real on the GL device and read back: glyph text (bytes above 127
// included), a blended rectangle, a line at the last column, Japanese
// system-font text, and meshes at scale 0.1 and at yaw pi/2. Saves the
// picture as a PNG for a person to look at.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/mesh_table.h"
#include "engine/render/render_scene.h"
#include "engine/render/screen_draw.h"
#include "engine/render/system_font_text.h"
#include "platform/screenshot.h"
#include "tests/platform/gl_test_window.h"
#include "tests/scratch_folder.h"

namespace {

// Colour channels within `tolerance`; the picture's alpha is not shown.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
    return ChannelsNear(actual, expected, tolerance, 3);
}

// A 256 x 256 glyph atlas of one level, as the game's font file is: cells 'A'
// and 0xBB opaque white, every other cell transparent.
std::vector<uint32_t> GlyphAtlas() {
    std::vector<uint32_t> texels(256 * 256, 0x00FFFFFFu);
    for (int cell : {int('A'), 0xBB}) {
        const int x0 = (cell % 16) * 16, y0 = (cell / 16) * 16;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                texels[(y0 + y) * 256 + x0 + x] = 0xFFFFFFFFu;
        }
    }
    return texels;
}

std::string QuadModel(const char* corners) {
    return std::string("xof 0302txt 0032\nMesh {\n 4;\n") + corners +
           ";\n 1;\n 4;0,1,2,3;;\n"
           " MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }\n"
           " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n";
}

class ScreenRenderTest : public GlDeviceTest {
  protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        SetFixedStates(*device_, RenderProfile{});
        device_->Clear(ClearTarget | ClearDepth, 0xFF0000FFu, 1.0f);
        device_->BeginScene();
    }
};

TEST_F(ScreenRenderTest, GlyphsRectanglesLinesAndSystemFont) {
    GfxDevice& d = *device_;
    std::vector<uint32_t> atlas = GlyphAtlas();
    TextureTable textures;
    GfxTexture* font = textures.slot[TexFont] = d.CreateTexture(256, 256, 1, atlas.data());
    ASSERT_NE(font, nullptr);
    SystemFonts fonts;
    CreateSystemFont(d, fonts, 0, 18);

    d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    d.SetRenderState(StateFog, 0);
    // "A", 0xBB, then "B" (a transparent cell), at twice the cell size.
    const char text[] = {'A', '\xBB', 'B', '\0'};
    DrawGlyphText(d, textures, text, TexFont, 100, 100, 32, 32, 0xFFFF0000u);
    DrawRect(d, 300, 300, 340, 340, 0, 255, 0, 128);
    DrawLine(d, 639, 0, 639, 480, 0xFFFFFF00u);
    // 日本語のテキスト
    DrawSystemFontText(d, fonts, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x65\x83\x4C\x83\x58\x83\x67",
                       20, 400, 0xFFFFFFFFu, 0);
    d.EndScene();
    Read();

    const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/screen_draw.png";
    EXPECT_TRUE(SavePng(path.c_str(), GfxScreenWidth, GfxScreenHeight, pixels_.data()));

    EXPECT_TRUE(Near(Pixel(116, 116), 0xFFFF0000u));  // 'A'
    EXPECT_TRUE(Near(Pixel(148, 116), 0xFFFF0000u));  // 0xBB: cell 11, 11
    EXPECT_TRUE(Near(Pixel(180, 116), 0xFF0000FFu));  // 'B': nothing
    EXPECT_TRUE(Near(Pixel(116, 150), 0xFF0000FFu));  // below the text

    // Half green over blue; the rectangle covers pixels 300 to 339.
    EXPECT_TRUE(Near(Pixel(320, 320), 0xFF00807Fu));
    EXPECT_TRUE(Near(Pixel(300, 300), 0xFF00807Fu));
    EXPECT_TRUE(Near(Pixel(339, 339), 0xFF00807Fu));
    EXPECT_EQ(Pixel(340, 320), 0xFF0000FFu);
    EXPECT_EQ(Pixel(320, 299), 0xFF0000FFu);

    EXPECT_EQ(Pixel(639, 240), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(638, 240), 0xFF0000FFu);

    // The Japanese line: white glyph pixels inside its 18-pixel line, none
    // above or below it.
    int inside = 0, outside = 0;
    for (int y = 390; y < 430; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool white = (Pixel(x, y) & 0xFF) > 200 && ((Pixel(x, y) >> 16) & 0xFF) > 200;
            if (!white) continue;
            if (y >= 400 && y < 418 && x >= 20) {
                ++inside;
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);

    ReleaseSystemFont(d, fonts, 0);
    d.ReleaseTexture(font);
}

TEST_F(ScreenRenderTest, MeshesAtScaleAndYaw) {
    GfxDevice& d = *device_;
    namespace fs = std::filesystem;
    const ScratchFolder scratch("kestrane_render_");
    const fs::path& dir = scratch.Path();
    // A: a square of 20 units facing -z. B: a square in the plane x = 20,
    // facing -x, over z from 10 to 30; yaw pi/2 turns it to face the camera
    // right of the middle.
    std::ofstream(dir / "a.x") << QuadModel(" -10;-10;0;, -10;10;0;, 10;10;0;, 10;-10;0;");
    std::ofstream(dir / "b.x") << QuadModel(" 20;-10;10;, 20;10;10;, 20;10;30;, 20;-10;30;");
    MeshTable table;
    ASSERT_TRUE(LoadXMesh(d, table, (dir / "a.x").c_str(), 0, FormatXyzTex1));
    ASSERT_TRUE(LoadXMesh(d, table, (dir / "b.x").c_str(), 1, FormatXyzTex1));
    fs::remove_all(dir);
    const uint32_t green = 0xFF00FF00u, red = 0xFFFF0000u;
    TextureTable textures;
    GfxTexture* greenTexture = textures.slot[TexSkin0] = d.CreateTexture(1, 1, 1, &green);
    GfxTexture* redTexture = textures.slot[TexBullet] = d.CreateTexture(1, 1, 1, &red);

    d.SetTransform(TransformView, MatrixIdentity());
    d.SetTransform(TransformProjection,
                   MatrixPerspectiveFovLH(1.5707964f, 640.0f / 480.0f, 0.08f, 80.0f));
    // At depth 5 one world unit is 48 pixels.
    DrawMeshTextured(d, table, textures, -2, 0, 5, 0, 0, 0, 0.1f, TexSkin0, 0);
    DrawMeshTextured(d, table, textures, 0, 0, 7, 0, 1.5707964f, 0, 0.1f, TexBullet, 1);
    d.EndScene();
    Read();
    const char* artifacts = std::getenv("KESTRANE_ARTIFACT_DIR");
    const std::string path = std::string(artifacts ? artifacts : ".") + "/mesh_draw.png";
    EXPECT_TRUE(SavePng(path.c_str(), GfxScreenWidth, GfxScreenHeight, pixels_.data()));

    // A covers x from -3 to -1 (pixels 176 to 272), y from -1 to 1.
    EXPECT_EQ(Pixel(224, 240), green);
    EXPECT_EQ(Pixel(180, 200), green);
    EXPECT_EQ(Pixel(296, 240), 0xFF0000FFu);  // x = -0.5: only a larger A reaches it
    EXPECT_EQ(Pixel(224, 180), 0xFF0000FFu);
    // B lies over x from 1 to 3 (pixels 368 to 464).
    EXPECT_EQ(Pixel(416, 240), red);
    EXPECT_EQ(Pixel(460, 280), red);
    EXPECT_EQ(Pixel(340, 240), 0xFF0000FFu);

    ReleaseMeshes(d, table);
    d.ReleaseTexture(greenTexture);
    d.ReleaseTexture(redTexture);
}

}  // namespace
