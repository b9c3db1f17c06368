// The sample maps' point data and briefings as the game reads them: twelve
// valid spawns offered to players on every map, six per team, on open floor
// and apart; weapons, articles and paths; and a map start of every arena on
// the null device without a box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "data/map_table.h"
#include "engine/map/block_collision.h"
#include "engine/shell/map_start.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/local_controls.h"
#include "tests/scratch_folder.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/byte_writer.h"
#include "tools/sample_data/map_points.h"
#include "tools/sample_data/maps.h"

namespace {

// One arena in the form the game works with. The block map lives on the heap, which makes the
// struct movable but not copyable.
struct DecodedMap {
    std::string folder;
    std::unique_ptr<BlockMap> blocks = std::make_unique<BlockMap>();
    PointTable points;
};

// Sends the points through the encoder and then the game's decoder, so the tests judge what the
// game would read and not what the builder meant. The blocks are converted straight from the
// layout. A failed decode is reported with EXPECT because the ASSERT macros cannot be used in a
// function that returns a value.
std::vector<DecodedMap> DecodeSampleMaps() {
    std::vector<DecodedMap> out;
    for (const SampleMap& m : BuildSampleMaps()) {
        DecodedMap d;
        d.folder = m.folder;
        LayoutToBlockMap(m.layout, *d.blocks);
        const std::vector<uint8_t> bytes = EncodePointData(BuildMapPoints(m.folder, m.layout));
        EXPECT_TRUE(DecodePointData(bytes.data(), bytes.size(), d.points)) << m.folder;
        out.push_back(std::move(d));
    }
    return out;
}

// Floor no steeper than 50 degrees within 0.5 below the feet, and room for
// the body above them.
bool StandsOnOpenFloor(const BlockMap& map, const MapPoint& p) {
    Vector3 hit;
    // The segment starts 0.1 above the feet so that a floor exactly at foot height is still
    // crossed: for p.y = 0 it runs from 0.1 down to -0.5.
    const int face = SegmentNearestBlockHit(map, Vector3{p.x, p.y + 0.1f, p.z},
                                            Vector3{p.x, p.y - 0.5f, p.z}, &hit);
    if (face < 0) return false;
    // The hit index counts faces across all blocks, so division gives the block and the remainder
    // its face: with six faces, 13 is face 1 of block 2. The cosine of 50 degrees is about 0.643,
    // so a smaller upward part of the normal means a steeper slope.
    if (map.faceNormal[face / BlockFaceCount][face % BlockFaceCount].y < 0.643f) return false;
    // Samples the body's height at four points. The lowest is kept just above the feet so that the
    // floor itself does not count as an obstacle.
    for (float h : {0.1f, 0.9f, 1.3f, 2.0f})
        if (IsPointInBlock(map, p.x, p.y + h, p.z)) return false;
    return true;
}

TEST(SamplePoints, EveryMapOffersTwelveSpawnsOnOpenFloorSixPerTeam) {
    const std::vector<DecodedMap> maps = DecodeSampleMaps();
    ASSERT_EQ(maps.size(), static_cast<size_t>(MapCount));
    for (const DecodedMap& m : maps) {
        SCOPED_TRACE(m.folder);
        const PointTable& t = m.points;
        EXPECT_LE(t.pointCount, 128);  // every index fits the file's byte too
        int perTeam[2] = {0, 0};
        int weapons = 0, articles = 0, waypoints = 0;
        // A set, so humans who share a skin count once against the limit on skin slots.
        std::set<int> skins;
        std::vector<const MapPoint*> spawns;
        for (int i = 0; i < t.pointCount; ++i) {
            const MapPoint& p = t.points[i];
            EXPECT_EQ(p.unresolved, 0) << i;
            switch (p.kind) {
                case PointHumanSpawn:
                case PointHumanSpawnOneWeapon: {
                    // Fatal, because the lines below follow this spawn's references and use them
                    // as array indices.
                    ASSERT_TRUE(IsPlaceableSpawn(t, p)) << i;
                    EXPECT_EQ(p.id, 0) << i;
                    // The spawn itself has neither team nor skin; both come from the info point it
                    // refers to. There param2 is the team, 0 or 1, and param1 picks the row of the
                    // human table that names the skin.
                    const MapPoint& info = SpawnInfoPoint(t, p);
                    EXPECT_EQ(info.kind, PointHumanInfo);
                    ++perTeam[info.param2];
                    skins.insert(OnlineTables().humanSpec[info.param1].skin);
                    // For a spawn, param2 is the index of another point, the waypoint where its
                    // path begins.
                    EXPECT_EQ(t.points[p.param2].kind, PointWaypoint) << i;
                    EXPECT_TRUE(StandsOnOpenFloor(*m.blocks, p)) << i;
                    // The pointer stays valid because maps is constant and outlives the list.
                    spawns.push_back(&p);
                    break;
                }
                case PointWeapon:
                    EXPECT_TRUE(IsPlaceableWeapon(p)) << i;
                    ++weapons;
                    break;
                case PointArticle:
                    EXPECT_TRUE(IsPlaceableArticle(p)) << i;
                    EXPECT_NE(p.param2, 0) << i;  // set down on the floor
                    ++articles;
                    break;
                case PointWaypoint:
                    // Waypoints link through param2 too, so a path that starts on a waypoint never
                    // leads to another kind of point.
                    EXPECT_EQ(t.points[p.param2].kind, PointWaypoint) << i;
                    ++waypoints;
                    break;
                // Info points have no check of their own; they are examined through the spawns
                // that refer to them.
                case PointHumanInfo:
                    break;
                default:
                    ADD_FAILURE() << "kind " << int(p.kind) << " at " << i;
            }
        }
        EXPECT_EQ(spawns.size(), 12u);
        EXPECT_EQ(perTeam[0], 6);
        EXPECT_EQ(perTeam[1], 6);
        EXPECT_LE(skins.size(), static_cast<size_t>(SkinSlotCount));
        EXPECT_GE(weapons, 4);
        EXPECT_GE(articles, 2);
        EXPECT_GE(waypoints, 2);
        // Compares each pair once, 66 pairs for twelve spawns. Height is ignored, so two spawns
        // above one another also count as too close.
        for (size_t a = 0; a < spawns.size(); ++a)
            for (size_t b = a + 1; b < spawns.size(); ++b)
                EXPECT_GE(std::hypot(spawns[a]->x - spawns[b]->x, spawns[a]->z - spawns[b]->z),
                          1.5f)
                    << a << " " << b;
    }
}

TEST(SamplePoints, BriefingsHaveCrLfLinesAndASkyDigit) {
    for (const SampleMap& m : BuildSampleMaps()) {
        SCOPED_TRACE(m.folder);
        const std::string b = BriefingFile(m.folder);
        ASSERT_FALSE(b.empty());
        // Every line feed needs a carriage return right before it; the test for i > 0 keeps the
        // lookup inside the string.
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] == '\n') {
                EXPECT_TRUE(i > 0 && b[i - 1] == '\r') << i;
            }
        // Starts at a value no digit can give, so a decoder that never sets it fails the
        // comparison below.
        int32_t sky = -1;
        char text[BriefingTextSize];
        DecodeBriefing(reinterpret_cast<const uint8_t*>(b.data()), b.size(), sky, text);
        // Finds the start of the third line by skipping two line ends. In "a\r\nb\r\n1" the inner
        // search gives 1, the outer one starts at 3 and gives 4, and adding 2 lands on the digit
        // at 6.
        const size_t digit = b.find("\r\n", b.find("\r\n") + 2) + 2;
        EXPECT_EQ(sky, b[digit] - '0');
        EXPECT_GT(std::strlen(text), 10u);
        // Measured from the digit onwards, so the text itself is shorter still and leaves room for
        // its terminating zero.
        EXPECT_LT(b.size() - digit, static_cast<size_t>(BriefingTextSize));
    }
}

