// The offline mission start on the null device, in a fixture folder: the
// briefing's pictures, flags and box; the world's humans with the player's
// slot, weapons fixed and random, articles of the offline rows; the points
// that name something outside the tables are skipped; the boxes of missing
// files.
#include "offline/mission/mission_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/point_fixtures.h"
#include "tests/offline/mission_fixture.h"
#include "tests/scratch_folder.h"

namespace {

struct CountingHooks : OfflineFrameHooks {
    std::vector<std::string> calls;
    void UpdateBots(int run) override { calls.push_back("UpdateBots" + std::to_string(run)); }
    void CheckMissionEvents(int reset) override {
        calls.push_back("CheckMissionEvents" + std::to_string(reset));
    }
    void LoadMissionMessages(const char* path) override { calls.push_back(path); }
};

class MissionStart : public ::testing::Test, protected MissionStartParts, protected ScratchFiles {
  protected:
    MissionStart() : ScratchFiles("kestrane_mission_") {}

    std::string noneDir = dirText + "none/";
    CountingHooks hooks;
    std::vector<MapEntry> rows;
    std::string boxes;

    void SetUp() override {
        world->random.Seed(99);
        rows = {{dirText.c_str(), "m", "0", "0", "ONE", "one picture"},
                {dirText.c_str(), "two", "1", "1", "TWO", "two pictures, probes, night"},
                {dirText.c_str(), "gone", "0", "0", "GONE", "no point data"},
                {noneDir.c_str(), "gone", "0", "0", "NONE", "no folder"}};
        Write("temp.bd1", UnitBoxFile());
        Write("m.txt", std::string("first\r\n!\r\n3\r\nGo in.\r\n"));
        Write("two.txt", std::string("a\r\nb\r\n2\r\nTwo.\r\n"));
    }
    void Briefing(int row) {
        game.missionRow = row;
        MissionStartContext c = Context(hooks, &rows);
        ::testing::internal::CaptureStderr();
        LoadBriefing(c);
        boxes = ::testing::internal::GetCapturedStderr();
    }
    void Start(int row, int source = 0) {
        game.missionRow = row;
        MissionStartContext c = Context(hooks, &rows);
        ::testing::internal::CaptureStderr();
        LoadMapWorld(c, source);
        boxes = ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(MissionStart, BriefingPicturesFlagsAndText) {
    shell.screenFrames = 17;
    Briefing(0);
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(shell.screenState, ScreenStateBriefing);
    EXPECT_EQ(shell.savedListScroll, 17);
    EXPECT_EQ(shell.screenFrames, 0);  // one picture
    EXPECT_EQ(world->skyNumber, 3);
    EXPECT_STREQ(mission->briefingText, "Go in.\r\n");
    EXPECT_EQ(mission->missionProbeFlag, 0);
    EXPECT_EQ(mission->missionNight, 0);
    Briefing(1);
    EXPECT_EQ(shell.screenFrames, 1);  // two pictures
    EXPECT_EQ(world->skyNumber, 2);
    EXPECT_EQ(mission->missionProbeFlag, 1);
    EXPECT_EQ(mission->missionNight, 1);
    EXPECT_EQ(shell.running, 1);
}

TEST_F(MissionStart, PictureLinesOfBriefingFiles) {
    struct Case {
        const char* what;
        std::string file;
        std::string first, second;
    };
    const Case cases[] = {
        {"CR LF", "p1\r\np2\r\n1\r\nx", "p1", "p2"},
        {"LF", "p1\n!\n1\nx", "p1", "!"},
        {"ends in line 1", "p1", "p1", ""},
        {"empty", "", "", ""},
        {"NUL in a name", std::string("ab\0cd\r\n!\r\n1\r\n", 13), "ab", "!"},
        {"a long name is cut", std::string(300, 'n') + "\r\n!\r\n", std::string(127, 'n'), "!"},
    };
    for (const Case& c : cases) {
        BriefingPictures p;
        int32_t sky = 0;
        char text[BriefingTextSize];
        DecodeMissionBriefing(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), p,
                              sky, text);
        EXPECT_EQ(p.first, c.first) << c.what;
        EXPECT_EQ(p.second, c.second) << c.what;
    }
}

TEST_F(MissionStart, MalformedBriefingRequestsShowTheBox) {
    for (int row : {2, 4, -1}) {
        shell.running = 1;
        Briefing(row);
        EXPECT_EQ(boxes, "error|briefing data open failed\n") << row;
        EXPECT_EQ(shell.running, 0) << row;
    }
    // The add-on list's .mif cannot be read yet.
    shell.running = 1;
    game.addonListShown = 1;
    Briefing(0);
    EXPECT_EQ(boxes, "error|briefing data open failed\n");
}

TEST_F(MissionStart, PlacesThePlayerTheComputersHumansWeaponsAndArticles) {
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 0, 1);       // 0: info, type 3, the player's side
    f.Add(0, 0, 0, 0, 4, 5, 2, 2);       // 1: info, type 5, team 2
    f.Add(0, 0, 0, 0, 3, 0, 10, 10);     // 2: waypoint, the path
    f.Add(10, 0, 20, 0, 1, 2, 10, 5);    // 3: enemy
    f.Add(20, 0, 20, 0, 1, 1, 10, 0);    // 4: the player
    f.Add(30, 0, 20, 0, 6, 2, 10, 6);    // 5: enemy with one weapon
    f.Add(0, 0, 0, 0, 1, 9, 10, 7);      // 6: info id names nothing
    f.Add(0, 0, 0, 0, 1, 10, 10, 8);     // 7: "info" is a waypoint
    f.Add(5, 10, 5, 0.5f, 7, 9, 10, 9);  // 8: random weapon 9 or 10
    f.Add(5, 10, 5, 0, 7, 9, 40, 11);    // 9: random weapon outside the table
    f.Add(5, 10, 5, 0, 2, 1, 90, 12);    // 10: weapon 1 with 90 rounds
    f.Add(5, 10, 5, 0, 5, 3, 0, 13);     // 11: an article
    f.Add(5, 10, 5, 0, 5, 13, 0, 14);    // 12: article kind outside the rows
    f.Add(0, 0, 0, 0, 16, 5, 4, -100);   // 13: event, head of chain 0
    Write("m.pd1", f.bytes);
    game.playerHuman = -1;
    Start(0);
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(shell.screenState, ScreenStatePlaying);
    EXPECT_EQ(shell.running, 1);
    ASSERT_EQ(HumansInUse(), 3);
    const PointTable& t = mission->points;
    // The points' ids became the slots, in file order.
    EXPECT_EQ(t.points[3].id, 0);
    EXPECT_EQ(t.points[4].id, 1);
    EXPECT_EQ(t.points[5].id, 2);
    EXPECT_EQ(game.playerHuman, 1);
    const Human& player = world->humans[1];
    EXPECT_EQ(player.team, 0);
    EXPECT_EQ(player.type, 3);
    EXPECT_NEAR(player.x, 2.0f, 0.011f);
    EXPECT_EQ(player.pathPoint, 2);
    EXPECT_EQ(world->humans[0].team, 2);
    EXPECT_EQ(world->humans[2].weapon[1], WeaponNone);
    EXPECT_NE(world->humans[0].weapon[1], WeaponNone);
    // The event points' references and the chain head.
    EXPECT_EQ(t.points[13].param1, 3);
    EXPECT_EQ(t.points[13].param2, 4);
    EXPECT_EQ(mission->chains.head[0], 13);
    EXPECT_EQ(mission->chains.head[1], -1);

