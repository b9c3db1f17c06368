// Single AI steps in the alert and combat states with scripted draws: the
// exits (a dead target, the distance limits), fire by aim and level, the
// pistol's fire mode, the empty-magazine rows of every state, empty hands,
// turning to a hit and calming down, the ledge guard, the zombie's bite and
// grab; and the number of draws each state makes, which pins their order.
// A draw of 11 passes the aim and fire draws of a level-5 bot and no random
// release, press or exit.
#include <gtest/gtest.h>

#include <cmath>

#include "offline/ai/bot_combat.h"
#include "offline/ai/bot_senses.h"
#include "offline/ai/bot_zombie.h"
#include "tests/offline/ai/bot_fixture.h"

namespace {

constexpr float Deg = 0.017453289f;

// Bot 0 (team 1) fighting the player's human 1 (team 0) `distance` ahead at
// `degrees` to the right, both looking level.
struct Duel : BotFixture {
    Duel(uint8_t state, float distance, float degrees = 0.0f, int8_t type = Level5Type,
         int8_t weapon = -1) {
        Spawn(0, 0, 0, type, 1, -1, weapon);
        Spawn(distance * std::sin(degrees * Deg), distance * std::cos(degrees * Deg), 0, Level5Type,
              0);
        H(0).pitch = 0.0f;
        H(1).pitch = 0.0f;
        playerHuman = 1;
        bots.botState[0] = state;
        bots.botTarget[0] = 1;
        scripted.fallback = 11;
    }
};

TEST(BotCombatExits, DistanceLimitsAndADeadTarget) {
    struct Case {
        const char* name;
        uint8_t state;
        float distance;
        uint8_t targetState;
        uint8_t expected;
    } cases[] = {
        {"near at 20.0 stays near", BotNearCombat, 20.0f, HumanAlive, BotNearCombat},
        {"near past 20 goes far", BotNearCombat, 20.5f, HumanAlive, BotFarCombat},
        {"near, target dead: alert even past 20", BotNearCombat, 25.0f, HumanDead, BotAlert},
        {"near, target gone", BotNearCombat, 5.0f, HumanFree, BotAlert},
        {"far at 20.0 stays far", BotFarCombat, 20.0f, HumanAlive, BotFarCombat},
        {"far at 62.0 stays far", BotFarCombat, 62.0f, HumanAlive, BotFarCombat},
        {"far below 20 goes near", BotFarCombat, 19.5f, HumanAlive, BotNearCombat},
        {"far past 62 gives up", BotFarCombat, 62.5f, HumanAlive, BotAlert},
        {"far, target dead", BotFarCombat, 30.0f, HumanDead, BotAlert},
        {"far, dying target fought on", BotFarCombat, 30.0f, HumanDying, BotFarCombat},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Duel f(k.state, k.distance);
        f.H(1).state = k.targetState;
        f.Step();
        EXPECT_EQ(f.bots.botState[0], k.expected);
    }
}

TEST(BotCombatExits, ABlockedLineOfSightEndsTheFightOnItsDraw) {
    Duel f(BotNearCombat, 10.0f);
    SetBoxes(*f.map, {BotFloor, Box{-3, 0, 4, 3, 4, 5}});
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotNearCombat);  // 11 mod 40 is not 1
    f.scripted.fallback = 41;                      // 41 mod 40 = 1
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotAlert);
}

