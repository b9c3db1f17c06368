// The map start on the null device: briefings from hand-written files, the
// world built from fixture point data (humans with their jitter in the draw
// order j3, j2, j1, the spawn order list, skins, sky), the boxes of missing
// files, and the spawn order list's operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/shell/map_start.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/point_fixtures.h"
#include "tests/engine/start_fixture.h"
#include "tests/scratch_folder.h"

namespace {

// Checks a map start from its files to the finished world, using small files written into a
// scratch folder. The first tests hand byte strings straight to DecodeBriefing; the MapStart tests
// send whole files through LoadBriefing and then LoadMapWorld, and compare the shell, world and
// map state they leave behind. Random results are predicted with a second GameRandom on the same
// seed, so the expected values depend on the exact number and order of draws. The last test drives
// the spawn order list alone.
const std::string Fixtures = std::string(KESTRANE_TEST_DIR) + "/fixtures/";

// The buffer starts full of 'x' and the sky at -99, so the result shows what the decoder itself
// wrote, its terminator included. Returning the buffer as a string cuts it at the first NUL.
std::string Briefing(const std::string& bytes, int32_t* sky = nullptr) {
    char text[BriefingTextSize];
    std::memset(text, 'x', sizeof text);
    int32_t s = -99;
    DecodeBriefing(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), s, text);
    if (sky) *sky = s;
    return text;
}

TEST(Briefing, PictureLinesSkyDigitAndText) {
    struct Case {
        const char* what;
        std::string file;
        int32_t sky;
        std::string text;
    };
    // The sky digit opens the third line, and the text starts behind one line end or one single
    // byte. "3 rest" gives "rest" because the blank is dropped as a newline would be, while a CR
    // LF pair goes as a whole and a second pair stays in the text.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n4\r\nGo.\r\n", 4, "Go.\r\n"},
        {"LF", "a\nb\n4\nGo.\n", 4, "Go.\n"},
        {"no sky", "a\n!\n0\nt", 0, "t"},
        {"sky 5", "a\n!\n5\n", 5, ""},
        {"digit at the end", "a\n!\n2", 2, ""},
        {"empty picture lines", "\n\n1\nx", 1, "x"},
        {"one byte after the digit only", "a\n!\n3 rest", 3, "rest"},
        {"text keeps inner CR LF", "a\r\nb\r\n1\r\n\r\nx", 1, "\r\nx"},
    };
    for (const Case& c : cases) {
        int32_t sky;
        EXPECT_EQ(Briefing(c.file, &sky), c.text) << c.what;
        EXPECT_EQ(sky, c.sky) << c.what;
    }
}

TEST(Briefing, MalformedBriefingsGiveSkyZero) {
    struct Case {
        const char* what;
        std::string file;
        std::string text;
    };
    // A sky that is no digit from 0 to 5 becomes 0, yet the text behind it is still read. The NUL
    // case passes its length of 10, since a plain literal would end after 4 bytes.
    const Case cases[] = {
        {"empty", "", ""},
        {"ends in line 1", "picture", ""},
        {"ends after line 1", "picture\r\n", ""},
        {"ends after line 2", "a\r\nb\r\n", ""},
        {"digit above 5", "a\nb\n7\ntext", "text"},
        {"not a digit", "a\nb\nx\ntext", "text"},
        {"byte 255", std::string("a\nb\n\xFF\ntext"), "text"},
        {"NUL", std::string("a\nb\n\0\ntext", 10), "text"},
    };
    for (const Case& c : cases) {
        int32_t sky;
        EXPECT_EQ(Briefing(c.file, &sky), c.text) << c.what;
        EXPECT_EQ(sky, 0) << c.what;
    }
}

// Of the 5000 characters the first 799 stay, with the terminator behind them at index 799.
TEST(Briefing, MalformedLongTextKeeps799Characters) {
    const std::string text(5000, 'k');
    const std::string kept = Briefing("a\nb\n1\n" + text);
    EXPECT_EQ(kept, text.substr(0, 799));
}

// A world, a map and the null device, with map rows that point at a fixture
// folder made for the test.
class MapStart : public ::testing::Test, protected NullStartParts, protected ScratchFiles {
  protected:
    MapStart() : ScratchFiles("kestrane_mapstart_") {}

