// Weapons on the ground (falling, resting, the server's pick-up rule and
// drawing), articles (placement, the order of their random draws, debris)
// and the noise-event table.
#include "engine/world/world_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/world/noise_events.h"
#include "tests/engine/recorded_tables.h"
#include "tests/engine/world_fixture.h"

namespace {

// Builds small worlds by hand, steps them with UpdateWorldWeapons or UpdateArticles and compares
// slots, recorded pick-ups and recorded draws with worked values. The fixtures stack:
// WorldItemsTest turns the client fixture into a server with pick-up recording, ItemDrawTest adds
// distinguishable meshes and textures, and ArticleTest adds access to the article table. The
// tables have no separate "used" flag: a slot is free when its weapon is WeaponNone, its article
// hp is 0 or its noise tag is 0, so tests free or inspect slots through those fields. Expected
// random values depend on the seed and on the number of draws made before them.
struct PickupHooks : WorldHooks {
    std::vector<std::pair<int32_t, int32_t>> pickups;  // human, itemId
    void BroadcastWeaponPickup(int32_t human, int32_t itemId) override {
        pickups.emplace_back(human, itemId);
    }
};

// A human of this type is refused by the pick-up rule even with an empty hand.
constexpr int8_t ZombieType = 29;
constexpr int8_t P90 = WeaponP90;  // texture 36, mesh 15, scale 65 %

struct WorldItemsTest : ::testing::Test, WorldFixture {
    PickupHooks pickupHooks;

    // The base fixture has already attached its own hooks and made the shell a client. Both must
    // be replaced here, because only a server decides pick-ups and reports them through
    // BroadcastWeaponPickup.
    WorldItemsTest() {
        world->hooks = &pickupHooks;
        shell.netRole = NetRoleServer;
    }
    WorldWeapon& W(int slot) { return world->worldWeapons[slot]; }
    // A weapon already lying still at the point.
    int Lying(float x, float y, float z, int8_t weapon = P90) {
        // AddWorldWeapon starts a weapon moving, and these worlds have no floor unless a test sets
        // boxes. Without clearing the flag the weapon would fall away from the point during the
        // first update.
        int slot = AddWorldWeapon(*world, x, y, z, 0.0f, weapon, 30, 60, 0.0f, 0.0f, 0.0f);
        W(slot).moving = 0;
        return slot;
    }
    // A human with nothing in its hand at the point.
    int EmptyHanded(float x, float y, float z, int8_t type = PlainType) {
        // AddHuman gives the type's own weapon, so the current slot is emptied afterwards; a human
        // with something in its hand would be refused.
        int h = AddHuman(*world, x, y, z, 0.0f, type, 0, -1, -1, 0);
        H(h).weapon[H(h).slot] = WeaponNone;
        return h;
    }
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            UpdateWorldWeapons(*world, shell);
    }
};

// Fills the table to its end, so the returned index doubles as the check that slots are taken in
// ascending order. A full table answers -1 and must leave the caller without a slot.
TEST_F(WorldItemsTest, AddWorldWeaponFillsTheFirstFreeSlotWithItsSlotAsId) {
    const float angle = 0.5f, speed = 0.2f;
    for (int i = 0; i < MaxWorldWeapons; ++i)
        ASSERT_EQ(AddWorldWeapon(*world, 1, 2, 3, 0.7f, P90, 10, 20, angle, speed, 0.05f), i);
    EXPECT_EQ(AddWorldWeapon(*world, 1, 2, 3, 0.7f, P90, 10, 20, angle, speed, 0.05f), -1);

    const WorldWeapon& w = W(7);
    EXPECT_EQ(w.itemId, 7);
    EXPECT_EQ(w.moving, 1);
    EXPECT_EQ(w.weapon, P90);
    EXPECT_EQ(w.loaded, 10);
    EXPECT_EQ(w.reserve, 20);
    EXPECT_FLOAT_EQ(w.yaw, 0.7f);
    // The throw angle is measured from +z towards +x: 0.5 at speed 0.2 gives vx about 0.096 and vz
    // about 0.176. It is independent of yaw, which only turns the model.
    EXPECT_FLOAT_EQ(w.vx, std::sin(angle) * speed);
    EXPECT_FLOAT_EQ(w.vz, std::cos(angle) * speed);
    EXPECT_FLOAT_EQ(w.vy, 0.05f);

    // A freed slot is taken again, with its own number as the id.
    W(3).weapon = WeaponNone;
    EXPECT_EQ(AddWorldWeapon(*world, 0, 0, 0, 0, WeaponMp5, 0, 0, 0, 0, 0), 3);
    EXPECT_EQ(W(3).itemId, 3);
}