TEST(BotFire, AimedWithinTheLevelsToleranceAndOnTheFireDraw) {
    struct Case {
        const char* name;
        uint8_t state;
        int8_t type;
        float degrees;
        int draw;
        bool fires;
    } cases[] = {
        // Level 5: 8 degrees less 1.5 near; 4 less 0.6 far; fire odds 10.
        {"level 5 near, straight on", BotNearCombat, Level5Type, 0, 11, true},
        {"level 5 near, 6 degrees", BotNearCombat, Level5Type, 6, 11, true},
        {"level 5 near, 7 degrees", BotNearCombat, Level5Type, 7, 11, false},
        {"level 5 near, fire draw fails", BotNearCombat, Level5Type, 0, 12, false},
        {"level 5 far, 3 degrees", BotFarCombat, Level5Type, 3, 12, true},
        {"level 5 far, 3.6 degrees", BotFarCombat, Level5Type, 3.6f, 12, false},
        // Level 1: 8 plus 1 near; fire odds 18, turn odds 1.
        {"level 1 near, 8.5 degrees", BotNearCombat, Level1Type, 8.5f, 19, true},
        {"level 1 near, 9.5 degrees", BotNearCombat, Level1Type, 9.5f, 19, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Duel f(k.state, k.state == BotNearCombat ? 10.0f : 30.0f, k.degrees, k.type);
        f.scripted.fallback = k.draw;
        f.Step();
        EXPECT_EQ((f.H(0).controlBits & ControlFire) != 0, k.fires);
    }
}

TEST(BotFire, ThePistolFiresInBurstsNearAndSingleShotsFar) {
    struct Case {
        uint8_t state;
        int8_t weapon;
        bool switches;
    } cases[] = {
        {BotNearCombat, WeaponGlock18Semi, true},
        {BotNearCombat, WeaponGlock18Full, false},
        {BotFarCombat, WeaponGlock18Full, true},
        {BotFarCombat, WeaponGlock18Semi, false},
    };
    for (const Case& k : cases) {
        Duel f(k.state, k.state == BotNearCombat ? 10.0f : 30.0f, 0, Level5Type, k.weapon);
        f.Step();
        EXPECT_EQ((f.H(0).controlBits & ControlFireMode) != 0, k.switches)
            << int(k.state) << " " << int(k.weapon);
    }
}

TEST(BotAmmunition, EmptyMagazineReloadsSwitchesOrDropsAndOnlyCombatDropsTheCase) {
    struct Case {
        const char* name;
        uint8_t state;
        int8_t weapon;
        uint8_t reserve;
        bool otherHasRounds;
        uint16_t expected;
    } cases[] = {
        {"patrol, reserve: reload", BotPatrol, WeaponAk47, 30, true, ControlReload},
        {"patrol, none: drop", BotPatrol, WeaponAk47, 0, true, ControlDropWeapon},
        {"patrol keeps the case", BotPatrol, WeaponCase, 0, false, 0},
        {"alert, reserve: reload", BotAlert, WeaponAk47, 30, false, ControlReload},
        {"alert, other slot: switch", BotAlert, WeaponAk47, 0, true, ControlSwitchWeapon},
        {"alert, nothing: drop", BotAlert, WeaponAk47, 0, false, ControlDropWeapon},
        {"alert keeps the case", BotAlert, WeaponCase, 0, false, 0},
        {"near, reserve: reload", BotNearCombat, WeaponAk47, 30, true, ControlReload},
        {"near, other slot: switch", BotNearCombat, WeaponAk47, 0, true, ControlSwitchWeapon},
        {"near drops the case", BotNearCombat, WeaponCase, 0, false, ControlDropWeapon},
        {"far, other slot: switch", BotFarCombat, WeaponAk47, 0, true, ControlSwitchWeapon},
        {"far drops the case", BotFarCombat, WeaponCase, 0, false, ControlDropWeapon},
    };
    const uint16_t ammo = ControlReload | ControlSwitchWeapon | ControlDropWeapon;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Duel f(k.state, k.state == BotFarCombat ? 30.0f : 10.0f, 0, Level5Type, k.weapon);
        Human& h = f.H(0);
        h.loaded[1] = 0;
        h.reserve[1] = k.reserve;
        h.loaded[0] = k.otherHasRounds ? 5 : 0;
        h.reserve[0] = 0;
        // 1 passes "r mod 10 = 1", "r mod 8 = 1" and the reload draws.
        f.scripted.fallback = 1;
        f.Step();
        EXPECT_EQ(h.controlBits & ammo, k.expected);
    }
}