    std::unique_ptr<MapState> map = std::make_unique<MapState>();
    // The entries hold bare pointers into dirText, Fixtures or literals, so those strings must
    // stay alive and unchanged while the rows are in use.
    std::vector<MapEntry> rows;
    // What the null device printed to stderr during the last Start, one line for each error box.
    std::string boxes;

    // Leaves a map that lacks nothing but its point data, which the tests write themselves as
    // temp.pd1. The seed 4242 is the one they repeat in their own generator.
    void SetUp() override {
        config.mouseSensitivity = 25;
        world->random.Seed(4242);
        // Both rows name the same temp files and differ in the third column, where "1" makes the
        // start set the world's mapProbeFlag.
        rows = {{dirText.c_str(), "temp", "0", "0", "FIXTURE", "FIXTURE map"},
                {dirText.c_str(), "temp", "1", "0", "PROBES", "PROBES map"}};
        Write("temp.bd1", UnitBoxFile());
        Write("temp.txt", std::string("p\r\n!\r\n0\r\nFixture.\r\n"));
    }
    MapStartContext Context() {
        MapStartContext c{shell, config, *world, *blocks, *device, textures, cursor, *map};
        // This is the address of the rows as they stand now, so a test that refills them must do
        // so before it asks for a context.
        c.maps = rows.data();
        c.mapCount = static_cast<int>(rows.size());
        return c;
    }
    // Both halves run under one capture, so boxes lists their messages in the order they appeared.
    // A second call in the same test works on the world the first one left, which shows whether
    // old contents are cleared.
    void Start() {
        MapStartContext c = Context();
        ::testing::internal::CaptureStderr();
        LoadBriefing(c);
        LoadMapWorld(c);
        boxes = ::testing::internal::GetCapturedStderr();
    }
};

// The jitter a spawn gets from the next three draws: j3 (yaw), j2 (z), j1 (x).
struct Jitter {
    double j1, j2, j3;
};
// The draws stand in separate statements because their order decides which value goes where. Yaw
// moves by at most 80 hundredths of a degree and x and z by at most 0.01: a draw that leaves 50
// modulo 201 gives (50 - 100) * 0.0001 = -0.005.
Jitter NextJitter(GameRandom& r) {
    Jitter j;
    j.j3 = (r.Next() % 161 - 80) * 0.00017453289;
    j.j2 = (r.Next() % 201 - 100) * 0.0001;
    j.j1 = (r.Next() % 201 - 100) * 0.0001;
    return j;
}

void ExpectPlacedAt(const Human& h, float x, float y, float z, float r, const Jitter& j) {
    EXPECT_FLOAT_EQ(h.x, static_cast<float>(x + j.j1));
    EXPECT_FLOAT_EQ(h.y, static_cast<float>(y + 0.01));
    EXPECT_FLOAT_EQ(h.z, static_cast<float>(z + j.j2));
    EXPECT_FLOAT_EQ(h.yaw, static_cast<float>(r + j.j3));
}

TEST_F(MapStart, LoadBriefingReadsCrLfAndLfFilesAlike) {
    rows = {{Fixtures.c_str(), "briefing_crlf", "0", "0", "A", "A"},
            {Fixtures.c_str(), "briefing_lf", "0", "0", "B", "B"}};
    MapStartContext c = Context();
    shell.screenState = ScreenStateMenu;
    shell.screenFrames = 5;
    LoadBriefing(c);
    EXPECT_EQ(shell.screenState, ScreenStateBriefing);
    EXPECT_EQ(shell.savedListScroll, 5);
    EXPECT_EQ(shell.screenFrames, 0);
    EXPECT_EQ(world->skyNumber, 3);
    EXPECT_STREQ(map->briefingText, "Hold the bridge.\r\nSecond line.\r\n");
    // The context refers to this shell, so the same one now loads the second row.
    shell.mapIndex = 1;
    // Cleared so that the 3 below has to come from the LF file and not from the first load.
    world->skyNumber = 0;
    LoadBriefing(c);
    EXPECT_EQ(world->skyNumber, 3);
    EXPECT_STREQ(map->briefingText, "Hold the bridge.\nSecond line.\n");
    EXPECT_EQ(shell.running, 1);
}

