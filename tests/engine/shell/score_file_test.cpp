// The score file: the totals read from the old file plus this game's record,
// written back with the ratio line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/shell/score_file.h"
#include "tests/platform/failing_write.h"
#include "tests/scratch_folder.h"

namespace {

// Runs SaveScoreFile on real files in a scratch folder and compares the complete text it leaves. A
// test may first store an old file with WriteOld, then saves a PlayerTable and reads the result
// back with Read. The tables cover sums, odd or damaged old files and the ratio, and the later
// tests cover players without a valid slot and writes that fail.
class ScoreFile : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::string path;
    void SetUp() override {
        // A folder of this process's own, so that two checkouts' test runs
        // never share one.
        dir = MakeScratchFolder("kestrane_score_");
        path = (dir / "score.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the save reads it. Binary mode keeps CR LF and control bytes as given.
    void WriteOld(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Tells a missing file, nullopt, from an empty one, which gives an empty string.
    std::optional<std::string> Read() {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The slot indexes records directly, so it must be a valid one; tests of bad slots set
    // ownPlayerSlot themselves.
    static PlayerTable Own(int slot, int16_t score, int16_t kills, int16_t deaths) {
        PlayerTable t;
        t.ownPlayerSlot = slot;
        t.records[slot].score = score;
        t.records[slot].kills = kills;
        t.records[slot].deaths = deaths;
        return t;
    }
};

TEST_F(ScoreFile, OldTotalsPlusThisGame) {
    struct Case {
        const char* what;
        std::optional<std::string> old;
        int16_t score, kills, deaths;
        std::string written;
    };
    // The old ratio is not carried over but worked out from the new totals: 10 + 2 kills and 4 + 1
    // deaths give 12 / 5 = 2.40. With no deaths it equals the kills.
    const Case cases[] = {
        {"no file", std::nullopt, 1, 5, 2, "Score:1\nKill :5\nDeath:2\nK/D  :2.50"},
        {"earlier totals", "Score:3\nKill :10\nDeath:4\nK/D  :2.50", 1, 2, 1,
         "Score:4\nKill :12\nDeath:5\nK/D  :2.40"},
        {"negative totals", "Score:-7\nKill :-2\nDeath:3\nK/D  :-0.67", -1, 0, 1,
         "Score:-8\nKill :-2\nDeath:4\nK/D  :-0.50"},
        {"CR LF lines", "Score:2\r\nKill :3\r\nDeath:1\r\n", 0, 1, 0,
         "Score:2\nKill :4\nDeath:1\nK/D  :4.00"},
        {"blanks and a plus sign", "Score:  +6\nKill : 1x9\nDeath:\t2", 0, 0, 0,
         "Score:6\nKill :1\nDeath:2\nK/D  :0.50"},
        {"no deaths: the kill total", std::nullopt, 0, 7, 0,
         "Score:0\nKill :7\nDeath:0\nK/D  :7.00"},
        {"no deaths and no kills", std::nullopt, 0, 0, 0, "Score:0\nKill :0\nDeath:0\nK/D  :0.00"},
        {"a third, two decimals", std::nullopt, 0, 1, 3, "Score:0\nKill :1\nDeath:3\nK/D  :0.33"},
    };
    for (const Case& c : cases) {
        // Removed first, so that a case without an old file does not add to the result of the one
        // before.
        std::filesystem::remove(path);
        if (c.old) WriteOld(*c.old);
        SaveScoreFile(Own(4, c.score, c.kills, c.deaths), path.c_str());
        EXPECT_EQ(Read().value_or("<none>"), c.written) << c.what;
    }
}

TEST_F(ScoreFile, MalformedOldFilesCountWhatTheyLackAsZero) {
    struct Case {
        const char* what;
        std::string old;
        std::string written;
    };
    // Numbers past 32 bits are clamped before adding: the score stays at 2147483647, and the kills
    // go from -2147483648 to -2147483647. Their ratio shows float precision, where neighbouring
    // values near 715827882 are 64 apart.
    const Case cases[] = {
        {"empty", "", "Score:1\nKill :1\nDeath:1\nK/D  :1.00"},
        {"two lines", "Score:5\nKill :8\n", "Score:6\nKill :9\nDeath:1\nK/D  :9.00"},
        {"short lines", "Sc\nKill :\nDeath", "Score:1\nKill :1\nDeath:1\nK/D  :1.00"},
        {"no numbers", "Score:abc\nKill :-\nDeath:+", "Score:1\nKill :1\nDeath:1\nK/D  :1.00"},
        {"binary bytes", std::string("\xFF\x00\x01\x02\x03\x04\x05\x06", 8) + "\n\n\n",
         "Score:1\nKill :1\nDeath:1\nK/D  :1.00"},
        {"numbers past 32 bits", "Score:99999999999999999999\nKill :-99999999999\nDeath:2",
         "Score:2147483647\nKill :-2147483647\nDeath:3\nK/D  :-715827904.00"},
        {"a long first line", std::string(300, '7') + "\nKill :2\nDeath:2\n",
         "Score:2147483647\nKill :3\nDeath:3\nK/D  :1.00"},
    };
    for (const Case& c : cases) {
        WriteOld(c.old);
        SaveScoreFile(Own(0, 1, 1, 1), path.c_str());
        EXPECT_EQ(Read().value_or("<none>"), c.written) << c.what;
    }
}

TEST_F(ScoreFile, OnlyTheOwnSlotOfAJoinedClientCounts) {
    PlayerTable t = Own(11, 2, 3, 4);
    t.records[0].kills = 50;  // someone else's record
    SaveScoreFile(t, path.c_str());
    EXPECT_EQ(Read().value_or("<none>"), "Score:2\nKill :3\nDeath:4\nK/D  :0.75");
    for (int slot : {-1, 12, -5, 1000}) {
        // Written again for each slot; the totals must come back unchanged.
        WriteOld("Score:1\nKill :1\nDeath:1\nK/D  :1.00");
        PlayerTable none;
        none.ownPlayerSlot = slot;
        SaveScoreFile(none, path.c_str());
        EXPECT_EQ(Read().value_or("<none>"), "Score:1\nKill :1\nDeath:1\nK/D  :1.00") << slot;
    }
    std::filesystem::remove(path);
    PlayerTable none;
    SaveScoreFile(none, path.c_str());
    // Adding an empty record would have created a file, so its absence shows that a table without
    // an own slot is not saved at all.
    EXPECT_FALSE(Read().has_value());
}

TEST_F(ScoreFile, AnUnwritableFolderLeavesNothingBehind) {
    // The folder "gone" is not created, neither here nor by the save.
    const std::string inside = (dir / "gone" / "score.txt").string();
    EXPECT_FALSE(SaveScoreFile(Own(0, 1, 1, 1), inside.c_str()));
    EXPECT_FALSE(std::filesystem::exists(inside));
}

TEST_F(ScoreFile, AFailingWriteKeepsTheOldTotals) {
    const std::string old = "Score:12\nKill :40\nDeath:8\nK/D  :5.00";
    WriteOld(old);
    {
        // Writes fail only while this object lives; the block ends it before the save is tried
        // again.
        FailingWrites full(10);
        EXPECT_FALSE(SaveScoreFile(Own(0, 1, 2, 3), path.c_str()));
    }
    EXPECT_EQ(Read(), old);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(SaveScoreFile(Own(0, 1, 2, 3), path.c_str()));
    // The totals build on the old file that survived: 40 + 2 kills over 8 + 3 deaths is 42 / 11 =
    // 3.82.
    EXPECT_EQ(Read(), "Score:13\nKill :42\nDeath:11\nK/D  :3.82");
}

}  // namespace
