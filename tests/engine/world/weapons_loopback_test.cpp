// The one-process relay: the own human's shot, shotgun shot and throw come
// straight back into its world as the server's relay would bring them, with
// the shooter, the ids and without a second set of fire effects; a dropped
// weapon is placed from the values the wire would carry.
#include "engine/world/loopback_hooks.h"

#include <gtest/gtest.h>

#include "engine/world/shotgun_pellets.h"
#include "engine/world/world_items.h"
#include "tests/engine/weapons_fixture.h"

namespace {

struct WeaponsLoopbackTest : ::testing::Test, WeaponsFixture {
    WeaponsLoopbackTest() {
        world->hooks = &loopback;
        SetBoxes(*map, {Floor});
        Spawn(0.0f, 0.0f, 0.0f);
        H().pitch = 0.0f;
    }
};

TEST_F(WeaponsLoopbackTest, TheOwnShotComesBackAsABulletWithItsShooterAndId) {
    Give(0, WeaponMp5, 30, 0);
    DrawPredictor next(world->random);
    next.Skip(1 + 7 + 2);  // movement, fire effects, spread
    const uint32_t high = static_cast<uint32_t>(next.Next());
    const uint32_t id = (high << 16) | static_cast<uint32_t>(next.Next());
    Frame(ControlFire);
    const Bullet& b = world->bullets[0];
    EXPECT_EQ(b.life, 40);
    EXPECT_EQ(b.shooter, 0);
    EXPECT_EQ(b.shotId, id);
    EXPECT_EQ(b.damage, 44);
    EXPECT_EQ(b.y, 1.9f);
    EXPECT_EQ(EffectCount(), 4) << "the fire effects once";
    EXPECT_TRUE(world->hooks->ActsAsServer());
}

TEST_F(WeaponsLoopbackTest, TheShotgunShotComesBackAsTheSixPelletsOfItsSeed) {
    Give(0, WeaponM1, 7, 0);
    DrawPredictor next(world->random);
    next.Skip(1 + 7 + 2);
    const uint32_t seed = static_cast<uint32_t>(next.Next());
    Frame(ControlFire);

    WeaponsFixture other;
    other.Spawn(0.0f, 0.0f, 0.0f);
    SpreadRandomState spread;
    FireShotgunPellets(*other.world, spread, ShotgunShot{0.0f, 1.9f, 0.0f, H().yaw, 0.0f, seed, 0});
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(world->bullets[k].life, 40) << k;
        EXPECT_EQ(world->bullets[k].shotId, other.world->bullets[k].shotId) << k;
        EXPECT_EQ(world->bullets[k].shooter, 0) << k;
    }
    EXPECT_EQ(world->bullets[6].life, 0);
}

TEST_F(WeaponsLoopbackTest, TheThrowComesBackAsAGrenadeWithItsThrowerAndId) {
    Give(0, WeaponGrenade, 1, 0);
    DrawPredictor next(world->random);
    next.Skip(1 + 2);  // movement, spread
    const uint32_t high = static_cast<uint32_t>(next.Next());
    const uint32_t id = (high << 16) | static_cast<uint32_t>(next.Next());
    Frame(ControlFire);
    const Grenade& g = world->grenades[0];
    EXPECT_EQ(g.active, 1);
    EXPECT_EQ(g.fuse, 100);
    EXPECT_EQ(g.thrower, 0);
    EXPECT_EQ(g.grenadeId, id);
    EXPECT_FLOAT_EQ(g.vz, 0.8f);
    EXPECT_EQ(g.y, 1.9f);
}

// Positions to fiftieths, angles to 100/pi steps and speeds to 400ths, each
// truncated toward zero and kept to 16 bits, as the message carries them.
TEST_F(WeaponsLoopbackTest, ADropIsPlacedFromTheValuesTheWireCarries) {
    struct Case {
        float in, position;
    };
    const Case cases[] = {{1.234f, 61 * 0.02f}, {-1.234f, -61 * 0.02f}, {900.0f, 32767 * 0.02f}};
    int slot = 0;
    for (const Case& c : cases) {
        loopback.SendWeaponDrop(
            WeaponDrop{c.in, 0.5f, 0.0f, 1.0f, WeaponMp5, 3, 4, 0.0f, 0.15f, 0.0f, 0xDEADBEEFu});
        const WorldWeapon& w = world->worldWeapons[slot++];
        EXPECT_EQ(w.x, c.position) << c.in;
        EXPECT_EQ(w.yaw, 31 * 0.031415917f);
        EXPECT_EQ(w.itemId, static_cast<int32_t>(0xDEADBEEFu));
        EXPECT_EQ(w.loaded, 3);
        EXPECT_EQ(w.reserve, 4);
    }
}

// The world decides the pick-up as a server would, and the picking human
// gets the weapon's rounds as its own client would.
TEST_F(WeaponsLoopbackTest, AWeaponOnTheGroundIsPickedUpWithItsRounds) {
    H().weapon[H().slot] = WeaponNone;
    const int slot = AddWorldWeapon(*world, 0.1f, 0.5f, 0.1f, 0, WeaponMp5, 12, 34, 0, 0, 0);
    ASSERT_GE(slot, 0);
    for (int frame = 0; frame < 20 && world->worldWeapons[slot].weapon != WeaponNone; ++frame)
        UpdateWorldWeapons(*world, shell);
    EXPECT_EQ(world->worldWeapons[slot].weapon, WeaponNone);
    EXPECT_EQ(H().weapon[H().slot], WeaponMp5);
    EXPECT_EQ(H().loaded[H().slot], 12);
    EXPECT_EQ(H().reserve[H().slot], 34);
    EXPECT_EQ(H().state, HumanSwitching);
}

}  // namespace
