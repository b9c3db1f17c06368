// The offline point-data reader: the larger table, sign-extended fields, the
// references of every offline kind, the event-chain heads, the message file's
// name.
#include "offline/mission/offline_point_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/shell_state.h"
#include "tests/engine/point_fixtures.h"
#include "tests/scratch_folder.h"

namespace {

// These tests build small point files in memory with PointBytes, decode them, and compare the
// resulting PointTable and EventChains with hand-worked values. Decode gives most tests a fresh
// table and fresh chains for each file. It hands back the success flag only through ok, so callers
// check pointCount to see that their records arrived. The malformed-input and loading tests skip
// the helper because they fill the outputs with stale values first and must see them overwritten.
PointTable Decode(const PointBytes& file, EventChains* chainsOut = nullptr, bool* ok = nullptr) {
    PointTable t;
    EventChains chains;
    const bool decoded = DecodeOfflinePointData(file.bytes.data(), file.bytes.size(), t, chains);
    if (ok) *ok = decoded;
    if (chainsOut) *chainsOut = chains;
    return t;
}

TEST(OfflinePointData, FieldsAreSignExtendedAndPositionsScaled) {
    PointBytes f;
    // The arguments run x, y, z, r, kind, param1, param2, id. Positions are stored in tenths, so
    // 305 reads back as 30.5, while r is a float and stays 1.5.
    f.Add(10, -20, 305, 1.5f, 3, -1, -128, 127);
    f.Add(0, 0, 0, 0, 4, 42, 1, -100);
    const PointTable t = Decode(f);
    ASSERT_EQ(t.pointCount, 2);
    EXPECT_FLOAT_EQ(t.points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(t.points[0].y, -2.0f);
    EXPECT_FLOAT_EQ(t.points[0].z, 30.5f);
    EXPECT_FLOAT_EQ(t.points[0].r, 1.5f);
    EXPECT_EQ(t.points[0].param1, -1);
    // A waypoint's next point that names no id stays its raw value.
    EXPECT_EQ(t.points[0].param2, -128);
    // Only param2 is flagged: in a waypoint (kind 3) param1 is a plain number, so its -1 is not a
    // failed reference.
    EXPECT_EQ(t.points[0].unresolved, UnresolvedParam2);
    EXPECT_EQ(t.points[0].id, 127);
    EXPECT_EQ(t.points[1].id, -100);
}

TEST(OfflinePointData, ReferencesOfEveryKind) {
    // Points 0 and 1 carry ids 50 and 51; each case's point names 51 in param1
    // and 50 in param2.
    struct Case {
        int8_t kind;
        bool param1Resolved;
        bool param2Resolved;
    };
    // Kinds 3, 10, 11, 17 and 18 refer to a point through param2 alone, and the kinds with two
    // false flags hold plain numbers in both fields.
    const Case cases[] = {
        {1, true, true},   {6, true, true},   {3, false, true},  {8, true, true},
        {12, true, true},  {13, true, true},  {14, true, true},  {15, true, true},
        {16, true, true},  {19, true, true},  {10, false, true}, {11, false, true},
        {17, false, true}, {18, false, true}, {2, false, false}, {4, false, false},
        {5, false, false}, {7, false, false}, {9, false, false}, {20, false, false},
    };
    for (const Case& c : cases) {
        PointBytes f;
        f.Add(0, 0, 0, 0, 3, 0, 50, 50);
        f.Add(0, 0, 0, 0, 3, 0, 50, 51);
        // Its own id is 99, so neither reference can match the point itself. A resolved 51 becomes
        // index 1 and a resolved 50 becomes index 0, which cannot be mistaken for the raw ids.
        f.Add(0, 0, 0, 0, c.kind, 51, 50, 99);
        const PointTable t = Decode(f);
        ASSERT_EQ(t.pointCount, 3);
        EXPECT_EQ(t.points[2].param1, c.param1Resolved ? 1 : 51) << int(c.kind);
        EXPECT_EQ(t.points[2].param2, c.param2Resolved ? 0 : 50) << int(c.kind);
        // Zero also for kinds without references: a raw value left in place counts as unresolved
        // only where the kind expects a point.
        EXPECT_EQ(t.points[2].unresolved, 0) << int(c.kind);
    }
}

TEST(OfflinePointData, ReferencesReachPastTheByteRange) {
    // 200 points; the last names point 150 by its id.
    PointBytes f;
    for (int i = 0; i < 199; ++i)
        f.Add(0, 0, 0, 0, 3, 0, 0, static_cast<int8_t>(i == 150 ? -5 : 7));
    // The id -5 fits a signed byte but the index it resolves to, 150, does not, so the table's
    // params must be wider than the file's.
    f.Add(0, 0, 0, 0, 12, -5, -5, 8);
    const PointTable t = Decode(f);
    ASSERT_EQ(t.pointCount, 200);
    EXPECT_EQ(t.points[199].param1, 150);
    EXPECT_EQ(t.points[199].param2, 150);
    // The first point with the id wins: every waypoint names id 0, which no
    // point has, so all stay unresolved.
    EXPECT_EQ(t.points[0].unresolved, UnresolvedParam2);
}

TEST(OfflinePointData, EventChainHeads) {
    struct Case {
        const char* what;
        std::vector<int8_t> ids;
        // Entry k is the index of the point with id -100 - 10k, or -1 if there is none. With ids
        // -120, -100, -110 the heads are therefore 1, 2, 0. When an id repeats, the last point
        // carrying it becomes the head.
        int16_t heads[EventChainCount];
    };
    const Case cases[] = {
        {"none", {1, 2, 3}, {-1, -1, -1}},
        {"all three", {-120, -100, -110}, {1, 2, 0}},
        {"the later of two", {-100, 5, -100, -110}, {2, 3, -1}},
        {"ids near the heads", {-101, -99, -111, -121}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        PointBytes f;
        for (int8_t id : c.ids)
            f.Add(0, 0, 0, 0, 10, 0, 0, id);
        EventChains chains;
        Decode(f, &chains);
        for (int k = 0; k < EventChainCount; ++k)
            EXPECT_EQ(chains.head[k], c.heads[k]) << c.what << " chain " << k;
    }
}

TEST(OfflinePointData, MalformedHeadersAndCounts) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool ok;
        int count;
    };
    PointBytes three;
    for (int i = 0; i < 3; ++i)
        three.Add(0, 0, 0, 0, 3, 0, 0, -100);
    PointBytes claimsMore = three;
    // Changes only the count in the header; the three records stay as they are.
    claimsMore.Count(90);
    PointBytes tooMany;
    for (int i = 0; i < 230; ++i)
        tooMany.Add(0, 0, 0, 0, 3, 0, 0, 1);
    PointBytes negative = three;
    negative.Count(-1);
    std::vector<uint8_t> cut = three.bytes;
    // Losing 7 bytes leaves the third record incomplete, so it is dropped while the two whole ones
    // before it still load.
    cut.resize(cut.size() - 7);
    // Only a file too short for the two-byte count fails. A negative count, or one larger than the
    // data, still succeeds with the whole records that are there, up to 200.
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"one byte", {1}, false, 0},
        {"negative count", negative.bytes, true, 0},
        {"count without records", {5, 0}, true, 0},
        {"count beyond the file", claimsMore.bytes, true, 3},
        {"a cut last record", cut, true, 2},
        {"more than 200", tooMany.bytes, true, 200},
    };
    for (const Case& c : cases) {
        PointTable t;
        // Stale values, so a decoder that returned early without resetting its outputs would be
        // caught.
        t.pointCount = 17;
        EventChains chains;
        chains.head[0] = 4;
        EXPECT_EQ(DecodeOfflinePointData(c.bytes.data(), c.bytes.size(), t, chains), c.ok)
            << c.what;
        EXPECT_EQ(t.pointCount, c.count) << c.what;
        // Checked on failure only, since a successful decode may set this head: the records here
        // carry id -100.
        if (!c.ok) {
            EXPECT_EQ(chains.head[0], -1) << c.what;
        }
    }
}

