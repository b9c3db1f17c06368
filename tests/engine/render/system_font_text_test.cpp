// System-font text on the device: one texture per text however often it is
// drawn, eviction from the cache, clipping, colours, and the empty font slot.
#include "engine/render/system_font_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/recording_device.h"

namespace {

class SystemFontTextTest : public ::testing::Test {
  protected:
    RecordingDevice device;
    SystemFonts fonts;
    void SetUp() override {
        CreateSystemFont(device, fonts, 0, 18);
        ASSERT_NE(fonts.font[0], nullptr) << "no Japanese system font (fonts-vlgothic)";
        device.SetVertexFormat(FormatXyzDiffuseTex1);
    }
    void TearDown() override {
        for (int n = 0; n < SystemFontSlotCount; ++n)
            ReleaseSystemFont(device, fonts, n);
        EXPECT_EQ(device.texturesCreated, device.texturesReleased);
    }
};

TEST_F(SystemFontTextTest, ATextDrawnEveryFrameIsRasterisedOnce) {
    const char* briefing = "\x8D\xEC\x90\xED\x8A\x4A\x8E\x6E\r\nline two";  // 作戦開始
    for (int frame = 0; frame < 30; ++frame) {
        DrawSystemFontText(device, fonts, briefing, 20, 100, 0xFFFFFFFFu, 0);
    }
    EXPECT_EQ(device.texturesCreated, 1);
    ASSERT_EQ(device.draws.size(), 30u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.format, FormatXyzrhwDiffuseTex1);
    ASSERT_NE(d.texture, nullptr);
    // Two lines of 18 rows and the last line's descenders.
    const int descender = SystemFontDescenderRows(*fonts.font[0]);
    EXPECT_EQ(d.texture->height, 36 + descender);
    // Half a pixel up and left: texel centres on pixel centres.
    ASSERT_EQ(d.screen.size(), 4u);
    EXPECT_EQ(d.screen[3].x, 19.5f);
    EXPECT_EQ(d.screen[3].y, 99.5f);
    EXPECT_EQ(d.screen[1].y, 135.5f + descender);
    EXPECT_EQ(d.screen[0].color, 0xFFFFFFFFu);
    // The caller's format and texture are kept.
    EXPECT_EQ(device.GetVertexFormat(), FormatXyzDiffuseTex1);
    EXPECT_EQ(device.GetTexture(), nullptr);
}

TEST_F(SystemFontTextTest, ManyTextsEvictTheOneUsedLongestAgo) {
    for (int i = 0; i < SystemTextCacheSize; ++i) {
        DrawSystemFontText(device, fonts, std::to_string(i).c_str(), 0, 0, 0xFF000000u, 0);
    }
    EXPECT_EQ(device.texturesCreated, SystemTextCacheSize);
    DrawSystemFontText(device, fonts, "0", 0, 0, 0xFF000000u, 0);  // "1" is now the oldest
    EXPECT_EQ(device.texturesCreated, SystemTextCacheSize);
    DrawSystemFontText(device, fonts, "new", 0, 0, 0xFF000000u, 0);
    EXPECT_EQ(device.texturesCreated, SystemTextCacheSize + 1);
    EXPECT_EQ(device.texturesReleased, 1);
    DrawSystemFontText(device, fonts, "0", 0, 0, 0xFF000000u, 0);
    EXPECT_EQ(device.texturesCreated, SystemTextCacheSize + 1);
    DrawSystemFontText(device, fonts, "1", 0, 0, 0xFF000000u, 0);
    EXPECT_EQ(device.texturesCreated, SystemTextCacheSize + 2);
}

TEST_F(SystemFontTextTest, ClippedToTheRectangle) {
    // A line too wide for the screen from x = 600 is cut at 640.
    DrawSystemFontText(device, fonts, "WWWWWWWWWWWWWWWWWWWW", 600, 470, 0x80FF0000u, 0);
    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.screen[0].x, 639.5f);
    EXPECT_EQ(d.screen[1].y, 479.5f);
    EXPECT_FLOAT_EQ(d.screen[0].u, 40.0f / d.texture->width);
    EXPECT_FLOAT_EQ(d.screen[1].v, 10.0f / d.texture->height);
    EXPECT_EQ(d.screen[0].color, 0x80FF0000u);
    // Centred in a rectangle: the middle of the line is the middle of the box.
    device.draws.clear();
    DrawSystemFontTextInRect(device, fonts, "abc", 100, 10, 300, 480, true, 0xFFFFFFFFu, 0);
    ASSERT_EQ(device.draws.size(), 1u);
    const float middle = (device.draws[0].screen[0].x + device.draws[0].screen[3].x) * 0.5f;
    EXPECT_NEAR(middle, 200.0f - 0.5f, 0.5f);
    // Wholly outside: nothing.
    device.draws.clear();
    DrawSystemFontText(device, fonts, "abc", 640, 0, 0xFFFFFFFFu, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(SystemFontTextTest, EmptySlotsAndEmptyTextsDrawNothing) {
    DrawSystemFontText(device, fonts, "abc", 0, 0, 0xFFFFFFFFu, 1);  // never created
    DrawSystemFontText(device, fonts, "abc", 0, 0, 0xFFFFFFFFu, 5);  // no such slot
    DrawSystemFontText(device, fonts, "", 0, 0, 0xFFFFFFFFu, 0);
    DrawSystemFontText(device, fonts, "\r\n", 0, 0, 0xFFFFFFFFu, 0);  // shows nothing
    DrawSystemFontText(device, fonts, "\r\n", 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_TRUE(device.draws.empty());
    EXPECT_EQ(device.texturesCreated, 0);
    ReleaseSystemFont(device, fonts, 0);
    DrawSystemFontText(device, fonts, "abc", 0, 0, 0xFFFFFFFFu, 0);
    EXPECT_TRUE(device.draws.empty());
}

}  // namespace
