// Point data: records, scaling and references from hand-written files, and
// what a broken file or a bad point leads to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/map/point_data.h"
#include "engine/shell_state.h"
#include "tests/engine/point_fixtures.h"
#include "tests/scratch_folder.h"

namespace {

// Builds small point files in memory or in a scratch folder and checks what reading makes of them:
// coordinates divided by ten, ids turned into table indexes, counts limited to the records
// present, and unusable points refused for placement. The in-memory tests fill a PointBytes and
// mostly pass it through Decode, which returns the table by value and reports success through ok
// when the caller passes one. The PointDataFile tests go through LoadPointData instead, with
// message boxes sent to stderr, so that the return value, the box text and shell.running can be
// checked together.
PointTable Decode(const PointBytes& f, bool* ok = nullptr) {
    PointTable t;
    const bool decoded = DecodePointData(f.bytes.data(), f.bytes.size(), t);
    if (ok) *ok = decoded;
    return t;
}

TEST(PointData, RecordsAreScaledAndReferencesBecomeIndexes) {
    PointBytes f;
    // The last byte is the id that other points refer to. Point 2 names ids 7 and 11, held by
    // points 0 and 1, so its params must become 0 and 1; point 4 names them the other way round
    // and must get 1 and 0.
    f.Add(100, 25, -40, 1.5f, PointHumanInfo, 9, 1, 7)     // 0
        .Add(0, 0, 0, 0, PointWaypoint, 2, 11, 11)         // 1: its next point is itself
        .Add(-30, 5, 60, 3.0f, PointHumanSpawn, 7, 11, 0)  // 2
        .Add(1, 2, 3, 0, PointWeapon, 7, -56, 4)           // 3: p1 is a weapon, not a reference
        .Add(0, 0, 0, 0, PointHumanSpawnOneWeapon, 11, 7, 0);
    bool ok = false;
    const PointTable t = Decode(f, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(t.pointCount, 5);
    const MapPoint& info = t.points[0];
    // File units are tenths: 100 becomes 10.0, 25 becomes 2.5 and -40 becomes -4.0.
    EXPECT_FLOAT_EQ(info.x, 10.0f);
    EXPECT_FLOAT_EQ(info.y, 2.5f);
    EXPECT_FLOAT_EQ(info.z, -4.0f);
    EXPECT_FLOAT_EQ(info.r, 1.5f);  // never scaled
    EXPECT_EQ(info.kind, PointHumanInfo);
    EXPECT_EQ(info.param1, 9);
    EXPECT_EQ(info.param2, 1);
    EXPECT_EQ(info.id, 7);
    EXPECT_EQ(t.points[1].param2, 1);
    EXPECT_EQ(t.points[2].param1, 0);
    EXPECT_EQ(t.points[2].param2, 1);
    // The 7 equals the id of point 0, so resolving it by mistake would give 0 here.
    EXPECT_EQ(t.points[3].param1, 7);
    // -56 and 200 share the byte 0xC8; the mask lets the check hold however the sign is kept.
    EXPECT_EQ(t.points[3].param2 & 0xFF, 200);  // rounds are an unsigned byte
    EXPECT_EQ(t.points[4].param1, 1);
    EXPECT_EQ(t.points[4].param2, 0);
    for (int i = 0; i < t.pointCount; ++i)
        EXPECT_EQ(t.points[i].unresolved, 0) << i;
}

TEST(PointData, FirstPointWithTheIdWinsAndIndexesPast127Survive) {
    PointBytes g;
    g.Add(0, 0, 0, 0, PointHumanInfo, 0, 0, 5)
        .Add(0, 0, 0, 0, PointHumanInfo, 1, 1, 5)
        .Add(0, 0, 0, 0, PointHumanSpawn, 5, 5, 0);
    // Points 0 and 1 both carry id 5, and the spawn must get the lower index.
    EXPECT_EQ(Decode(g).points[2].param1, 0);

    // A spawn at index 128 referring to an info point at 129.
    PointBytes h;
    for (int i = 0; i < 128; ++i)
        h.Add(0, 0, 0, 0, PointWeapon, 1, 30, 1);
    // The spawn stands before the info point it names, so it can only be resolved once the later
    // record is known. Index 129 does not fit a signed byte, where it would turn into -127.
    h.Add(0, 0, 0, 0, PointHumanSpawn, 42, 42, 0).Add(0, 0, 0, 0, PointHumanInfo, 2, 1, 42);
    const PointTable u = Decode(h);
    ASSERT_EQ(u.pointCount, 130);
    EXPECT_EQ(u.points[128].param1, 129);
    EXPECT_TRUE(IsPlaceableSpawn(u, u.points[128]));
}

TEST(PointData, MalformedHeadersAndShortFiles) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        int count;
    };
    PointBytes three;
    three.Add(1, 0, 0, 0, PointWeapon, 1, 30, 1)
        .Add(2, 0, 0, 0, PointWeapon, 1, 30, 2)
        .Add(3, 0, 0, 0, PointWeapon, 1, 30, 3);
    std::vector<uint8_t> cut = three.bytes;
    // 53 bytes in all: (53 - 2) / 20 gives 2 whole records, and the 11 bytes left over must not
    // become a third.
    cut.resize(2 + 20 * 2 + 11);  // two and a half records
    std::vector<uint8_t> claims9 = three.bytes;
    // Only the low byte of the little-endian count changes, so the header claims 9 while the 62
    // bytes still hold 3 records.
    claims9[0] = 9;
    std::vector<uint8_t> negative = three.bytes;
    negative[0] = 0xFF;
    negative[1] = 0xFF;  // -1
    std::vector<uint8_t> minimum = three.bytes;
    minimum[0] = 0x00;
    minimum[1] = 0x80;  // -32768
    // Here the count of 200 is true and all records are present, so it is the table's own limit
    // that cuts the result to MaxPoints.
    PointBytes many;
    for (int i = 0; i < 200; ++i)
        many.Add(static_cast<float>(i), 0, 0, 0, PointWeapon, 1, 30, 1);
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"one byte", {3}, false, 0},
        {"negative count", negative, true, 0},
        {"most negative count", minimum, true, 0},
        {"count only", {0, 0}, true, 0},
        {"count 3 with no records", {3, 0}, true, 0},
        {"cut in the third record", cut, true, 2},
        {"count above the records", claims9, true, 3},
        {"200 points", many.bytes, true, MaxPoints},
    };
    for (const Case& c : cases) {
        PointTable t;
        // A nonzero start shows that the count is reset even when decoding fails; a refused file
        // must leave 0, not 17.
        t.pointCount = 17;  // what an earlier map left
        EXPECT_EQ(DecodePointData(c.bytes.data(), c.bytes.size(), t), c.ok) << c.what;
        EXPECT_EQ(t.pointCount, c.count) << c.what;
    }
    const PointTable t = Decode(many);
    // Each x was the record's own number, so 12.9 at index 129 shows that file order is kept.
    EXPECT_FLOAT_EQ(t.points[129].x, 12.9f);
}

