// Block collision queries on small maps built in code: the inside test and
// its angular tolerance, entry faces, segment entries and their ties, slides,
// and that the band filter never changes an answer.
#include "engine/map/block_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tests/engine/block_fixtures.h"

namespace {

// Exercises the block collision queries on maps assembled in memory, first against hand-worked
// answers and then against slow reference versions on random input. The hand-worked tests pin down
// what counts as inside, which face is reported and what stays untouched on a miss.
// FindBlockContaining remembers an entry face per id between calls, so the entry face and slide
// tests query a point outside before the one inside. The random tests demand exactly equal
// results, once from a copy of the map whose band masks let everything pass and once from the
// Plain functions, and then check that enough draws were inside or hit something.
constexpr Box UnitBox = {0, 0, 0, 1, 1, 1};

TEST(IsPointInBlock, InsideOutsideAndOnFaces) {
    auto map = NewBlockMap();
    // Two boxes sharing the face x = 1.
    SetBoxes(*map, {UnitBox, {1, 0, 0, 2, 1, 1}});
    // A point lying exactly on a face sees that face's centre at a full right angle to the normal,
    // which is over the limit, so it counts as outside. Two boxes that touch therefore leave a
    // seam: x = 1 belongs to neither of them.
    struct Case {
        Vector3 p;
        int inside;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, 1}, {{1.5f, 0.5f, 0.5f}, 1},   {{0.01f, 0.99f, 0.01f}, 1},
        {{2.5f, 0.5f, 0.5f}, 0}, {{0.5f, -0.01f, 0.5f}, 0}, {{0.5f, 1.0f, 0.5f}, 0},  // on the top
        {{0.5f, 0.5f, 0.0f}, 0},  // a face centre
        {{1.0f, 0.5f, 0.5f}, 0},  // the shared face
        {{1.0f, 1.0f, 0.5f}, 0},  // a shared edge
        {{0.0f, 0.0f, 0.0f}, 0},  // a corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointInBlock(*map, c.p.x, c.p.y, c.p.z), c.inside)
            << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

// The inside test limits an angle, not a depth. The limit 1.570796 is about 3e-7 short of a right
// angle, so a point must lie deeper than roughly 3e-7 times its distance from the face centre. At
// distance 10 that is 3e-6, and a depth of 1e-6 is outside; at distance 0.1 it is 3e-8, and the
// same depth is inside.
TEST(IsPointInBlock, ToleranceGrowsWithTheDistanceFromTheFaceCentre) {
    auto map = NewBlockMap();
    SetBoxes(*map, {{-100, -10, -100, 100, 0, 100}});
    EXPECT_EQ(IsPointInBlock(*map, 10.0f, -1e-6f, 0.0f), 0);
    EXPECT_EQ(IsPointInBlock(*map, 0.1f, -1e-6f, 0.0f), 1);
}

// The tested points lie below both slopes, which stand about 0.7 high at z = 0.3, so position
// alone would make them inside. The wedge fails because lowering corners 2 and 3 onto the bottom
// leaves faces with a zero normal, and those can't pass the angle test. The thin block keeps an
// edge of 0.01 world units and stays solid.
TEST(IsPointInBlock, BlockWithACollapsedEdgeIsNeverSolid) {
    auto map = NewBlockMap();
    Block wedge = BoxBlock(UnitBox);
    wedge.y[2] = wedge.y[3] = 0;
    Block thin = BoxBlock({2, 0, 0, 3, 1, 1});
    thin.y[2] = thin.y[3] = 0.1f;
    SetBlocks(*map, {wedge, thin});
    EXPECT_EQ(IsPointInBlock(*map, 0.5f, 0.3f, 0.3f), 0);
    EXPECT_EQ(IsPointInBlock(*map, 2.5f, 0.3f, 0.3f), 1);
}

TEST(NoBlocks, EveryQueryFindsNothing) {
    auto map = NewBlockMap();
    SetBoxes(*map, {});
    EXPECT_EQ(IsPointInBlock(*map, 0, 0, 0), 0);
    // The output arguments start at values that would show a stray write: with no block to find,
    // face, hit and x, y, z have to keep what the caller put there.
    int8_t face = 4;
    EXPECT_EQ(FindBlockContaining(*map, 0, 0, 0, 0, face), -1);
    EXPECT_EQ(face, 4);
    Vector3 hit{7, 7, 7};
    EXPECT_EQ(SegmentNearestBlockHit(*map, {-1, 0, 0}, {1, 0, 0}, &hit), -1);
    EXPECT_EQ(hit.x, 7.0f);
    EXPECT_EQ(SegmentHitsBlock(*map, {-1, 0, 0}, {1, 0, 0}), 0);
    float x = 1, y = 2, z = 3;
    EXPECT_EQ(SlideAgainstBlock(*map, 0, 0, 0, x, y, z, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(z, 3.0f);
}

// Blocks 3 and 7 overlap between 1 and 2 on the three axes. At 1.5 both hold the point and the
// higher index 7 is returned; 0.5 lies in block 3 alone and 2.5 in block 7 alone.
TEST(FindBlockContaining, HighestBlockWins) {
    auto map = NewBlockMap();
    SetBoxes(*map, {{10, 0, 0, 11, 1, 1},
                    {12, 0, 0, 13, 1, 1},
                    {14, 0, 0, 15, 1, 1},
                    {0, 0, 0, 2, 2, 2},
                    {16, 0, 0, 17, 1, 1},
                    {18, 0, 0, 19, 1, 1},
                    {20, 0, 0, 21, 1, 1},
                    {1, 1, 1, 3, 3, 3}});
    int8_t face = 0;
    EXPECT_EQ(FindBlockContaining(*map, 1.5f, 1.5f, 1.5f, 3, face), 7);
    EXPECT_EQ(FindBlockContaining(*map, 0.5f, 0.5f, 0.5f, 3, face), 3);
    EXPECT_EQ(FindBlockContaining(*map, 2.5f, 2.5f, 2.5f, 3, face), 7);
}

TEST(FindBlockContaining, ReportsTheFaceThePointCameThrough) {
    auto map = NewBlockMap();
    SetBoxes(*map, {UnitBox});
    int8_t face = -1;
    // An id never seen outside reports face 0.
    EXPECT_EQ(FindBlockContaining(*map, 0.5f, 0.5f, 0.5f, 11, face), 0);
    EXPECT_EQ(face, 0);
    // The face numbering used throughout: 0 is the top, 1 the bottom, 2 faces -z, 3 faces +x, 4
    // faces +z and 5 faces -x. The points outside lie straight in front of those faces.
    struct Case {
        Vector3 outside;
        int8_t face;
    } cases[] = {{{0.5f, 1.5f, 0.5f}, 0}, {{0.5f, -0.5f, 0.5f}, 1}, {{0.5f, 0.5f, -0.5f}, 2},
                 {{1.5f, 0.5f, 0.5f}, 3}, {{0.5f, 0.5f, 1.5f}, 4},  {{-0.5f, 0.5f, 0.5f}, 5}};
    for (const Case& c : cases) {
        // 9 is no face index, so it shows whether the call wrote anything.
        face = 9;
        EXPECT_EQ(FindBlockContaining(*map, c.outside.x, c.outside.y, c.outside.z, 12, face), -1);
        EXPECT_EQ(face, 9) << "untouched without a hit";
        // The miss just before this recorded, for id 12, which face the point was in front of; the
        // hit reads that record back. Swapping the two calls would report the face of the previous
        // round.
        EXPECT_EQ(FindBlockContaining(*map, 0.5f, 0.5f, 0.5f, 12, face), 0);
        EXPECT_EQ(face, c.face);
    }
    // Each id has its own entry.
    EXPECT_EQ(FindBlockContaining(*map, 0.5f, 0.5f, 0.5f, 13, face), 0);
    // Id 12 last came in through face 5, yet id 13 still gets the default 0.
    EXPECT_EQ(face, 0);
}

TEST(FindBlockContaining, EntryFacesOutliveAMapChange) {
    auto map = NewBlockMap();
    SetBoxes(*map, {UnitBox});
    int8_t face = 0;
    // Called for its side effect: the point is beyond the -x face, so 5 is stored for id 20. The
    // larger box then holds the same point without id 20 having been seen outside it.
    FindBlockContaining(*map, -0.5f, 0.5f, 0.5f, 20, face);
    // The next map's block 0 holds the point at once: the old entry face is reported.
    SetBoxes(*map, {{-1, -1, -1, 1, 1, 1}});
    EXPECT_EQ(FindBlockContaining(*map, -0.5f, 0.5f, 0.5f, 20, face), 0);
    EXPECT_EQ(face, 5);
}

// One segment and its expected answer. The face index counts through the blocks, block * 6 + face,
// so 9 is face 3 of block 1; hit is left empty for a miss because it isn't compared then.
struct SegmentCase {
    const char* what;
    Vector3 start, end;
    int face;  // global face index, -1 for none
    Vector3 hit;
};

TEST(SegmentQueries, EntriesTiesAndMisses) {
    auto map = NewBlockMap();
    SetBoxes(*map, {UnitBox, {1, 0, 0, 2, 1, 1}});
    // The tie meets y = 0 and x = 0 at the same distance, and the lower index 1 wins over 5.
    // Crossing x = 1 from inside block 0 gives 11, face 5 of block 1, because face 3 of block 0 is
    // being left there, not entered. A segment that ends exactly on a face still hits, as the test
    // point lies 0.001 further along; one that ends 0.01 before it doesn't.
    const SegmentCase cases[] = {
        {"through the near face", {-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, 5, {0, 0.5f, 0.5f}},
        {"from the far side", {3, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, 9, {2, 0.5f, 0.5f}},
        {"down onto the top", {1.5f, 2, 0.5f}, {1.5f, 0.5f, 0.5f}, 6, {1.5f, 1, 0.5f}},
        {"exact tie on an edge", {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 1, {0, 0, 0.5f}},
        {"across the shared face", {0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, 11, {1, 0.5f, 0.5f}},
        {"ending on the face", {-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, 5, {0, 0.5f, 0.5f}},
        {"leaving only", {1.5f, 0.5f, 0.5f}, {1.5f, 3, 0.5f}, -1, {}},
        {"zero length", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, -1, {}},
        {"stopping short", {-1, 0.5f, 0.5f}, {-0.01f, 0.5f, 0.5f}, -1, {}},
        {"in the top's plane", {-1, 1, 0.5f}, {3, 1, 0.5f}, -1, {}},
        {"parallel, inside the side planes", {0.5f, 2, 0.5f}, {0.5f, 2, 0.9f}, -1, {}},
        {"parallel just under the top", {-1, 0.9f, 0.5f}, {3, 0.9f, 0.5f}, 5, {0, 0.9f, 0.5f}},
        {"passing beside", {-1, 0.5f, 1.5f}, {3, 0.5f, 1.5f}, -1, {}},
    };
    for (const SegmentCase& c : cases) {
        // -7 is the mark for an untouched hit: on a miss the expected value is the mark itself.
        Vector3 hit{-7, -7, -7};
        EXPECT_EQ(SegmentNearestBlockHit(*map, c.start, c.end, &hit), c.face) << c.what;
        EXPECT_EQ(SegmentHitsBlock(*map, c.start, c.end), c.face >= 0 ? 1 : 0) << c.what;
        Vector3 expected = c.face >= 0 ? c.hit : Vector3{-7, -7, -7};
        EXPECT_FLOAT_EQ(hit.x, expected.x) << c.what;
        EXPECT_FLOAT_EQ(hit.y, expected.y) << c.what;
        EXPECT_FLOAT_EQ(hit.z, expected.z) << c.what;
        // The hit pointer may be null, and the answer must not depend on it.
        EXPECT_EQ(SegmentNearestBlockHit(*map, c.start, c.end, nullptr), c.face) << c.what;
    }
}

// Texture 12 is outside the ten that get a vertex buffer, so face 5 is invisible. Collision goes
// by the geometry and doesn't look at the texture index.
TEST(SegmentQueries, FaceThatIsNeverDrawnStillStopsSegments) {
    auto map = NewBlockMap();
    Block b = BoxBlock(UnitBox);
    b.texture[5] = 12;
    SetBlocks(*map, {b});
    EXPECT_EQ(SegmentNearestBlockHit(*map, {-1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, nullptr), 5);
}

// The wall block x 1..2 (entry face 5, normal -x) and an id that has seen
// the probe outside it, in front of that face.
class Slide : public ::testing::Test {
  protected:
    std::unique_ptr<BlockMap> map = NewBlockMap();
    // Entry faces are stored per id, so the slides have to use the id that SetUp primed.
    static constexpr int Id = 42;
    void SetUp() override {
        SetBoxes(*map, {{1, 0, 0, 2, 1, 5}});
        int8_t face;
        // The miss is the point of this call: it stores face 5 for Id. SlideAgainstBlock takes no
        // face argument, and without this an id not yet seen outside would stand for face 0, the
        // top. The variable face stays unset, which is fine as a miss doesn't write it and nobody
        // reads it.
        ASSERT_EQ(FindBlockContaining(*map, 0.95f, 0.5f, 0.5f, Id, face), -1);
    }
};

TEST_F(Slide, HeadOnStaysAtTheOldPosition) {
    float x = 1.05f, y = 0.5f, z = 0.5f;
    // The first three coordinates are the point tested, the next three are changed in place and
    // the last three are the old position. The move from x = 0.9 to 1.05 runs straight against the
    // normal, so nothing of it is left along the wall.
    EXPECT_EQ(SlideAgainstBlock(*map, x, y, z, x, y, z, 0.9f, 0.5f, 0.5f, Id, 0), 1);
    EXPECT_NEAR(x, 0.9f, 1e-7);
    EXPECT_NEAR(y, 0.5f, 1e-7);
    EXPECT_NEAR(z, 0.5f, 1e-7);
}

TEST_F(Slide, HeadOnAlongZStaysAtTheOldPosition) {
    // The block's -z face at z = 0; the slide direction is pure z there.
    int8_t face;
    // A second id gets its own entry face, 2, from a point in front of z = 0, while Id keeps face
    // 5 from SetUp.
    FindBlockContaining(*map, 1.5f, 0.5f, -0.1f, Id + 1, face);
    float x = 1.5f, y = 0.5f, z = 0.05f;
    EXPECT_EQ(SlideAgainstBlock(*map, x, y, z, x, y, z, 1.5f, 0.5f, -0.1f, Id + 1, 0), 1);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_NEAR(z, -0.1f, 1e-7);
}

TEST_F(Slide, GrazingMoveContinuesAlongTheWall) {
    // Mostly along +z, a little into the wall.
    float x = 1.05f, y = 0.5f, z = 1.5f;
    // The move goes 0.1 into the wall and 1.0 along it. The slide has to drop the first part,
    // leaving x near 0.95, and keep nearly all of the second.
    EXPECT_EQ(SlideAgainstBlock(*map, x, y, z, x, y, z, 0.95f, 0.5f, 0.5f, Id, 0), 1);
    EXPECT_EQ(IsPointInBlock(*map, x, y, z), 0);
    EXPECT_LT(x, 1.0f);
    EXPECT_NEAR(x, 0.95f, 0.02f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_GT(z - 0.5f, 0.85f);  // most of the 1.005 long move survives
    EXPECT_LT(z - 0.5f, 1.0f);
}

// The free slide would end near x = 0.95 with z between 1.35 and 1.5, which is within the pillar's
// 0.5 to 0.99 and 1.2 to 1.6. The call still returns 1, because the move was blocked, but it gives
// the old position.
TEST_F(Slide, ResultInsideAnotherBlockGoesBackToOld) {
    // A pillar where the grazing move would end.
    SetBoxes(*map, {{1, 0, 0, 2, 1, 5}, {0.5f, 0, 1.2f, 0.99f, 1, 1.6f}});
    float x = 1.05f, y = 0.5f, z = 1.5f;
    EXPECT_EQ(SlideAgainstBlock(*map, x, y, z, x, y, z, 0.95f, 0.5f, 0.5f, Id, 0), 1);
    EXPECT_FLOAT_EQ(x, 0.95f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_FLOAT_EQ(z, 0.5f);
}

TEST_F(Slide, ModesDecideTheHeight) {
    for (bool pillar : {false, true}) {
        // Block 0 stays the same wall, so the entry face stored for Id still fits after the map is
        // replaced.
        if (pillar) SetBoxes(*map, {{1, 0, 0, 2, 1, 5}, {0.5f, 0, 1.2f, 0.99f, 1, 1.6f}});
        // One height above the old 0.5 and one below it, so that mode 1's minimum is seen from
        // both sides: after the reset to old it gives min(0.5, 0.7) = 0.5 and min(0.5, 0.3) = 0.3.
        for (float given : {0.7f, 0.3f}) {
            float y[3];
            for (int8_t mode = 0; mode < 3; mode++) {
                float x = 1.05f, z = 1.5f;
                // The modes write to separate slots but start from the same height, so their
                // results can be compared afterwards.
                y[mode] = given;
                SlideAgainstBlock(*map, x, given, z, x, y[mode], z, 0.95f, 0.5f, 0.5f, Id, mode);
            }
            if (pillar) {
                EXPECT_FLOAT_EQ(y[0], 0.5f) << "put back to old";
            } else {
                EXPECT_NE(y[0], given) << "the slide moved y";
            }
            // Mode 1 may lower the point but never raises it above the height
            // given; mode 2 keeps that height, even after the reset to old.
            EXPECT_FLOAT_EQ(y[1], std::min(y[0], given)) << pillar << " " << given;
            EXPECT_FLOAT_EQ(y[2], given) << pillar << " " << given;
        }
    }
}

// The same map with every block's masks covering all bands: the filter lets
// everything through.
std::unique_ptr<BlockMap> WithoutBandFilter(const BlockMap& map) {
    auto open = NewBlockMap();
    *open = map;
    // The low four bits stand for bands 0 to 3; with all of them set, no band pair can rule a
    // block out.
    std::memset(open->bandMaskX, 0x0F, sizeof open->bandMaskX);
    std::memset(open->bandMaskZ, 0x0F, sizeof open->bandMaskZ);
    return open;
}

// Coordinates drawn near the blocks, often exactly on a threshold, a face or 0.
class CoordinateSource {
  public:
    CoordinateSource(const BlockMap& map, float span) : span_(span) {
        // The places where a filter is most likely to go wrong: the band borders on both sides of
        // 0, and the faces themselves. Heights are left out because bands divide x and z only.
        special_ = {0.0f, map.bandThresholdX, -map.bandThresholdX, map.bandThresholdZ,
                    -map.bandThresholdZ};
        for (int b = 0; b < map.blockCount; b++) {
            for (int f = 0; f < 6; f++) {
                special_.push_back(map.faceCenter[b][f].x);
                special_.push_back(map.faceCenter[b][f].z);
            }
        }
    }
    float Next() {
        // One draw in four is a special value. The list starts with five entries, so the modulo
        // never divides by zero, even on a map without blocks.
        if (rng_() % 4 == 0) return special_[rng_() % special_.size()];
        return std::uniform_real_distribution<float>(-span_, span_)(rng_);
    }
    Vector3 Point() {
        float x = Next();
        float y = std::uniform_real_distribution<float>(-1, 4)(rng_);
        return {x, y, Next()};
    }

  private:
    float span_;
    std::vector<float> special_;
    // The seed is fixed and a new source starts over from it, so a failing round comes back on the
    // next run.
    std::mt19937 rng_{1234};
};

void ExpectFilterChangesNothing(const BlockMap& map, float span, int rounds) {
    auto open = WithoutBandFilter(map);
    // FindBlockContaining stores entry faces, so it runs on a writable copy instead of the const
    // map.
    auto filtered = NewBlockMap();
    *filtered = map;
    CoordinateSource source(map, span);
    int inside = 0, hits = 0;
    for (int i = 0; i < rounds; i++) {
        Vector3 p = source.Point();
        int in = IsPointInBlock(map, p.x, p.y, p.z);
        ASSERT_EQ(in, IsPointInBlock(*open, p.x, p.y, p.z)) << p.x << " " << p.y << " " << p.z;
        inside += in;
        int8_t f1 = 0, f2 = 0;
        ASSERT_EQ(FindBlockContaining(*filtered, p.x, p.y, p.z, 1, f1),
                  FindBlockContaining(*open, p.x, p.y, p.z, 1, f2));
        // Short segments mostly stay within one band pair; long ones cross.
        Vector3 q = source.Point();
        // Odd rounds pull x and z to a twentieth of the way, so from 0 towards 4 the segment ends
        // at 0.2. The height keeps its full range, as it has no bands.
        if (i % 2) q = {p.x + (q.x - p.x) * 0.05f, q.y, p.z + (q.z - p.z) * 0.05f};
        Vector3 h1{}, h2{};
        int s1 = SegmentNearestBlockHit(map, p, q, &h1);
        ASSERT_EQ(s1, SegmentNearestBlockHit(*open, p, q, &h2));
        // Compared exactly, not within a tolerance: the filter may skip blocks but has no part in
        // the arithmetic. Both points start at zero, so they also agree on a miss.
        ASSERT_EQ(h1.x, h2.x);
        ASSERT_EQ(h1.y, h2.y);
        ASSERT_EQ(h1.z, h2.z);
        ASSERT_EQ(SegmentHitsBlock(map, p, q), SegmentHitsBlock(*open, p, q));
        hits += s1 >= 0;
    }
    // The draws must exercise both answers.
    EXPECT_GT(inside, rounds / 50);
    EXPECT_GT(hits, rounds / 50);
}

TEST(BandFilter, NeverChangesAnAnswerOnOneBox) {
    auto map = NewBlockMap();
    SetBoxes(*map, {UnitBox});
    ExpectFilterChangesNothing(*map, 1.5f, 30000);
}

TEST(BandFilter, NeverChangesAnAnswerOnAGeneratedMap) {
    auto map = NewBlockMap();
    std::mt19937 rng(99);
    // Whole numbers, divided by 2 or 4 below, give coordinates that a float holds exactly, so
    // faces of different blocks often share a plane.
    auto coordinate = [&](int lo, int hi) {
        return static_cast<float>(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    map->blockCount = 0;
    // Symmetric slabs put faces exactly on the thresholds; the rest are scattered.
    map->blocks[map->blockCount++] = BoxBlock({-1, -1, -2, 1, 0, 2});
    map->blocks[map->blockCount++] = BoxBlock({-1, 2, -2, 1, 3, 2});
    while (map->blockCount < 60) {
        float x = coordinate(-40, 35), z = coordinate(-30, 45), y = coordinate(-1, 3);
        map->blocks[map->blockCount++] =
            BoxBlock({x / 4, y / 2, z / 4, x / 4 + coordinate(1, 20) / 4, y / 2 + coordinate(1, 4),
                      z / 4 + coordinate(1, 20) / 4});
    }
    // The blocks were written straight into the map, so normals, centres, planes and masks must be
    // derived from them before a query runs.
    ComputeBlockGeometry(*map);
    ExpectFilterChangesNothing(*map, 12.0f, 30000);
}

// The queries as plainly written as they are defined: every block, every
// face, the angle itself and both lengths. The fast paths of the real
// queries must agree with these on every input.
bool PlainInside(const BlockMap& map, int b, const Vector3& p) {
    // A block is the space behind its six faces. For each one, the direction from the point to the
    // face centre must lie less than a right angle from the outward normal. From the middle of a
    // box to its top the angle is 0; from above the top it is 180 degrees.
    for (int f = 0; f < 6; f++) {
        const Vector3& c = map.faceCenter[b][f];
        Vector3 d{c.x - p.x, c.y - p.y, c.z - p.z};
        Normalize(d);
        // Written as a negated <= so that a NaN angle also means outside.
        if (!(AngleBetween(d, map.faceNormal[b][f]) <= 1.570796f)) return false;
    }
    return true;
}

int PlainIsPointInBlock(const BlockMap& map, const Vector3& p) {
    for (int b = 0; b < map.blockCount; b++) {
        if (PlainInside(map, b, p)) return 1;
    }
    return 0;
}

float PlainLength(const Vector3& a, const Vector3& b) {
    // Squares and sum are taken in double and rounded to float once. The result feeds <=
    // comparisons, where a different last bit could change the answer.
    double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

int PlainSegmentNearest(const BlockMap& map, const Vector3& s, const Vector3& e, Vector3& hit) {
    float len = PlainLength(s, e);
    Vector3 nudge{e.x - s.x, e.y - s.y, e.z - s.z};
    Normalize(nudge);
    int best = -1;
    float bestDistance = 0;
    for (int b = 0; b < map.blockCount; b++) {
        for (int f = 0; f < 6; f++) {
            Float3 h;
            // Faces whose plane gives no crossing point are skipped.
            if (!PlaneIntersectLine(map.facePlane[b][f], {s.x, s.y, s.z}, {e.x, e.y, e.z}, &h)) {
                continue;
            }
            Vector3 hv{h.x, h.y, h.z};
            float distance = PlainLength(s, hv);
            // The crossing may lie on the line beyond either end. Being no further than the
            // segment's length from both ends keeps it between them: from x = -1 to -0.01, the
            // crossing at 0 is 1 away but the length is 0.99.
            if (!(distance <= len && PlainLength(e, hv) <= len)) continue;
            // A step of 0.001 in the direction of travel tells entering from leaving: at an entry
            // it lands inside the block, at an exit outside. It also rejects crossings of the
            // plane that miss the face.
            Vector3 ahead{h.x + nudge.x * 0.001f, h.y + nudge.y * 0.001f, h.z + nudge.z * 0.001f};
            if (!PlainInside(map, b, ahead)) continue;
            // The strict < keeps the first of equally near faces, so ties go to the lower index.
            // hit changes along with best and stays as it was on a miss.
            if (best == -1 || distance < bestDistance) {
                best = b * 6 + f;
                bestDistance = distance;
                hit = hv;
            }
        }
    }
    return best;
}

TEST(CollisionQueries, AgreeWithThePlainDefinitionsNearFaces) {
    auto map = NewBlockMap();
    Block ramp = BoxBlock({-3, 0, 2, 5, 2, 6});
    ramp.y[2] = ramp.y[3] = 1;
    Block skewed = BoxBlock({10, 0, 10, 12, 3, 11});
    for (int k = 0; k < 4; k++)
        skewed.x[k] += 7;
    Block wedge = BoxBlock({-9, 0, -9, -7, 1, -7});
    wedge.y[2] = wedge.y[3] = 0;
    // The mix covers planes shared by two blocks (y = 0), slanted faces, zero normals and a box at
    // 300, where neighbouring floats are about 3e-5 apart and the smallest offsets below vanish.
    SetBlocks(*map, {BoxBlock({0, 0, 0, 1, 1, 1}), BoxBlock({-40, -2, -7, 35, 0, 90}),
                     BoxBlock({-0.5f, 3, -0.5f, 0.5f, 3.1f, 0.5f}), ramp, skewed, wedge,
                     BoxBlock({300, 0, 300, 301, 1, 301})});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    int inside = 0, hits = 0;
    for (int i = 0; i < 40000; i++) {
        // A point on a random face, pushed off it by anything from 1e-8 to 0.1.
        int b = rng() % map->blockCount, f = rng() % 6;
        const Block& block = map->blocks[b];
        // Often on an edge or a corner of the face, where neighbouring faces
        // and the 0.001 look-ahead meet.
        auto edgy = [&] { return rng() % 3 == 0 ? static_cast<float>(rng() % 2) : unit(rng); };
        // a and c are the position across the face, from 0 to 1. A third of the draws land on an
        // end, so about one point in nine is exactly at a corner.
        float a = edgy(), c = edgy();
        Vector3 q[4];
        for (int j = 0; j < 4; j++) {
            int k = BlockFaceCorners[f][j];
            q[j] = {block.x[k] * 0.1f, block.y[k] * 0.1f, block.z[k] * 0.1f};
        }
        // Blends the four corners: a = 0, c = 0 gives the first, a = 1 moves to the second, and c
        // = 1 leads over to the fourth and third.
        auto mix = [&](float p0, float p1, float p2, float p3) {
            return (p0 * (1 - a) + p1 * a) * (1 - c) + (p3 * (1 - a) + p2 * a) * c;
        };
        const Vector3& n = map->faceNormal[b][f];
        // The exponent runs from -8 to -1, so tiny offsets are as common as large ones. On a face
        // with a zero normal the offset does nothing and the point stays on the face.
        float off = std::pow(10.0f, -8 + 7 * unit(rng)) * (rng() % 2 ? 1 : -1);
        Vector3 p{mix(q[0].x, q[1].x, q[2].x, q[3].x) + n.x * off,
                  mix(q[0].y, q[1].y, q[2].y, q[3].y) + n.y * off,
                  mix(q[0].z, q[1].z, q[2].z, q[3].z) + n.z * off};
        // Exactly at the centre the direction to it has no length, a case that random positions
        // would hardly ever produce.
        if (i % 5 == 0) p = map->faceCenter[b][f];
        int in = PlainIsPointInBlock(*map, p);
        ASSERT_EQ(IsPointInBlock(*map, p.x, p.y, p.z), in) << p.x << " " << p.y << " " << p.z;
        inside += in;
        // Segments ending near that point, from near and far.
        float reach = std::pow(10.0f, -3 + 4 * unit(rng));
        // The start is up to half of reach away on each axis, with reach between 0.001 and 10, so
        // some segments are shorter than the 0.001 look-ahead.
        Vector3 s{p.x + reach * (unit(rng) - 0.5f), p.y + reach * (unit(rng) - 0.5f),
                  p.z + reach * (unit(rng) - 0.5f)};
        Vector3 h1{}, h2{};
        int expected = PlainSegmentNearest(*map, s, p, h2);
        ASSERT_EQ(SegmentNearestBlockHit(*map, s, p, &h1), expected);
        if (expected >= 0) {
            ASSERT_EQ(h1.x, h2.x);
            ASSERT_EQ(h1.y, h2.y);
            ASSERT_EQ(h1.z, h2.z);
        }
        ASSERT_EQ(SegmentHitsBlock(*map, s, p), expected >= 0 ? 1 : 0);
        hits += expected >= 0;
    }
    // One round in ten must be inside and one in ten must hit, or the agreement above would say
    // little.
    EXPECT_GT(inside, 4000);
    EXPECT_GT(hits, 4000);
}

}  // namespace
