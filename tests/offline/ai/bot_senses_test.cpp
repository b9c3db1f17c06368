// Single AI steps with scripted draws: who is driven, what a bot sees (near,
// far, outside the cones, beyond range, with a scope, behind a wall, a
// teammate, a dying enemy) and hears (tags, its own side, the radius), and
// the noise events cleared after the step. A draw of 1 passes every
// "r mod N = 1" test and no "r mod N = 0" one, and names slot 1 as the sight
// candidate.
#include <gtest/gtest.h>

#include <cmath>

#include "offline/ai/bot_senses.h"
#include "tests/offline/ai/bot_fixture.h"

namespace {

TEST(BotDriven, LevelPlayerFreeAndDeadAreUntouchedDyingIsDriven) {
    struct Case {
        const char* name;
        int botLevel;
        uint8_t state;
        bool isPlayer;
        bool driven;
    } cases[] = {
        {"alive with a level", 5, HumanAlive, false, true},
        {"level 0", 0, HumanAlive, false, false},
        {"the player's human", 5, HumanAlive, true, false},
        {"free slot", 5, HumanFree, false, false},
        {"dead", 5, HumanDead, false, false},
        {"dying", 5, HumanDying, false, true},
        {"reloading", 5, HumanReloading, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BotFixture f;
        f.Spawn(0, 0, 0, Level5Type, 1);
        f.H(0).botLevel = static_cast<int8_t>(k.botLevel);
        f.H(0).state = k.state;
        f.H(0).controlBits = 0xFFFF;
        f.playerHuman = k.isPlayer ? 0 : -1;
        f.Step();
        EXPECT_EQ(f.H(0).controlBits != 0xFFFF, k.driven);
        EXPECT_EQ(f.scripted.used > 0, k.driven);
    }
}

TEST(BotDriven, WithoutAPlayerEveryHumanWithALevelIsDriven) {
    BotFixture f;
    for (int i = 0; i < 24; ++i)
        f.Spawn(static_cast<float>(i * 2 - 24), 0, 0, i % 2 ? Level1Type : Level6Type, 0);
    for (int i = 0; i < 24; ++i)
        f.H(i).controlBits = 0xFFFF;
    f.playerHuman = -1;
    f.Step();
    for (int i = 0; i < 24; ++i)
        EXPECT_NE(f.H(i).controlBits, 0xFFFF) << i;
}

TEST(BotStepStart, OneShotKeysAndSemiAutomaticFireAreLetGo) {
    BotFixture f;
    // Slot 1 of the level-1 type is the C.ANACONDA, a semi-automatic.
    f.Spawn(0, 0, 0, Level1Type, 1, -1, 17);
    f.Spawn(3, 0, 0, Level5Type, 1);
    f.H(0).controlBits = f.H(1).controlBits = 0xFFFF;
    // Draw 0 (walk let go in bot 0); then 1s, which let go nothing else.
    f.scripted.script = {0};
    f.Step();
    const uint16_t oneShots =
        ControlJump | ControlReload | ControlSwitchWeapon | ControlDropWeapon | ControlFireMode;
    for (int i : {0, 1})
        EXPECT_EQ(f.H(i).controlBits & oneShots & ~ControlDropWeapon & ~ControlReload, 0) << i;
    EXPECT_EQ(f.H(0).controlBits & ControlFire, 0);
    EXPECT_EQ(f.H(0).controlBits & ControlWalk, 0);
    EXPECT_NE(f.H(1).controlBits & ControlFire, 0);
    EXPECT_NE(f.H(1).controlBits & ControlWalk, 0);
}

// A level-5 bot at the origin looking along +z, and the player's human as
// the only candidate in slot 1.
struct SightCase {
    const char* name;
    float distance;
    float degrees;  // to the right of the bot's heading
    int8_t weapon;  // in the bot's hand; -1 the type's
    int8_t team;
    uint8_t state;
    bool wall;
    uint8_t expected;
};

TEST(BotSight, PatrolProbesFindNearAndFarEnemiesInTheirConesAndRange) {
    const SightCase cases[] = {
        {"10 ahead: near", 10, 0, -1, 0, HumanAlive, false, BotNearCombat},
        {"10 at 50 degrees: near", 10, 50, -1, 0, HumanAlive, false, BotNearCombat},
        {"10 at -50 degrees: near", 10, -50, -1, 0, HumanAlive, false, BotNearCombat},
        {"10 at 60 degrees: outside the near cone", 10, 60, -1, 0, HumanAlive, false, BotPatrol},
        {"30 at 20 degrees: far", 30, 20, -1, 0, HumanAlive, false, BotFarCombat},
        {"30 at 35 degrees: outside the far cone", 30, 35, -1, 0, HumanAlive, false, BotPatrol},
        {"39.7 ahead: within the level-5 range", 39.7f, 0, -1, 0, HumanAlive, false, BotFarCombat},
        {"42 ahead: beyond it", 42, 0, -1, 0, HumanAlive, false, BotPatrol},
        {"42 with a sniper scope (44.8)", 42, 0, WeaponPsg1, 0, HumanAlive, false, BotFarCombat},
        {"44 with a zoom scope (42.3)", 44, 0, WeaponAug, 0, HumanAlive, false, BotPatrol},
        {"42 with a zoom scope (42.3)", 42, 0, WeaponAug, 0, HumanAlive, false, BotFarCombat},
        {"a wall between", 10, 0, -1, 0, HumanAlive, true, BotPatrol},
        {"a teammate", 10, 0, -1, 1, HumanAlive, false, BotPatrol},
        {"a dying enemy is seen", 10, 0, -1, 0, HumanDying, false, BotNearCombat},
        {"a dead enemy is not", 10, 0, -1, 0, HumanDead, false, BotPatrol},
    };
    for (const SightCase& k : cases) {
        SCOPED_TRACE(k.name);
        BotFixture f;
        if (k.wall) SetBoxes(*f.map, {BotFloor, Box{-3, 0, 4, 3, 4, 5}});
        f.Spawn(0, 0, 0, Level5Type, 1, -1, k.weapon);
        const float a = k.degrees * 0.017453289f;
        f.Spawn(k.distance * std::sin(a), k.distance * std::cos(a), 0, Level5Type, k.team);
        f.H(1).state = k.state;
        f.playerHuman = 1;
        f.Step();
        EXPECT_EQ(f.bots.botState[0], k.expected);
        if (k.expected != BotPatrol) {
            EXPECT_EQ(f.bots.botTarget[0], 1);
        }
    }
}

TEST(BotSight, ElevationCountsFromTheHorizontalNotFromThePitch) {
    // 10 ahead and 6.5 up is 33 degrees: outside the near elevation (30).
    for (float pitch : {0.0f, 0.5f}) {
        BotFixture f;
        SetBoxes(*f.map, {BotFloor, Box{-1, 5.5f, 9, 1, 6.5f, 11}});
        f.Spawn(0, 0, 0, Level5Type, 1);
        f.H(0).pitch = pitch;
        f.Spawn(0, 10, 0, Level5Type, 0);
        f.H(1).y = 6.5f;
        f.playerHuman = 1;
        f.Step();
        EXPECT_EQ(f.bots.botState[0], BotPatrol) << pitch;
    }
}

TEST(BotSight, AnAlertedBotLooksWiderThanAPatrol) {
    BotFixture f;
    f.Spawn(0, 0, 0, Level5Type, 1);
    const float a = 60 * 0.017453289f;
    f.Spawn(10 * std::sin(a), 10 * std::cos(a), 0, Level5Type, 0);
    f.playerHuman = 1;
    // 60 degrees is outside the patrol's near cone and inside the alert's.
    f.bots.botState[0] = BotAlert;
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotNearCombat);
}

struct HearCase {
    const char* name;
    uint8_t tag;
    float distance;  // from the bot's eyes
    bool heard;
};

TEST(BotHearing, NoisesOfOtherSidesWithinTheirRadiusAlertAPatrol) {
    const HearCase cases[] = {
        {"an enemy's step", 1, 3.0f, true},
        {"its own side's step", 2, 3.0f, false},
        {"a noise of no side", NoiseTagNoSide, 3.0f, true},
        {"exactly at the radius", 1, 4.0f, true},
        {"just past it", 1, 4.01f, false},
        {"a free slot", 0, 1.0f, false},
    };
    for (const HearCase& k : cases) {
        SCOPED_TRACE(k.name);
        BotFixture f;
        f.Spawn(0, 0, 0, Level5Type, 1);  // team 1: its steps carry tag 2
        NoiseEvent& e = f.world->noiseEvents[5];
        e.x = k.distance;
        e.y = BotEyeHeight;
        e.z = 0.0f;
        e.radius = 4.0f;
        e.tag = k.tag;
        f.Step();
        EXPECT_EQ(f.bots.botState[0], k.heard ? BotAlert : BotPatrol);
        for (const NoiseEvent& n : f.world->noiseEvents)
            EXPECT_EQ(n.tag, 0);
    }
}

TEST(BotHearing, OnlyAPatrolListens) {
    BotFixture f;
    f.Spawn(0, 0, 0, Level5Type, 1);
    f.Spawn(0, 10, 0, Level5Type, 0);
    f.playerHuman = 1;
    f.bots.botState[0] = BotNearCombat;
    f.bots.botTarget[0] = 1;
    f.world->noiseEvents[0] = NoiseEvent{0.5f, 1.9f, 0.0f, 4.0f, 1};
    f.scripted.fallback = 11;
    f.Step();
    EXPECT_EQ(f.bots.botState[0], BotNearCombat);
    EXPECT_EQ(f.world->noiseEvents[0].tag, 0);
}

TEST(BotHearing, TheResetKeepsTargetPostAndLastPosition) {
    BotFixture f;
    f.bots.botState[3] = BotFarCombat;
    f.bots.botTarget[3] = 7;
    f.bots.botPointTimer[3] = 12;
    f.bots.botReturnFrames[3] = 100;
    f.bots.botPostX[3] = 1.5f;
    f.bots.botLastY[3] = 2.5f;
    f.bots.botAlertFrames[3] = 40;
    BotContext c = f.Context();
    UpdateBots(c, 0);
    EXPECT_EQ(f.bots.botState[3], BotPatrol);
    EXPECT_EQ(f.bots.botPointTimer[3], 0);
    EXPECT_EQ(f.bots.botReturnFrames[3], 0);
    EXPECT_EQ(f.bots.botAlertFrames[3], 0);
    EXPECT_EQ(f.bots.botTarget[3], 7);
    EXPECT_EQ(f.bots.botPostX[3], 1.5f);
    EXPECT_EQ(f.bots.botLastY[3], 2.5f);
    EXPECT_EQ(f.scripted.used, 0u);
}

}  // namespace