// The briefing screen draws the text unwrapped beside the picture, so every
// line of every written briefing (missions, demos and arenas) must end before
// the screen's right edge.
TEST(SamplePoints, WrittenBriefingLinesFitBesideThePicture) {
    // Mission and arena briefings: picture, second picture and sky digit come
    // before the text; an add-on's .mif has nine lines before its text.
    const std::string run = KESTRANE_RUN_DIR;
    int files = 0;
    // A file that cannot be opened ends only this call, since the fatal check returns from the
    // lambda; the remaining files are still examined.
    const auto check = [&files](const std::filesystem::path& path, int headerLines) {
        SCOPED_TRACE(path.string());
        ++files;
        std::string text;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
        int line = 0;
        for (size_t at = 0; at < text.size(); ++line) {
            size_t end = text.find('\n', at);
            // A last line without a line feed runs to the end of the text. Setting at to end + 1
            // then passes the size and ends the loop.
            if (end == std::string::npos) end = text.size();
            // The carriage return is not drawn, so it is left out of the length: "abc\r\n" has end
            // 4 and stop 3. The test end > at keeps an empty line from looking at a byte before
            // its own start.
            const size_t stop = end > at && text[end - 1] == '\r' ? end - 1 : end;
            if (line >= headerLines) {
                EXPECT_LE(stop - at, BriefingLineBytes) << text.substr(at, stop - at);
            }
            at = end + 1;
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run + "/data"))
        if (entry.path().extension() == ".txt") check(entry.path(), 3);
    for (const auto& entry : std::filesystem::directory_iterator(run + "/addon"))
        if (entry.path().extension() == ".mif") check(entry.path(), 9);
    // Keeps the test from passing without having checked anything when the folders hold few or no
    // briefings.
    EXPECT_GT(files, 40);
}