// Every bad point is refused by the placement checks; its neighbours pass.
TEST(PointData, MalformedPointsAreNotPlaceable) {
    // Ids 1 to 6 belong to indexes 0 to 5, so a spawn below with p1 = n tests the info point at
    // index n - 1.
    PointBytes f;
    f.Add(0, 0, 0, 0, PointHumanInfo, 3, 0, 1)      // 0 good
        .Add(0, 0, 0, 0, PointHumanInfo, 43, 0, 2)  // 1 type past the table
        .Add(0, 0, 0, 0, PointHumanInfo, -1, 1, 3)  // 2 negative type
        .Add(0, 0, 0, 0, PointHumanInfo, 3, 2, 4)   // 3 no such team
        .Add(0, 0, 0, 0, PointHumanInfo, 3, -1, 5)  // 4 negative team
        .Add(0, 0, 0, 0, PointWaypoint, 0, 6, 6);   // 5
    struct SpawnCase {
        int8_t kind, p1, p2;
        bool placeable;
    };
    const SpawnCase spawns[] = {
        {PointHumanSpawn, 1, 6, true},     {PointHumanSpawnOneWeapon, 1, 6, true},
        {PointHumanSpawn, 2, 6, false},    {PointHumanSpawn, 3, 6, false},
        {PointHumanSpawn, 4, 6, false},    {PointHumanSpawn, 5, 6, false},
        {PointHumanSpawn, 99, 6, false},  // no point has id 99
        {PointHumanSpawn, 1, -7, true},   // nor -7: the path is not needed
        {PointHumanSpawn, -128, 6, false},
    };
    for (const SpawnCase& s : spawns)
        f.Add(0, 0, 0, 0, s.kind, s.p1, s.p2, 0);
    const PointTable t = Decode(f);
    // Six points come before the spawns, so row i of the table sits at index 6 + i.
    for (int i = 0; i < static_cast<int>(std::size(spawns)); ++i)
        EXPECT_EQ(IsPlaceableSpawn(t, t.points[6 + i]), spawns[i].placeable) << i;
    const MapPoint& unresolved = t.points[6 + 6];
    EXPECT_EQ(unresolved.param1, 99);  // the raw value stays
    EXPECT_EQ(unresolved.unresolved, UnresolvedParam1);
    EXPECT_EQ(t.points[6 + 7].unresolved, UnresolvedParam2);
    EXPECT_FALSE(IsPlaceableSpawn(t, t.points[0]));  // not a spawn

    struct ItemCase {
        int8_t kind, p1;
        bool weapon, article;
    };
    // The rows stand on both sides of each limit: weapons 1 to 22 pass, articles 0 to 11 pass, and
    // a random weapon point passes neither check.
    const ItemCase items[] = {
        {PointWeapon, 1, true, false},    {PointWeapon, 22, true, false},
        {PointWeapon, 0, false, false},   {PointWeapon, 23, false, false},
        {PointWeapon, -3, false, false},  {PointArticle, 0, false, true},
        {PointArticle, 11, false, true},  {PointArticle, 12, false, false},
        {PointArticle, -1, false, false}, {PointRandomWeapon, 1, false, false},
    };
    for (const ItemCase& c : items) {
        // No decoding is needed, since these two checks take the point alone and look nothing up
        // in a table.
        MapPoint p;
        p.kind = c.kind;
        p.param1 = c.p1;
        EXPECT_EQ(IsPlaceableWeapon(p), c.weapon) << int(c.kind) << " " << int(c.p1);
        EXPECT_EQ(IsPlaceableArticle(p), c.article) << int(c.kind) << " " << int(c.p1);
    }
}

