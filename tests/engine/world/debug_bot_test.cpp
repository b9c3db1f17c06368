// The debug bot: its draw order, the rows of its transition table, and the
// cases where it must not act (enemies out of range or behind walls, a
// team-mate as a carried-over target, no own human).
#include "engine/world/debug_bot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/util/game_random.h"
#include "engine/world.h"
#include "tests/engine/block_fixtures.h"

namespace {

constexpr int Own = 2;
constexpr int Enemy = 7;
constexpr int Mate = 4;

class DebugBotTest : public ::testing::Test {
  public:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<BlockMap> blocks = NewBlockMap();
    DebugBotState bot;
    GameRandom random;

    void SetUp() override {
        world->blocks = blocks.get();
        random.Seed(12345);
        Human& h = Self();
        h.state = HumanAlive;
        h.team = 0;
        h.slot = 0;
        h.weapon[0] = WeaponM4;
        h.weapon[1] = WeaponM92f;
        h.loaded[0] = 30;
        h.loaded[1] = 15;
        h.reserve[0] = 90;
        h.reserve[1] = 45;
    }
    Human& Self() { return world->humans[Own]; }
    // A living human at (x, 0, z) of `team`.
    Human& Put(int slot, float x, float z, int8_t team) {
        Human& t = world->humans[slot];
        t.state = HumanAlive;
        t.team = team;
        t.x = x;
        t.z = z;
        return t;
    }
    void Frame() { UpdateDebugBot(*world, Own, bot, random); }
    // Runs frames until `done`, at most `limit`; the frames run.
    int RunUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }
    bool Pressed(uint16_t bit) const { return (world->humans[Own].controlBits & bit) != 0; }
    // Starts a case over: a fresh world, map and bot, the own human armed.
    void Restart() {
        *world = World{};
        blocks = NewBlockMap();
        SetUp();
        bot = DebugBotState{};
    }
};

// A row of the transition table: the state it starts in, what the case sets
// up, the state it must reach.
struct TransitionRow {
    const char* name;
    int32_t from;
    std::function<void(DebugBotTest&)> setup;
    int32_t to;
};

// The documented draw order of a frame in which the idle bot has both
// weapons and nothing around it: releases, looking, the bullet and enemy
// draws, the idle work, the jump, the presses. Any change to the order or the
// number of draws shows here over many seeds.
TEST_F(DebugBotTest, TheDrawOrderOfAnIdleFrameIsPinned) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        bot = DebugBotState{};
        bot.keys = 0x7FFF & ~ControlFireMode;
        random.Seed(seed);
        GameRandom mirror;
        mirror.Seed(seed);
        auto R = [&](int n) { return mirror.Next() % n; };
        uint16_t keys = bot.keys;
        const uint16_t c = keys;
        auto drop = [&](bool zero, int bits) {
            if (zero) keys = static_cast<uint16_t>(keys & ~bits);
        };
        drop(R(80) == 0, ControlForward | ControlBack | ControlWalk);
        drop(R(40) == 0, ControlStrafeLeft | ControlStrafeRight);
        drop(R(10) == 0, ControlLookUp);
        drop(R(10) == 0, ControlLookDown);
        drop(R(10) == 0, ControlTurnLeft);
        drop(R(10) == 0, ControlTurnRight);
        drop(R(30) == 0, ControlFire);
        if (R(40) == 0)
            keys |= ControlLookUp;
        else if (R(40) == 0)
            keys |= ControlLookDown;
        R(12);  // a bullet slot
        R(13);  // an enemy
        uint16_t expectC = c;
        if (R(30) == 0) expectC |= ControlSwitchWeapon;
        int32_t state = DebugBotIdle;
        if (R(15) == 0)
            state = DebugBotExplore;
        else
            R(13);  // a team-mate
        R(25);      // the jump (no wall ahead)
        if (R(280) == 0) keys |= ControlForward;
        if (R(400) == 0) keys |= ControlBack;
        if (R(300) == 0) keys |= ControlTurnLeft;
        if (R(300) == 0) keys |= ControlTurnRight;

        Frame();
        EXPECT_EQ(bot.state, state);
        EXPECT_EQ(bot.keys, keys);
        EXPECT_EQ(Self().controlBits, expectC);
        EXPECT_EQ(random.state, mirror.state);
    }
}

TEST_F(DebugBotTest, WithoutAnOwnHumanNothingIsDrawnOrDriven) {
    bot.state = DebugBotExplore;
    bot.keys = ControlForward;
    const uint32_t before = random.state;
    UpdateDebugBot(*world, -1, bot, random);
    UpdateDebugBot(*world, 13, bot, random);
    EXPECT_EQ(random.state, before);
    EXPECT_EQ(bot.state, DebugBotExplore);
    for (const Human& h : world->humans)
        EXPECT_EQ(h.controlBits, 0);
}

