// The HUD's rules without a device: the health colour and word, the
// crosshair's spread and bar colour, the name-tag choice and text, and the
// hit-flash reset.
#include "engine/render/hud.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/world/humans.h"
#include "tests/engine/world_fixture.h"

namespace {

// The alpha ends up in the top byte of the expected colour. The state goes to HealthWord alone, as
// the colour does not depend on it.
struct HealthCase {
    int hp;
    uint8_t state;
    uint8_t alpha;
    uint32_t colour;
    const char* word;
};

// From 100 down to 50 red climbs by 5.0999999 for a point lost while green stays full; below 50
// red is full and green is hp times that factor, cut to a whole number: 39 gives 198.9, so C6.
// Values above 100 or below 0 take the end colours. The word turns at 80 and 40, and the state
// counts below 40: a dying human reads DEAD at 30 but still CAUTION at 40.
TEST(HudRules, HealthColourAndWordByHitPoints) {
    const HealthCase cases[] = {
        {150, HumanAlive, 0xFF, 0xFF00FF00u, "FINE"},
        {100, HumanAlive, 0xFF, 0xFF00FF00u, "FINE"},
        {99, HumanAlive, 0xFF, 0xFF05FF00u, "FINE"},
        // 20 x 5.0999999 = 101.99999: red 101, not 102.
        {80, HumanAlive, 0xFF, 0xFF65FF00u, "FINE"},
        {79, HumanAlive, 0xFF, 0xFF6BFF00u, "CAUTION"},
        {60, HumanAlive, 0xFF, 0xFFCBFF00u, "CAUTION"},
        // 50 x 5.0999999 = 254.99999: red 254, not 255.
        {50, HumanAlive, 0xFF, 0xFFFEFF00u, "CAUTION"},
        {49, HumanAlive, 0xFF, 0xFFFFF900u, "CAUTION"},
        {40, HumanDying, 0xFF, 0xFFFFCB00u, "CAUTION"},
        {39, HumanAlive, 0xFF, 0xFFFFC600u, "DANGER"},
        {30, HumanReloading, 0xFF, 0xFFFF9800u, "DANGER"},
        {30, HumanDying, 0xFF, 0xFFFF9800u, "DEAD"},
        {1, HumanAlive, 0xFF, 0xFFFF0500u, "DANGER"},
        {0, HumanDead, 0xFF, 0xFFFF0000u, "DEAD"},
        {-5, HumanDying, 0xFF, 0xFFFF0000u, "DEAD"},
        {-5, HumanAlive, 0xFF, 0xFFFF0000u, "DANGER"},
        {60, HumanAlive, HudBorderAlpha, 0xA0CBFF00u, "CAUTION"},
        {100, HumanAlive, HudBorderAlpha, 0xA000FF00u, "FINE"},
    };
    for (const HealthCase& c : cases) {
        SCOPED_TRACE(c.hp);
        EXPECT_EQ(HealthColor(c.hp, c.alpha), c.colour);
        EXPECT_STREQ(HealthWord(c.hp, c.state), c.word);
    }
}

// The expected spread is moveError + aimError - errorMin, and the bar alpha is 255 - 7 x spread,
// held to 0 and 255: 3 + 8 - 2 = 9 leaves 255 - 63 = 192, or C0.
struct SpreadCase {
    int8_t moveError, aimError;
    int16_t errorMin;
    // An int, because the last case, -128 - 128 - 32767 = -33023, does not fit in 16 bits.
    int spread;
    uint32_t barColour;  // 0: no bars
};

TEST(HudRules, CrosshairSpreadAndBarColourAreRangeChecked) {
    const SpreadCase cases[] = {
        {0, 2, 2, 0, 0xFFFF0000u},
        {3, 8, 2, 9, 0xC0FF0000u},
        {0, 38, 2, 36, 0x03FF0000u},  // the faintest bars
        {0, 39, 2, 37, 0},            // 7 x 37 = 259: gone
        {127, 127, 0, 254, 0},
        // An aim error not yet raised to the weapon's least error: the bars
        // are as close as they come and fully opaque, not wrapped.
        {0, 0, 4, -4, 0xFFFF0000u},
        {-128, -128, 32767, -33023, 0xFFFF0000u},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(c.spread);
        Human h;
        h.moveError = c.moveError;
        h.aimError = c.aimError;
        WeaponSpec weapon{};
        weapon.errorMin = c.errorMin;
        EXPECT_EQ(CrosshairSpread(h, weapon), c.spread);
        // The colour is taken from the table's spread, not from CrosshairSpread's result, so a
        // mistake in one function does not show as a failure of the other.
        EXPECT_EQ(CrosshairBarColor(c.spread), c.barColour);
    }
}

TEST(HudRules, TeamColoursWithAnUnknownTeamInWhite) {
    EXPECT_EQ(TeamColor(0), 0xFFFF3C3Cu);
    EXPECT_EQ(TeamColor(1), 0xFF6464FFu);
    EXPECT_EQ(TeamColor(2), 0xFFFFFFFFu);
    EXPECT_EQ(TeamColor(-1), 0xFFFFFFFFu);
}

// The camera stands at eye height above the origin looking along +z; humans
// stand on the floor, their heads (1.9 up) level with it.
struct NameTagTest : ::testing::Test, WorldFixture {
    Vector3 camera{0.0f, 1.9f, 0.0f};
    Vector3 aim{0.0f, 0.0f, 1.0f};