// The loop is bounded at 100 frames, so a weapon that never settles fails the assertion below
// instead of hanging the test.
TEST_F(WorldItemsTest, FallingWeaponComesToRestOnTheFloorAndStays) {
    SetBoxes(*map, {Floor});
    int s = AddWorldWeapon(*world, 0.0f, 1.5f, 0.0f, 0.0f, P90, 0, 0, 0.0f, 0.0f, 0.0f);
    int frames = 0;
    while (W(s).moving == 1 && frames < 100) {
        Update();
        ++frames;
    }
    ASSERT_EQ(W(s).moving, 0);
    EXPECT_GT(frames, 5);
    // At rest within the last half step above the floor's top (y 0).
    EXPECT_LT(W(s).y, 0.08f);
    // The probe point lies 0.08 below the weapon, and a half step at the speed limit covers 0.09.
    // A weapon just above 0.08 can therefore end as low as -0.01, but no lower.
    EXPECT_GT(W(s).y, -0.01f);
    // Once moving is 0, further updates must change neither height nor speed. The vy it had on
    // landing stays in the slot, so vy alone does not tell whether a weapon is falling.
    const WorldWeapon rest = W(s);
    Update(20);
    EXPECT_EQ(W(s).y, rest.y);
    EXPECT_EQ(W(s).vy, rest.vy);
}

// Pins the order inside a half step: move, probe the point 0.08 below, then apply gravity. From
// 0.085 the first probe is at 0.005, above the floor; after falling 0.0075 the next is at -0.0025,
// inside it.
TEST_F(WorldItemsTest, WeaponStopsWhenThePointBelowItIsInsideABlock) {
    SetBoxes(*map, {Floor});
    int s = AddWorldWeapon(*world, 0.0f, 0.085f, 0.0f, 0.0f, P90, 0, 0, 0.0f, 0.0f, 0.0f);
    Update();
    // First half step: nothing below 0.005 yet, vy becomes -0.015; the second
    // reaches 0.0775 and rests there before gravity runs again.
    EXPECT_EQ(W(s).moving, 0);
    EXPECT_FLOAT_EQ(W(s).y, 0.0775f);
    EXPECT_FLOAT_EQ(W(s).vy, -0.015f);
}

// The world has no boxes here, so nothing can stop the weapon and both the drag and the speed
// limit can be read directly.
TEST_F(WorldItemsTest, WeaponWithoutFloorFallsAtTheSpeedLimitForever) {
    int s = AddWorldWeapon(*world, 0.0f, 0.0f, 0.0f, 0.0f, P90, 0, 0, 0.0f, 0.3f, 0.0f);
    Update();
    // Two half steps of drag.
    EXPECT_FLOAT_EQ(W(s).vz, 0.3f * 0.98f * 0.98f);
    EXPECT_FLOAT_EQ(W(s).vy, -0.03f);
    // Gravity adds 0.015 per half step, so the limit of 0.18 is reached after 12 half steps, or 6
    // frames; 30 more frames are well past it.
    Update(30);
    const float y = W(s).y;
    Update();
    EXPECT_EQ(W(s).moving, 1);
    EXPECT_FLOAT_EQ(W(s).vy, -0.18f);
    EXPECT_NEAR(y - W(s).y, 0.18f, 1e-5);
}