// Rows of the transition table whose condition decides in the first frame.
TEST_F(DebugBotTest, ImmediateTransitions) {
    const TransitionRow rows[] = {
        {"enemy bullet near the eye: face fire", DebugBotExplore,
         [](DebugBotTest& t) {
             for (int b = 0; b < 12; ++b) {
                 Bullet& bullet = t.world->bullets[b];
                 bullet.life = 10;
                 bullet.team = 1;
                 bullet.x = 1.0f;
                 bullet.y = 1.9f;
             }
         },
         DebugBotFaceFire},
        {"no weapon at all: fetch", DebugBotExplore,
         [](DebugBotTest& t) { t.Self().weapon[0] = t.Self().weapon[1] = 0; }, DebugBotFetchWeapon},
        {"combat target dead: idle", DebugBotCombat,
         [](DebugBotTest& t) {
             t.Put(Enemy, 0, 10, 1).state = HumanDead;
             t.bot.target = Enemy;
         },
         DebugBotIdle},
        {"fetching with both slots filled: idle", DebugBotFetchWeapon,
         [](DebugBotTest& t) { t.bot.target = -1; }, DebugBotIdle},
        {"fetching with a good weapon in hand: idle", DebugBotFetchWeapon,
         [](DebugBotTest& t) {
             t.Self().weapon[1] = 0;
             t.bot.target = -1;
         },
         DebugBotIdle},
        {"following a team-mate 15 away: idle", DebugBotFollow,
         [](DebugBotTest& t) {
             t.Put(Mate, 0, 15, 0);
             t.bot.target = Mate;
         },
         DebugBotIdle},
        {"facing the heading within 5 degrees: idle", DebugBotFaceFire,
         [](DebugBotTest& t) {
             t.Self().yaw = 1.0f;
             t.bot.target = 59;
         },
         DebugBotIdle},
    };
    for (const TransitionRow& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        bot.state = row.from;
        row.setup(*this);
        Frame();
        EXPECT_EQ(bot.state, row.to);
    }
}

// Rows that wait for a draw of 0: each happens within the frames given, with
// the bot put back in the starting state whenever it wanders elsewhere.
TEST_F(DebugBotTest, RandomTransitions) {
    const TransitionRow rows[] = {
        {"idle: explore", DebugBotIdle, [](DebugBotTest&) {}, DebugBotExplore},
        {"idle, other slot empty: fetch", DebugBotIdle,
         [](DebugBotTest& t) { t.Self().weapon[1] = 0; }, DebugBotFetchWeapon},
        {"idle, a team-mate near: follow", DebugBotIdle,
         [](DebugBotTest& t) { t.Put(Mate, 1.0f, 3.0f, 0); }, DebugBotFollow},
        {"an enemy in view: combat", DebugBotIdle,
         [](DebugBotTest& t) { t.Put(Enemy, 0.0f, 20.0f, 1); }, DebugBotCombat},
        {"combat: idle by chance", DebugBotCombat,
         [](DebugBotTest& t) {
             t.Put(Enemy, 0.0f, 20.0f, 1);
             t.bot.target = Enemy;
         },
         DebugBotIdle},
        {"combat, the target behind a wall: idle", DebugBotCombat,
         [](DebugBotTest& t) {
             t.Put(Enemy, 0.0f, 20.0f, 1);
             t.bot.target = Enemy;
             SetBoxes(*t.blocks, {{-5, 0, 9, 5, 5, 10}});
         },
         DebugBotIdle},
        {"explore: idle", DebugBotExplore, [](DebugBotTest&) {}, DebugBotIdle},
        {"follow: idle by chance", DebugBotFollow,
         [](DebugBotTest& t) {
             t.Put(Mate, 0.0f, 2.0f, 0);
             t.bot.target = Mate;
         },
         DebugBotIdle},
        {"fetching with a weapon only in the other slot: idle", DebugBotFetchWeapon,
         [](DebugBotTest& t) {
             t.Self().weapon[0] = 0;
             t.bot.target = -1;
         },
         DebugBotIdle},
    };
    for (const TransitionRow& row : rows) {
        SCOPED_TRACE(row.name);
        Restart();
        bot.state = row.from;
        row.setup(*this);
        const int32_t start = bot.state, target = bot.target;
        const int frames = RunUntil([&] {
            if (bot.state == row.to) return true;
            if (bot.state != start) {
                bot.state = start;
                bot.target = target;
            }
            return false;
        });
        EXPECT_GT(frames, 0);
        if (row.to == DebugBotFollow) {
            EXPECT_EQ(bot.target, Mate);
        }
        if (row.to == DebugBotCombat) {
            EXPECT_EQ(bot.target, Enemy);
        }
    }
}