// The last three characters are replaced whatever they are, with no search for a dot. That is why
// "abc" gives "msg", and a name shorter than three gives an empty path.
TEST(OfflinePointData, MessageFileNextToThePointData) {
    EXPECT_EQ(MissionMessagePath("./data/map1/ext.pd1"), "./data/map1/ext.msg");
    EXPECT_EQ(MissionMessagePath("addon\\x.pd1"), "addon\\x.msg");
    EXPECT_EQ(MissionMessagePath("abc"), "msg");
    EXPECT_EQ(MissionMessagePath("ab"), "");
}

TEST(OfflinePointData, MalformedOrMissingFileShowsTheBox) {
    // Sends message boxes to stderr, where the test can capture their text.
    setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
    const ScratchFolder scratch("kestrane_offline_points_");
    const std::filesystem::path& dir = scratch.Path();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(dir / "short.pd1", std::ios::binary).write("\x01", 1);
    PointBytes good;
    good.Add(0, 0, 0, 0, 3, 0, 0, -110);
    std::ofstream(dir / "good.pd1", std::ios::binary)
        .write(reinterpret_cast<const char*>(good.bytes.data()),
               static_cast<std::streamsize>(good.bytes.size()));
    const std::string d = dir.string() + "/";
    struct Case {
        const char* name;
        // Also the expected shell.running afterwards: a failed load stops the program loop.
        int result;
    };
    for (const Case c : {Case{"missing.pd1", 0}, Case{"short.pd1", 0}, Case{"good.pd1", 1}}) {
        ShellState shell;
        shell.running = 1;
        PointTable t;
        EventChains chains;
        // A leftover path that a failed load must clear, so that no earlier mission's messages
        // stay in use.
        std::string messagePath = "old";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(LoadOfflinePointData(t, chains, shell, d.c_str(), c.name, messagePath), c.result)
            << c.name;
        const std::string boxes = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(shell.running, c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(boxes, "") << c.name;
            EXPECT_EQ(messagePath, d + "good.msg");
            EXPECT_EQ(chains.head[1], 0);
        } else {
            // A missing file and one too short to decode show the same box, exactly once.
            EXPECT_EQ(boxes, "error|point data open failed\n") << c.name;
            EXPECT_EQ(messagePath, "") << c.name;
            EXPECT_EQ(t.pointCount, 0) << c.name;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
