// 2D primitives and glyph text as the device receives them: corner order,
// texture coordinates, colours, textures, and glyph cells of bytes above 127.
#include "engine/render/screen_draw.h"

#include <gtest/gtest.h>

#include "tests/engine/recording_device.h"

namespace {

// Expected corner in pixels and texture coordinates. The order of the four is part of each check,
// because corner i is compared with vertex i.
struct Corner {
    float x, y, u, v;
};

// The ASSERT lines leave only this helper, so a calling test carries on after a failed one. Two
// fan triangles share their first vertex and need four vertices; the size check must come before
// the loop that indexes them.
void ExpectQuad(const RecordedDraw& d, const Corner (&c)[4], uint32_t color) {
    ASSERT_EQ(d.type, PrimitiveTriangleFan);
    ASSERT_EQ(d.primitives, 2u);
    ASSERT_EQ(d.screen.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& v = d.screen[i];
        EXPECT_EQ(v.x, c[i].x) << i;
        EXPECT_EQ(v.y, c[i].y) << i;
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.color, color) << i;
        EXPECT_FLOAT_EQ(v.u, c[i].u) << i;
        EXPECT_FLOAT_EQ(v.v, c[i].v) << i;
    }
}

class ScreenDrawTest : public ::testing::Test {
  protected:
    RecordingDevice device;
    GfxTexture texture;
    // Set before each test body, since the tests go straight to the draw calls without choosing a
    // format themselves.
    void SetUp() override { device.SetVertexFormat(FormatXyzrhwDiffuseTex1); }
};

TEST_F(ScreenDrawTest, RectanglesAreFansFromTheTopRightCorner) {
    // Corners exactly as given: the device puts whole coordinates on pixel
    // centres. Only the low bytes of the colour parts count.
    DrawRect(device, 10, 20, 110, 70, 0x1FF, 0x80, 0x340, 0);
    DrawTexturedRectWith(device, 0, 0, 640, 480, 0x17F, &texture);
    ASSERT_EQ(device.draws.size(), 2u);
    // 0x1FF, 0x80 and 0x340 keep FF, 80 and 40, and with alpha 0 they pack as 0x00FF8040. The fan
    // runs from the top right down, then left, then up.
    ExpectQuad(device.draws[0], {{110, 20, 1, 0}, {110, 70, 1, 1}, {10, 70, 0, 1}, {10, 20, 0, 0}},
               0x00FF8040u);
    EXPECT_EQ(device.draws[0].texture, nullptr);
    // The alpha argument is cut to its low byte as well: 0x17F becomes 7F over white.
    ExpectQuad(device.draws[1], {{640, 0, 1, 0}, {640, 480, 1, 1}, {0, 480, 0, 1}, {0, 0, 0, 0}},
               0x7FFFFFFFu);
    EXPECT_EQ(device.draws[1].texture, &texture);
}

TEST_F(ScreenDrawTest, LinesAreOneSegmentWithoutTexture) {
    // Selected first so that the null texture expected below shows DrawLine taking it away, not a
    // device that never had one.
    device.SetTexture(&texture);
    DrawLine(device, 639, 0, 639, 479, 0xFF00FF00u);
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.type, PrimitiveLineStrip);
    EXPECT_EQ(d.primitives, 1u);
    EXPECT_EQ(d.texture, nullptr);
    ASSERT_EQ(d.screen.size(), 2u);
    EXPECT_EQ(d.screen[0].x, 639.0f);
    EXPECT_EQ(d.screen[1].y, 479.0f);
    EXPECT_EQ(d.screen[0].color, 0xFF00FF00u);
    EXPECT_EQ(d.screen[1].color, 0xFF00FF00u);
}

// The high four bits of the byte pick the row, the low four the column, and every edge is pulled
// in by 0.0005. 'A' is 0x41: column 1, row 4, so u runs from 0.063 to 0.1245.
TEST(GlyphCell, EveryByteIsOneCellOfSixteenBySixteen) {
    struct Case {
        uint8_t c;
        int col, row;
    };
    const Case cases[] = {{'A', 1, 4}, {0xBB, 11, 11}, {0, 0, 0}, {0xFF, 15, 15}, {' ', 0, 2}};
    for (const Case& c : cases) {
        GlyphCell cell = GlyphCellOf(c.c);
        EXPECT_FLOAT_EQ(cell.u1, c.col / 16.0f + 0.0005f) << int(c.c);
        EXPECT_FLOAT_EQ(cell.u2, (c.col + 1) / 16.0f - 0.0005f) << int(c.c);
        EXPECT_FLOAT_EQ(cell.v1, c.row / 16.0f + 0.0005f) << int(c.c);
        EXPECT_FLOAT_EQ(cell.v2, (c.row + 1) / 16.0f - 0.0005f) << int(c.c);
    }
}

