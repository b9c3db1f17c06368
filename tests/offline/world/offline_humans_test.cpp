// The offline human update: zombie melee, the debug keys, the player's
// shotgun, landing and falling out of the map, the death drops, and the
// network draws that the offline world does not make.
#include "offline/world/offline_humans.h"

#include <gtest/gtest.h>

#include "engine/util/degrees.h"
#include "engine/world/world_items.h"
#include "offline/world/offline_controls.h"
#include "offline/world/zombie_melee.h"
#include "tests/offline/world/offline_world_fixture.h"

namespace {

struct OfflineHumans : ::testing::Test, OfflineWorldFixture {};

TEST_F(OfflineHumans, ZombieMeleeStrikesInReachOfOtherTeamsOnly) {
    struct Case {
        const char* what;
        float vx, vy, vz;  // the victim's feet
        int8_t team;
        bool blood;
        bool struck;
    };
    // The zombie stands at the origin looking along +z: the strike point is
    // (0, 1.85, 0.2), reaching 0.33 across and 2.0 above the victim's feet.
    const Case cases[] = {
        {"in reach", 0.0f, 0.0f, 0.52f, 1, true, true},
        {"just out of reach", 0.0f, 0.0f, 0.54f, 1, true, false},
        {"beside", 0.32f, 0.0f, 0.2f, 1, true, true},
        {"strike above the head", 0.0f, -0.16f, 0.4f, 1, true, false},
        {"strike below the feet", 0.0f, 1.86f, 0.4f, 1, true, false},
        {"just low enough", 0.0f, -0.14f, 0.4f, 1, true, true},
        {"same team", 0.0f, 0.0f, 0.4f, 2, true, false},
        {"blood off", 0.0f, 0.0f, 0.4f, 1, false, true},
    };
    for (const Case& c : cases) {
        OfflineWorldFixture f;
        f.world->blood = c.blood;
        const int z = f.Spawn(0.0f, 0.0f, 2, ZombieType);
        const int v = f.Spawn(c.vx, c.vz, c.team);
        ASSERT_GE(v, 0);
        f.H(v).y = c.vy;
        f.H(z).controlBits = ControlFire;
        const int16_t hp = f.H(v).hp;
        ZombieMelee(*f.world, f.shell, z);
        const int lost = hp - f.H(v).hp;
        if (!c.struck) {
            EXPECT_EQ(lost, 0) << c.what;
            EXPECT_EQ(f.world->noiseEvents[0].tag, 0) << c.what;
            continue;
        }
        EXPECT_GE(lost, 15) << c.what;
        EXPECT_LE(lost, 19) << c.what;
        EXPECT_EQ(f.LiveEffects(), c.blood ? 3 : 0) << c.what;
        const NoiseEvent& n = f.world->noiseEvents[0];
        EXPECT_EQ(n.tag, 255) << c.what;
        EXPECT_EQ(n.radius, 4.0f) << c.what;
        EXPECT_FLOAT_EQ(n.z, (0.0f + c.vz) / 2) << c.what;
        EXPECT_FLOAT_EQ(n.y, 1.85f) << c.what;
        // Whole degrees of the wrapped yaw + pi: the f32 pi is a hair short
        // of 180 degrees.
        EXPECT_EQ(f.H(v).hitDirection, 179) << c.what;
    }
}

TEST_F(OfflineHumans, AZombieStrikesEveryFrameItsFireControlIsSetAndTurnsTheHitDirection) {
    const int z = Spawn(0.0f, 0.0f, 2, ZombieType, Degrees(90));
    const int v = Spawn(0.4f, 0.0f, 1);
    H(z).controlBits = ControlFire;
    const int16_t hp = H(v).hp;
    ZombieMelee(*world, shell, z);
    ZombieMelee(*world, shell, z);
    EXPECT_LE(H(v).hp, hp - 30);
    EXPECT_EQ(H(v).hitDirection, -89);
    H(z).controlBits = 0;
    const int16_t after = H(v).hp;
    ZombieMelee(*world, shell, z);
    EXPECT_EQ(H(v).hp, after);
}

// Key images: held now, and whether each was down in the previous frame.
void Keys(ShellState& s, std::initializer_list<uint8_t> held,
          std::initializer_list<uint8_t> fresh) {
    for (int k = 0; k < VirtualKeyCount; ++k)
        s.keys.current[k] = s.keys.previous[k] = 0;
    for (uint8_t k : held)
        s.keys.current[k] = s.keys.previous[k] = 0x80;
    for (uint8_t k : fresh)
        s.keys.current[k] = 0x80;
}

TEST_F(OfflineHumans, DebugKeys) {
    constexpr uint8_t F5 = VkF1 + 4, F6 = VkF1 + 5, F7 = VkF1 + 6, F8 = VkF1 + 7;
    Spawn(0.0f, 0.0f, 0);
    const int s = H().slot & 1;
    struct Case {
        const char* what;
        std::initializer_list<uint8_t> held, fresh;
        int8_t weaponBefore, weaponAfter;
        int32_t playerBefore, playerAfter;
    };
    const Case cases[] = {
        {"F7 Left past the last weapon", {F7}, {VkLeft}, 22, 0, 0, 0},
        {"F7 Right before the first", {F7}, {VkRight}, 0, 22, 0, 0},
        {"F7 Left", {F7}, {VkLeft}, 5, 6, 0, 0},
        {"Left alone", {}, {VkLeft}, 5, 5, 0, 0},
        {"F7 held Left held", {F7, VkLeft}, {}, 5, 5, 0, 0},
        {"F8 Right before slot 0", {F8}, {VkRight}, 5, 5, 0, 23},
        {"F8 Left past slot 23", {F8}, {VkLeft}, 5, 5, 23, 0},
        {"F8 Right from none", {F8}, {VkRight}, 5, 5, -1, 23},
    };
    for (const Case& c : cases) {
        game.playerHuman = c.playerBefore;
        H().weapon[s] = c.weaponBefore;
        H().loaded[s] = 7;
        Keys(shell, c.held, c.fresh);
        ReadDebugKeys(*world, shell, game);
        EXPECT_EQ(H().weapon[s], c.weaponAfter) << c.what;
        EXPECT_EQ(H().loaded[s], 7) << c.what;
        EXPECT_EQ(game.playerHuman, c.playerAfter) << c.what;
    }

    game.playerHuman = 0;
    H().weapon[s] = 12;  // MG43: a magazine of 100
    H().reserve[s] = 200;
    Keys(shell, {F6}, {VkReturn});
    ReadDebugKeys(*world, shell, game);
    EXPECT_EQ(H().reserve[s], 44);  // 300 in eight bits
    Keys(shell, {F6, VkReturn}, {});
    ReadDebugKeys(*world, shell, game);
    EXPECT_EQ(H().reserve[s], 44);  // Enter held, not pressed

    H().y = 1.0f;
    H().vy = -0.3f;
    Keys(shell, {F5, VkReturn}, {});
    ReadDebugKeys(*world, shell, game);
    EXPECT_FLOAT_EQ(H().y, 1.4f);
    EXPECT_EQ(H().vy, 0.0f);
}

TEST_F(OfflineHumans, ThePlayersShotgunFiresSixCountedPelletsOnOneRound) {
    Spawn(0.0f, 0.0f, 0);
    const int bot = Spawn(5.0f, 5.0f, 1);
    for (int h : {0, bot}) {
        H(h).weapon[H(h).slot & 1] = 19;  // SG-870, damage 100
        H(h).loaded[H(h).slot & 1] = 8;
    }
    Frame(ControlFire);
    ASSERT_EQ(LiveBullets(), 6);
    EXPECT_EQ(game.statistics.roundsFired, 1);
    const int speed = world->Tables().weaponSpec[19].bulletSpeed;
    for (int i = 0; i < 6; ++i) {
        const Bullet& b = world->bullets[i];
        EXPECT_EQ(b.damage, 26) << i;  // 100 x 0.26666668, truncated
        EXPECT_EQ(b.speed, i < 3 ? speed : speed - 1) << i;
        EXPECT_EQ(b.statsKind, BulletStatsPellet) << i;
        EXPECT_EQ(b.shooter, -1) << i;
        EXPECT_EQ(b.shotId, 0u) << i;
    }
    // The bot's shotgun: pellets that count for nobody.
    H(bot).controlBits = ControlFire;
    H().controlBits = 0;
    UpdateOfflineHumans(*world, shell, game.playerHuman);
    EXPECT_EQ(game.statistics.roundsFired, 1);
    int uncounted = 0;
    for (int i = 0; i < world->profile.bulletCount; ++i)
        uncounted += world->bullets[i].life != 0 && world->bullets[i].statsKind == 0;
    EXPECT_EQ(uncounted, 6);
}

TEST_F(OfflineHumans, TheOfflineWorldDrawsNoShotIds) {
    // Two worlds alike, but one draws ids as a network world would: after
    // one rifle shot it is two draws ahead.
    OfflineWorldFixture net;
    net.world->profile.rules.drawsNetworkIds = true;
    for (OfflineWorldFixture* f : {static_cast<OfflineWorldFixture*>(this), &net}) {
        f->Spawn(0.0f, 0.0f, 0);
        f->H().weapon[f->H().slot & 1] = 9;
        f->H().loaded[f->H().slot & 1] = 30;
        f->Frame(ControlFire);
        ASSERT_EQ(f->LiveBullets(), 1);
    }
    EXPECT_NE(world->random.state, net.world->random.state);
    world->random.Next();
    world->random.Next();
    EXPECT_EQ(world->random.state, net.world->random.state);
}

TEST_F(OfflineHumans, LandingCostsNothingAndFallingOutOfTheMapKillsWhenMoving) {
    Spawn(0.0f, 0.0f, 0);
    H().y = 3.0f;
    H().vy = -0.7f;
    Frames(10);
    EXPECT_LT(H().y, 0.05f);  // standing on the floor
    EXPECT_GT(H().y, -0.3f);
    EXPECT_EQ(H().hp, 100);
    EXPECT_EQ(H().vy, 0.0f);

    // Below -10 with no speed: no move this frame, so it lives; falling on,
    // it moves and dies, and starts dying at once.
    const int bot = Spawn(30.0f, 30.0f, 1);
    SetBoxes(*map, {OfflineFloor, Box{20.0f, -30.0f, 20.0f, 25.0f, -29.0f, 25.0f}});
    H(bot).y = -12.0f;
    H(bot).vy = 0.0f;
    Frame();
    EXPECT_EQ(H(bot).hp, 100);
    EXPECT_EQ(H(bot).state, HumanAlive);
    Frame();
    EXPECT_EQ(H(bot).hp, 0);
    EXPECT_EQ(H(bot).state, HumanDying);
}

TEST_F(OfflineHumans, ADyingHumanDropsBothSlotsAndAnEmptySlotAddsNothing) {
    Spawn(0.0f, 0.0f, 0);
    const int bot = Spawn(3.0f, 3.0f, 1);
    H(bot).weapon[0] = 3;
    H(bot).loaded[0] = 12;
    H(bot).reserve[0] = 34;
    H(bot).weapon[1] = WeaponNone;
    H(bot).loaded[1] = 5;
    H(bot).hp = 0;
    Frame();
    EXPECT_EQ(H(bot).state, HumanDying);
    EXPECT_EQ(H(bot).weapon[0], WeaponNone);
    EXPECT_EQ(H(bot).loaded[0], 12);  // kept
    int dropped = 0;
    for (const WorldWeapon& w : world->worldWeapons) {
        if (w.weapon == WeaponNone) continue;
        ++dropped;
        EXPECT_EQ(w.weapon, 3);
        EXPECT_EQ(w.loaded, 12);
        EXPECT_EQ(w.reserve, 34);
        EXPECT_FLOAT_EQ(w.y, H(bot).y + 1.6f);
    }
    EXPECT_EQ(dropped, 1);
    // Dying, it moves no more and drops nothing more.
    Frames(3);
    dropped = 0;
    for (const WorldWeapon& w : world->worldWeapons)
        dropped += w.weapon != WeaponNone;
    EXPECT_EQ(dropped, 1);
}

TEST_F(OfflineHumans, OnlyThePlayerTurnsWithTheMouseAndNoPlayerIsNoCrash) {
    Spawn(0.0f, 0.0f, 0);
    const int bot = Spawn(5.0f, 5.0f, 1);
    world->mouseDx = 20;
    const float playerYaw = H().yaw, botYaw = H(bot).yaw;
    Frame();
    EXPECT_NE(H().yaw, playerYaw);
    EXPECT_EQ(H(bot).yaw, botYaw);
    for (int32_t none : {-1, 5, 24}) {
        game.playerHuman = none;
        Frame(ControlFire);
    }
    EXPECT_EQ(LiveBullets(), 0);
}

}  // namespace

namespace {

// Standing 0.02 past a ledge's edge, facing out: a computer's human finds
// the ground 0.03 behind its feet and stays; the player's four points do not
// all find it, and the player falls.
TEST_F(OfflineHumans, TheGroundTestHoldsABotOnALedgeThatThePlayerFallsFrom) {
    SetBoxes(*map, {Box{-5.0f, -1.0f, -5.0f, 5.0f, 0.0f, 0.0f}});
    Spawn(-2.0f, 0.02f, 0);
    const int bot = Spawn(2.0f, 0.02f, 1);
    Frames(3);
    EXPECT_EQ(H(bot).y, 0.0f);
    EXPECT_LT(H().y, -0.01f);
}

}  // namespace