TEST_F(MapStart, MissingBriefingOrRowShowsTheBox) {
    // Index 0 has a row whose file is gone; 2 is one past the two rows, and -1 and 1000 lie
    // further outside. All of them end in the same box.
    for (int32_t index : {0, 2, -1, 1000}) {
        std::filesystem::remove(dir / "temp.txt");
        shell.mapIndex = index;
        shell.running = 1;
        // A value left from an earlier map, which the failed load has to reset to 0.
        world->skyNumber = 4;
        MapStartContext c = Context();
        ::testing::internal::CaptureStderr();
        LoadBriefing(c);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error|briefing data open failed\n")
            << index;
        EXPECT_EQ(shell.running, 0) << index;
        EXPECT_EQ(world->skyNumber, 0) << index;
        EXPECT_EQ(shell.screenState, ScreenStateBriefing) << index;
    }
}

TEST_F(MapStart, PlacesTheSpawnsWithTheirJitterInDrawOrder) {
    // An info point carries type, team and its id. A spawn refers to an info point by id in its
    // second value and to a path point in its third, so 11 finds point 0 and 13 finds the waypoint
    // at index 2. The last value of a spawn is 0 if its human goes into the spawn order list.
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 3, 0, 11)       // 0: red, type 3
        .Add(0, 0, 0, 0, PointHumanInfo, 9, 1, 12)    // 1: blue, type 9
        .Add(50, 0, 50, 0, PointWaypoint, 0, 13, 13)  // 2
        .Add(100, 20, 50, 0.5f, PointHumanSpawn, 11, 13, 0)
        .Add(-40, 0, 80, 3.0f, PointHumanSpawnOneWeapon, 12, 13, 0)
        .Add(10, 0, -10, -1.0f, PointHumanSpawn, 11, 13, 7);  // not offered to players
    Write("temp.pd1", f.bytes);
    // These fields get values that differ from what a start must leave, so the checks below cannot
    // pass on untouched state.
    shell.view.firstPerson = 0;
    shell.zoom = 1;
    shell.screenFrames = 9;
    world->camera = Camera{1, 2, 3, 4, 5, 6};
    Start();
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(shell.running, 1);
    EXPECT_EQ(shell.screenState, ScreenStatePlaying);
    EXPECT_EQ(shell.screenFrames, 0);
    EXPECT_EQ(shell.view.firstPerson, 1);
    EXPECT_EQ(shell.zoom, 0);
    // Sensitivity 25 without zoom gives 25 / 100.
    EXPECT_FLOAT_EQ(shell.mouseFactor, 0.25f);
    EXPECT_EQ(cursor.x, 320);
    EXPECT_EQ(cursor.y, 240);
    EXPECT_EQ(world->camera.x, 0.0f);
    EXPECT_EQ(world->camera.roll, 0.0f);
    EXPECT_EQ(world->blocks, blocks.get());
    EXPECT_EQ(blocks->blockCount, 1);
    EXPECT_FALSE(world->mapProbeFlag);

    // Replays the draws of the start. The first two spawns take four each, three for the jitter
    // and one for the list start; the third is not offered and takes three.
    GameRandom r;
    r.Seed(4242);
    const Jitter a = NextJitter(r);
    const int startA = r.Next() % SpawnOrderCount;
    const Jitter b = NextJitter(r);
    int startB = r.Next() % SpawnOrderCount;
    // When both starts fall on the same entry, the second human goes to the next one, wrapping
    // from the last to the first, with no further draw.
    if (startB == startA) startB = (startB + 1) % SpawnOrderCount;
    const Jitter c = NextJitter(r);

    ASSERT_EQ(HumansInUse(), 3);
    const Human& h0 = world->humans[0];
    ExpectPlacedAt(h0, 10.0f, 2.0f, 5.0f, 0.5f, a);
    EXPECT_EQ(h0.type, 3);
    EXPECT_EQ(h0.team, 0);
    // The reference 13 has been turned into the index of the waypoint among the points.
    EXPECT_EQ(h0.pathPoint, 2);
    EXPECT_EQ(h0.weapon[0], 3);  // the type's defaults
    EXPECT_EQ(h0.weapon[1], 10);
    const Human& h1 = world->humans[1];
    ExpectPlacedAt(h1, -4.0f, 0.0f, 8.0f, 3.0f, b);
    EXPECT_EQ(h1.type, 9);
    EXPECT_EQ(h1.team, 1);
    EXPECT_EQ(h1.weapon[0], 3);
    EXPECT_EQ(h1.weapon[1], WeaponNone);  // one weapon only
    EXPECT_EQ(h1.loaded[1], 0);
    EXPECT_EQ(h1.reserve[1], 0);
    ExpectPlacedAt(world->humans[2], 1.0f, 0.0f, -1.0f, -1.0f, c);

    // The offered humans sit where their random start put them.
    int offered = 0;
    for (int32_t e : map->spawnOrder.entry)
        offered += e != -1;
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(map->spawnOrder.entry[startA], 0);
    EXPECT_EQ(map->spawnOrder.entry[startB], 1);
    // The spawn points now name their humans.
    EXPECT_EQ(map->points.points[3].id, 0);
    EXPECT_EQ(map->points.points[4].id, 1);
    // This spawn carried 7 in the file; its id is replaced too, although its human was not
    // offered.
    EXPECT_EQ(map->points.points[5].id, 2);
    // Skins of types 3 and 9 (skins 1 and 5) in human order.
    EXPECT_EQ(world->skinTextureSlot[1], TexSkin0);
    // Texture slots are handed out in the order in which skins first turn up among the humans, not
    // by skin number, so skin 5 gets the second slot.
    EXPECT_EQ(world->skinTextureSlot[5], TexSkin0 + 1);
    EXPECT_EQ(world->skinTextureSlot[0], -1);
}

