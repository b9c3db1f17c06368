// The offline bullets, grenades and weapons on the ground through the
// offline world hooks: the statistics over scripted hits, the table sizes,
// the whole-weapon pick-up and the blood marks that need blood.
#include "offline/world/offline_world_hooks.h"

#include <gtest/gtest.h>

#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/world_items.h"
#include "tests/offline/world/offline_world_fixture.h"

namespace {

// Puts bullets, grenades and a dropped weapon straight into the world's tables, runs the matching
// engine update for a few frames and checks hit points, statistics and table entries. Shoot and
// Fly do this for bullets, on top of the flat-floor world of OfflineWorldFixture. The statistics
// gather in the fixture's game state through the hooks, so tests that loop over cases build a new
// fixture for each one and start again from zero.
struct HitsFixture : OfflineWorldFixture {
    // A bullet flying along +z from z 0 at height y (feet at 0), 2 units a
    // frame.
    int Shoot(float x, float y, uint8_t statsKind, uint8_t damage, int8_t penetration,
              int8_t team = 0) {
        const int slot =
            AddBullet(*world, x, y, 0.0f, 0.0f, 0.0f, 8, 40, damage, penetration, team);
        // The kind decides which statistics a hit counts towards. It is set after the bullet is
        // added, and only if there was a free slot, since -1 must not be used as an index.
        if (slot >= 0) world->bullets[slot].statsKind = statsKind;
        return slot;
    }
    // Three frames at 2 units each carry a bullet to z 6, past victims standing at z 3 and z 4.
    void Fly(int frames = 3) {
        for (int i = 0; i < frames; ++i)
            UpdateBullets(*world, shell);
    }
};

// HitsFixture itself is no gtest class, so a test can also make local ones, one for each case.
struct OfflineHits : ::testing::Test, HitsFixture {};

TEST_F(OfflineHits, StatisticsCountThePlayersHitsHeadShotsAndKills) {
    struct Case {
        const char* what;
        uint8_t kind;
        float height;
        int8_t penetration;
        int16_t firstHp, secondHp;  // 0: no second victim behind
        int pellets;                // bullets of this kind side by side
        MissionStatistics expected;
    };
    // MissionStatistics: rounds, hits, kills, head shots, pellet hits, pellet
    // head shots.
    const Case cases[] = {
        {"a single head shot", BulletStatsSingle, 1.9f, 0, 500, 0, 1, {0, 1, 0, 1, 0, 0}},
        {"six pellets in the body", BulletStatsPellet, 1.4f, 0, 500, 0, 6, {0, 0, 0, 0, 6, 0}},
        {"a pellet in the head", BulletStatsPellet, 1.9f, 0, 500, 0, 1, {0, 0, 0, 0, 1, 1}},
        {"through one, killing the next",
         BulletStatsSingle,
         1.4f,
         1,
         500,
         1,
         1,
         {0, 2, 1, 0, 0, 0}},
        {"a hit at 0 hit points", BulletStatsSingle, 1.4f, 0, 0, 0, 1, {0, 1, 0, 0, 0, 0}},
        {"a bot's bullet that kills", BulletStatsNone, 1.4f, 0, 1, 0, 1, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        HitsFixture f;
        const int a = f.Spawn(0.0f, 3.0f, 1);
        f.H(a).hp = c.firstHp;
        if (c.secondHp != 0) {
            const int b = f.Spawn(0.0f, 4.0f, 1);
            f.H(b).hp = c.secondHp;
        }
        // Six pellets spread over x 0 to 0.05, close enough for all of them to strike the same
        // victim.
        for (int p = 0; p < c.pellets; ++p)
            f.Shoot(0.01f * p, c.height, c.kind, 40, c.penetration);
        f.Fly();
        const MissionStatistics& s = f.game.statistics;
        EXPECT_EQ(s.playerHits, c.expected.playerHits) << c.what;
        EXPECT_EQ(s.playerHeadShots, c.expected.playerHeadShots) << c.what;
        EXPECT_EQ(s.playerPelletHits, c.expected.playerPelletHits) << c.what;
        EXPECT_EQ(s.playerPelletHeadShots, c.expected.playerPelletHeadShots) << c.what;
        EXPECT_EQ(s.playerKills, c.expected.playerKills) << c.what;
    }
}

TEST_F(OfflineHits, APlayersGrenadeCountsEveryKillAndABotsNone) {
    for (uint8_t byPlayer : {1, 0}) {
        OfflineWorldFixture f;
        // On the grenade's own side of the count: a kill is counted whatever the victim's team, so
        // this human and the enemy make the 2 expected below.
        const int friendly = f.Spawn(1.0f, 0.0f, 0);
        const int enemy = f.Spawn(-1.0f, 0.0f, 1);
        const int tough = f.Spawn(0.0f, 1.0f, 1);
        f.H(friendly).hp = 5;
        f.H(enemy).hp = 5;
        // Hurt but not killed, which shows that damage alone adds nothing to the kills.
        f.H(tough).hp = 5000;
        const int g = AddGrenade(*f.world, 0.0f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 1, 1);
        ASSERT_GE(g, 0);
        f.world->grenades[g].byPlayer = byPlayer;
        // One update is enough to set this grenade off.
        UpdateGrenades(*f.world, f.shell);
        EXPECT_EQ(f.world->grenades[g].active, 0);
        EXPECT_LT(f.H(enemy).hp, 1);
        EXPECT_LT(f.H(tough).hp, 5000);
        EXPECT_EQ(f.game.statistics.playerKills, byPlayer ? 2 : 0);
    }
}

TEST_F(OfflineHits, TheTablesHoldFortyBulletsAndEightGrenades) {
    // No update runs in between, so no bullet frees its slot and the indices come out in order.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(Shoot(0.0f, 1.0f, 0, 10, 0), i);
    EXPECT_EQ(Shoot(0.0f, 1.0f, 0, 10, 0), -1);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(AddGrenade(*world, 0, 1, 0, 0, 0, 0.8f, 100, 1), i);
    EXPECT_EQ(AddGrenade(*world, 0, 1, 0, 0, 0, 0.8f, 100, 1), -1);

    // A full table drops the player's shot but still counts the round.
    Spawn(0.0f, 0.0f, 0);
    hooks.SendBulletShot(BulletShot{0, 1.9f, 0, 0, 0, 8, 0, 0, 40, 30, 0, 0});
    EXPECT_EQ(game.statistics.roundsFired, 1);
    // Shoot gave each bullet kind 0; a shot that found no slot must not have marked one of them as
    // the player's.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(world->bullets[i].statsKind, 0);
}

TEST_F(OfflineHits, APickedUpWeaponComesWholeAndFiresAfterTheChange) {
    Spawn(0.0f, 0.0f, 0);
    // The low bit of slot picks one of the human's two weapon places; it is emptied so that there
    // is room for the weapon on the ground.
    const int s = H().slot & 1;
    H().weapon[s] = WeaponNone;
    H().armPose = 0.0f;
    const int w = AddWorldWeapon(*world, 0.1f, 0.5f, 0.1f, 0.0f, 9, 12, 34, 0.0f, 0.0f, 0.0f);
    ASSERT_GE(w, 0);
    Frames(1);
    UpdateWorldWeapons(*world, shell);  // falls to rest
    UpdateWorldWeapons(*world, shell);
    ASSERT_EQ(H().weapon[s], 9);
    EXPECT_EQ(H().loaded[s], 12);
    EXPECT_EQ(H().reserve[s], 34);
    EXPECT_EQ(H().state, HumanSwitching);
    EXPECT_EQ(world->worldWeapons[w].weapon, WeaponNone);
    int frames = 0;
    // Stops on the first frame with a bullet in flight; the limit of 30 ends the loop if the
    // weapon never fires.
    while (LiveBullets() == 0 && frames < 30) {
        Frame(ControlFire);
        ++frames;
    }
    EXPECT_EQ(frames, 12);  // ten frames of the change, then the shot
}

TEST_F(OfflineHits, WithBloodOffAHitMarksNoWall) {
    for (bool needsBlood : {true, false}) {
        HitsFixture f;
        f.world->blood = false;
        f.world->profile.rules.bloodMarkNeedsBlood = needsBlood;
        // The wall's near face is at z 4, one unit behind the victim, where a bullet arrives after
        // the two frames flown below.
        SetBoxes(*f.map, {OfflineFloor, Box{-3.0f, 0.0f, 4.0f, 3.0f, 3.0f, 5.0f}});
        f.Spawn(0.0f, 3.0f, 1);
        f.Shoot(0.0f, 1.4f, BulletStatsSingle, 60, 0);  // a strong hit: marks always
        f.Fly(2);
        int marks = 0;
        for (const WallMark& m : f.world->wallMarks)
            marks += m.life != 0;
        // With blood off, the rule alone decides: no mark if marks need blood, otherwise one.
        EXPECT_EQ(marks, needsBlood ? 0 : 1);
    }
}

}  // namespace
