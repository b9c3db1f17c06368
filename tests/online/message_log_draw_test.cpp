// The message log on the screen, read back from a recording device: which
// lines show where, oldest first or newest at the bottom, their shadows and
// cell widths, and the open command line.
#include "online/message_log_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/engine/drawn_screen.h"

namespace {

struct LogDrawTest : ::testing::Test {
    RecordingDevice device;
    TextureTable textures;
    MessageLog log;

    LogDrawTest() {
        textures.slot[TexFont] = device.CreateTexture(1, 1, 1, nullptr);
        device.SetVertexFormat(FormatXyzrhwDiffuseTex1);
        ClearMessageLog(log);
    }
    ~LogDrawTest() override { device.ReleaseTexture(textures.slot[TexFont]); }

    void AddLines(int from, int to) {
        for (int i = from; i <= to; ++i)
            AddLogLineColored(log, ("line " + std::to_string(i)).c_str(), 0xFF000000u + i);
    }
    DrawnScreen All(int x, int y) {
        device.draws.clear();
        DrawMessageLog(device, textures, log, x, y);
        return ReadDrawnScreen(device.draws, textures.slot[TexFont]);
    }
    DrawnScreen Recent(int x, int y, int n) {
        device.draws.clear();
        DrawRecentLogLines(device, textures, log, x, y, n);
        return ReadDrawnScreen(device.draws, textures.slot[TexFont]);
    }
    // The lines drawn in their own colours (not the shadows), top to bottom.
    static std::vector<std::pair<std::string, float>> Lines(const DrawnScreen& s) {
        std::vector<std::pair<std::string, float>> out;
        for (const DrawnItem& i : s.items)
            if (i.kind == DrawnItem::Text && i.colour != LogShadowColor)
                out.push_back({i.text, i.y1});
        return out;
    }
};

TEST_F(LogDrawTest, ElevenLinesShowTheLastTenOldestFirstOverTheirShadows) {
    AddLines(1, 11);
    const DrawnScreen s = All(5, 100);
    const auto lines = Lines(s);
    ASSERT_EQ(lines.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(lines[i].first, "line " + std::to_string(i + 2));
        EXPECT_EQ(lines[i].second, 100 + 18 * i);
    }
    const DrawnItem* text = s.Text("line 5", 0xFF000005u);
    const DrawnItem* shadow = s.Text("line 5", LogShadowColor);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->x1, text->x1 + 1);
    EXPECT_EQ(shadow->y1, text->y1 + 1);
    EXPECT_EQ(text->x1, 5);
    EXPECT_EQ(text->x2, 14);  // short lines: at most 14 wide
    EXPECT_EQ(text->y2, 18);
}

TEST_F(LogDrawTest, RecentLinesEndWithTheNewestOnTheBottomRow) {
    AddLines(1, 10);  // next is back at 0
    auto lines = Lines(Recent(5, 5, 4));
    ASSERT_EQ(lines.size(), 4u);
    // Drawn newest first, upwards from the bottom row 5 + 54.
    EXPECT_EQ(lines[0], std::make_pair(std::string("line 10"), 59.0f));
    EXPECT_EQ(lines[3], std::make_pair(std::string("line 7"), 5.0f));
    // More than ten asks for ten; a fresh log shows only what exists.
    EXPECT_EQ(Lines(Recent(5, 5, 25)).size(), 10u);
    ClearMessageLog(log);
    AddLines(1, 2);
    lines = Lines(Recent(5, 100, 6));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(std::string("line 2"), 190.0f));
    EXPECT_EQ(lines[1], std::make_pair(std::string("line 1"), 172.0f));
    EXPECT_TRUE(Lines(Recent(5, 100, 0)).empty());
    EXPECT_TRUE(Lines(Recent(5, 100, -3)).empty());
}

TEST_F(LogDrawTest, LongLinesShareTheScreenWidthAndTheCommandLineFollows) {
    const std::string wide(99, 'w');
    AddLogLine(log, wide.c_str());
    std::strcpy(log.commandLine, "say hi");
    log.commandLength = 6;
    log.commandOpen = 1;
    DrawnScreen s = All(10, 10);
    const DrawnItem* line = s.Text(wide, 0xFFFFFFFFu);
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->x2, 630.0f / 99.0f);
    const DrawnItem* command = s.Text(">say hi", CommandLineColor);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->y1, 190);
    s = Recent(5, 5, 4);
    EXPECT_EQ(s.Text(">say hi", CommandLineColor)->y1, 77);
    log.commandOpen = 0;
    EXPECT_FALSE(All(10, 10).HasText(">say hi"));
}

}  // namespace