    int weapons = 0;
    for (const WorldWeapon& ww : world->worldWeapons) {
        if (ww.weapon == WeaponNone) continue;
        ++weapons;
        const int magazine = world->Tables().weaponSpec[ww.weapon].magazine;
        if (ww.weapon == 9 || ww.weapon == 10) {
            EXPECT_EQ(ww.loaded, magazine);
            EXPECT_EQ(ww.reserve, 2 * magazine);
        } else {
            EXPECT_EQ(ww.weapon, 1);
            EXPECT_EQ(ww.loaded + ww.reserve, 90);
        }
    }
    EXPECT_EQ(weapons, 2);
    int articles = 0;
    for (int i = 0; i < world->profile.articleCount; ++i)
        articles += world->articles[i].hp != 0;
    EXPECT_EQ(articles, 1);
    EXPECT_EQ(t.points[11].id, 0);
    // Points that placed nothing name nothing.
    EXPECT_EQ(t.points[6].id, -1);
    EXPECT_EQ(t.points[7].id, -1);
    EXPECT_EQ(t.points[12].id, -1);
    // The references were checked after the placement.
    EXPECT_EQ(mission->refs.count, t.pointCount);
    EXPECT_EQ(mission->refs.At(13).subject, 0);  // the enemy placed at point 3
    EXPECT_EQ(mission->refs.At(13).next, -1);    // id 4 names no point
    // No briefing read yet: the probes are off.
    EXPECT_FALSE(world->mapProbeFlag);