// Hitting a wall must end only the sideways motion: x freezes while the weapon goes on falling to
// the floor.
TEST_F(WorldItemsTest, WeaponThrownIntoAWallFallsStraightDownAlongIt) {
    // A wall from x 1 to 2 standing on the floor.
    SetBoxes(*map, {Floor, Box{1.0f, 0.0f, -5.0f, 2.0f, 5.0f, 5.0f}});
    // With this angle the sine is 1 and the cosine nearly 0, so the whole speed of 0.25 goes into
    // x. Each half step covers roughly 0.12, so two of them bring the weapon from 0.7 to about
    // 0.94 and a third would enter the wall at 1.
    const float half = 3.1415927f / 2;  // thrown along +x
    int s = AddWorldWeapon(*world, 0.7f, 2.0f, 0.0f, 0.0f, P90, 0, 0, half, 0.25f, 0.05f);
    bool againstWall = false;
    float wallX = 0.0f;
    int falling = 0;
    for (int frame = 0; frame < 100 && W(s).moving == 1; ++frame) {
        const float before = W(s).x;
        Update();
        ASSERT_LT(W(s).x, 1.0f) << "inside the wall in frame " << frame;
        EXPECT_NEAR(W(s).z, 0.0f, 1e-6);
        // The first frame without sideways movement fixes wallX; each later frame must keep that x
        // and is counted as falling. More than five such frames show that the weapon slid down the
        // wall and did not stick to it.
        if (againstWall) {
            EXPECT_NEAR(W(s).x, wallX, 1e-6) << "frame " << frame;
            ++falling;
        } else if (std::fabs(W(s).x - before) < 1e-6f) {
            againstWall = true;
            wallX = W(s).x;
        }
    }
    ASSERT_TRUE(againstWall);
    EXPECT_GT(falling, 5);
    EXPECT_GT(wallX, 0.9f);
    EXPECT_EQ(W(s).moving, 0);
    EXPECT_LT(W(s).y, 0.08f);
}

