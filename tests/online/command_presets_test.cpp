// The F5-F8 presets read from cmd.txt: plain and CR LF files, a missing
// file, overlong lines and stray bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "online/console.h"
#include "tests/scratch_folder.h"

namespace {

class CommandPresetsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir, file;
    CommandPresets presets;

    void SetUp() override {
        dir = MakeScratchFolder("kestrane_cmd_");
        file = dir / "cmd.txt";
        // Whatever a load finds missing must be emptied.
        for (char* line : presets.lines)
            std::snprintf(line, CommandPresetChars, "stale");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Load(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
        LoadCommandPresets(presets, file.c_str());
    }
    std::string Preset(int i) const { return presets.lines[i]; }
};

TEST_F(CommandPresetsTest, LinesFillF5ToF8InOrder) {
    struct Entry {
        std::string bytes;
        std::string expected[CommandPresetCount];
    };
    const std::string x126(126, 'x');
    const Entry table[] = {
        {"say hi\nkick 2\nauto\nrec\nversion\n", {"say hi", "kick 2", "auto", "rec"}},
        {"say hi\r\nwish red\r\n", {"say hi", "wish red", "", ""}},
        {"say no end", {"say no end", "", "", ""}},
        {"\n\nhelp\n", {"", "", "help", ""}},
        {"", {"", "", "", ""}},
        // A CR LF line of 126 characters fills the read up to its CR; the LF
        // after it belongs to the same line, so the later presets stay put.
        {x126 + "\r\nsay two\r\nsay three\r\n", {x126, "say two", "say three", ""}},
        // A lone CR stays, as it would in text mode.
        {"say a\rb\r\nauto\r", {"say a\rb", "auto\r", "", ""}},
        {x126 + "\rauto\n", {x126 + "\r", "auto", "", ""}},
    };
    for (const Entry& entry : table) {
        Load(entry.bytes);
        for (int i = 0; i < CommandPresetCount; ++i)
            EXPECT_EQ(Preset(i), entry.expected[i]) << i << ": " << entry.bytes;
    }
}

TEST_F(CommandPresetsTest, MissingFileLeavesEveryPresetEmpty) {
    LoadCommandPresets(presets, (file.string() + ".absent").c_str());
    for (int i = 0; i < CommandPresetCount; ++i)
        EXPECT_EQ(Preset(i), "");
}

TEST_F(CommandPresetsTest, MalformedOverlongLinesContinueIntoTheNextPreset) {
    Load(std::string(300, 'x') + "\nsay tail\n");
    EXPECT_EQ(Preset(0), std::string(127, 'x'));
    EXPECT_EQ(Preset(1), std::string(127, 'x'));
    EXPECT_EQ(Preset(2), std::string(46, 'x'));
    EXPECT_EQ(Preset(3), "say tail");
    // A preset longer than the command line is cut when it runs.
    MessageLog log;
    SetCommandLine(log, presets.lines[0]);
    EXPECT_EQ(log.commandLength, MessageLogLineChars);
}

TEST_F(CommandPresetsTest, MalformedBytesStayInsideTheirPreset) {
    Load(std::string("say a\0b\nkick\xff\x01\n", 16) + std::string(5000, '\n'));
    EXPECT_EQ(Preset(0), "say a");
    EXPECT_EQ(Preset(1), "kick\xff\x01");
    EXPECT_EQ(Preset(2), "");
    EXPECT_EQ(Preset(3), "");
}

}  // namespace
