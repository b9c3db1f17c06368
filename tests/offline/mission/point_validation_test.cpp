// The one validation pass over a mission's points: what a spawn, an article
// and a random weapon may place from hostile files, and every reference of a
// placed mission checked into PointRefs (a bad one is -1, never a raw
// value).
#include "offline/mission/point_validation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/world.h"
#include "offline/mission/mission_start.h"
#include "offline/mission/offline_point_data.h"
#include "tests/engine/point_fixtures.h"

namespace {

PointTable Decode(const PointBytes& file) {
    PointTable t;
    EventChains chains;
    EXPECT_TRUE(DecodeOfflinePointData(file.bytes.data(), file.bytes.size(), t, chains));
    return t;
}

TEST(PointValidation, MalformedSpawnsAndItemsPlaceNothingOrNoPath) {
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 0, 1);    // 0: info, type 3, team 0
    f.Add(0, 0, 0, 0, 4, 3, 5, 2);    // 1: info, team 5 (an enemy side)
    f.Add(0, 0, 0, 0, 4, 43, 1, 3);   // 2: info, type outside the table
    f.Add(0, 0, 0, 0, 4, 3, -1, 4);   // 3: info, negative team
    f.Add(0, 0, 0, 0, 3, 0, 10, 10);  // 4: waypoint
    struct SpawnCase {
        const char* what;
        int8_t kind, info, path;
        int infoIndex, pathIndex;
    };
    const SpawnCase spawns[] = {
        {"good", 1, 1, 10, 0, 4},
        {"good, one weapon, team 5", 6, 2, 10, 1, 4},
        {"type outside the table", 1, 3, 10, -1, 4},
        {"negative team", 1, 4, 10, -1, 4},
        {"info id names nothing", 1, 77, 10, -1, 4},
        {"path id names nothing: placed without a path", 1, 1, 88, 0, -1},
        {"info point is a waypoint", 1, 10, 10, -1, 4},
        {"the path is the info point (any loaded point)", 1, 1, 1, 0, 0},
    };
    for (const SpawnCase& c : spawns)
        f.Add(0, 0, 0, 0, c.kind, c.info, c.path, 0);
    const PointTable t = Decode(f);
    for (int i = 0; i < static_cast<int>(std::size(spawns)); ++i) {
        EXPECT_EQ(SpawnInfoIndex(t, t.points[5 + i]), spawns[i].infoIndex) << spawns[i].what;
        EXPECT_EQ(SpawnPathIndex(t, t.points[5 + i]), spawns[i].pathIndex) << spawns[i].what;
    }

    struct ItemCase {
        int8_t kind, p1, p2;
        bool article, randomWeapon;
    };
    const ItemCase items[] = {
        {5, 0, 0, true, false},   {5, 12, 1, true, false},  {5, 13, 0, false, false},
        {5, -1, 0, false, false}, {7, 9, 10, false, true},  {7, 0, 10, false, false},
        {7, 9, 23, false, false}, {7, -3, 4, false, false}, {7, 22, 1, false, true},
        {2, 9, 10, false, false},
    };
    for (const ItemCase& c : items) {
        MapPoint p;
        p.kind = c.kind;
        p.param1 = c.p1;
        p.param2 = c.p2;
        EXPECT_EQ(IsOfflinePlaceableArticle(p), c.article) << int(c.kind) << " " << int(c.p1);
        EXPECT_EQ(IsPlaceableRandomWeapon(p), c.randomWeapon) << int(c.kind) << " " << int(c.p1);
    }
}

// A mission whose every point kind names good and bad subjects, placed on
// the offline profile and validated.
class PlacedMission : public ::testing::Test {
  protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    PointTable table;
    PointRefs refs;
    OfflineState game;

    void Place(const PointBytes& f) {
        world->profile = OfflineWorldProfile();
        world->random.Seed(5);
        table = Decode(f);
        PlaceMissionPoints(*world, table, game);
        ValidatePointRefs(*world, table, refs);
    }
};