TEST_F(ScreenDrawTest, GlyphTextDrawsEveryByteMonospaced) {
    // "A", the loaded-magazine symbol 0xBB and a space.
    DrawGlyphTextWith(device, "A\xBB ", &texture, 100, 50, 12, 16, 0xFFFFFF00u);
    ASSERT_EQ(device.draws.size(), 3u);
    // Held as uint8_t so that 0xBB stays 187; as a signed char it would be negative and name no
    // cell.
    const uint8_t bytes[] = {'A', 0xBB, ' '};
    for (int i = 0; i < 3; ++i) {
        GlyphCell c = GlyphCellOf(bytes[i]);
        const float x = 100 + i * 12.0f;
        // The pen moves 12 for each byte, the space included, so the third cell starts at 124. The
        // bottom edge is 50 + 16 = 66.
        ExpectQuad(device.draws[i],
                   {{x + 12, 50, c.u2, c.v1},
                    {x + 12, 66, c.u2, c.v2},
                    {x, 66, c.u1, c.v2},
                    {x, 50, c.u1, c.v1}},
                   0xFFFFFF00u);
        EXPECT_EQ(device.draws[i].texture, &texture);
    }
}

TEST_F(ScreenDrawTest, EmptyTextSelectsTheTextureAndDrawsNothing) {
    // The texture is selected even when there is no byte to draw, so later draws can rely on it.
    DrawGlyphTextWith(device, "", &texture, 0, 0, 8, 8, 0xFFFFFFFFu);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.GetTexture(), &texture);
}

// Width is the byte count times the cell width. "ABCD" takes 80 of 640, leaving 280 on each side;
// "1.8" ends at 635 and starts 60 before it; an empty text starts in the middle of its range.
TEST(GlyphTextPlacement, RightAlignedAndCentredStarts) {
    EXPECT_FLOAT_EQ(GlyphTextCenteredX("ABCD", 0, 640, 20), 280.0f);
    EXPECT_FLOAT_EQ(GlyphTextRightAlignedX("1.8", 635, 20), 575.0f);
    EXPECT_FLOAT_EQ(GlyphTextCenteredX("", 100, 200, 20), 150.0f);
    // Bytes above 127 count like any other.
    EXPECT_FLOAT_EQ(GlyphTextRightAlignedX("\xB0\xB1", 100, 10), 80.0f);
}

}  // namespace

namespace {

TEST_F(ScreenDrawTest, SlotFormsUseTheTextureTable) {
    TextureTable textures;
    textures.slot[TexFont] = &texture;
    DrawGlyphTextRightAligned(device, textures, "1.8", TexFont, 635, 10, 20, 20, 0xFFFFFFFFu);
    ASSERT_EQ(device.draws.size(), 3u);
    // Vertex 3 is a cell's top left and vertex 0 its top right, so these two checks span the text
    // from 575 to 635.
    EXPECT_EQ(device.draws[0].screen[3].x, 575.0f);
    EXPECT_EQ(device.draws[2].screen[0].x, 635.0f);
    EXPECT_EQ(device.draws[0].texture, &texture);
    device.draws.clear();
    DrawGlyphTextCentered(device, textures, "ABCD", TexFont, 0, 640, 10, 20, 20, 0xFFFFFFFFu);
    ASSERT_EQ(device.draws.size(), 4u);
    EXPECT_EQ(device.draws[0].screen[3].x, 280.0f);
    // An empty slot or a number outside the table draws untextured.
    device.draws.clear();
    // Each of the three calls must still produce a draw; only the texture is dropped.
    DrawTexturedRect(device, textures, 0, 0, 10, 10, 255, TexTitle);
    DrawTexturedRect(device, textures, 0, 0, 10, 10, 255, 1000);
    DrawTexturedRect(device, textures, 0, 0, 10, 10, 255, -1);
    ASSERT_EQ(device.draws.size(), 3u);
    for (const RecordedDraw& d : device.draws)
        EXPECT_EQ(d.texture, nullptr);
}

}  // namespace
