// The system font: CP932 conversion, and Japanese text rendered into an image
// of the asked line height (SDL_ttf needs no video).
#include "platform/system_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp932, ConvertsToUtf8AndMarksMalformedBytes) {
    struct Case {
        const char* name;
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"ascii", "map1 & team", "map1 & team"},
        {"kanji", "\x93\xFA\x96\x7B\x8C\xEA", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},  // 日本語
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},                                // ｱ
        {"NEC circled one", "\x87\x40", "\xE2\x91\xA0"},                                // ①
        {"backslash stays a backslash", "data\\map1", "data\\map1"},
        {"bad trail byte", "a\x81\x20z", "a? z"},
        {"cut at the end", "ab\x82", "ab?"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932.data(), c.cp932.size()), c.utf8) << c.name;
    }
}

class SystemFontTest : public ::testing::Test {
  protected:
    SystemFont* font = nullptr;
    void SetUp() override {
        font = OpenSystemFont(18);
        ASSERT_NE(font, nullptr) << "no Japanese system font (fonts-vlgothic)";
    }
    void TearDown() override { CloseSystemFont(font); }
};

int CoveredPixels(const TextImage& image, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.argb[static_cast<size_t>(y) * image.width + x];
            EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);  // white, coverage in alpha
            if ((p >> 24) > 128) ++n;
        }
    }
    return n;
}

TEST_F(SystemFontTest, RendersJapaneseLinesOneCellApart) {
    EXPECT_EQ(SystemFontLineHeight(*font), 18);
    // "作戦開始" CR LF "A&B": two lines, 18 pixels apart.
    TextImage image;
    ASSERT_TRUE(RenderSystemFontText(*font, "\x8D\xEC\x90\xED\x8A\x4A\x8E\x6E\r\nA&B", false, 2048,
                                     2048, &image));
    EXPECT_EQ(image.height, 36 + SystemFontDescenderRows(*font));
    // Four full-width glyphs of a fixed-pitch font: about 4 x 18 pixels.
    EXPECT_GE(image.width, 60);
    EXPECT_LE(image.width, 80);
    EXPECT_GT(CoveredPixels(image, 0, 18), 100);
    EXPECT_GT(CoveredPixels(image, 18, 36), 20);  // the ampersand is drawn too
    EXPECT_EQ(MeasureSystemFontText(*font, "\x8D\xEC\x90\xED\x8A\x4A\x8E\x6E\r\nA&B"), image.width);
}

TEST_F(SystemFontTest, LineBreaksOfEveryKindAndCuts) {
    TextImage image;
    // LF, CR and CR LF each end a line; an empty line still takes its height.
    ASSERT_TRUE(RenderSystemFontText(*font, "a\nb\rc\r\n\nd", false, 2048, 2048, &image));
    EXPECT_EQ(image.height, 5 * 18 + SystemFontDescenderRows(*font));
    EXPECT_EQ(CoveredPixels(image, 3 * 18, 4 * 18), 0);
    // Cut to the largest image asked for.
    ASSERT_TRUE(RenderSystemFontText(*font, "0123456789\n0123456789", false, 30, 20, &image));
    EXPECT_EQ(image.width, 30);
    EXPECT_EQ(image.height, 20);
    EXPECT_EQ(image.argb.size(), 600u);
    // Nothing to show.
    EXPECT_FALSE(RenderSystemFontText(*font, "", false, 2048, 2048, &image));
    EXPECT_FALSE(RenderSystemFontText(*font, "\r\n\n", false, 2048, 2048, &image));
    EXPECT_TRUE(image.argb.empty());
}

TEST_F(SystemFontTest, DescendersAreKeptBelowTheCell) {
    // The font's declared descent is shorter than its "g" and "p": their tails
    // reach below the 18-row cell, and the image keeps them.
    EXPECT_GT(SystemFontDescenderRows(*font), 0);
    TextImage image;
    ASSERT_TRUE(RenderSystemFontText(*font, "gp", false, 2048, 2048, &image));
    EXPECT_GT(CoveredPixels(image, 18, image.height), 0);
    // A line's tails reach into the next line's cell without wiping it.
    TextImage two;
    ASSERT_TRUE(RenderSystemFontText(*font, "gp\nTT", false, 2048, 2048, &two));
    TextImage below;
    ASSERT_TRUE(RenderSystemFontText(*font, "\nTT", false, 2048, 2048, &below));
    EXPECT_GE(CoveredPixels(two, 18, 36), CoveredPixels(below, 18, 36));
}

TEST_F(SystemFontTest, CentredLinesShareTheMiddle) {
    TextImage image;
    ASSERT_TRUE(RenderSystemFontText(*font, "iiiiiiiiii\nii", true, 2048, 2048, &image));
    // The short second line sits in the middle: nothing in its outer quarters.
    const int quarter = image.width / 4;
    for (int y = 18; y < 36; ++y) {
        for (int x = 0; x < quarter; ++x) {
            EXPECT_EQ(image.argb[static_cast<size_t>(y) * image.width + x] >> 24, 0u);
            EXPECT_EQ(image.argb[static_cast<size_t>(y) * image.width + image.width - 1 - x] >> 24,
                      0u);
        }
    }
}

}  // namespace
