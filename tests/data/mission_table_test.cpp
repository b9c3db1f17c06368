// The mission table: its rows, the file names they give and the two flags.
#include "data/mission_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks the mission table, whose rows give a map's folder, the base name of its files, the name
// in the list and a title. One test compares sample rows word for word; the other walks the whole
// table for the flags, the form of the folder names and files shared by mistake. Rows are found by
// number, so inserting one shifts the rows after it and breaks both tests.
TEST(MissionTable, RowsAsTheListTheDemosAndTheOpeningNeedThem) {
    struct Row {
        int row;
        const char* directory;
        const char* baseName;
        const char* listName;
        const char* title;
    };
    const Row rows[] = {
        {0, "./data/map0/", "tr", "TRAINING YARD", ".A Littel Park EXT .....TRAINING YARD"},
        {3, "./data/map2/", "ext", "MOUN BASE_EXT", "MOUNTAIN BASE KILL ALL "},
        {18, "./data/map16/", "cap", "MOUNT_CAP", "Mountain CAP "},
        {31, "./data/map15/", "def", "O-TOWN_DEF", "Old Town DEF MY Boss"},
        {43, "./data/map13/", "esc", "MAZE_ESC", "MAZE escape"},
        {57, "./data/map11/", "de", "SCHOOL_DE", "SCHOOL destroy"},
        {58, "./data/map2/", "demo", "DEMO1", "SNOW BASE demo"},
        {63, "./data/map16/", "demo", "DEMO6", "RELIC demo"},
        {64, "./data/map10/", "op", "OPENING", "ALLEY opening"},
    };
    for (const Row& r : rows) {
        const MapEntry& e = MissionTable[r.row];
        EXPECT_STREQ(e.directory, r.directory) << r.row;
        EXPECT_STREQ(e.baseName, r.baseName) << r.row;
        EXPECT_STREQ(e.listName, r.listName) << r.row;
        EXPECT_STREQ(e.title, r.title) << r.row;
    }
    // The demos take rows 58 to 63 and the opening row 64, the last of 65, with no gap between
    // them.
    EXPECT_EQ(MissionFirstDemoRow + MissionDemoCount, MissionOpeningRow);
    EXPECT_EQ(MissionOpeningRow + 1, MissionCount);
}

TEST(MissionTable, FlagsDemosAndFolders) {
    const std::set<int> probeRows = {55, 56, 57};
    const std::set<int> nightRows = {33, 34, 35, 43};
    std::set<std::string> missionFiles;
    for (int row = 0; row < MissionCount; ++row) {
        const MapEntry& e = MissionTable[row];
        // The flags are stored as the text 0 or 1, not as numbers, hence the string comparison.
        EXPECT_STREQ(e.probeFlag, probeRows.count(row) ? "1" : "0") << row;
        EXPECT_STREQ(e.nightFlag, nightRows.count(row) ? "1" : "0") << row;
        const std::string dir = e.directory;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(dir.rfind("./data/map", 0), 0u) << row;
        EXPECT_EQ(dir.back(), '/') << row;
        const bool demo = row >= MissionFirstDemoRow && row < MissionOpeningRow;
        EXPECT_EQ(std::strcmp(e.baseName, "demo") == 0, demo) << row;
        EXPECT_GT(std::strlen(e.listName), 0u) << row;
        // Every mission of the list has files of its own.
        if (row < MissionListCount) {
            // The insert reports false when the same folder and base name came earlier. Missions
            // may share a folder as long as their base names differ.
            EXPECT_TRUE(missionFiles.insert(dir + e.baseName).second) << row;
        }
    }
}

}  // namespace
