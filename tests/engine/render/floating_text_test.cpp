// The floating-text table: first free slot, a full table, cut texts, the
// opacity of every age and the 127-frame life when drawn.
#include "engine/render/floating_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/recording_device.h"

namespace {

// Checks the life of a floating text from being added to its slot being freed. An age of -1 marks
// a free slot; adding sets it to 0, and both drawing and AgeFloatingTexts move it on by one a
// frame until the slot is free again. The drawing test uses a RecordingDevice to read back colours
// and textures.
TEST(FloatingText, AddTakesTheFirstFreeSlotAndDropsWhenFull) {
    FloatingTexts texts;
    ClearFloatingTexts(texts);
    for (int i = 0; i < FloatingTextCount; ++i) {
        EXPECT_EQ(AddFloatingText(texts, 1, 2, 3, 4, "x", 1, 2, 3), i);
    }
    EXPECT_EQ(AddFloatingText(texts, 0, 0, 0, 0, "dropped", 0, 0, 0), -1);
    texts.slot[2].age = -1;
    // The blue value 0x10A is larger than a byte on purpose, to show that it is cut to 0x0A.
    EXPECT_EQ(AddFloatingText(texts, 68, 250, 28, 35, "     W I N !!!    ", 255, 120, 0x10A), 2);
    const FloatingText& t = texts.slot[2];
    EXPECT_EQ(t.age, 0);
    EXPECT_EQ(t.x, 68.0f);
    EXPECT_EQ(t.h, 35.0f);
    EXPECT_STREQ(t.text, "     W I N !!!    ");
    EXPECT_EQ(t.b, 0x0A);  // low byte
    ClearFloatingTexts(texts);
    for (const FloatingText& s : texts.slot)
        EXPECT_EQ(s.age, -1);
}

TEST(FloatingText, LongTextsAreCutTo63Bytes) {
    // Not cleared first: a new table already starts with its slots free.
    FloatingTexts texts;
    const std::string longText(100, 'z');
    ASSERT_EQ(AddFloatingText(texts, 0, 0, 0, 0, longText.c_str(), 0, 0, 0), 0);
    EXPECT_EQ(std::string(texts.slot[0].text), longText.substr(0, 63));
}

TEST(FloatingText, OpacityFadesInStaysAndFadesOut) {
    // The steps are 8 a frame: 31 gives 248, 32 would give 256 and stops at 255, and after 96 it
    // is 255 - 8 * (age - 96), so 126 gives 15.
    const int ages[] = {0, 1, 31, 32, 95, 96, 97, 126, 127};
    const int alpha[] = {0, 8, 248, 255, 255, 255, 247, 15, 7};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(FloatingTextAlpha(ages[i]), alpha[i]) << ages[i];
}

TEST(FloatingText, DrawnFor127FramesThenFreed) {
    RecordingDevice device;
    // The recorder copies vertices only under this format, and screen[0] below needs that copy.
    device.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    GfxTexture font;
    FloatingTexts texts;
    ASSERT_EQ(AddFloatingText(texts, 10, 20, 8, 8, "hi", 0x11, 0x22, 0x33), 0);
    for (int frame = 1; frame <= 127; ++frame) {
        device.draws.clear();
        DrawFloatingTextsWith(device, &font, texts);
        // One draw for each of the two letters.
        ASSERT_EQ(device.draws.size(), 2u) << frame;
        // The first drawn frame already has the opacity of age 1, so ageing comes before drawing:
        // 8 << 24 with the colour gives 0x08112233.
        const uint32_t expected = static_cast<uint32_t>(FloatingTextAlpha(frame)) << 24 | 0x112233u;
        EXPECT_EQ(device.draws[0].screen[0].color, expected) << frame;
        EXPECT_EQ(device.draws[0].texture, &font);
    }
    EXPECT_EQ(texts.slot[0].age, -1);
    device.draws.clear();
    DrawFloatingTextsWith(device, &font, texts);
    EXPECT_TRUE(device.draws.empty());
}

TEST(FloatingText, AgeingWithoutDrawingFreesAt127) {
    FloatingTexts texts;
    AddFloatingText(texts, 0, 0, 0, 0, "a", 0, 0, 0);
    for (int i = 0; i < 126; ++i)
        AgeFloatingTexts(texts);
    EXPECT_EQ(texts.slot[0].age, 126);
    EXPECT_EQ(texts.slot[1].age, -1);  // free slots are not aged
    AgeFloatingTexts(texts);
    EXPECT_EQ(texts.slot[0].age, -1);
}

}  // namespace