TEST_F(MapStart, MalformedPointsAreSkippedWithoutDrawing) {
    // Points 3 to 5 are spawns that must fail because of a bad type, a bad team and an unknown
    // reference. Points 6 and 11 are the two that produce humans.
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 3, 0, 1)
        .Add(0, 0, 0, 0, PointHumanInfo, 60, 0, 2)  // no such type
        .Add(0, 0, 0, 0, PointHumanInfo, 3, 5, 3)   // no such team
        .Add(0, 0, 0, 0, PointHumanSpawn, 2, 1, 0)
        .Add(0, 0, 0, 0, PointHumanSpawn, 3, 1, 0)
        .Add(0, 0, 0, 0, PointHumanSpawn, 77, 1, 0)  // refers to no point
        .Add(0, 0, 0, 0, PointHumanSpawn, 1, 66, 0)  // its path refers to no point: placed
        .Add(0, 0, 0, 0, PointWeapon, 23, 90, 4)
        .Add(0, 0, 0, 0, PointWeapon, -9, 90, 5)
        .Add(0, 0, 0, 0, PointArticle, 12, 1, 6)
        .Add(0, 0, 0, 0, PointArticle, -2, 1, 7)
        .Add(30, 0, 0, 0, PointHumanSpawn, 1, 1, 9);
    Write("temp.pd1", f.bytes);
    Start();
    EXPECT_EQ(boxes, "");
    ASSERT_EQ(HumansInUse(), 2);
    GameRandom r;
    r.Seed(4242);
    ExpectPlacedAt(world->humans[0], 0.0f, 0.0f, 0.0f, 0.0f, NextJitter(r));
    // A path reference that matches no point stays as it was in the file instead of becoming an
    // index.
    EXPECT_EQ(world->humans[0].pathPoint, 66);  // the raw reference
    // The index expression takes the list draw of the first human, so it has to stand between the
    // two jitters. If a skipped spawn had drawn anything, the second human's position would be
    // off.
    EXPECT_EQ(map->spawnOrder.entry[r.Next() % SpawnOrderCount], 0);
    ExpectPlacedAt(world->humans[1], 3.0f, 0.0f, 0.0f, 0.0f, NextJitter(r));
    for (int i = 3; i <= 10; ++i)
        if (i != 6) {
            // The file is a 2-byte count followed by 20-byte records that end in the id, so the id
            // of point 3 lies at byte 2 + 60 + 19 = 81.
            EXPECT_EQ(map->points.points[i].id, f.bytes[2 + 20 * i + 19]) << i;  // untouched
        }
    for (const WorldWeapon& w : world->worldWeapons)
        EXPECT_EQ(w.weapon, WeaponNone);
    for (const Article& a : world->articles)
        EXPECT_EQ(a.hp, 0);
}

