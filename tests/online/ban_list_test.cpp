// The ban list: loading banlist.txt (its limits, the empty line that ends it,
// lines that are no ids), saving, the oldest entry dropped from a full list,
// and matching.
#include "online/ban_list.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/platform/failing_write.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string FixtureDir = std::string(KESTRANE_TEST_DIR) + "/fixtures/ban_list/";

EnvId Id(uint8_t a, uint8_t b, uint8_t c) {
    EnvId id;
    id.bytes[0] = a, id.bytes[1] = b, id.bytes[2] = c;
    return id;
}

std::vector<std::string> Texts(const EnvIdBanList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count; ++i) {
        char text[EnvIdTextSize];
        FormatEnvId(list.entries[i], text);
        out.push_back(text);
    }
    return out;
}

class BanListTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override { dir = MakeScratchFolder("kestrane_banlist_"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& text, const char* name = "banlist.txt") {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(BanListTest, LoadsWellFormedFiles) {
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"twelve lines load their first ten",
         FixtureDir + "twelve.txt",
         {"01-02-03", "04-05-06", "07-08-09", "0A-0B-0C", "0D-0E-0F", "10-11-12", "13-14-15",
          "16-17-18", "19-1A-1B", "1C-1D-1E"}},
        {"an empty line ends the list", FixtureDir + "empty_line.txt", {"01-02-03", "AB-CD-EF"}},
        {"CR LF lines and a last line without its end",
         Write("1f-2E-3d\r\n44-55-66", "crlf.txt"),
         {"1F-2E-3D", "44-55-66"}},
        {"an empty CR LF line ends the list too",
         Write("01-02-03\r\n\r\n04-05-06\r\n", "crlf_empty.txt"),
         {"01-02-03"}},
        {"an empty file", Write("", "empty.txt"), {}},
        {"no file", (dir / "missing.txt").string(), {}},
    };
    for (const Case& c : cases) {
        EnvIdBanList list;
        AddBannedEnvId(list, Id(9, 9, 9));  // loading starts from an empty list
        EXPECT_EQ(LoadBanList(list, c.path.c_str()), 0) << c.name;
        EXPECT_EQ(Texts(list), c.ids) << c.name;
    }
}

TEST_F(BanListTest, MalformedLinesAreSkippedWhole) {
    EnvIdBanList list;
    // Non-digits, short lines, wrong separators, a line of two ids, a leading
    // space, an embedded NUL and a long run of digits: none becomes an id, and
    // no piece of a long line is taken for one.
    EXPECT_EQ(LoadBanList(list, (FixtureDir + "malformed.txt").c_str()), 7);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"01-02-03", "0A-0B-0C"}));

    // A line far longer than any buffer, then ids up to the limit: only ids
    // count towards the ten.
    std::string text = std::string(100000, '7') + "\n";
    for (int i = 0; i < 12; ++i)
        text += "zz\n" + std::string("0") + std::to_string(i % 10) + "-00-00\n";
    EXPECT_EQ(LoadBanList(list, Write(text).c_str()), 11);
    ASSERT_EQ(list.count, BanListCapacity);
    EXPECT_EQ(Texts(list).front(), "00-00-00");
    EXPECT_EQ(Texts(list).back(), "09-00-00");
}

TEST(BanListLine, AcceptsExactlyAnId) {
    struct Case {
        const char* text;
        bool id;
    };
    const Case cases[] = {
        {"0A-1b-FF", true},  {"0A-1b-FF\r", true}, {"0A-1b-F", false},      {"0A-1b-FF0", false},
        {"0A-1b-FG", false}, {"0A_1b-FF", false},  {"0A-1b-FF\r\r", false}, {"", false},
    };
    for (const Case& c : cases) {
        EnvId id;
        EXPECT_EQ(ParseBanListLine(c.text, static_cast<int>(std::strlen(c.text)), id), c.id)
            << c.text;
        if (c.id) {
            EXPECT_EQ(id, Id(0x0A, 0x1B, 0xFF));
        }
    }
}

TEST_F(BanListTest, SavesUpperCaseLinesAndLoadsThemBack) {
    const std::string path = Write("ab-cd-ef\n01-02-03\n");
    EnvIdBanList list;
    LoadBanList(list, path.c_str());
    AddBannedEnvId(list, Id(0xAB, 0xCD, 0xEF));  // duplicates stay
    ASSERT_TRUE(SaveBanList(list, path.c_str()));
    EXPECT_EQ(Read(path), "AB-CD-EF\n01-02-03\nAB-CD-EF\n");
    EnvIdBanList again;
    LoadBanList(again, path.c_str());
    EXPECT_EQ(Texts(again), Texts(list));

    // An empty list truncates the file.
    ASSERT_TRUE(SaveBanList(EnvIdBanList{}, path.c_str()));
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(Read(path), "");
    // A file that cannot be created reports it.
    EXPECT_FALSE(SaveBanList(list, (dir / "no" / "banlist.txt").string().c_str()));
    // A write that fails half way keeps the old list whole.
    ASSERT_TRUE(SaveBanList(list, path.c_str()));
    EnvIdBanList longer;
    for (uint8_t i = 1; i <= 10; ++i)
        AddBannedEnvId(longer, Id(i, i, i));
    {
        FailingWrites full(12);
        EXPECT_FALSE(SaveBanList(longer, path.c_str()));
    }
    EXPECT_EQ(Read(path), "AB-CD-EF\n01-02-03\nAB-CD-EF\n");
}

TEST(BanListAdd, AnEleventhIdDropsTheOldest) {
    EnvIdBanList list;
    for (uint8_t i = 1; i <= 11; ++i)
        AddBannedEnvId(list, Id(i, 0, 0));
    ASSERT_EQ(list.count, BanListCapacity);
    for (int i = 0; i < BanListCapacity; ++i)
        EXPECT_EQ(list.entries[i], Id(static_cast<uint8_t>(i + 2), 0, 0));
    EXPECT_FALSE(IsEnvIdBanned(list, Id(1, 0, 0)));
    EXPECT_TRUE(IsEnvIdBanned(list, Id(11, 0, 0)));
}

TEST(BanListMatch, OnlyEntriesWithinTheCountMatchOnAllThreeBytes) {
    EnvIdBanList list;
    EXPECT_FALSE(IsEnvIdBanned(list, Id(0, 0, 0)));  // empty entries are no ids
    AddBannedEnvId(list, Id(1, 2, 3));
    AddBannedEnvId(list, Id(4, 5, 6));
    EXPECT_TRUE(IsEnvIdBanned(list, Id(1, 2, 3)));
    EXPECT_TRUE(IsEnvIdBanned(list, Id(4, 5, 6)));
    for (const EnvId& near : {Id(0, 2, 3), Id(1, 0, 3), Id(1, 2, 0)})
        EXPECT_FALSE(IsEnvIdBanned(list, near));
    list.count = 1;
    EXPECT_FALSE(IsEnvIdBanned(list, Id(4, 5, 6)));
}

}  // namespace
