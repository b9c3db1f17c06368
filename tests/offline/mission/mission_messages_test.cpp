// The mission's message file and the line on show: line ends, the 72-character
// spill, the 16-line cap, a missing file; 167 frames on show; and the reader
// fed every truncation and seeded mutations of a fixture.
#include "offline/mission/mission_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// Every decode in these tests goes through here, so each one, malformed input included, also
// checks that no line is left on show.
MissionMessages Decode(const std::string& text) {
    MissionMessages m;
    m.index = 3;  // decoding takes any line off the screen
    DecodeMissionMessages(reinterpret_cast<const uint8_t*>(text.data()), text.size(), m);
    EXPECT_EQ(m.index, -1);
    return m;
}

TEST(MissionMessages, LinesOfTheFile) {
    const std::string s72(72, 'a'), s80 = std::string(72, 'b') + "12345678";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> lines;  // the first lines; the rest empty
    };
    // A line is closed at 72 characters before its line end is seen. With exactly 72, the CR LF
    // left over reads as an empty line; with 80, the remaining 8 form the next line and use up the
    // line end. The NUL row passes its length, 11, because a plain literal would stop at the NUL.
    const Case cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF and a last line without one", "one\ntwo", {"one", "two"}},
        {"a lone CR stays", "a\rb\n", {"a\rb"}},
        {"exactly 72: an empty line follows", s72 + "\r\nnext\r\n", {s72, "", "next"}},
        {"80: 72 and 8", s80 + "\r\n", {std::string(72, 'b'), "12345678"}},
        {"empty lines count", "\r\n\r\nthird\r\n", {"", "", "third"}},
        {"a NUL ends the text, not the line", std::string("ab\0cd\nnext\n", 11), {"ab", "next"}},
        {"CP932 bytes pass unchanged", "\x8C\x50\x97\xFB\r\n", {"\x8C\x50\x97\xFB"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        const MissionMessages m = Decode(c.file);
        // All sixteen lines are compared, so text that ends up past the expected ones is caught
        // too.
        for (int i = 0; i < MissionMessageLineCount; ++i) {
            const std::string want = i < static_cast<int>(c.lines.size()) ? c.lines[i] : "";
            EXPECT_EQ(std::string(m.lines[i]), want) << c.what << " line " << i;
        }
    }
    // Sixteen lines are read, the seventeenth never.
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "line" + std::to_string(i) + "\r\n";
    const MissionMessages m = Decode(many);
    EXPECT_STREQ(m.lines[15], "line15");
}

TEST(MissionMessages, AMissingFileLeavesEveryLineEmpty) {
    MissionMessages m;
    // The old text and index are there to be cleared: a failed load must not leave the previous
    // mission's line on show.
    std::strcpy(m.lines[0], "old");
    m.index = 0;
    LoadMissionMessages(m, "/nonexistent/kestrane/none.msg");
    EXPECT_STREQ(m.lines[0], "");
    EXPECT_EQ(m.index, -1);
    std::string dir = (std::filesystem::temp_directory_path() / "kestrane_msg_XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/m.msg";
    std::ofstream(file, std::ios::binary) << "hello\r\nworld\r\n";
    LoadMissionMessages(m, file.c_str());
    EXPECT_STREQ(m.lines[1], "world");
    std::filesystem::remove_all(dir);
}

TEST(MissionMessages, ALineStaysUpFor167FramesAndOnlyInsideTheSixteen) {
    MissionMessages m = Decode("zero\r\none\r\n");
    int32_t frames = -1;
    EXPECT_EQ(MissionMessageOnShow(m, frames), nullptr);
    // An index outside 0 to 15 puts nothing on show.
    for (int bad : {-1, 16, 1000}) {
        ShowMissionMessage(m, bad);
        EXPECT_EQ(MissionMessageOnShow(m, frames), nullptr) << bad;
    }
    ShowMissionMessage(m, 1);
    // The line is read before the tick, so `frames` runs from 0 to 166, and the 167th tick takes
    // the line down.
    for (int f = 0; f < MissionMessageFramesShown; ++f) {
        ASSERT_STREQ(MissionMessageOnShow(m, frames), "one") << f;
        EXPECT_EQ(frames, f);
        TickMissionMessage(m);
    }
    EXPECT_EQ(MissionMessageOnShow(m, frames), nullptr);
    // A new line starts its frames anew.
    ShowMissionMessage(m, 0);
    TickMissionMessage(m);
    ShowMissionMessage(m, 1);
    MissionMessageOnShow(m, frames);
    EXPECT_EQ(frames, 0);
}

TEST(MissionMessages, MalformedFilesTruncatedAndMutated) {
    // The fixture joins the special cases: an 80-character line that spills, an empty line, a lone
    // CR, and 24 lines in all, over the cap of 16.
    std::string fixture = std::string(80, 'x') + "\r\n\r\n" + "\x8C\x50\r" + "end";
    for (int i = 0; i < 20; ++i)
        fixture += "\n" + std::to_string(i);
    std::mt19937 random(7);
    for (std::size_t cut = 0; cut <= fixture.size(); ++cut) {
        const MissionMessages m = Decode(fixture.substr(0, cut));
        // strlen also relies on every line being terminated, whatever the input was.
        for (const auto& line : m.lines)
            EXPECT_LE(std::strlen(line), static_cast<std::size_t>(MissionMessageChars));
    }
    for (int round = 0; round < 500; ++round) {
        // Each round changes up to four bytes of a fresh copy, so the changes do not pile up.
        std::string bytes = fixture;
        for (int k = 0; k < 4; ++k)
            bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        const MissionMessages m = Decode(bytes);
        for (const auto& line : m.lines)
            EXPECT_LE(std::strlen(line), static_cast<std::size_t>(MissionMessageChars));
    }
}

}  // namespace