TEST_F(MapStart, EveryWorldTableIsEmptiedFirst) {
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 1).Add(0, 0, 0, 0, PointHumanSpawn, 1, 1, 0);
    Write("temp.pd1", f.bytes);
    // With all 13 slots taken, the spawn below can get slot 0 only if the table was emptied before
    // it.
    for (int i = 0; i < 13; ++i)
        world->humans[i].state = HumanDead;
    world->effects[3].life = 9;
    // Negative here and for the article below, so that clearing has to cover more than entries
    // with a positive value.
    world->wallMarks[4].life = -1;
    world->bullets[37].life = 5;
    world->worldWeapons[49].weapon = WeaponMp5;
    world->noiseEvents[0].tag = 1;
    world->articles[15].hp = -3;
    world->grenades[17].active = 1;
    world->skinTextureSlot[29] = 27;
    // Copies the row whose third column is "1", while mapIndex stays as it was.
    rows[0] = rows[1];  // this row asks for the collision probes
    Start();
    EXPECT_EQ(HumansInUse(), 1);
    EXPECT_EQ(world->humans[0].state, HumanAlive);
    EXPECT_EQ(world->effects[3].life, 0);
    EXPECT_EQ(world->wallMarks[4].life, 0);
    EXPECT_EQ(world->bullets[37].life, 0);
    EXPECT_EQ(world->worldWeapons[49].weapon, WeaponNone);
    EXPECT_EQ(world->noiseEvents[0].tag, 0);
    EXPECT_EQ(world->articles[15].hp, 0);
    EXPECT_EQ(world->grenades[17].active, 0);
    EXPECT_EQ(world->skinTextureSlot[29], -1);
    EXPECT_TRUE(world->mapProbeFlag);
}

// There are 13 human slots and 12 list entries, so 14 spawns overflow both tables, each at a
// different spawn.
TEST_F(MapStart, FullTablesDropTheSpawnsThatDoNotFit) {
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 1);
    for (int i = 0; i < 14; ++i)
        f.Add(static_cast<float>(i * 10), 0, 0, 0, PointHumanSpawn, 1, 1, 0);
    Write("temp.pd1", f.bytes);
    Start();
    EXPECT_EQ(HumansInUse(), 13);
    // Twelve of the thirteen humans were offered; the list is full.
    bool listed[13] = {};
    // Twelve entries that are in range and free of repeats, with 12 missing, can only be the
    // humans 0 to 11.
    for (int32_t e : map->spawnOrder.entry) {
        ASSERT_GE(e, 0);
        ASSERT_LT(e, 13);
        EXPECT_FALSE(listed[e]);
        listed[e] = true;
    }
    EXPECT_FALSE(listed[12]);
    // The fourteenth spawn found no slot and keeps its id.
    EXPECT_EQ(map->points.points[14].id, 0);
    // Point 0 is the info point, so point 13 is the thirteenth spawn and names human 12.
    EXPECT_EQ(map->points.points[13].id, 12);
}

TEST_F(MapStart, ElevenSkinsLeaveTheEleventhWithoutASlot) {
    // Types whose skins are 0 to 10, in human order.
    const int8_t types[11] = {0, 2, 5, 7, 8, 9, 10, 11, 26, 14, 15};
    PointBytes f;
    for (int i = 0; i < 11; ++i)
        f.Add(0, 0, 0, 0, PointHumanInfo, types[i], 0, static_cast<int8_t>(i + 1));
    for (int i = 0; i < 11; ++i)
        f.Add(0, 0, 0, 0, PointHumanSpawn, static_cast<int8_t>(i + 1), 1, 5);
    Write("temp.pd1", f.bytes);
    Start();
    ASSERT_EQ(HumansInUse(), 11);
    for (int i = 0; i < 11; ++i) {
        // Looked up afresh, so a change to the type table shows up here as a wrong skin and not as
        // a wrong slot.
        const int skin = world->Tables().humanSpec[world->humans[i].type].skin;
        EXPECT_EQ(skin, i);
        // Ten skin slots exist. The eleventh skin keeps -1, and its human is placed all the same.
        EXPECT_EQ(world->skinTextureSlot[skin], i < 10 ? TexSkin0 + i : -1) << i;
    }
}