// The pick-up rule, one human at a time, on the server.
TEST_F(WorldItemsTest, PickUpRuleTable) {
    struct Case {
        const char* what;
        float dx, dy;  // human minus weapon, horizontally along x and vertically
        int8_t type;
        bool emptyHand;
        uint8_t state;
        bool picked;
    };
    // The distance rows come in pairs on either side of a limit: the horizontal reach ends between
    // 0.37 and 0.38, and vertically the human may be less than 2.0 below or less than 0.1 above
    // the weapon. The other rows stand at the weapon and change one condition each.
    const Case cases[] = {
        {"empty hand at the weapon", 0.0f, 0.0f, PlainType, true, HumanAlive, true},
        {"weapon in hand", 0.0f, 0.0f, PlainType, false, HumanAlive, false},
        {"zombie", 0.0f, 0.0f, ZombieType, true, HumanAlive, false},
        {"dead", 0.0f, 0.0f, PlainType, true, HumanDead, false},
        {"reloading", 0.0f, 0.0f, PlainType, true, HumanReloading, false},
        {"0.37 away", 0.37f, 0.0f, PlainType, true, HumanAlive, true},
        {"0.38 away", 0.38f, 0.0f, PlainType, true, HumanAlive, false},
        {"1.99 below", 0.0f, -1.99f, PlainType, true, HumanAlive, true},
        {"2.0 below", 0.0f, -2.0f, PlainType, true, HumanAlive, false},
        {"0.09 above", 0.0f, 0.09f, PlainType, true, HumanAlive, true},
        {"0.1 above", 0.0f, 0.1f, PlainType, true, HumanAlive, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world keeps humans and weapons of earlier cases out of this one and makes the
        // human index 0 again. The new world has lost the fixture's block map and hooks, so both
        // are attached again before anything is added.
        world = std::make_unique<World>();
        world->blocks = map.get();
        world->hooks = &pickupHooks;
        pickupHooks.pickups.clear();
        Lying(5.0f, 1.0f, 3.0f);  // slot 0
        Lying(9.0f, 1.0f, 3.0f);  // slot 1, out of reach
        ASSERT_EQ(AddWorldWeapon(*world, 9.0f, 1.0f, 9.0f, 0, P90, 0, 0, 0, 0, 0), 2);
        // The ids are made different from the slot numbers, so the check for 40 below proves that
        // the broadcast carries itemId and not the slot index 0.
        W(1).itemId = 41;  // as a dropped weapon carries the id of its message
        W(0).itemId = 40;
        int h = EmptyHanded(5.0f + c.dx, 1.0f + c.dy, 3.0f, c.type);
        ASSERT_EQ(h, 0);
        if (!c.emptyHand) H(h).weapon[H(h).slot] = WeaponMp5;
        H(h).state = c.state;
        // Zeroed so that a change can only come from the pick-up, which sets the pose to
        // -0.34906578, that is -20 degrees. Refused cases must leave it at 0.
        H(h).armPose = 0.0f;
        Update();
        if (c.picked) {
            ASSERT_EQ(pickupHooks.pickups.size(), 1u);
            EXPECT_EQ(pickupHooks.pickups[0], std::make_pair(0, 40));
            EXPECT_EQ(W(0).weapon, WeaponNone);
            EXPECT_EQ(H(h).weapon[H(h).slot], P90);
            EXPECT_FLOAT_EQ(H(h).armPose, -0.34906578f);
        } else {
            EXPECT_TRUE(pickupHooks.pickups.empty());
            EXPECT_EQ(W(0).weapon, P90);
            EXPECT_FLOAT_EQ(H(h).armPose, 0.0f);
        }
        EXPECT_EQ(W(1).weapon, P90);
    }
}

// Both humans are in reach of both weapons: a is 0.05 from each and b about 0.11. Only the order
// of the search therefore decides who gets which.
TEST_F(WorldItemsTest, TwoHumansAtOneWeaponTheLowerIndexGetsIt) {
    Lying(0.0f, 0.0f, 0.0f);
    Lying(0.1f, 0.0f, 0.0f);
    int a = EmptyHanded(0.05f, 0.0f, 0.0f);
    int b = EmptyHanded(0.05f, 0.0f, 0.1f);
    Update();
    // One human per weapon and frame: human a takes weapon 0 and then has a
    // full hand, so weapon 1 goes to human b.
    ASSERT_EQ(pickupHooks.pickups.size(), 2u);
    EXPECT_EQ(pickupHooks.pickups[0], std::make_pair(a, 0));
    EXPECT_EQ(pickupHooks.pickups[1], std::make_pair(b, 1));
    EXPECT_EQ(H(a).weapon[H(a).slot], P90);
    EXPECT_EQ(H(b).weapon[H(b).slot], P90);
}

// The human stands 0.5 below the weapon, well inside the server's reach, so the role is the only
// thing that prevents the pick-up. Falling does not depend on the role: the second half step
// already lowers the weapon below 0.5.
TEST_F(WorldItemsTest, ClientNeverPicksUpAndStillLetsWeaponsFall) {
    for (NetRole role : {NetRoleClient, NetRoleNone}) {
        shell.netRole = role;
        int w = AddWorldWeapon(*world, 0.0f, 0.5f, 0.0f, 0.0f, P90, 0, 0, 0.0f, 0.0f, 0.0f);
        int h = EmptyHanded(0.0f, 0.0f, 0.0f);
        Update();
        EXPECT_TRUE(pickupHooks.pickups.empty());
        EXPECT_EQ(W(w).weapon, P90);
        EXPECT_EQ(H(h).weapon[H(h).slot], WeaponNone);
        EXPECT_LT(W(w).y, 0.5f);
    }
}

// Weapon ids in world slots can come from peers; one outside the table is
// never put into a hand nor looked up for drawing.
TEST_F(WorldItemsTest, HostileWeaponIdIsNeitherPickedUpNorDrawn) {
    RecordingDevice device;
    MeshTable meshes;
    TextureTable textures;
    // The ids are the first one past the table, a negative one and the largest an int8_t holds, so
    // a check of only one end would fail.
    for (int8_t bad : {int8_t{WeaponCount}, int8_t{-3}, int8_t{127}}) {
        SCOPED_TRACE(int(bad));
        int w = Lying(0.0f, 0.0f, 0.0f, bad);
        int h = EmptyHanded(0.0f, 0.0f, 0.0f);
        Update();
        EXPECT_TRUE(pickupHooks.pickups.empty());
        // The refused weapon stays in its slot unchanged; the update does not clear it.
        EXPECT_EQ(W(w).weapon, bad);
        EXPECT_EQ(H(h).weapon[H(h).slot], WeaponNone);
        device.draws.clear();
        DrawWorldWeapons(*world, device, meshes, textures);
        EXPECT_TRUE(device.draws.empty());
        // Frees the slot, so the next id is tested alone and not beside the previous one.
        W(w).weapon = WeaponNone;
    }
}

// Every mesh slot holds a one-triangle mesh with its own vertex buffer, so a
// recorded draw names its slot.
struct ItemDrawTest : WorldItemsTest, RecordedMeshes {
    // Fills each texture slot, so the texture of a recorded draw can be compared with the slot it
    // should have come from.
    ItemDrawTest() {
        for (int slot = 0; slot < TextureSlotCount; ++slot)
            textures.slot[slot] = device.CreateTexture(1, 1, 1, nullptr);
    }
};

// Compares element by element with a small tolerance, since the drawn matrix may be computed with
// slightly different rounding; a failure names its row and column.
void ExpectMatrix(const Matrix& got, const Matrix& want) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-6) << r << "," << c;
}