TEST(SamplePoints, BriefingTextIsWrappedAtSpaces) {
    // Even a text that needs no wrapping and has no line end of its own gets one.
    EXPECT_EQ(WrapBriefingText("short"), "short\r\n");
    const std::string long_text(30, 'a');
    // The space where the line breaks is replaced by the line end, so it shows up neither at the
    // end of one line nor at the start of the next.
    EXPECT_EQ(WrapBriefingText(long_text + " " + long_text),
              long_text + "\r\n" + long_text + "\r\n");
    // The limit is inclusive: a word of exactly BriefingLineBytes fills a line, and only what
    // follows moves down.
    const std::string fits(BriefingLineBytes, 'b');
    EXPECT_EQ(WrapBriefingText(fits + " c"), fits + "\r\nc\r\n");
}

// Stands in for the real cursor so that a map can start without a window: it reports the origin
// and ignores moves.
struct NoCursor : CursorControl {
    void CursorClientPos(int* x, int* y) override { *x = *y = 0; }
    void SetCursorClientPos(int, int) override {}
};

// The written files of every arena, started as a round starts them.
TEST(SamplePoints, EveryMapStartsWithoutABox) {
    const ScratchFolder scratch("kestrane_sample_points_");
    const std::filesystem::path dir = scratch.Path() / "run";
    // Sends message boxes to standard error, where the capture below can see them; an empty
    // capture then means that no box was raised.
    setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
    // The device, textures, block map and map state are shared by all arenas, as in a program that
    // plays one map after another. The world and shell state are made anew for each.
    GfxDevice* device = CreateNullDevice();
    TextureTable textures;
    auto blocks = std::make_unique<BlockMap>();
    auto map = std::make_unique<MapState>();
    ConfigData config;
    NoCursor cursor;
    for (const SampleMap& m : BuildSampleMaps()) {
        SCOPED_TRACE(m.folder);
        const std::string folder = (dir / m.folder).string() + "/";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(WriteBlockData(folder + "temp.bd1", m.layout));
        ASSERT_TRUE(WritePointData(folder + "temp.pd1", BuildMapPoints(m.folder, m.layout)));
        const std::string b = BriefingFile(m.folder);
        ASSERT_TRUE(WriteFileBytes(folder + "temp.txt", std::vector<uint8_t>(b.begin(), b.end())));

        auto world = std::make_unique<World>();
        world->random.Seed(99);
        ShellState shell;
        // Set beforehand so that the check after loading can tell whether the start cleared it.
        shell.running = 1;
        // The row keeps only a pointer to the folder's characters, so folder must stay alive and
        // unchanged while the row is used.
        const MapEntry row{folder.c_str(), "temp", "0", "0", "X", "X"};
        MapStartContext c{shell, config, *world, *blocks, *device, textures, cursor, *map};
        c.maps = &row;
        c.mapCount = 1;
        ::testing::internal::CaptureStderr();
        LoadBriefing(c);
        LoadMapWorld(c);
        // Ends the capture before any later check can return from the test; a second capture must
        // not begin while one is active.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shell.running, 1);
        int humans = 0;
        for (int i = 0; i < world->profile.humanCount; ++i)
            humans += world->humans[i].state == HumanAlive;
        // All twelve spawns must have produced a living human, which shows that the written point
        // data was not just readable but used.
        EXPECT_EQ(humans, 12);
        for (int i = 0; i < SpawnOrderCount; ++i)
            EXPECT_NE(AccessSpawnOrderList(map->spawnOrder, world->random, SpawnOrderEntry, i), -1);
        // Gives back this arena's block resources before the next one loads into the same block
        // map and texture table.
        ReleaseBlockResources(*blocks, *device, textures);
    }
    // The slots are emptied while the device still exists, because releasing a texture needs it.
    for (int s = 0; s < TextureSlotCapacity; ++s)
        ReleaseTextureSlot(textures, *device, s);
    DestroyDevice(device);
    std::filesystem::remove_all(dir);
}

}  // namespace