class PointDataFile : public ::testing::Test, protected ScratchFiles {
  protected:
    PointDataFile() : ScratchFiles("kestrane_pd1_") {}

    ShellState shell;
    void SetUp() override {
        // Sends the error box to stderr as text, where Load can capture it instead of a window
        // waiting for a click.
        setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
        shell.running = 1;
    }
    // Captures stderr around this one call, so boxes holds just what the load printed; an empty
    // string means no box was shown.
    int Load(PointTable& t, const char* name, std::string& boxes) {
        ::testing::internal::CaptureStderr();
        const int r = LoadPointData(t, shell, dirText.c_str(), name);
        boxes = ::testing::internal::GetCapturedStderr();
        return r;
    }
};

TEST_F(PointDataFile, ReadsTheFileWithoutABox) {
    PointBytes f;
    f.Add(10, 0, 0, 0, PointWeapon, 1, 30, 1);
    Write("temp.pd1", f.bytes);
    PointTable t;
    std::string boxes;
    EXPECT_EQ(Load(t, "temp.pd1", boxes), 1);
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(shell.running, 1);
    ASSERT_EQ(t.pointCount, 1);
    EXPECT_FLOAT_EQ(t.points[0].x, 1.0f);
}

TEST_F(PointDataFile, MalformedNegativeCountReadsNoPointsWithoutABox) {
    // 0xFE 0xFF is -2. The header is complete, so this counts as a readable file with no points,
    // and the three bytes after it are ignored.
    Write("negative.pd1", std::vector<uint8_t>{0xFE, 0xFF, 1, 2, 3});
    PointTable t;
    t.pointCount = 4;
    std::string boxes;
    EXPECT_EQ(Load(t, "negative.pd1", boxes), 1);
    EXPECT_EQ(boxes, "");
    EXPECT_EQ(shell.running, 1);
    EXPECT_EQ(t.pointCount, 0);
}

TEST_F(PointDataFile, MalformedOrMissingFileShowsTheBoxAndEndsTheProgram) {
    // One byte is less than the two-byte count, so the file opens but cannot be decoded; it must
    // end the same way as a missing one.
    Write("short.pd1", std::vector<uint8_t>{5});
    for (const char* name : {"missing.pd1", "short.pd1"}) {
        PointTable t;
        t.pointCount = 4;
        // Set again on each pass, because the load before it has already cleared it to 0.
        shell.running = 1;
        std::string boxes;
        EXPECT_EQ(Load(t, name, boxes), 0) << name;
        EXPECT_EQ(boxes, "error|point data open failed\n") << name;
        EXPECT_EQ(shell.running, 0) << name;
        EXPECT_EQ(t.pointCount, 0) << name;
    }
}

}  // namespace