// One weapon is at rest and the other still moving, and both are drawn, in slot order. The quarter
// turn of 1.570796 lays the model on its side, and the scale is the weapon's own percentage: 65
// gives 0.65.
TEST_F(ItemDrawTest, WeaponsLieOnTheirSideInTheirModelAndTexture) {
    Lying(1.0f, 2.0f, 3.0f);
    W(0).yaw = 0.4f;
    AddWorldWeapon(*world, -1.0f, 0.5f, 2.0f, 1.2f, WeaponMp5, 0, 0, 0, 0, 0);
    DrawWorldWeapons(*world, device, meshes, textures);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(slotOf.at(device.draws[0].vertexBuffer), 15);
    EXPECT_EQ(device.draws[0].texture, textures.slot[36]);
    ExpectMatrix(device.draws[0].world,
                 MeshWorldMatrix(1.0f, 2.0f, 3.0f, 0.0f, 0.4f, 1.570796f, 0.65f));
    EXPECT_EQ(slotOf.at(device.draws[1].vertexBuffer), 11);  // MP5: mesh 11, texture 16
    EXPECT_EQ(device.draws[1].texture, textures.slot[16]);
    ExpectMatrix(device.draws[1].world,
                 MeshWorldMatrix(-1.0f, 0.5f, 2.0f, 0.0f, 1.2f, 1.570796f, 0.75f));
}

struct ArticleTest : ItemDrawTest {
    Article& A(int slot) { return world->articles[slot]; }
};

// Each placement takes five draws in the order spinPitch, spinYaw, vx, vy, vz. Changing the order
// or adding a draw shifts the values of this article and of those placed after it.
TEST_F(ArticleTest, PlacementDropsToTheFloorAndDrawsTheDebrisMotionInOrder) {
    SetBoxes(*map, {Floor});
    world->random.Seed(1);  // draws 41, 18467, 6334, 26500, 19169, 15724, 11478, ...
    ASSERT_EQ(AddArticle(*world, 2.0f, 5.0f, 3.0f, 0.3f, ArticleCan, 1), 0);
    const Article& can = A(0);
    EXPECT_FLOAT_EQ(can.x, 2.0f);
    // The start height of 5 is replaced by the floor's top at 0 plus 10 hundredths, so the
    // article's origin ends above the floor by its own size.
    EXPECT_NEAR(can.y, 0.10f, 1e-6);  // the floor's top raised by sizeCm 10
    EXPECT_FLOAT_EQ(can.z, 3.0f);
    EXPECT_EQ(can.hp, 6);
    EXPECT_EQ(can.kind, ArticleCan);
    EXPECT_FLOAT_EQ(can.yaw, 0.3f);
    EXPECT_EQ(can.pitch, 0.0f);
    EXPECT_EQ(can.spinPitch, -20);  // 41 % 41 - 20
    EXPECT_EQ(can.spinYaw, -2);     // 18467 % 21 - 10
    EXPECT_EQ(can.vx, 3);           // 6334 % 7 - 3
    EXPECT_EQ(can.vy, 11);          // 26500 % 3 + lift 10
    EXPECT_EQ(can.vz, 0);           // 19169 % 7 - 3

    // Not set down: stays where it was put.
    ASSERT_EQ(AddArticle(*world, 2.0f, 5.0f, 3.0f, 0.0f, ArticleChair, 0), 1);
    const Article& chair = A(1);
    EXPECT_FLOAT_EQ(chair.y, 5.0f);
    EXPECT_EQ(chair.hp, 50);
    // The chair continues with the sixth draw, which shows that the can used exactly five, and
    // that an article not set down still draws its debris motion.
    EXPECT_EQ(chair.spinPitch, 1);  // 15724 % 41 - 20
    EXPECT_EQ(chair.spinYaw, 2);    // 11478 % 21 - 10
    EXPECT_EQ(chair.vx, -3);        // 29358 % 7 - 3
    EXPECT_EQ(chair.vy, 8);         // 26962 % 3 + lift 7
    EXPECT_EQ(chair.vz, 3);         // 24464 % 7 - 3

    // Set down with no floor below (the floor ends at x 50): stays too.
    ASSERT_EQ(AddArticle(*world, 80.0f, 5.0f, 0.0f, 0.0f, ArticleBox, 1), 2);
    EXPECT_FLOAT_EQ(A(2).y, 5.0f);
    EXPECT_EQ(A(2).hp, 30);
}