    // The viewer takes slot 0, so the humans a test spawns next start at slot 1.
    NameTagTest() {
        SetBoxes(*map, {Floor});
        Spawn(0, 0, 0);  // the viewer, slot 0
    }
    int Choose() { return ChooseNameTagHuman(*world, camera, aim, 0); }
};

struct TagPlace {
    float x, z;
    uint8_t state = HumanAlive;
};

struct ChoiceCase {
    const char* name;
    std::vector<TagPlace> humans;  // slots 1, 2, ...
    std::vector<Box> walls;
    int chosen;
};

TEST_F(NameTagTest, ChoosesByHalfTheAngleInDegreesPlusDistance) {
    const std::vector<ChoiceCase> cases = {
        {"nobody else", {}, {}, -1},
        {"straight ahead", {{0, 10}}, {}, 1},
        {"just within 14", {{0, 13.9f}}, {}, 1},
        {"beyond 14", {{0, 14.1f}}, {}, -1},
        // 36.9 degrees at 5: 18.4 + 5 is above 16.
        {"too far aside", {{3, 4}}, {}, -1},
        // 5.7 degrees at 5.02 scores 7.9, ahead of 10 straight on.
        {"near and nearly ahead", {{0, 10}, {0.5f, 5}}, {}, 2},
        // 11.3 degrees at 5.10 scores 10.76, behind 10.
        {"near but aside", {{0, 10}, {1, 5}}, {}, 1},
        {"equal scores: lower slot", {{1, 5}, {-1, 5}}, {}, 1},
        {"free, dead and dying are passed over",
         {{0, 5, HumanFree}, {0, 6, HumanDead}, {0, 7, HumanDying}, {0, 9}},
         {},
         4},
        {"a wall hides the nearer", {{0, 5}, {1.5f, 6}}, {{-0.5f, 0, 4, 0.5f, 3, 4.5f}}, 2},
        {"a wall hides all", {{0, 5}}, {{-2, 0, 2, 2, 3, 3}}, -1},
        {"behind the camera", {{0, -3}}, {}, -1},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Slot 0, the viewer, is kept; clearing the rest lets the next spawns start at slot 1
        // again, which the expected numbers count on.
        for (int i = 1; i < MaxHumans; ++i)
            H(i) = Human{};
        std::vector<Box> boxes = {Floor};
        boxes.insert(boxes.end(), c.walls.begin(), c.walls.end());
        // The block list is rebuilt from zero, since walls of the previous case would otherwise
        // still hide humans.
        map->blockCount = 0;
        for (const Box& b : boxes)
            map->blocks[map->blockCount++] = BoxBlock(b);
        ComputeBlockGeometry(*map);
        for (size_t k = 0; k < c.humans.size(); ++k)
            ASSERT_EQ(Spawn(c.humans[k].x, 0, c.humans[k].z), static_cast<int>(k) + 1);
        // States are set once the spawning is over: a slot marked HumanFree earlier could be
        // handed out again and upset the numbering.
        for (size_t k = 0; k < c.humans.size(); ++k)
            H(static_cast<int>(k) + 1).state = c.humans[k].state;
        EXPECT_EQ(Choose(), c.chosen);
    }
}

// Slot 0 has its head at the camera itself, yet looking through slot 1 finds nobody either.
TEST_F(NameTagTest, TheViewedHumanIsNeverItsOwnTag) {
    Spawn(0, 0, 5);
    EXPECT_EQ(ChooseNameTagHuman(*world, camera, aim, 1), -1);
    EXPECT_EQ(ChooseNameTagHuman(*world, camera, aim, 0), 1);
}

TEST_F(NameTagTest, AimFollowsTheCamera) {
    world->camera.yaw = 1.5707964f;  // looking along +x
    const Vector3 d = CameraAimDirection(*world);
    EXPECT_NEAR(d.x, 1.0f, 1e-6);
    EXPECT_NEAR(d.z, 0.0f, 1e-6);
    // Slot 1 stands along +x and slot 2 along +z. With the fixture's own aim slot 2 would win, so
    // choosing 1 shows that the yaw was followed.
    Spawn(5, 0, 0);
    Spawn(0, 0, 5);
    EXPECT_EQ(ChooseNameTagHuman(*world, camera, d, 0), 1);
}

struct TagTextCase {
    const char* name;
    int8_t taggedTeam;
    int32_t ownerPlayer;
    bool replay;
    // Goes into players.ownPlayerSlot; with -1 there is no team to compare, and even a human of
    // team 0 reads ENEMY.
    int32_t ownSlot;
    const char* text;  // null: nothing shown
};

// In play the text compares the tagged human's team with that of the own player's human; in a
// replay it names the team itself and needs no own player. Without a valid owner record the
// function returns false.
TEST_F(NameTagTest, TagTextByReplayAndTheOwnPlayersTeam) {
    PlayerTable players;
    std::strcpy(players.records[3].name, "bob");
    players.records[0].human = 0;  // the own player's human, team 0
    Spawn(0, 0, 5);
    const TagTextCase cases[] = {
        {"enemy", 1, 3, false, 0, "bob:ENEMY"},
        {"friend", 0, 3, false, 0, "bob:FRIENDLY"},
        {"no own player yet", 0, 3, false, -1, "bob:ENEMY"},
        {"replay red", 0, 3, true, -1, "bob:RED"},
        {"replay blue", 1, 3, true, -1, "bob:BLUE"},
        {"replay unknown team", 5, 3, true, -1, "bob:UNKNOWN"},
        {"no player", 1, -1, false, 0, nullptr},
        {"player slot past the records", 1, 12, false, 0, nullptr},
    };
    for (const TagTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        H(1).team = c.taggedTeam;
        H(1).ownerPlayer = c.ownerPlayer;
        players.ownPlayerSlot = c.ownSlot;
        char text[NameTagTextSize] = "unchanged";
        EXPECT_EQ(NameTagText(*world, players, 1, c.replay, text), c.text != nullptr);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        }
    }
    char text[NameTagTextSize];
    EXPECT_FALSE(NameTagText(*world, players, -1, false, text));
}

