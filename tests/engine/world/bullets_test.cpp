// Bullets in flight on small block fixtures: the hit zones by height and
// distance, damage through walls and humans, grazes, the odd but intended
// rules (a frame that ends inside a wall goes on through it, the fly-by on
// every step), articles hit on every step, what a client does not decide, the
// random draws of a hit, and the bullet models.
#include "engine/world/bullets.h"

#include <gtest/gtest.h>

#include "data/sound_table.h"
#include "engine/assets/texture_table.h"
#include "engine/map/block_collision.h"
#include "engine/world/wall_marks.h"
#include "tests/engine/weapons_fixture.h"

namespace {

constexpr int8_t RobotType = 10;
constexpr uint8_t Red = 0, Blue = 1;

enum class Zone { None, Legs, Body, Head };

// The zone a hit landed in, told by the aim error it leaves.
Zone ZoneOfHit(const Human& h) {
    switch (h.aimError) {
        case 8:
            return Zone::Legs;
        case 10:
            return Zone::Body;
        case 15:
            return Zone::Head;
        default:
            return Zone::None;
    }
}

// One process that decides as the server (so that its sounds play too);
// the tables of cases use plain servers.
struct BulletsTest : ::testing::Test, WeaponsFixture {
    BulletsTest() {
        Relay();
        world->blood = false;
    }
    int HpLost(int i, int hp0) { return hp0 - H(i).hp; }
};

// A level bullet one step before the victim's axis: after its single step it
// is `r` beside the victim's feet line at `height` above its feet.
TEST_F(BulletsTest, HitZonesByHeightAndDistance) {
    struct Case {
        float r, feetY, bulletY;
        Zone zone;
        int lowest, highest;  // hit points lost by damage 61
    };
    const Case cases[] = {
        {0.25f, 1.0f, 1.5f, Zone::Legs, 42, 47},  // 0.25 reaches only the legs
        {0.25f, 1.0f, 2.2f, Zone::None, 0, 0},
        {0.2f, 1.0f, 2.2f, Zone::Body, 61, 68},
        {0.2f, 1.0f, 2.9f, Zone::None, 0, 0},  // the head needs r below 0.15
        {0.1f, 1.0f, 2.9f, Zone::Head, 122, 137},
        {0.0f, 1.0f, 2.05f, Zone::Body, 61, 68},  // h = 1.05 against the f32 boundary
        {0.0f, 1.0f, 2.04f, Zone::Legs, 42, 47},
        {0.0f, 1.0f, 2.75f, Zone::Head, 122, 137},  // 1.75 is the head
        {0.0f, 1.0f, 3.04f, Zone::None, 0, 0},      // 2.04 is above it
        {0.0f, 1.0f, 0.99f, Zone::None, 0, 0},      // below the feet
    };
    for (const Case& c : cases) {
        WeaponsFixture t;
        t.Server();
        const int victim = t.Spawn(0.0f, c.feetY, 2.0f, 0.0f, Blue);
        const int hp0 = t.H(victim).hp;
        t.Shoot(c.r, c.bulletY, 1.75f, 1, 61, 0, Red);
        t.BulletFrame();
        SCOPED_TRACE(testing::Message() << "r " << c.r << " y " << c.bulletY);
        EXPECT_EQ(ZoneOfHit(t.H(victim)), c.zone);
        const int lost = hp0 - t.H(victim).hp;
        EXPECT_GE(lost, c.lowest);
        EXPECT_LE(lost, c.highest);
        EXPECT_EQ(t.sent.hits.size(), c.zone == Zone::None ? 0u : 1u);
    }
}

// Blood off, damage above 32, no wall behind: the frame draws the bullet's
// noise, the smoke's roll and the damage, in that order.
TEST_F(BulletsTest, ABodyHitDrawsNoiseSmokeAndDamageInOrder) {
    const int victim = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
    const int shooter = Spawn(5.0f, 0.0f, 0.0f, 0.0f, Red);
    const int hp0 = H(victim).hp;
    const int slot = Shoot(0.0f, 1.4f, 1.75f, 1, 40, 0, Red, 40, shooter);
    DrawPredictor next(world->random);
    next.Skip(2);
    const int damageDraw = next.Next();
    const GameRandom before = world->random;
    BulletFrame();
    EXPECT_EQ(DrawsSince(before, world->random), 3);
    EXPECT_EQ(HpLost(victim, hp0), damageDraw % 8 + 40);
    EXPECT_EQ(EffectsWithTexture(TexSmoke), 1);
    EXPECT_EQ(H(victim).vx, 0.0f);
    EXPECT_FLOAT_EQ(H(victim).vz, 0.8f * 0.25f) << "knock-back set from the step";
    EXPECT_EQ(H(victim).hitDirection, 179) << "the bullet's heading + 180, in whole degrees";
    EXPECT_EQ(H(victim).lastAttacker, shooter);
    EXPECT_EQ(Played(SoundHit2), 1);
    ASSERT_EQ(sent.hits.size(), 1u);
    EXPECT_EQ(sent.hits[0].damage, HpLost(victim, hp0));
    EXPECT_EQ(sent.hits[0].shotId, world->bullets[slot].shotId);
    EXPECT_EQ(sent.hits[0].victim, victim);
    EXPECT_TRUE(sent.hits[0].remove);
    EXPECT_EQ(world->bullets[slot].life, 0);
}

// End to end in one process: the own human fires a zoomed sniper rifle (no
// spread) at a head behind a wall in which two of the bullet's step points
// fall. 70 becomes 42 and 25 in the wall; the head takes 2 x 25 + R(16).
TEST_F(BulletsTest, ASniperShotThroughATwoStepWallHitsTheHeadBehindIt) {
    SetBoxes(*map, {Floor, Box{-1.0f, -1.0f, 0.6f, 1.0f, 3.0f, 1.1f}});
    const int own = Spawn(0.0f, 0.0f, 0.0f, 0.0f, Red);
    H(own).pitch = 0.0f;
    Give(own, WeaponPsg1, 5, 10);
    shell.zoom = 1;
    const int victim = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
    const int hp0 = H(victim).hp;

    Frame(ControlFire);
    ASSERT_EQ(sent.bulletShots.size(), 1u);
    EXPECT_EQ(sent.bulletShots[0].life, 40);
    EXPECT_EQ(sent.bulletShots[0].y, 1.9f);
    UpdateBullets(*world, shell);

    EXPECT_EQ(ZoneOfHit(H(victim)), Zone::Head);
    EXPECT_GE(HpLost(victim, hp0), 50);
    EXPECT_LE(HpLost(victim, hp0), 65);
    ASSERT_EQ(sent.hits.size(), 1u);
    EXPECT_TRUE(sent.hits[0].remove) << "no penetration left";
    EXPECT_EQ(sent.hits[0].shotId, sent.bulletShots[0].shotId);
    EXPECT_EQ(H(victim).lastAttacker, own);
    EXPECT_EQ(H(victim).hitDirection, 179);
    EXPECT_EQ(world->bullets[0].life, 0);
}

// A head behind a wall, hit (or not) with what the bullet kept.
TEST_F(BulletsTest, WallsCostPenetrationAndDamage) {
    struct Case {
        const char* name;
        float wallFrom, wallTo;
        int8_t speed;
        uint8_t damage;
        int8_t penetration;
        int lowest, highest;  // hit points lost by the head behind; 0 0 no hit
        bool removed;
    };
    const Case cases[] = {
        {"two step points", 0.6f, 1.1f, 14, 70, 2, 50, 65, true},
        // Thinner than a step: the graze at the end of the first frame keeps 75 %.
        {"thin wall, graze", 0.8f, 0.9f, 4, 70, 2, 104, 119, false},
        {"thin wall, graze, no penetration", 0.8f, 0.9f, 4, 70, 0, 76, 91, true},
        {"a third step point stops it", 0.6f, 1.35f, 14, 70, 2, 0, 0, false},
        {"no penetration stops at the wall", 0.6f, 1.1f, 14, 44, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        WeaponsFixture t;
        t.Server();
        SetBoxes(*t.map, {Box{-1.0f, -1.0f, c.wallFrom, 1.0f, 3.0f, c.wallTo}});
        const int victim = t.Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
        const int hp0 = t.H(victim).hp;
        t.Shoot(0.0f, 1.9f, 0.0f, c.speed, c.damage, c.penetration, Red);
        for (int f = 0; f < 3; ++f)
            t.BulletFrame();
        SCOPED_TRACE(c.name);
        const int lost = hp0 - t.H(victim).hp;
        EXPECT_GE(lost, c.lowest);
        EXPECT_LE(lost, c.highest);
        ASSERT_EQ(t.sent.hits.size(), c.lowest == 0 ? 0u : 1u);
        if (!t.sent.hits.empty()) {
            EXPECT_EQ(t.sent.hits[0].remove, c.removed);
        }
    }
}

// The block test of a frame runs only when its whole path enters a face: a
// bullet whose frame ended inside a wall leaves it next frame without cost,
// even where a third step point would have stopped it within one frame.
TEST_F(BulletsTest, ABulletWhoseFrameEndsInsideAWallGoesOnThroughIt) {
    SetBoxes(*map, {Box{-1.0f, -1.0f, 0.6f, 1.0f, 3.0f, 1.35f}});
    const int victim = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
    const int hp0 = H(victim).hp;
    const int slot = Shoot(0.0f, 1.9f, 0.0f, 4, 70, 2, Red);
    BulletFrame();
    EXPECT_EQ(world->bullets[slot].penetration, 0);
    EXPECT_EQ(world->bullets[slot].damage, 25);
    BulletFrame();
    EXPECT_EQ(ZoneOfHit(H(victim)), Zone::Head);
    EXPECT_GE(HpLost(victim, hp0), 50);
    EXPECT_LE(HpLost(victim, hp0), 65);
}

TEST_F(BulletsTest, PenetrationPassesOneHumanAndStopsInTheNext) {
    const int first = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
    const int second = Spawn(0.0f, 0.0f, 3.0f, 0.0f, Blue);
    const int hp1 = H(first).hp, hp2 = H(second).hp;
    const int slot = Shoot(0.0f, 1.9f, 0.0f, 14, 70, 1, Red);
    BulletFrame();
    ASSERT_EQ(sent.hits.size(), 2u);
    EXPECT_EQ(sent.hits[0].victim, first);
    EXPECT_FALSE(sent.hits[0].remove);
    EXPECT_EQ(sent.hits[1].victim, second);
    EXPECT_TRUE(sent.hits[1].remove);
    EXPECT_GE(HpLost(first, hp1), 140);
    // The first head kept half: 2 x 35 + R(16).
    EXPECT_GE(HpLost(second, hp2), 70);
    EXPECT_LE(HpLost(second, hp2), 85);
    EXPECT_EQ(world->bullets[slot].life, 0);
}

// Straight down through a human: its head, body and legs each hold step
// points, but the human it passed through is not hit again.
TEST_F(BulletsTest, AHumanPassedThroughIsNotHitAgain) {
    const int victim = Spawn(0.0f, 0.0f, 0.0f, 0.0f, Blue);
    const int slot = Shoot(0.0f, 2.25f, 0.0f, 10, 70, 1, Red, 40, 0, 0.0f, -1.5707964f);
    BulletFrame();
    ASSERT_EQ(sent.hits.size(), 1u);
    EXPECT_EQ(ZoneOfHit(H(victim)), Zone::Head);
    EXPECT_EQ(world->bullets[slot].lastHit, victim);
    EXPECT_NE(world->bullets[slot].life, 0);
}

TEST_F(BulletsTest, TeammatesAreNeverHit) {
    const int mate = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Red);
    const int enemy = Spawn(0.0f, 0.0f, 3.0f, 0.0f, Blue);
    const int hpMate = H(mate).hp;
    Shoot(0.0f, 1.9f, 0.0f, 14, 70, 0, Red);
    BulletFrame();
    EXPECT_EQ(H(mate).hp, hpMate);
    EXPECT_EQ(H(mate).aimError, 0);
    ASSERT_EQ(sent.hits.size(), 1u);
    EXPECT_EQ(sent.hits[0].victim, enemy);
}

// Dead, dying and free humans are not hit either.
TEST_F(BulletsTest, OnlyLivingHumansAreHit) {
    for (uint8_t state : {HumanDead, HumanDying, HumanReloading, HumanSwitching}) {
        WeaponsFixture t;
        t.Server();
        const int victim = t.Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
        t.H(victim).state = state;
        t.Shoot(0.0f, 1.9f, 0.0f, 14, 70, 0, Red);
        t.BulletFrame();
        EXPECT_EQ(t.sent.hits.size(), IsAliveState(state) ? 1u : 0u) << int(state);
    }
}

// A robot stops every bullet and bleeds no drops; with blood on it still
// shows the puff.
TEST_F(BulletsTest, ARobotIsNeverPassedThroughAndLeavesNoBloodDrops) {
    world->blood = true;
    SetBoxes(*map, {Box{-1.0f, -1.0f, 2.5f, 1.0f, 3.0f, 3.0f}});  // a wall just behind
    const int robot = AddHuman(*world, 0.0f, 0.0f, 2.0f, 0.0f, RobotType, Blue, -1, -1, 0);
    ASSERT_GE(robot, 0);
    const int slot = Shoot(0.0f, 1.9f, 0.0f, 14, 70, 2, Red);
    DrawPredictor next(world->random);
    const GameRandom before = world->random;
    BulletFrame();
    ASSERT_EQ(sent.hits.size(), 1u);
    EXPECT_TRUE(sent.hits[0].remove);
    EXPECT_EQ(world->bullets[slot].life, 0);
    EXPECT_EQ(EffectsWithTexture(TexBlood), 1) << "one puff, no drops";
    // Noise, puff, damage: no drop and no mark was drawn for.
    EXPECT_EQ(DrawsSince(before, world->random), 3);
}

// With blood on, a head hit by damage 70 sheds 9 drops (0.14 per point) of
// six draws each, and the mark on the wall behind draws its angle.
TEST_F(BulletsTest, BloodDropsAndTheWallMarkBehindDrawTheirNumbers) {
    struct Case {
        const char* name;
        float wallAt;
        int8_t penetration;
        int draws;
    };
    // The probe reaches 8 steps (2.0) with penetration 0 and 12 (3.0) above.
    const Case cases[] = {
        {"no wall within reach", 4.6f, 0, 1 + 1 + 9 * 6 + 1},
        {"a wall within the short probe", 3.5f, 0, 1 + 1 + 9 * 6 + 1 + 1},
        {"a wall only the long probe reaches", 4.6f, 1, 1 + 1 + 9 * 6 + 1 + 1 + 1},
    };
    for (const Case& c : cases) {
        WeaponsFixture t;
        t.Server();
        t.world->blood = true;
        SetBoxes(*t.map, {Box{-1.0f, -1.0f, c.wallAt, 1.0f, 3.0f, c.wallAt + 0.5f}});
        t.Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
        t.Shoot(0.0f, 1.9f, 1.75f, 1, 70, c.penetration, Red);
        const GameRandom before = t.world->random;
        t.BulletFrame();
        SCOPED_TRACE(c.name);
        // Noise, puff, drops, (mark angle), damage, (exit blood when passing).
        EXPECT_EQ(DrawsSince(before, t.world->random), c.draws);
        EXPECT_EQ(t.EffectsWithTexture(TexBlood), 1 + 9 + (c.penetration > 0 ? 1 : 0));
    }
}

// The mark itself: on the face behind the victim,
// moved 0.04 steps back off it, sized and faded by the zone and the damage,
// broadcast by the server. Near z = 0 the offset shows whether it is taken
// with the single-precision 0.04.
TEST_F(BulletsTest, TheBloodMarkLiesOnTheWallBehind) {
    struct Case {
        float victimZ, wallZ;
    };
    for (const Case c : {Case{2.0f, 3.5f}, Case{-1.5f, 0.07f}}) {
        WeaponsFixture t;
        t.Server();
        SetBoxes(*t.map, {Box{-1.0f, -1.0f, c.wallZ, 1.0f, 3.0f, c.wallZ + 0.5f}});
        t.Spawn(0.0f, 0.0f, c.victimZ, 0.0f, Blue);
        t.Shoot(0.0f, 1.9f, c.victimZ - 0.25f, 1, 70, 0, Red);
        t.BulletFrame();
        SCOPED_TRACE(testing::Message() << "wall at " << c.wallZ);
        // The head probe: 8 steps of 0.25 from where the bullet met the head.
        Vector3 hit;
        ASSERT_NE(SegmentNearestBlockHit(*t.map, Vector3{0.0f, 1.9f, c.victimZ},
                                         Vector3{0.0f, 1.9f, c.victimZ + 2.0f}, &hit),
                  -1);
        const WallMark& m = t.world->wallMarks[0];
        ASSERT_NE(m.life, 0);
        EXPECT_EQ(m.z, static_cast<float>(hit.z - static_cast<double>(0.04f) * 0.25));
        EXPECT_FLOAT_EQ(m.size, 0.3f + 0.006f * 70);
        EXPECT_EQ(m.alpha, 145 + 35);
        EXPECT_EQ(m.delay, 170);
        EXPECT_EQ(t.sent.wallMarks, 1);
    }
}

TEST_F(BulletsTest, EveryStepNearTheCameraWhizzes) {
    world->camera.x = 0.0f;
    world->camera.y = 1.0f;
    world->camera.z = 1.0f;
    const int viewed = Spawn(9.0f, 0.0f, 9.0f, 0.0f, Red);
    shell.view.viewHuman = viewed;
    Shoot(0.0f, 1.0f, 0.0f, 4, 40, 0, Blue);
    BulletFrame();
    EXPECT_EQ(Played(SoundHyu), 4) << "one for each step within 1.2";
    PlayedSamples().clear();
    Shoot(0.0f, 1.0f, 0.0f, 4, 40, 0, Red);
    BulletFrame();
    EXPECT_EQ(Played(SoundHyu), 4) << "only the first bullet, which flies on";
}

// Three steps within a computer's radius (0.377): three hits, each keeping
// 70 % of the damage; the deciding peer takes a quarter of it each time.
TEST_F(BulletsTest, AnArticleIsHitOnEveryStepWithinItsRadius) {
    Article& pc = PlaceArticle(0, 0.0f, 1.0f, 1.0f, 1, 60);
    const int slot = Shoot(0.0f, 1.0f, 0.0f, 8, 61, 0, Red);
    BulletFrame();
    EXPECT_EQ(world->bullets[slot].damage, 20) << "61, 42, 29, 20";
    EXPECT_EQ(pc.hp, 60 - 15 - 10 - 7);
    EXPECT_EQ(Played(SoundCan), 3);
    EXPECT_EQ(EffectsWithTexture(TexSmoke), 6) << "two chips per hit";
    EXPECT_TRUE(sent.destroyed.empty());
}

TEST_F(BulletsTest, ACanIsDestroyedByABulletOfDamage30) {
    Article& can = PlaceArticle(3, 0.0f, 1.0f, 1.0f, 0, 6);
    Shoot(0.0f, 1.0f, 0.0f, 8, 30, 0, Red);
    BulletFrame();
    EXPECT_EQ(can.hp, -25);
    EXPECT_EQ(sent.destroyed, (std::vector<int32_t>{3}));
}

// A client shows the same flight but decides nothing: no human is hit and no
// article loses hit points.
TEST_F(BulletsTest, AClientDecidesNoHitsAndNoArticleDamage) {
    sent.relay = nullptr;
    const int victim = Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
    const int hp0 = H(victim).hp;
    Article& pc = PlaceArticle(0, 0.0f, 1.9f, 3.0f, 1, 60);
    const int slot = Shoot(0.0f, 1.9f, 0.0f, 14, 61, 0, Red);
    BulletFrame();
    EXPECT_EQ(H(victim).hp, hp0);
    EXPECT_TRUE(sent.hits.empty());
    EXPECT_EQ(pc.hp, 60);
    EXPECT_EQ(EffectsWithTexture(TexSmoke), 6) << "the chips show all the same";
    EXPECT_EQ(world->bullets[slot].damage, 20);
}

TEST_F(BulletsTest, ABulletInItsLastFrameMovesOneStep) {
    const int slot = Shoot(0.0f, 1.0f, 0.0f, 10, 40, 0, Red, 1);
    BulletFrame();
    EXPECT_EQ(world->bullets[slot].life, 0);
    EXPECT_EQ(world->bullets[slot].z, 0.25f);
}

TEST_F(BulletsTest, TheTableFillsFromSlotZeroAndRefusesWhenFull) {
    for (int i = 0; i < world->profile.bulletCount; ++i)
        ASSERT_EQ(AddBullet(*world, 0, 0, 0, 0, 0, 1, 40, 10, 0, Red), i);
    EXPECT_EQ(AddBullet(*world, 0, 0, 0, 0, 0, 1, 40, 10, 0, Red), -1);
    world->bullets[7].life = 0;
    world->bullets[7].lastHit = 3;
    EXPECT_EQ(AddBullet(*world, 1, 2, 3, 0, 0, 1, 40, 10, 0, Red), 7);
    EXPECT_EQ(world->bullets[7].lastHit, -1);
}

// A shooter named by a peer is written into the bullet as it came; a hit by
// it records no attacker outside the human table.
TEST_F(BulletsTest, HostileShooterIndexesRecordNoAttacker) {
    for (int32_t bad : {-1, 13, 77, 100000}) {
        WeaponsFixture t;
        t.Server();
        const int victim = t.Spawn(0.0f, 0.0f, 2.0f, 0.0f, Blue);
        t.H(victim).lastAttacker = 5;
        t.Shoot(0.0f, 1.9f, 0.0f, 14, 70, 0, Red, 40, bad);
        t.BulletFrame();
        EXPECT_EQ(t.sent.hits.size(), 1u) << bad;
        EXPECT_EQ(t.H(victim).lastAttacker, 5) << bad;
    }
}

// The own shooter's bullet is not drawn in its first drawn frame (life 39);
// without an own human (server, replay) every bullet is drawn.
TEST_F(BulletsTest, DrawBulletsSkipsOnlyTheOwnFreshBullet) {
    Shoot(0, 1, 0, 10, 40, 0, Red, 39, 2);
    Shoot(0, 1, 0, 10, 40, 0, Red, 38, 2);
    Shoot(0, 1, 0, 10, 40, 0, Red, 39, 3);
    MeshTable meshes;
    TextureTable textures;
    struct Case {
        int ownHuman, drawn;
    };
    for (const Case c : {Case{2, 2}, Case{3, 2}, Case{-1, 3}, Case{5, 3}}) {
        TransformCounter device;
        DrawBullets(*world, c.ownHuman, device, meshes, textures);
        EXPECT_EQ(device.worldTransforms, c.drawn) << "own human " << c.ownHuman;
    }
}

}  // namespace