TEST_F(MapStart, MissingBlockAndPointDataShowTheirBoxesAndTheStartGoesOn) {
    // The block file alone is missing; the points are still read and their human is placed, though
    // running drops to 0.
    std::filesystem::remove(dir / "temp.bd1");
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 1).Add(0, 0, 0, 0, PointHumanSpawn, 1, 1, 0);
    Write("temp.pd1", f.bytes);
    Start();
    EXPECT_EQ(boxes, "error|block data open failed\n");
    EXPECT_EQ(shell.running, 0);
    EXPECT_EQ(HumansInUse(), 1);

    Write("temp.bd1", UnitBoxFile());
    std::filesystem::remove(dir / "temp.pd1");
    std::filesystem::remove(dir / "temp.txt");
    // The first start left 0 here, so it is raised again to let the second failure show.
    shell.running = 1;
    Start();
    EXPECT_EQ(boxes, "error|briefing data open failed\nerror|point data open failed\n");
    EXPECT_EQ(shell.running, 0);
    // The human of the first start is gone, so the tables are emptied even if no point data
    // follows.
    EXPECT_EQ(HumansInUse(), 0);
    EXPECT_EQ(map->points.pointCount, 0);
}

TEST_F(MapStart, MalformedMapIndexBuildsNothing) {
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 1).Add(0, 0, 0, 0, PointHumanSpawn, 1, 1, 0);
    Write("temp.pd1", f.bytes);
    // One past the last of the two rows.
    shell.mapIndex = 2;
    world->humans[3].state = HumanAlive;
    Start();
    // No point data box follows: without a row the start stops after the block data, but the human
    // set above is cleared nonetheless.
    EXPECT_EQ(boxes, "error|briefing data open failed\nerror|block data open failed\n");
    EXPECT_EQ(shell.running, 0);
    EXPECT_EQ(HumansInUse(), 0);
}

// The sky picture comes from ./data/sky/ of the working folder.
TEST_F(MapStart, SkyDigitLoadsTheSkyAndZeroReleasesIt) {
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that run after this one.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "data/sky");
    std::filesystem::copy_file(Fixtures + "sky_small.bmp", dir / "data/sky/sky2.bmp");
    std::filesystem::current_path(dir);
    // A file with no points, which keeps the point data box out of the result.
    PointBytes f;
    Write("temp.pd1", f.bytes);
    Write("temp.txt", std::string("p\r\n!\r\n2\r\n"));
    Start();
    EXPECT_EQ(world->skyNumber, 2);
    EXPECT_NE(textures.slot[TexSky], nullptr);
    Write("temp.txt", std::string("p\r\n!\r\n0\r\n"));
    Start();
    EXPECT_EQ(world->skyNumber, 0);
    EXPECT_EQ(textures.slot[TexSky], nullptr);
    Write("temp.txt", std::string("p\r\n!\r\n4\r\n"));  // no such picture: no texture, no box
    Start();
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(textures.slot[TexSky], nullptr);
    std::filesystem::current_path(home);
}

TEST_F(MapStart, WeaponRoundsFillTheMagazineFirstAndArticlesKeepTheirSlot) {
    PointBytes f;
    // The third value is the total of rounds. The magazine is filled first and the rest goes to
    // the reserve: 100 gives 30 and 70, and 20 gives 20 and 0. The total is read as an unsigned
    // byte, so 250, stored as a negative int8_t, still gives 100 and 150.
    f.Add(10, 5, 0, 0.3f, PointWeapon, WeaponMp5, 100, 1)  // magazine 30
        .Add(20, 5, 0, 0, PointWeapon, WeaponMp5, 20, 2)
        .Add(30, 5, 0, 0, PointWeapon, WeaponM249, static_cast<int8_t>(250), 3)  // magazine 100
        .Add(40, 5, 0, 0, PointArticle, 8, 0, 4)
        .Add(50, 5, 0, 0, PointArticle, 0, 0, 5);
    Write("temp.pd1", f.bytes);
    Start();
    const WorldWeapon* w = world->worldWeapons;
    EXPECT_EQ(w[0].weapon, WeaponMp5);
    EXPECT_FLOAT_EQ(w[0].x, 1.0f);
    EXPECT_FLOAT_EQ(w[0].yaw, 0.3f);
    EXPECT_EQ(w[0].loaded, 30);
    EXPECT_EQ(w[0].reserve, 70);
    EXPECT_EQ(w[1].loaded, 20);
    EXPECT_EQ(w[1].reserve, 0);
    EXPECT_EQ(w[2].loaded, 100);
    EXPECT_EQ(w[2].reserve, 150);
    EXPECT_EQ(world->articles[0].kind, 8);
    // A placed article puts its slot number into its point's id, as a spawn does with its human.
    EXPECT_EQ(map->points.points[3].id, 0);
    EXPECT_EQ(map->points.points[4].id, 1);
}

