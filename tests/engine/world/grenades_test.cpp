// Grenades on small block fixtures: the flight and the angle-dependent
// bounce (head-on keeps 0.3 of the speed, skimming 0.7), the fuse that only
// the deciding peer counts, the explosion's damage by distance with its
// knock-back, walls that shield, articles that break, the 27 draws of the
// blast's clouds, and slots named by a peer.
#include "engine/world/grenades.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/sound_table.h"
#include "engine/util/vector_math.h"
#include "tests/engine/weapons_fixture.h"

namespace {

constexpr int8_t Red = 0, Blue = 1;

struct GrenadesTest : ::testing::Test, WeaponsFixture {
    GrenadesTest() { Relay(); }

    int Throw(float x, float y, float z, float vx, float vy, float vz, uint8_t fuse = 100,
              int32_t thrower = 0, uint32_t id = 0xC0FFEEu) {
        const int slot = AddGrenade(*world, x, y, z, 0.0f, 0.0f, 0.0f, fuse, 1);
        if (slot >= 0) {
            Grenade& g = world->grenades[slot];
            g.vx = vx, g.vy = vy, g.vz = vz;
            g.thrower = thrower;
            g.grenadeId = id;
        }
        return slot;
    }
    // What a bounce frame leaves of a velocity v turned into -k x mirror(v):
    // gravity, then drag.
    static double AfterFrame(double component, bool vertical) {
        return (component - (vertical ? 0.017f : 0.0f)) * 0.98f;
    }
};

TEST_F(GrenadesTest, AddGrenadeAimsTheVelocityAndFillsFromSlotZero) {
    const int slot = AddGrenade(*world, 1, 2, 3, 0.5f, 0.25f, 0.8f, 100, 1);
    ASSERT_EQ(slot, 0);
    const Grenade& g = world->grenades[0];
    EXPECT_FLOAT_EQ(g.vx, std::sin(0.5f) * std::cos(0.25f) * 0.8f);
    EXPECT_FLOAT_EQ(g.vy, std::sin(0.25f) * 0.8f);
    EXPECT_FLOAT_EQ(g.vz, std::cos(0.5f) * std::cos(0.25f) * 0.8f);
    EXPECT_FLOAT_EQ(g.drawYaw, 0.5f + 3.141592f);
    EXPECT_EQ(g.fuse, 100);
    for (int i = 1; i < MaxGrenades; ++i)
        ASSERT_EQ(AddGrenade(*world, 0, 0, 0, 0, 0, 0.8f, 100, 1), i);
    EXPECT_EQ(AddGrenade(*world, 0, 0, 0, 0, 0, 0.8f, 100, 1), -1);
}

// Falling straight onto a floor: theta = pi, k = 0.3. The angle is taken
// against a unit copy of the velocity; normalising the velocity itself would
// bounce it back at 0.3 per frame whatever its speed.
TEST_F(GrenadesTest, AGrenadeFallingOntoAFloorBouncesBackWithThreeTenthsOfItsSpeed) {
    SetBoxes(*map, {Floor});
    const int slot = Throw(0.0f, 0.1f, 0.0f, 0.0f, -0.5f, 0.0f);
    GrenadeFrame();
    const Grenade& g = world->grenades[slot];
    EXPECT_EQ(g.y, 0.1f) << "it stays where it was";
    EXPECT_NEAR(g.vy, AfterFrame(0.3 * 0.5, true), 2e-6);
    EXPECT_NEAR(g.vx, 0.0f, 1e-7);
    EXPECT_NEAR(g.vz, 0.0f, 1e-7);
    EXPECT_EQ(Played(SoundCco), 1) << "faster than 0.4";
}

// Skimming a floor keeps nearly 0.7; slow impacts make no sound.
TEST_F(GrenadesTest, AGrenadeSkimmingAFaceKeepsMostOfItsSpeed) {
    SetBoxes(*map, {Floor});
    const Vector3 v{0.3f, -0.05f, 0.0f};
    const int slot = Throw(0.0f, 0.02f, 0.0f, v.x, v.y, v.z);
    GrenadeFrame();
    Vector3 unit = v;
    Normalize(unit);
    const double k = 0.7f - (AngleBetween(Vector3{0, 1, 0}, unit) - 1.570796f) * 0.6366199f * 0.4f;
    EXPECT_GT(k, 0.65);
    const Grenade& g = world->grenades[slot];
    EXPECT_NEAR(g.vx, AfterFrame(k * v.x, false), 1e-5);
    EXPECT_NEAR(g.vy, AfterFrame(-k * v.y, true), 1e-5);
    EXPECT_EQ(Played(SoundCco), 0);
}

// Thrown by the own human at a wall 1.5 ahead, through the relay: the second
// frame meets the wall nearly head-on and the grenade comes back with the
// fraction the impact angle gives.
TEST_F(GrenadesTest, AGrenadeThrownAtAWallBouncesBack) {
    SetBoxes(*map, {Floor, Box{-2.0f, -1.0f, 1.5f, 2.0f, 4.0f, 2.0f}});
    const int own = Spawn(0.0f, 0.0f, 0.0f, 0.0f, Red);
    H(own).pitch = 0.0f;
    Give(own, WeaponGrenade, 1, 2);
    Frame(ControlFire);
    ASSERT_EQ(sent.throws.size(), 1u);
    const Grenade& g = world->grenades[0];
    ASSERT_EQ(g.active, 1);
    EXPECT_EQ(g.thrower, own);
    EXPECT_EQ(g.grenadeId, sent.throws[0].grenadeId);
    GrenadeFrame();
    const Vector3 before{g.vx, g.vy, g.vz};
    ASSERT_GT(before.z, 0.7f);
    GrenadeFrame();
    Vector3 unit = before;
    Normalize(unit);
    const double k = 0.7f - (AngleBetween(Vector3{0, 0, -1}, unit) - 1.570796f) * 0.6366199f * 0.4f;
    EXPECT_NEAR(k, 0.3, 0.01);
    EXPECT_NEAR(g.vz, AfterFrame(-k * before.z, false), 1e-5);
    EXPECT_NEAR(g.vy, AfterFrame(k * before.y, true), 1e-5);
    EXPECT_LT(g.z, 1.5f);
}

// Only the deciding peer counts the fuse: at 0 it tells every client the
// grenade's position and id, then explodes its own copy.
TEST_F(GrenadesTest, TheServerExplodesAGrenadeAtItsFuse) {
    SetBoxes(*map, {Floor});
    Server();
    const int slot = Throw(0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 100, 0, 0xABCD1234u);
    for (int f = 1; f < 100; ++f)
        GrenadeFrame();
    EXPECT_EQ(world->grenades[slot].active, 1);
    EXPECT_TRUE(sent.explosions.empty());
    GrenadeFrame();
    EXPECT_EQ(world->grenades[slot].active, 0);
    ASSERT_EQ(sent.explosions.size(), 1u);
    EXPECT_EQ(sent.explosions[0].grenadeId, 0xABCD1234u);
    EXPECT_EQ(sent.explosions[0].x, world->grenades[slot].x);
    EXPECT_EQ(sent.explosions[0].y, world->grenades[slot].y);
}

TEST_F(GrenadesTest, AClientNeverCountsTheFuse) {
    SetBoxes(*map, {Floor});
    sent.relay = nullptr;
    const int slot = Throw(0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 100);
    for (int f = 0; f < 300; ++f)
        GrenadeFrame();
    EXPECT_EQ(world->grenades[slot].active, 1);
    EXPECT_EQ(world->grenades[slot].fuse, 100);
    EXPECT_TRUE(sent.explosions.empty());
}

// A human with its feet at the origin; the blast at (0, y, z), walls between
// shielding one point or both. The low point (0.2 up) costs
// floor((7.5 - D) x 11.333333), the high point (1.8 up) floor((7.5 - D) x 14).
TEST_F(GrenadesTest, TheBlastDamagesByDistanceAndPushesAway) {
    struct Case {
        const char* name;
        float y, z;
        std::vector<Box> walls;
        int lost;
        float vy, vz;
    };
    const Box lowWall{-1.0f, -1.0f, 0.9f, 1.0f, 1.2f, 1.1f};
    const Box highWall{-1.0f, 0.8f, 0.9f, 1.0f, 3.0f, 1.1f};
    const Box fullWall{-1.0f, -1.0f, 0.9f, 1.0f, 3.0f, 1.1f};
    const Case cases[] = {
        {"only the head seen, at 2.0", 1.8f, 2.0f, {lowWall}, 77, 0.0f, -5.5f * 0.016f},
        {"only the feet seen, at 2.0", 0.2f, 2.0f, {highWall}, 62, 0.0f, -5.5f * 0.021333333f},
        {"behind a wall", 1.0f, 2.0f, {fullWall}, 0, 0.0f, 0.0f},
        {"exactly 7.5 away", 0.2f, 7.5f, {}, 0, 0.0f, 0.0f},
        // 66 + 105; the high point is the blast itself and is not pushed.
        {"at the height of the head", 1.8f, 0.0f, {}, 171, -5.9f * 0.021333333f, 0.0f},
    };
    for (const Case& c : cases) {
        WeaponsFixture t;
        t.Server();
        t.map->blockCount = 0;
        for (const Box& b : c.walls)
            t.map->blocks[t.map->blockCount++] = BoxBlock(b);
        ComputeBlockGeometry(*t.map);
        const int thrower = t.Spawn(9.0f, 0.0f, 9.0f, 0.0f, Red);
        const int victim = t.Spawn(0.0f, 0.0f, 0.0f, 0.0f, Blue);
        const int hp0 = t.H(victim).hp;
        const int slot = AddGrenade(*t.world, 0.0f, c.y, c.z, 0, 0, 0, 100, 1);
        t.world->grenades[slot].thrower = thrower;
        ExplodeGrenade(*t.world, t.shell, slot);
        SCOPED_TRACE(c.name);
        const Human& h = t.H(victim);
        EXPECT_EQ(hp0 - h.hp, c.lost);
        EXPECT_NEAR(h.vy, c.vy, 1e-6);
        EXPECT_NEAR(h.vz, c.vz, 1e-6);
        EXPECT_EQ(h.lastAttacker, c.lost ? thrower : -1);
        EXPECT_EQ(h.hitDirection, c.lost ? 0 : HitDirectionNone) << "toward the blast";
        EXPECT_EQ(t.world->grenades[slot].active, 0);
    }
}

// Both teams, the thrower, reloading, switching and dying humans are struck;
// dead and free ones are not.
TEST_F(GrenadesTest, EveryHumanNotDeadOrFreeIsStruck) {
    for (uint8_t state : {HumanAlive, HumanReloading, HumanSwitching, HumanDying, HumanDead}) {
        WeaponsFixture t;
        const int h = t.Spawn(0.0f, 0.0f, 0.0f, 0.0f, Red);
        t.H(h).state = state;
        const int hp0 = t.H(h).hp;
        const int slot = AddGrenade(*t.world, 2.0f, 0.2f, 0.0f, 0, 0, 0, 100, 1);
        t.world->grenades[slot].thrower = h;
        ExplodeGrenade(*t.world, t.shell, slot);
        EXPECT_EQ(t.H(h).hp < hp0, state != HumanDead) << int(state);
    }
}

// The blast's clouds draw 27 numbers; every struck point and article one more
// for its puff's roll.
TEST_F(GrenadesTest, TheBlastDrawsTwentySevenNumbersAndOneMorePerStrike) {
    GameRandom before = world->random;
    int slot = Throw(0.0f, 1.0f, 0.0f, 0, 0, 0);
    ExplodeGrenade(*world, shell, slot);
    EXPECT_EQ(DrawsSince(before, world->random), 27);
    EXPECT_EQ(EffectCount(), 6);
    EXPECT_EQ(Played(SoundBang), 1);
    EXPECT_EQ(world->noiseEvents[0].radius, 8.0f);
    EXPECT_EQ(world->noiseEvents[0].tag, NoiseTagNoSide);

    Spawn(1.0f, 0.0f, 0.0f);
    PlaceArticle(0, -1.0f, 1.0f, 0.0f, 1, 60);
    before = world->random;
    slot = Throw(0.0f, 1.0f, 0.0f, 0, 0, 0);
    ExplodeGrenade(*world, shell, slot);
    EXPECT_EQ(DrawsSince(before, world->random), 27 + 2 + 1);
}

// The article loss is floor((7.5 - D) x 13.333333): at 6.75 that is 9 (the
// constant 13.333334 would give 10), at 7.0 it is 6, at 7.5 nothing. A can
// close by breaks: every client is told and it turns to debris.
TEST_F(GrenadesTest, TheBlastBreaksArticlesOnTheDecidingPeerOnly) {
    struct Case {
        int8_t kind, hp;
        float distance;
        int8_t hpAfter;
        bool destroyed;
    };
    const Case cases[] = {
        {7, 50, 6.75f, 41, false},
        {1, 60, 7.0f, 54, false},
        {1, 60, 7.5f, 60, false},
        {0, 6, 1.0f, -25, true},
    };
    for (bool deciding : {true, false}) {
        for (const Case& c : cases) {
            WeaponsFixture t;
            if (deciding) t.Server();
            Article& a = t.PlaceArticle(2, c.distance, 1.0f, 0.0f, c.kind, c.hp);
            const int slot = AddGrenade(*t.world, 0.0f, 1.0f, 0.0f, 0, 0, 0, 100, 1);
            ExplodeGrenade(*t.world, t.shell, slot);
            SCOPED_TRACE(testing::Message() << "distance " << c.distance << " server " << deciding);
            EXPECT_EQ(a.hp, deciding ? c.hpAfter : c.hp);
            EXPECT_EQ(t.sent.destroyed,
                      deciding && c.destroyed ? std::vector<int32_t>{2} : std::vector<int32_t>{});
        }
    }
}

TEST_F(GrenadesTest, TwoGrenadesExplodingInOneFrameEachStrike) {
    Server();
    const int victim = Spawn(0.0f, 0.0f, 0.0f, 0.0f, Blue);
    const int hp0 = H(victim).hp;
    Throw(2.0f, 0.2f, 0.0f, 0, 0, 0, 1);
    Throw(2.0f, 0.2f, 0.0f, 0, 0, 0, 1);
    GrenadeFrame();
    EXPECT_EQ(sent.explosions.size(), 2u);
    EXPECT_GT(hp0 - H(victim).hp, 0);
    EXPECT_EQ((hp0 - H(victim).hp) % 2, 0) << "the same blast twice";
}

// Slots and throwers named by a peer: a slot outside the table explodes
// nothing; a thrower outside the human table is not recorded as attacker.
TEST_F(GrenadesTest, HostileSlotsAndThrowersAreRefused) {
    const int victim = Spawn(0.0f, 0.0f, 0.0f, 0.0f, Blue);
    for (int32_t bad : {-1, MaxGrenades, 1000}) {
        const GameRandom before = world->random;
        ExplodeGrenade(*world, shell, bad);
        EXPECT_EQ(DrawsSince(before, world->random), 0) << bad;
    }
    EXPECT_EQ(EffectCount(), 0);
    H(victim).lastAttacker = 4;
    const int slot = Throw(2.0f, 0.2f, 0.0f, 0, 0, 0, 100, 500);
    ExplodeGrenade(*world, shell, slot);
    EXPECT_LT(H(victim).hp, 120);
    EXPECT_EQ(H(victim).lastAttacker, 4);
}

TEST_F(GrenadesTest, DrawGrenadesDrawsEveryFlyingGrenade) {
    TransformCounter device;
    Throw(0, 1, 0, 0, 0, 0);
    Throw(0, 1, 0, 0, 0, 0);
    world->grenades[0].active = 0;
    MeshTable meshes;
    TextureTable textures;
    DrawGrenades(*world, device, meshes, textures);
    EXPECT_EQ(device.worldTransforms, 1);
}

}  // namespace