TEST(BotUnarmed, GivesUpOnAnUnarmedTargetAndBacksOffAnArmedOne) {
    for (bool targetArmed : {false, true}) {
        Duel f(BotNearCombat, 10.0f, 0, Level5Type, WeaponNone);
        if (!targetArmed) f.H(1).weapon[1] = WeaponNone;
        f.H(0).controlBits = ControlForward;
        f.scripted.fallback = 81;  // 81 mod 80 = 1: backs away
        f.Step();
        const uint16_t bits = f.H(0).controlBits;
        EXPECT_EQ(f.bots.botState[0], targetArmed ? BotNearCombat : BotAlert);
        EXPECT_NE(bits & (targetArmed ? ControlLookUp : ControlLookDown), 0);
        EXPECT_NE(bits & ControlBack, 0);
        if (targetArmed) {
            EXPECT_EQ(bits & ControlForward, 0);
        }
    }
}

TEST(BotAlertState, TurnsToTheHitThenCountsAndCalmsDown) {
    BotFixture f;
    f.Spawn(0, 0, 0, Level5Type, 1);
    Human& h = f.H(0);
    h.pitch = 0.0f;
    f.bots.botState[0] = BotAlert;
    h.hitDirection = 90;  // from the right
    f.scripted.fallback = 2;
    f.Step();
    EXPECT_NE(h.controlBits & ControlTurnRight, 0);
    EXPECT_EQ(h.hitDirection, 90);
    EXPECT_EQ(f.bots.botAlertFrames[0], 0);
    h.yaw = 89.0f * Deg;
    f.Step();
    EXPECT_EQ(h.hitDirection, HitDirectionNone);
    EXPECT_EQ(f.bots.botAlertFrames[0], 1);
    // 2 mod 50 is never 0: the alert lasts until 160 frames.
    f.bots.botAlertFrames[0] = 158;
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotAlert);
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotPatrol);
    EXPECT_EQ(f.bots.botAlertFrames[0], 0);
}

TEST(BotAlertState, FromSixtyFramesADrawOfZeroInFiftyCalmsDown) {
    for (int frames : {58, 59}) {
        BotFixture f;
        f.Spawn(0, 0, 0, Level5Type, 1);
        f.bots.botState[0] = BotAlert;
        f.bots.botAlertFrames[0] = frames;
        f.scripted.fallback = 50;  // 0 in 50, and nothing else of the alert's draws
        f.Step();
        EXPECT_EQ(f.bots.botState[0], frames == 59 ? BotPatrol : BotAlert) << frames;
    }
}