// The table's capacity comes from the world's profile: 16 articles online and 25 offline. One more
// returns -1.
TEST_F(ArticleTest, TableFillsToTheProfilesSizeAndRefusesMalformedKinds) {
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(AddArticle(*world, 0, 0, 0, 0, ArticleBox, 0), i);
    EXPECT_EQ(AddArticle(*world, 0, 0, 0, 0, ArticleBox, 0), -1);

    World offline;
    // The profile must be in place before the first article is added, since it decides both the
    // capacity and the kinds accepted.
    offline.profile = OfflineWorldProfile();
    offline.blocks = map.get();
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(AddArticle(offline, 0, 0, 0, 0, ArticleCan, 0), i);
    EXPECT_EQ(AddArticle(offline, 0, 0, 0, 0, ArticleCan, 0), -1);

    // The add-on article exists only offline; other numbers nowhere. A refused
    // kind draws no random numbers.
    World fresh;
    fresh.blocks = map.get();
    // Comparing the generator's state catches a draw made before the kind is checked, which would
    // shift the random numbers that follow.
    const uint32_t before = fresh.random.state;
    for (int8_t kind : {int8_t{ArticleAddon}, int8_t{-1}, int8_t{100}})
        EXPECT_EQ(AddArticle(fresh, 0, 0, 0, 0, kind, 0), -1) << int(kind);
    EXPECT_EQ(fresh.random.state, before);
    World offlineFresh;
    offlineFresh.profile = OfflineWorldProfile();
    offlineFresh.blocks = map.get();
    EXPECT_EQ(AddArticle(offlineFresh, 0, 0, 0, 0, ArticleAddon, 0), 0);
    EXPECT_EQ(AddArticle(offlineFresh, 0, 0, 0, 0, 13, 0), -1);
}

// Among the online kinds the two profiles differ in the chair's lift and the box's hit points,
// checked first; the loop then requires the remaining kinds to have equal rows.
TEST_F(ArticleTest, ProfilesCarryTheirOwnRows) {
    World offline;
    offline.profile = OfflineWorldProfile();
    EXPECT_EQ(ArticleSpecOf(*world, ArticleChair)->lift, 7);
    EXPECT_EQ(ArticleSpecOf(offline, ArticleChair)->lift, 6);
    EXPECT_EQ(ArticleSpecOf(*world, ArticleBox)->hp, 30);
    EXPECT_EQ(ArticleSpecOf(offline, ArticleBox)->hp, 35);
    for (int kind = 0; kind < OnlineArticleKindCount; ++kind) {
        if (kind == ArticleChair || kind == ArticleBox) continue;
        const ArticleSpec& a = *ArticleSpecOf(*world, kind);
        const ArticleSpec& b = *ArticleSpecOf(offline, kind);
        EXPECT_EQ(std::tie(a.mesh, a.texture, a.sizeCm, a.hp, a.sound, a.lift),
                  std::tie(b.mesh, b.texture, b.sizeCm, b.hp, b.sound, b.lift))
            << kind;
    }
    // A kind the profile does not have yields a null pointer, so the result must be checked before
    // use when the kind is not known to be valid.
    EXPECT_EQ(ArticleSpecOf(*world, ArticleAddon), nullptr);
    const ArticleSpec* addon = ArticleSpecOf(offline, ArticleAddon);
    ASSERT_NE(addon, nullptr);
    EXPECT_EQ(addon->mesh, 62);
    EXPECT_EQ(addon->sound, 14);
}