TEST_F(DebugBotTest, EnemiesOutOfRangeOrBehindAWallAreNeverChosen) {
    struct Case {
        const char* name;
        float z;
        bool wall;
        bool chosen;
    };
    const Case cases[] = {
        {"40 units away in plain sight", 40.0f, false, false},
        {"30 units away behind a wall", 30.0f, true, false},
        {"30 units away in plain sight", 30.0f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.wall) SetBoxes(*blocks, {{-5, 0, 15, 5, 5, 16}});
        Put(Enemy, 0.0f, c.z, 1);
        const int frames = RunUntil([&] {
            if (bot.state != DebugBotCombat && bot.state != DebugBotExplore)
                bot.state = DebugBotIdle;
            return bot.state == DebugBotCombat;
        });
        EXPECT_EQ(frames > 0, c.chosen);
    }
}

TEST_F(DebugBotTest, WithoutWeaponsItOnlyFetchesAndNeverFights) {
    Self().weapon[0] = Self().weapon[1] = 0;
    Put(Enemy, 0.0f, 10.0f, 1);
    for (int i = 0; i < 1000; ++i) {
        Frame();
        ASSERT_EQ(bot.state, DebugBotFetchWeapon) << i;
        ASSERT_EQ(bot.target, -1) << i;
    }
    // A weapon 10 units ahead becomes the target and the bot walks to it.
    world->worldWeapons[5].weapon = WeaponMp5;
    world->worldWeapons[5].z = 10.0f;
    EXPECT_GT(RunUntil([&] { return bot.target == 5; }), 0);
    Frame();
    EXPECT_TRUE(Pressed(ControlForward));
}

TEST_F(DebugBotTest, AnEmptyHandPressesSwitchEveryFrame) {
    Self().weapon[0] = 0;
    for (int i = 0; i < 200; ++i) {
        Frame();
        ASSERT_TRUE(Pressed(ControlSwitchWeapon)) << i;
    }
}

TEST_F(DebugBotTest, SemiAutomaticWeaponsAreTappedAndAutomaticOnesHeld) {
    for (bool semi : {true, false}) {
        SCOPED_TRACE(semi ? "semi-automatic" : "automatic");
        Restart();
        if (semi) Self().slot = 1;
        Put(Enemy, 0.0f, 10.0f, 1);
        bool fired = false, held = false;
        for (int i = 0; i < 2000; ++i) {
            bot.state = DebugBotCombat;
            bot.target = Enemy;
            Frame();
            fired = fired || Pressed(ControlFire);
            held = held || (bot.keys & ControlFire) != 0;
        }
        EXPECT_TRUE(fired);
        EXPECT_EQ(held, !semi);
    }
}

TEST_F(DebugBotTest, ATeamMateTwoUnitsAwayKeepsItTurningInPlace) {
    Put(Mate, 0.0f, 2.0f, 0);
    bot.state = DebugBotFollow;
    bot.target = Mate;
    uint16_t held = 0;
    int following = 0;
    for (int i = 0; i < 600; ++i) {
        if (bot.state != DebugBotFollow) continue;
        Frame();
        held = static_cast<uint16_t>(held | bot.keys);
        following += bot.state == DebugBotFollow;
    }
    EXPECT_NE(held & (ControlTurnLeft | ControlTurnRight), 0);
    EXPECT_NE(held & ControlWalk, 0);
    EXPECT_GT(following, 0);
}

TEST_F(DebugBotTest, FireFromBehindTurnsItAroundThenBackToIdle) {
    // A bullet flying along +z just behind the bot, which looks along +z too.
    Bullet& b = world->bullets[0];
    b.life = 10;
    b.team = 1;
    b.z = -2.0f;
    b.y = 1.9f;
    for (Bullet& other : world->bullets)
        if (&other != &b) other = b;
    Frame();
    ASSERT_EQ(bot.state, DebugBotFaceFire);
    EXPECT_EQ(bot.target, 179);
    for (Bullet& other : world->bullets)
        other.life = 0;
    Frame();
    EXPECT_TRUE(Pressed(ControlTurnRight));
    Self().yaw = 3.1f;
    Frame();
    EXPECT_EQ(bot.state, DebugBotIdle);
}

// Teams are dealt anew each round while the bot keeps its target.
TEST_F(DebugBotTest, ACarriedOverTargetOnItsOwnTeamEndsCombat) {
    Put(Enemy, 0.0f, 10.0f, 0);
    bot.state = DebugBotCombat;
    bot.target = Enemy;
    bot.keys = 0;
    Frame();
    EXPECT_EQ(bot.state, DebugBotIdle);
    EXPECT_FALSE(Pressed(ControlFire));
    EXPECT_EQ(bot.keys & ControlFire, 0);
}

}  // namespace