TEST_F(MapStart, ReplayCameraLooksAtTheHumansFromAbove) {
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 1)
        .Add(10, 0, 20, 0, PointHumanSpawn, 1, 1, 0)
        .Add(30, 10, 40, 0, PointHumanSpawn, 1, 1, 0);
    Write("temp.pd1", f.bytes);
    shell.replayState = ReplayPlaying;
    Start();
    // The camera stands at the mean of the humans, here x 1 and 3, z 2 and 4. The jitter moves
    // each by at most 0.01, which the tolerance covers.
    EXPECT_NEAR(world->camera.x, 2.0f, 0.02f);
    // The heights 0 and 1 average 0.5, the spawns add 0.01 and the camera stands 1.8 above that.
    // Height has no jitter, hence the tight tolerance.
    EXPECT_NEAR(world->camera.y, 0.5f + 0.01f + 1.8f, 1e-5);
    EXPECT_NEAR(world->camera.z, 3.0f, 0.02f);
    EXPECT_FLOAT_EQ(world->camera.pitch, -0.17453289f);
    GameRandom r;
    r.Seed(4242);
    for (int i = 0; i < 8; ++i)  // two spawns: jitter and list start each
        r.Next();
    // The ninth draw picks a whole degree from 0 to 359, converted to radians.
    EXPECT_FLOAT_EQ(world->camera.yaw, (r.Next() % 360) * 0.017453289f);
}

TEST(SpawnOrderList, Operations) {
    SpawnOrderList list;
    GameRandom random;
    random.Seed(77);
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderClear), 0);
    for (int32_t e : list.entry)
        EXPECT_EQ(e, -1);

    // Adding starts at a random entry and walks on cyclically to a free one.
    GameRandom mirror = random;
    const int start = mirror.Next() % SpawnOrderCount;
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderAdd, 5), 1);
    EXPECT_EQ(list.entry[start], 5);
    // Fills the neighbour by hand, so an addition that begins at start has to pass two taken
    // entries and land on start + 2.
    list.entry[(start + 1) % SpawnOrderCount] = 8;
    GameRandom again;
    for (uint32_t seed = 1;; ++seed) {  // a seed whose first start is `start`
        again.Seed(seed);
        // The trial draw is made on a copy, which leaves the chosen seed's first draw for the real
        // call.
        GameRandom probe = again;
        if (probe.Next() % SpawnOrderCount == start) break;
    }
    EXPECT_EQ(AccessSpawnOrderList(list, again, SpawnOrderAdd, 9), 1);
    EXPECT_EQ(list.entry[(start + 2) % SpawnOrderCount], 9);

    for (int i = 0; i < SpawnOrderCount; ++i)
        EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderEntry, i), list.entry[i]);
    // An index outside 0 to 11 reads as -1, the same as an empty entry.
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderEntry, 12), -1);
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderEntry, -1), -1);

    // A full list takes nothing more.
    for (int i = 0; i < SpawnOrderCount; ++i)
        list.entry[i] = i;
    const SpawnOrderList full = list;
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderAdd, 40), 0);
    EXPECT_EQ(std::memcmp(&list, &full, sizeof list), 0);

    // Shuffling swaps pairs i, j drawn in that order, leaving i == j alone.
    mirror = random;
    SpawnOrderList expected = list;
    for (int n = 0; n < 30; ++n) {
        // Declarators are initialised from left to right, so i is drawn before j.
        const int i = mirror.Next() % SpawnOrderCount, j = mirror.Next() % SpawnOrderCount;
        std::swap(expected.entry[i], expected.entry[j]);
    }
    EXPECT_EQ(AccessSpawnOrderList(list, random, SpawnOrderShuffle, 30), 0);
    EXPECT_EQ(std::memcmp(&list, &expected, sizeof list), 0);
    // Equal states mean that 30 rounds took 60 draws, including the rounds where i and j were
    // equal.
    EXPECT_EQ(random.state, mirror.state);

    // Unknown operations return 0 and leave the list as it was.
    EXPECT_EQ(AccessSpawnOrderList(list, random, 4, 1), 0);
    EXPECT_EQ(AccessSpawnOrderList(list, random, -1, 1), 0);
    EXPECT_EQ(std::memcmp(&list, &expected, sizeof list), 0);
}

}  // namespace