TEST_F(NameTagTest, HostileOwnRecordNamesNoHuman) {
    PlayerTable players;
    players.ownPlayerSlot = 0;
    for (int16_t human : {int16_t{-1}, int16_t{13}, int16_t{300}}) {
        players.records[0].human = human;
        EXPECT_EQ(OwnPlayerHuman(*world, players), -1) << human;
    }
    players.ownPlayerSlot = 12;
    EXPECT_EQ(OwnPlayerHuman(*world, players), -1);
    players.ownPlayerSlot = 0;
    // A good index through the same slot gives 0, so the -1 results above come from the bad values
    // and not from the setup.
    players.records[0].human = 0;
    EXPECT_EQ(OwnPlayerHuman(*world, players), 0);
}

struct ResetCase {
    const char* name;
    ScreenState state;
    int16_t hp;
    int32_t viewHuman;
    // The expected hitDirection. The cases start from 90, so 90 here means it was left alone.
    int16_t after;
};

TEST_F(NameTagTest, HitFlashResetOnlyForALivingViewedHumanOnTheGameScreen) {
    Spawn(0, 0, 5);
    const ResetCase cases[] = {
        {"shown", ScreenStatePlaying, 50, 0, HitDirectionNone},
        {"fatal hit keeps its direction", ScreenStatePlaying, 0, 0, 90},
        {"in the menu", ScreenStateMenu, 50, 0, 90},
        {"connecting", ScreenStateConnecting, 50, 0, 90},
        {"another human", ScreenStatePlaying, 50, 1, 90},
        {"no such slot", ScreenStatePlaying, 50, 40, 90},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        H(0).hp = c.hp;
        H(0).hitDirection = 90;
        shell.screenState = c.state;
        shell.view.viewHuman = c.viewHuman;
        // Whether a flash is pending depends on the human and not on the screen, so it holds in
        // the menu too. It is asked before the reset, while hitDirection is still 90.
        EXPECT_EQ(HitFlashPending(H(0)), c.hp > 0);
        ResetHitFlash(*world, shell);
        EXPECT_EQ(H(0).hitDirection, c.after);
    }
}

}  // namespace