TEST(BotLedgeGuard, BacksAwayFromDropsAndStandsWithNoFloorEitherWay) {
    struct Case {
        const char* name;
        Box floor;
        int axisDraw;  // 0: forward and back, 1: left and right
        uint16_t before, after;
    } cases[] = {
        {"floor all round", Box{-5, -1, -5, 5, 0, 5}, 0, ControlForward, ControlForward},
        {"none ahead", Box{-5, -1, -5, 5, 0, 0.1f}, 0, ControlForward, ControlBack},
        {"none behind", Box{-5, -1, -0.1f, 5, 0, 5}, 0, ControlBack, ControlForward},
        {"none either way", Box{-5, -1, -0.1f, 5, 0, 0.1f}, 0, ControlForward | ControlBack, 0},
        {"none on the left", Box{-0.1f, -1, -5, 5, 0, 5}, 1, ControlStrafeLeft, ControlStrafeRight},
        {"none on the right", Box{-5, -1, -5, 0.1f, 0, 5}, 1, ControlStrafeRight,
         ControlStrafeLeft},
        {"none either side", Box{-0.1f, -1, -5, 0.1f, 0, 5}, 1, ControlStrafeLeft, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BotFixture f;
        SetBoxes(*f.map, {k.floor});
        f.Spawn(0, 0, 0, Level5Type, 1);
        f.H(0).controlBits = k.before;
        f.scripted.script = {1, k.axisDraw};  // keys held: the guard runs
        BotContext c = f.Context();
        LedgeGuard(c, f.H(0));
        EXPECT_EQ(f.H(0).controlBits, k.after);
        EXPECT_EQ(f.scripted.used, 2u);
    }
}

TEST(BotLedgeGuard, WithNoKeysHeldOnlyAZeroInThreeChecks) {
    BotFixture f;
    SetBoxes(*f.map, {Box{-5, -1, -5, 5, 0, 0.1f}});
    f.Spawn(0, 0, 0, Level5Type, 1);
    f.scripted.script = {1};
    BotContext c = f.Context();
    LedgeGuard(c, f.H(0));
    EXPECT_EQ(f.scripted.used, 1u);
    EXPECT_EQ(f.H(0).controlBits, 0);
    f.scripted.script = {3, 0};
    f.scripted.used = 0;
    LedgeGuard(c, f.H(0));
    EXPECT_EQ(f.H(0).controlBits, ControlBack);
}

TEST(BotZombie, BitesOnItsTimerGrabsAndNeverStrafesBacksOrFires) {
    BotFixture f;
    f.Spawn(0, 0, 0, ZombieType, 1);
    f.Spawn(0, 0.5f, 0, Level5Type, 0);
    Human& z = f.H(0);
    Human& t = f.H(1);
    z.pitch = -0.2f;
    f.playerHuman = 1;
    f.bots.botState[0] = BotNearCombat;
    f.bots.botTarget[0] = 1;
    z.fireCooldown = 1;
    z.controlBits = ControlBack | ControlStrafeLeft | ControlForward;
    t.vx = 0.1f;
    t.vz = 0.2f;
    f.scripted.fallback = 30;  // view shake (30 - 30) = 0
    f.Step();
    EXPECT_NE(z.controlBits & ControlFire, 0);  // a timer of 1 bites at once
    EXPECT_EQ(z.fireCooldown, 50);
    EXPECT_EQ(z.controlBits & (ControlBack | ControlStrafeLeft | ControlStrafeRight), 0);
    // Grabbed: 10 % of the speed kept, pulled toward 0.5 in front of the zombie
    // (where it already stands) by nothing more.
    EXPECT_NEAR(t.vx, 0.01f, 1e-6);
    EXPECT_NEAR(t.vz, 0.02f, 1e-6);
    f.Step();
    EXPECT_EQ(z.controlBits & ControlFire, 0);
    EXPECT_EQ(z.fireCooldown, 49);
}

TEST(BotZombie, APatrollingZombieWalksAndLooksAtTheGround) {
    BotFixture f;
    f.Spawn(0, 0, 0, ZombieType, 1);
    Human& z = f.H(0);
    const int a = f.AddWaypoint(0, 10, WaypointRun, -1);
    z.pathPoint = static_cast<int16_t>(a);
    z.pitch = 0.0f;
    f.scripted.fallback = 1;
    f.Step();
    EXPECT_EQ(z.controlBits & ControlForward, 0);
    EXPECT_NE(z.controlBits & ControlWalk, 0);
    EXPECT_NE(z.controlBits & ControlLookDown, 0);
    EXPECT_EQ(z.controlBits & ControlFire, 0);
}

// The draws of one step in each state, for a fixed scene: the order of
// draws where a rule's conditions come before its draw (the draw is made
// only when they hold) and where the draw comes first (always made).
TEST(BotDrawOrder, EachStateDrawsAFixedNumberOfTimes) {
    struct Case {
        const char* name;
        uint8_t state;
        float distance;
        int draw;
        size_t draws;
    } cases[] = {
        // walk 1, releases 9, jump 1, stuck 1, six probes, dead teammate 1
        // (the probes' far tests pass and draw once more each when the
        // candidate is in range).
        {"patrol, enemy beyond range", BotPatrol, 45.0f, 1, 19},
        // The first probe sees the enemy near and ends the probing.
        {"patrol, enemy near", BotPatrol, 10.0f, 1, 14},
        // walk 1, releases 9, one turn press (the second is skipped once the
        // first key is set), seven probes, follow check 1, no calm draw yet.
        {"alert, nothing in sight", BotAlert, 50.0f, 1, 19},
        // The first probe passes the far test (48 at level 5) on its draw.
        {"alert, enemy far", BotAlert, 45.0f, 1, 14},
        // walk 1, releases 9, presses 4, ledge 1, aim 2, fire 1, the
        // random exit 1.
        {"near, aimed", BotNearCombat, 10.0f, 11, 19},
        // the same with one far-combat probe and the two random exits.
        {"far, aimed", BotFarCombat, 30.0f, 12, 21},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Duel f(k.state, k.distance);
        f.scripted.fallback = k.draw;
        f.StepOne(0);
        EXPECT_EQ(f.scripted.used, k.draws);
    }
}

}  // namespace