// A positive hp means a standing article, a negative one is a countdown of debris frames towards
// 0, and 0 is a free slot.
TEST_F(ArticleTest, DestroyedArticleTumblesFor25FramesThenFrees) {
    world->random.Seed(1);
    ASSERT_EQ(AddArticle(*world, 1.0f, 2.0f, 3.0f, 0.5f, ArticleCan, 0), 0);
    // Standing articles do not move.
    UpdateArticles(*world);
    EXPECT_FLOAT_EQ(A(0).y, 2.0f);
    EXPECT_EQ(A(0).hp, 6);

    A(0).hp = -25;  // as a destruction leaves it
    UpdateArticles(*world);
    // The stored speeds are hundredths of a unit per frame: 3 moves x by 0.03. The spins are whole
    // degrees per frame.
    EXPECT_FLOAT_EQ(A(0).x, 1.03f);  // vx 3
    EXPECT_FLOAT_EQ(A(0).y, 2.11f);  // vy 11
    EXPECT_FLOAT_EQ(A(0).z, 3.0f);
    EXPECT_FLOAT_EQ(A(0).pitch, -20 * 0.017453289f);
    EXPECT_FLOAT_EQ(A(0).yaw, 0.5f - 2 * 0.017453289f);
    // Gravity takes 1 from vy after the move, so this frame still rose by the full 0.11 and the
    // next rises by 0.10.
    EXPECT_EQ(A(0).vy, 10);
    EXPECT_EQ(A(0).hp, -24);

    // The update above took hp from -25 to -24. The loop then draws at -24 up to -1, which is 24
    // frames, and together with the starting 1 gives 25; at hp 0 nothing is drawn and the loop
    // ends.
    int drawn = 1;  // the frame just updated
    for (int frame = 0; frame < 30; ++frame) {
        device.draws.clear();
        DrawArticles(*world, device, meshes, textures);
        if (device.draws.empty()) break;
        ++drawn;
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(slotOf.at(device.draws[0].vertexBuffer), 37);
        EXPECT_EQ(device.draws[0].texture, textures.slot[41]);
        UpdateArticles(*world);
    }
    EXPECT_EQ(drawn, 25);
    EXPECT_EQ(A(0).hp, 0);
    // The slot is free again.
    EXPECT_EQ(AddArticle(*world, 0, 0, 0, 0, ArticleBox, 0), 0);
}

TEST_F(ArticleTest, ArticlesDrawAtHalfScaleWithTheirTurns) {
    ASSERT_EQ(AddArticle(*world, 1.0f, 2.0f, 3.0f, 0.25f, ArticleCone, 0), 0);
    // Placement leaves the pitch at 0, so it is set by hand to show that it reaches the matrix
    // together with the yaw.
    A(0).pitch = 0.5f;
    DrawArticles(*world, device, meshes, textures);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(slotOf.at(device.draws[0].vertexBuffer), 61);
    EXPECT_EQ(device.draws[0].texture, textures.slot[57]);
    ExpectMatrix(device.draws[0].world, MeshWorldMatrix(1.0f, 2.0f, 3.0f, 0.5f, 0.25f, 0.0f, 0.5f));
}

// Online the second event is dropped, not stored over the first: entry 0 keeps radius 12 and entry
// 1 still has tag 0.
TEST_F(WorldItemsTest, NoiseEventsKeepOnlyTheFirstOnlineAndClearAtMapStart) {
    AddNoiseEvent(*world, 1, 2, 3, 12.0f, 1);
    AddNoiseEvent(*world, 4, 5, 6, 8.0f, NoiseTagNoSide);
    EXPECT_EQ(world->noiseEvents[0].radius, 12.0f);
    EXPECT_EQ(world->noiseEvents[0].tag, 1);
    EXPECT_EQ(world->noiseEvents[1].tag, 0);

    World offline;
    offline.profile = OfflineWorldProfile();
    // Adds one event more than the 30 expected to fit. Entry 29 must still hold x 29, so the event
    // with x 30 has not replaced it.
    for (int i = 0; i < 31; ++i)
        AddNoiseEvent(offline, float(i), 0, 0, 3.0f, 2);
    EXPECT_EQ(offline.noiseEvents[29].x, 29.0f);

    Lying(0, 0, 0);
    AddArticle(*world, 0, 0, 0, 0, ArticleCan, 0);
    // One call empties the noise events, the weapons and the articles of this world; the last line
    // confirms that weapon slot 0 can be taken again.
    ClearWorldItems(*world);
    EXPECT_EQ(world->noiseEvents[0].tag, 0);
    EXPECT_EQ(W(0).weapon, WeaponNone);
    EXPECT_EQ(world->articles[0].hp, 0);
    EXPECT_EQ(AddWorldWeapon(*world, 0, 0, 0, 0, P90, 0, 0, 0, 0, 0), 0);
}

}  // namespace