TEST_F(PlacedMission, MalformedReferencesAreMinusOneAfterPlacement) {
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 0, 1);     // 0: info, the player's side
    f.Add(0, 0, 0, 0, 4, 5, 2, 2);     // 1: info, team 2
    f.Add(0, 0, 0, 0, 3, 0, 11, 10);   // 2: waypoint -> 3
    f.Add(0, 0, 0, 0, 3, 3, 20, 11);   // 3: Follow waypoint, leader spawn 4
    f.Add(1, 0, 0, 0, 1, 2, 10, 20);   // 4: spawn -> slot 0, path 2
    f.Add(2, 0, 0, 0, 1, 1, 99, 0);    // 5: the player, bad path -> slot 1
    f.Add(3, 0, 0, 0, 1, 77, 10, 21);  // 6: spawn that places nothing
    f.Add(5, 0, 5, 0, 5, 3, 0, 22);    // 7: article -> slot 0
    f.Add(5, 0, 5, 0, 5, 40, 0, 23);   // 8: article of no row: nothing
    f.Add(0, 0, 0, 0, 8, 10, 11, 24);  // 9: branch -> 2, 3
    f.Add(0, 0, 0, 0, 8, 10, 66, 25);  // 10: branch, second names nothing
    f.Add(0, 0, 0, 0, 3, 3, 21, 26);   // 11: Follow, leader placed nothing
    const int firstEvent = 12;
    struct EventCase {
        const char* what;
        int8_t kind, p1, p2;
        int subject, line, next;
    };
    const EventCase events[] = {
        {"wait death, good", 12, 20, 30, 0, -1, 12},
        {"wait death, the player", 12, 0, 30, 1, -1, 12},
        {"wait death, spawn placed nothing", 12, 21, 30, -1, -1, 12},
        {"arrival, subject names nothing", 13, 55, 30, -1, -1, 12},
        {"arrival, subject is a waypoint", 13, 10, 30, -1, -1, 12},
        {"delivery, subject is an info point", 16, 1, 30, -1, -1, 12},
        {"turn friendly, good", 19, 20, 30, 0, -1, 12},
        {"release, good", 14, 10, 30, 2, -1, 12},
        {"release of a spawn point", 14, 20, 30, -1, -1, 12},
        {"article, good", 15, 22, 30, 0, -1, 12},
        {"article placed nothing", 15, 23, 30, -1, -1, 12},
        {"article subject is a spawn", 15, 20, 30, -1, -1, 12},
        {"message 15", 18, 15, 30, -1, 15, 12},
        {"message 16", 18, 16, 30, -1, -1, 12},
        {"message -1", 18, -1, 30, -1, -1, 12},
        {"timer, next names nothing", 17, 3, 99, -1, -1, -1},
        {"win, next names nothing", 10, 0, -50, -1, -1, -1},
    };
    for (const EventCase& c : events)
        f.Add(0, 0, 0, 0, c.kind, c.p1, c.p2, static_cast<int8_t>(c.kind == 12 ? 30 : 40));
    Place(f);

    ASSERT_EQ(refs.count, table.pointCount);
    EXPECT_EQ(game.playerHuman, 1);
    // Spawns: the slot in id, -1 for none; the path checked.
    EXPECT_EQ(table.points[4].id, 0);
    EXPECT_EQ(table.points[5].id, 1);
    EXPECT_EQ(table.points[6].id, -1);
    EXPECT_EQ(refs.At(4).next, 2);
    EXPECT_EQ(refs.At(5).next, -1);
    EXPECT_EQ(world->humans[1].pathPoint, -1);
    EXPECT_EQ(world->humans[0].pathPoint, 2);
    // Articles.
    EXPECT_EQ(table.points[7].id, 0);
    EXPECT_EQ(table.points[8].id, -1);
    // Waypoints, leaders, branches.
    EXPECT_EQ(refs.At(2).next, 3);
    EXPECT_EQ(refs.At(3).next, 4);
    EXPECT_EQ(refs.At(3).leader, 0);
    EXPECT_EQ(refs.At(11).leader, -1);
    EXPECT_EQ(refs.At(2).leader, -1);  // its next is a waypoint, not a spawn
    EXPECT_EQ(refs.At(9).branch[0], 2);
    EXPECT_EQ(refs.At(9).branch[1], 3);
    EXPECT_EQ(refs.At(10).branch[0], 2);
    EXPECT_EQ(refs.At(10).branch[1], -1);
    for (int i = 0; i < static_cast<int>(std::size(events)); ++i) {
        const PointRef& r = refs.At(firstEvent + i);
        EXPECT_EQ(r.subject, events[i].subject) << events[i].what;
        EXPECT_EQ(r.messageLine, events[i].line) << events[i].what;
        EXPECT_EQ(r.next, events[i].next) << events[i].what;
    }
    // Outside the loaded points every reference is -1.
    for (int index : {-1, table.pointCount, PointTableCapacity, 30000}) {
        const PointRef& r = refs.At(index);
        EXPECT_EQ(r.next, -1);
        EXPECT_EQ(r.subject, -1);
        EXPECT_EQ(r.leader, -1);
    }
}

TEST_F(PlacedMission, AFullTablePlacesNoPlayerAndItsSpawnsNameNoHuman) {
    PointBytes f;
    f.Add(0, 0, 0, 0, 4, 3, 1, 1);
    for (int i = 0; i < 30; ++i)
        f.Add(static_cast<float>(i), 0, 0, 0, 1, 1, 1, static_cast<int8_t>(i == 24 ? 0 : 50 + i));
    f.Add(0, 0, 0, 0, 12, 75, 1, -100);  // waits for the 26th spawn's human
    Place(f);
    EXPECT_EQ(game.playerHuman, -1);
    EXPECT_EQ(table.points[24].id, 23);
    for (int p = 25; p <= 30; ++p)
        EXPECT_EQ(table.points[p].id, -1) << p;
    EXPECT_EQ(refs.At(31).subject, -1);
}

}  // namespace
