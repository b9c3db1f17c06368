// Spawning humans and the questions the frame and the screens ask about them.
#include <gtest/gtest.h>

#include "engine/util/degrees.h"
#include "tests/engine/world_fixture.h"

namespace {

// Unlike the movement fixture, this one lays no floor and spawns no one. The tests call the
// functions directly and run no frames, so the table starts free and slot 0 is the first to fill.
struct HumansTest : ::testing::Test, WorldFixture {};

TEST_F(HumansTest, ANewHumanStandsReadyWithSlotOneInHand) {
    // The slot is still free here. Odd values put in beforehand show at the end which fields
    // AddHuman leaves untouched.
    Human& h = H(0);
    h.armPose = 0.7f;
    h.legStep = 3;
    h.ownerPlayer = 4;
    h.lastAttacker = 6;
    // A weapon argument of -1 takes the type's own weapon, which is why both slots are compared
    // with the type's entry below.
    const int slot = AddHuman(*world, 1.0f, 2.0f, 3.0f, 0.5f, PlainType, 1, -1, -1, 17);
    ASSERT_EQ(slot, 0);
    const HumanSpec& entry = world->Tables().humanSpec[PlainType];
    EXPECT_EQ(h.x, 1.0f);
    EXPECT_EQ(h.y, 2.0f);
    EXPECT_EQ(h.z, 3.0f);
    EXPECT_EQ(h.yaw, 0.5f);
    EXPECT_EQ(h.legYaw, 0.5f);
    EXPECT_EQ(h.pitch, -0.5235987f);
    EXPECT_EQ(h.state, HumanAlive);
    EXPECT_EQ(h.slot, 1);
    EXPECT_EQ(h.team, 1);
    EXPECT_EQ(h.hp, entry.hp);
    EXPECT_EQ(h.botLevel, entry.botLevel);
    EXPECT_EQ(h.pathPoint, 17);
    EXPECT_EQ(h.hitDirection, -180);
    EXPECT_EQ(h.weapon[0], entry.weaponA);
    EXPECT_EQ(h.weapon[1], entry.weaponB);
    // Left as they were: the map start clears them.
    EXPECT_EQ(h.armPose, 0.7f);
    EXPECT_EQ(h.legStep, 3);
    EXPECT_EQ(h.ownerPlayer, 4);
    EXPECT_EQ(h.lastAttacker, 6);
}

// Loaded rounds are the magazine's low byte, the reserve twice that in 8 bits.
TEST_F(HumansTest, SlotsStartWithAFullMagazineAndTwoInReserve) {
    struct Row {
        int8_t weapon;
        uint8_t loaded, reserve;
    };
    const Row rows[] = {{WeaponNone, 0, 0},
                        {WeaponMp5, 30, 60},
                        {WeaponP90, 50, 100},
                        {WeaponM249, 100, 200},
                        {WeaponPsg1, 5, 10}};
    for (const Row& row : rows) {
        // Freeing slot 0 for each row lets AddHuman return 0 again, so H() reads the human just
        // made.
        world->humans[0] = Human{};
        ASSERT_EQ(AddHuman(*world, 0, 0, 0, 0, PlainType, 0, row.weapon, row.weapon, 0), 0);
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(H().weapon[s], row.weapon);
            EXPECT_EQ(H().loaded[s], row.loaded) << int(row.weapon);
            EXPECT_EQ(H().reserve[s], row.reserve) << int(row.weapon);
        }
    }
    // A magazine of 100 gives a reserve of 200, which still fits in 8 bits; from 128 on the
    // doubled count would wrap, 128 giving 0.
    EXPECT_EQ(world->Tables().weaponSpec[WeaponM249].magazine, 100);
}

TEST_F(HumansTest, TheFirstFreeSlotIsTakenAndAFullTableRefuses) {
    for (int i = 0; i < 13; ++i)
        ASSERT_EQ(Spawn(static_cast<float>(i), 0, 0), i);
    // A hole in the middle of the full table shows that the search takes the lowest free slot.
    H(4).state = HumanFree;
    EXPECT_EQ(Spawn(40.0f, 0, 0), 4);
    // A copy, not a reference, so a refused spawn that overwrote the last slot would show.
    const Human before = H(12);
    EXPECT_EQ(Spawn(50.0f, 0, 0), -1);
    EXPECT_EQ(H(12).x, before.x);
    EXPECT_EQ(world->humans[13].state, HumanFree);  // beyond the online table

    World offline;
    offline.profile = OfflineWorldProfile();
    // The limit comes from the world's profile: 24 humans fit here, against 13 online.
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(AddHuman(offline, 0, 0, 0, 0, PlainType, 0, -1, -1, 0), i);
    EXPECT_EQ(AddHuman(offline, 0, 0, 0, 0, PlainType, 0, -1, -1, 0), -1);
}

// Types and weapons come from map files: numbers outside the tables are
// refused instead of read past the tables' ends.
TEST_F(HumansTest, HostileTypesAndWeaponNumbersAreRefused) {
    // The first number past the last type, 42, is refused, as is weapon 23 after 22. For a weapon
    // -1 is valid but -2 is not.
    EXPECT_EQ(AddHuman(*world, 0, 0, 0, 0, 43, 0, -1, -1, 0), -1);
    EXPECT_EQ(AddHuman(*world, 0, 0, 0, 0, -1, 0, -1, -1, 0), -1);
    EXPECT_EQ(AddHuman(*world, 0, 0, 0, 0, PlainType, 0, 23, -1, 0), -1);
    EXPECT_EQ(AddHuman(*world, 0, 0, 0, 0, PlainType, 0, -1, -2, 0), -1);
    // Refusals leave the slot free, so the valid call after them still gets slot 0.
    EXPECT_EQ(H(0).state, HumanFree);
    EXPECT_EQ(AddHuman(*world, 0, 0, 0, 0, 42, 0, 22, 0, 0), 0);
}

TEST_F(HumansTest, FreeOrDeadAndTheZoomRule) {
    Spawn(0, 0, 0);
    EXPECT_FALSE(HumanFreeOrDead(*world, 0));
    EXPECT_TRUE(HumanFreeOrDead(*world, 1));
    // Indices outside the online table, 13 and -1, count as free.
    EXPECT_TRUE(HumanFreeOrDead(*world, 13));
    EXPECT_TRUE(HumanFreeOrDead(*world, -1));
    H().state = HumanDead;
    EXPECT_TRUE(HumanFreeOrDead(*world, 0));
    H().state = HumanDying;
    EXPECT_FALSE(HumanFreeOrDead(*world, 0));

    H().state = HumanAlive;
    // A new human holds slot 1, so weapon[1] decides the zoom.
    H().weapon[1] = WeaponMp5;
    EXPECT_FALSE(ViewedHumanCanZoom(*world, shell));
    H().weapon[1] = WeaponAug;
    EXPECT_TRUE(ViewedHumanCanZoom(*world, shell));
    H().state = HumanReloading;
    EXPECT_FALSE(ViewedHumanCanZoom(*world, shell));
    // Alive with a zooming weapon again, so only the out-of-range view index can make the answer
    // false.
    H().state = HumanAlive;
    shell.view.viewHuman = 13;
    EXPECT_FALSE(ViewedHumanCanZoom(*world, shell));
}

}  // namespace