    // Bots reset and events reset before the world is built; the message
    // file next to the point data.
    ASSERT_EQ(hooks.calls.size(), 3u);
    EXPECT_EQ(hooks.calls[0], "UpdateBots0");
    EXPECT_EQ(hooks.calls[1], "CheckMissionEvents1");
    EXPECT_EQ(hooks.calls[2], dirText + "m.msg");
}

TEST_F(MissionStart, AMissionWithoutAPlayerIsRefused) {
    // 30 spawns: the table takes 24; the id-0 spawn is the 25th, so there is
    // no player's human.
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 1, 1);
    for (int i = 0; i < 30; ++i)
        f.Add(static_cast<float>(i), 0, 0, 0, 1, 1, 1, static_cast<int8_t>(i == 24 ? 0 : 50 + i));
    Write("m.pd1", f.bytes);
    PointBytes none;
    none.Add(0, 0, 0, 0, 4, 3, 1, 1).Add(0, 0, 0, 0, 1, 1, 1, 9);
    Write("two.pd1", none.bytes);
    struct Case {
        const char* what;
        int row, source;
        bool refused;
    };
    const Case cases[] = {
        {"table full before the id-0 spawn", 0, 0, true},
        {"no id-0 spawn", 1, 0, true},
        {"a demo may run without a player", 0, -1, false},
    };
    for (const Case& c : cases) {
        game.playerHuman = 7;  // a previous mission's player names nobody here
        game.missionRefused = 0;
        shell.running = 1;
        Start(c.row, c.source);
        EXPECT_EQ(game.playerHuman, -1) << c.what;
        EXPECT_EQ(game.missionRefused, c.refused ? 1 : 0) << c.what;
        EXPECT_EQ(boxes, c.refused ? "error|no player in point data\n" : "") << c.what;
        EXPECT_EQ(shell.running, 1) << c.what;
    }
    EXPECT_EQ(mission->points.points[25].id, -1);  // not placed
}

TEST_F(MissionStart, RestartPlacesThePlayerInTheSameSlot) {
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 1, 1);
    for (int i = 0; i < 6; ++i)
        f.Add(static_cast<float>(i), 0, 0, 0, 1, 1, 1, static_cast<int8_t>(i == 4 ? 0 : 50 + i));
    Write("m.pd1", f.bytes);
    for (int start = 0; start < 2; ++start) {
        Start(0);
        EXPECT_EQ(HumansInUse(), 6);
        EXPECT_EQ(game.playerHuman, 4);
        EXPECT_EQ(game.missionRefused, 0);
    }
}

TEST_F(MissionStart, MissingFilesShowTheirBoxes) {
    struct Case {
        const char* what;
        int row;
        std::string box;
    };
    std::filesystem::remove(dir / "m.pd1");
    const Case cases[] = {
        {"point data", 0, "error|point data open failed\n"},
        {"no point data", 2, "error|point data open failed\n"},
        // The build ends at the first failed load.
        {"block data and point data", 3, "error|block data open failed\n"},
        {"a row outside the table", 9, "error|block data open failed\n"},
    };
    for (const Case& c : cases) {
        shell.running = 1;
        Start(c.row);
        EXPECT_EQ(boxes, c.box) << c.what;
        EXPECT_EQ(shell.running, 0) << c.what;
        EXPECT_EQ(HumansInUse(), 0) << c.what;
    }
}

}  // namespace
