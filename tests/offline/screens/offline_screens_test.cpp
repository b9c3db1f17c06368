// The offline screens into a recording device, read back as texts,
// rectangles and lines: the mission list with and without add-on missions,
// its dimmed arrows, thumb and toggle; the briefing's and the result's
// places and colours; the game screen's offline HUD; and floating texts that
// the drawing shows but never ages.
#include "offline/screens/offline_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "data/mission_table.h"
#include "engine/render/hud.h"
#include "offline/screens/offline_hud.h"
#include "tests/engine/drawn_screen.h"
#include "tests/engine/recorded_tables.h"
#include "tests/engine/screen_fixture.h"

namespace {

// Colours are alpha, red, green, blue from the top byte down: Shadow is black at alpha 0x82 = 130,
// Dimmed is white at 0x5A = 90.
constexpr uint32_t White = 0xFFFFFFFFu;
constexpr uint32_t Shadow = 0x82000000u;
constexpr uint32_t Dimmed = 0x5AFFFFFFu;
constexpr uint32_t Hover = 0xFF64FFFFu;
constexpr uint32_t Panel = 0xA0050A00u;

// Supplies three add-on names and null for an index outside 0 to 2, so a test that shows the
// add-on list should set an add-on count of at most 3.
struct AddonNames : OfflineFrameHooks {
    const char* AddonName(int index) override {
        static const char* const names[] = {"addon one", "addon two", "addon three"};
        return index >= 0 && index < 3 ? names[index] : nullptr;
    }
    const char* AddonTitle() override { return "THE ADDON"; }
};

// Tests set the shell, game and world fields directly, call Draw, and look up what was recorded by
// its text, colour or rectangle.
struct OfflineScreensTest : ::testing::Test, ScreenWorldFixture, RecordedTextures {
    MeshTable meshes;
    SystemFonts fonts;
    OfflineState game;
    std::unique_ptr<MissionData> mission = std::make_unique<MissionData>();
    AddonNames hooks;

    OfflineScreensTest() {
        MakeTextures({TexFont, TexTitle, TexBriefing1, TexBriefing2});
        shell.fps = 33;
    }

    // The record is cleared first, so each result holds a single frame and a test can change the
    // state and draw again. The font texture is passed along so that the glyph quads can be read
    // back as texts.
    DrawnScreen Draw() {
        device.draws.clear();
        ScreenContext screen{shell,    config, *world,   players,
                             textures, meshes, floating, NoScreenLog()};
        OfflineScreenContext context{screen, fonts, game, *mission, hooks};
        DrawOfflineScreen(device, context);
        return ReadDrawnScreen(device.draws, textures.slot[TexFont]);
    }

    // The mission list takes its scroll position from shell.screenFrames, so `scroll` goes there.
    // No row is under the mouse, and the thumb gets a drawable length; tests override these after
    // the call.
    void List(int32_t scroll, int32_t addons = 0) {
        shell.screenState = ScreenStateMenu;
        shell.screenFrames = scroll;
        game.addonCount = addons;
        game.missionRow = MissionListNone;
        game.scrollThumbLength = 41;
    }

    // The player's human in slot 0 with an MP5 in hand, looking along +z.
    void Playing(int hp) {
        // The human has to be in place before its hit points are set, and game.playerHuman then
        // points the HUD at slot 0.
        ASSERT_NO_FATAL_FAILURE(PlayingWithAnMp5());
        H(0).hp = static_cast<int16_t>(hp);
        game.playerHuman = 0;
    }
};

// Mission list --------------------------------------------------------

TEST_F(OfflineScreensTest, ListWithoutAddonsEndsItsPanelAt441AndHasNoToggle) {
    List(0);
    const DrawnScreen s = Draw();
    EXPECT_TRUE(s.HasRect(278, 139, 640, 441, Panel));
    EXPECT_FALSE(s.HasRect(278, 139, 640, 465, Panel));
    EXPECT_FALSE(s.HasText(ToAddonListText));
    EXPECT_FALSE(s.HasText(ToBuiltInListText));
    for (int row = 0; row < MissionListCount; ++row) {
        const DrawnItem* name = s.Text(MissionTable[row].listName, 0xFF8C8CFFu);
        // At scroll 0 the rows from MissionListRows on must not be drawn at all, so a null result
        // is right for them and the position checks are skipped.
        ASSERT_EQ(name != nullptr, row < MissionListRows) << row;
        if (!name) continue;
        EXPECT_EQ(name->x1, 280);
        // Rows are 30 pixels apart from 170: row 2 is at 230, its shadow at 231.
        EXPECT_EQ(name->y1, 170 + 30 * row);
        EXPECT_EQ(s.Text(MissionTable[row].listName, Shadow)->y1, 171 + 30 * row);
    }
    EXPECT_TRUE(s.HasText(" R-F"));
}

// The cases take both ends of the scroll range and the position next to each, since an arrow must
// go dim exactly at the end and not one step before it.
TEST_F(OfflineScreensTest, ArrowsAreDimmedWhereTheListCannotScroll) {
    struct Case {
        int32_t scroll;
        bool upDimmed, downDimmed;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{49, false, false},
                          Case{50, false, true}}) {
        SCOPED_TRACE(c.scroll);
        List(c.scroll);
        const DrawnScreen s = Draw();
        for (auto [text, dimmed, y] : {std::tuple{"<  UP  >", c.upDimmed, 139.0f},
                                       std::tuple{"< DOWN >", c.downDimmed, 409.0f}}) {
            const DrawnItem* shown = s.Text(text, dimmed ? Dimmed : White);
            ASSERT_NE(shown, nullptr) << text;
            EXPECT_EQ(shown->x1, 279);
            EXPECT_EQ(shown->y1, y);
            // A dimmed arrow has no shadow; a live one has it two pixels lower right.
            EXPECT_EQ(s.Text(text, Shadow) != nullptr, !dimmed) << text;
            EXPECT_EQ(s.Texts(text).size(), dimmed ? 1u : 2u) << text;
        }
    }
    // At 50 the last eight rows show and the list ends there.
    List(50);
    const DrawnScreen s = Draw();
    // Eight rows from 50 on are 50 to 57, so row 57 is the last one shown and row 49 has just
    // scrolled off the top.
    EXPECT_NE(s.Text(MissionTable[57].listName, 0xFF8C8CFFu), nullptr);
    EXPECT_EQ(s.Text(MissionTable[49].listName, 0xFF8C8CFFu), nullptr);
}

TEST_F(OfflineScreensTest, ArrowUnderTheMouseLightsUpAndPressesWhileHeld) {
    List(5);
    // game.missionRow also tells which arrow the mouse is over, through special values beside the
    // row numbers.
    game.missionRow = MissionListScrollDown;
    DrawnScreen s = Draw();
    EXPECT_EQ(s.Text("< DOWN >", Hover)->y1, 409);
    EXPECT_NE(s.Text("<  UP  >", White), nullptr);
    // The high bit of a key's byte means held down. The pressed label moves two pixels right and
    // down, from 279, 409 to 281, 411, which is where its shadow lies when it is not pressed.
    shell.keys.current[VkLButton] = 0x80;
    s = Draw();
    EXPECT_EQ(s.Text("< DOWN >", Hover)->x1, 281);
    EXPECT_EQ(s.Text("< DOWN >", Hover)->y1, 411);
    // The row is an index into the table, not a place on the screen: with the list scrolled to 5,
    // row 7 is the third line shown.
    game.missionRow = 7;
    s = Draw();
    EXPECT_NE(s.Text(MissionTable[7].listName, 0xFFFF8C8Cu), nullptr);
    EXPECT_EQ(s.Text(MissionTable[6].listName, 0xFFFF8C8Cu), nullptr);
}

TEST_F(OfflineScreensTest, ThumbColoursFollowItsState) {
    List(0);
    // The thumb's top counts from the track's top at 140: 140 + 100 = 240, and 240 + 41 = 281 is
    // its bottom. The inner rectangle is inset by 3 on each side, giving 243 to 278, and has the
    // same colour at a higher alpha.
    game.scrollThumbTop = 100;
    struct Case {
        ScrollThumbState state;
        uint32_t rgb;
    };
    for (const Case& c : {Case{ScrollThumbIdle, 0xC8C828u}, Case{ScrollThumbDragged, 0xC83C28u},
                          Case{ScrollThumbHovered, 0x50C8A0u}}) {
        game.scrollThumbState = c.state;
        const DrawnScreen s = Draw();
        EXPECT_TRUE(s.HasRect(620, 140, 640, 440, 0x50A0A0A0u));
        EXPECT_TRUE(s.HasRect(620, 240, 640, 281, 0xA0000000u | c.rgb)) << c.state;
        EXPECT_TRUE(s.HasRect(623, 243, 637, 278, 0xC8000000u | c.rgb)) << c.state;
    }
    game.scrollThumbLength = -1;
    const DrawnScreen s = Draw();
    EXPECT_EQ(s.Count(DrawnItem::Rect), Draw().Count(DrawnItem::Rect));
    EXPECT_FALSE(s.HasRect(620, 240, 640, 199, 0xA0C8C828u));
}

TEST_F(OfflineScreensTest, AddonListShowsItsRowsAndTheToggle) {
    List(0, 3);
    game.addonListShown = 0;
    DrawnScreen s = Draw();
    // With add-ons present the panel reaches down to 465 instead of 441, which makes room for the
    // toggle line at 439.
    EXPECT_TRUE(s.HasRect(278, 139, 640, 465, Panel));
    const DrawnItem* toggle = s.Text(ToAddonListText, White);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->x1, 279);
    EXPECT_EQ(toggle->y1, 439);
    EXPECT_EQ(toggle->x2, 17);
    EXPECT_EQ(s.Text(ToAddonListText, Shadow)->y1, 441);

    game.addonListShown = 1;
    // The switch value puts the mouse over the toggle. With the button held it shifts by the same
    // two pixels as the arrows, from 279, 439 to 281, 441.
    game.missionRow = MissionListSwitch;
    shell.keys.current[VkLButton] = 0x80;
    s = Draw();
    EXPECT_EQ(s.Text(ToBuiltInListText, Hover)->x1, 281);
    EXPECT_EQ(s.Text(ToBuiltInListText, Hover)->y1, 441);
    EXPECT_NE(s.Text("addon three", 0xFF8C8CFFu), nullptr);
    // "addon three" has index 2, so it is at 170 + 30 * 2 = 230, in the same places as the
    // built-in rows.
    EXPECT_EQ(s.Text("addon three", 0xFF8C8CFFu)->y1, 230);
    EXPECT_FALSE(s.HasText(MissionTable[0].listName));
    // Three rows: both arrows are dimmed.
    EXPECT_NE(s.Text("<  UP  >", Dimmed), nullptr);
    EXPECT_NE(s.Text("< DOWN >", Dimmed), nullptr);
}

TEST_F(OfflineScreensTest, ListFadesInByItsCounterWithoutAdvancingIt) {
    List(0);
    // On the list screen savedListScroll works as the fade-in counter: the veil's alpha is 255 -
    // 40 = 215 = 0xD7. Drawing must leave it at 40, so advancing it is up to the caller.
    shell.savedListScroll = 40;
    const DrawnScreen s = Draw();
    EXPECT_TRUE(s.HasRect(0, 0, 640, 480, 0xD7000000u));
    EXPECT_EQ(shell.savedListScroll, 40);
}

// Briefing and result ---------------------------------------------------

TEST_F(OfflineScreensTest, BriefingHeaderTitleAndPictures) {
    shell.screenState = ScreenStateBriefing;
    game.missionRow = 3;
    shell.frameCounter = 28;  // 28 mod 25 = 3: alpha 255 - 24
    shell.screenFrames = 0;
    DrawnScreen s = Draw();
    // The header pulses with the frame counter, losing 8 of alpha per step: 255 - 3 * 8 = 231 =
    // 0xE7.
    const DrawnItem* header = s.Text("BRIEFING", 0xE7F0DC14u);
    ASSERT_NE(header, nullptr);
    // Eight letters 60 pixels wide, centred on 320, start at 80.
    EXPECT_EQ(header->x1, 320 - 4 * 60);
    EXPECT_EQ(header->y1, 30);
    const DrawnItem* title = s.Text(MissionTable[3].title, 0xFFFF6414u);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y1, 90);
    EXPECT_NE(s.Text("RAIDFALL MODE!", 0xFFFAFAFAu), nullptr);
    // On the briefing screen screenFrames selects the picture layout: 0 gives one picture at 180,
    // 1 gives two at 130 and 300. The second rectangle must be absent here, or a mission with one
    // picture would show a leftover frame.
    EXPECT_TRUE(s.HasRect(10, 10, 630, 470, 0xB4000000u));
    EXPECT_TRUE(s.HasRect(40, 180, 200, 330, 0xF0FFFFFFu));
    EXPECT_FALSE(s.HasRect(40, 300, 200, 450, 0xF0FFFFFFu));

    shell.screenFrames = 1;
    // With the add-on list shown the title comes from the AddonTitle hook, although missionRow is
    // still 3 and valid in the built-in table.
    game.addonListShown = 1;
    s = Draw();
    EXPECT_TRUE(s.HasRect(40, 130, 200, 280, 0xF0FFFFFFu));
    EXPECT_TRUE(s.HasRect(40, 300, 200, 450, 0xF0FFFFFFu));
    EXPECT_EQ(s.Text("THE ADDON", 0xFFFF6414u)->y1, 90);
}

TEST_F(OfflineScreensTest, ResultBannerAndStatistics) {
    shell.screenState = ScreenStateResult;
    game.missionRow = 0;
    // 667 frames must read as 20 seconds, so about 33 frames make a second. The accuracy is 4 hits
    // of 10 rounds, 40.0%.
    game.missionFrames = 667;
    game.statistics = MissionStatistics{10, 4, 1, 1, 0, 0};
    struct Case {
        MissionResult result;
        const char* banner;
        uint32_t colour;
    };
    // The banners' padding spaces are part of the drawn text and have to match exactly.
    for (const Case& c : {Case{MissionWin, "      W I N       ", 0xFF0AFF14u},
                          Case{MissionDefeat, "    DEFEAT     ", 0xFFFF0000u}}) {
        game.missionResult = c.result;
        const DrawnScreen s = Draw();
        const DrawnItem* banner = s.Text(c.banner, c.colour);
        ASSERT_NE(banner, nullptr) << c.banner;
        EXPECT_EQ(banner->y1, 150);
        EXPECT_EQ(s.Text(MissionTable[0].title, 0xFF6478FFu)->y1, 100);
        EXPECT_EQ(s.Text("Time  0min 20sec", White)->y1, 210);
        EXPECT_EQ(s.Text("Rounds fired  10", White)->y1, 260);
        EXPECT_EQ(s.Text("Rounds on target  4", White)->y1, 310);
        EXPECT_EQ(s.Text("Accuracy rate  40.0%", White)->y1, 360);
        EXPECT_EQ(s.Text("Kill  1 / HeadShot  1", White)->y1, 410);
    }
}

// Game screen -----------------------------------------------------------

TEST_F(OfflineScreensTest, FullHudShowsHitPointsAndABarInsteadOfTheStateWord) {
    struct Case {
        int hp;
        const char* bar;
    };
    for (const Case& c : {Case{100, "||||"}, Case{60, "|||    "}, Case{20, "|     "}}) {
        SCOPED_TRACE(c.hp);
        // Each case gets a new world so that the human is set up afresh in slot 0. A new World
        // does not point at the block map yet, so this has to be set before Playing.
        world = std::make_unique<World>();
        world->blocks = map.get();
        Playing(c.hp);
        const DrawnScreen s = Draw();
        const uint32_t health = HealthColor(c.hp, HudFullAlpha);
        const DrawnItem* hp = s.Text("  HP ", health);
        ASSERT_NE(hp, nullptr);
        EXPECT_EQ(hp->x1, 23);
        EXPECT_EQ(hp->y1, 435);
        const DrawnItem* bar = s.Text(c.bar, health);
        ASSERT_NE(bar, nullptr);
        // The bar is centred on 195 with letters 18 pixels wide, so half a letter, 9, is taken off
        // per character. "||||" starts at 195 - 36 = 159 and "|||    ", with seven characters, at
        // 195 - 63 = 132. The trailing spaces therefore affect the position.
        EXPECT_FLOAT_EQ(bar->x1, 195.0f - 9.0f * static_cast<float>(std::string(c.bar).size()));
        EXPECT_FALSE(s.HasText("STATE"));
        EXPECT_FALSE(s.HasText("FINE"));
        EXPECT_TRUE(s.HasText(world->Tables().weaponNames[WeaponMp5]));
    }
}

TEST_F(OfflineScreensTest, ProcessingSpeedBannersAndNoOnlineOverlays) {
    Playing(100);
    shell.fps = 25;
    H(0).state = HumanReloading;
    DrawnScreen s = Draw();
    // The percentage fits fps * 100 / 34 cut to a whole number: 2500 / 34 = 73.5 shows as 73.
    const DrawnItem* speed = s.Text("PROCESSING SPEED 73%", 0xC8FF00FFu);
    ASSERT_NE(speed, nullptr);
    // The text is right-aligned at 635: 20 characters of 14 pixels make 280, so it starts at 355.
    EXPECT_FLOAT_EQ(speed->x1, 635.0f - 20 * 14);
    EXPECT_EQ(s.Text(ReloadingBanner, White)->y1, 300);
    EXPECT_FALSE(s.HasText("RELOADING"));
    H(0).state = HumanSwitching;
    // 30 is the lowest rate without the warning. It has to be set before the scan below, because
    // the warning itself ends in a percent sign and would fail the check.
    shell.fps = 30;
    s = Draw();
    EXPECT_NE(s.Text(SwitchingBanner, White), nullptr);
    for (const std::string& text : s.AllTexts()) {
        EXPECT_EQ(text.find("PROCESSING"), std::string::npos);
        EXPECT_NE(text.back(), '%') << text;  // no speed ratio
        EXPECT_EQ(text.find("TIME"), std::string::npos);
    }
}

TEST_F(OfflineScreensTest, HitFlashShowsOnceAndKeepsAFatalHitsDirection) {
    Playing(50);
    H(0).hitDirection = 30;
    DrawnScreen s = Draw();
    EXPECT_TRUE(s.HasRect(0, 0, 640, 480, 0xC8FF0000u));
    // Drawing the flash resets the direction, which is why the next draw shows none. Drawing
    // therefore changes the human's state here, and the direction has to be set again for the
    // fatal case.
    EXPECT_EQ(H(0).hitDirection, HitDirectionNone);
    s = Draw();
    EXPECT_FALSE(s.HasRect(0, 0, 640, 480, 0xC8FF0000u));

    H(0).hp = 0;
    H(0).hitDirection = 30;
    s = Draw();
    EXPECT_FALSE(s.HasRect(0, 0, 640, 480, 0xC8FF0000u));
    // With no hit points left the flash is skipped and the direction is kept, so code that runs
    // after the draw can still read it.
    EXPECT_EQ(H(0).hitDirection, 30);
    EXPECT_NE(s.Text("    ", HealthColor(0, HudFullAlpha)), nullptr);
}

// The fade-in veil has alpha 255 - frames until it reaches 0: 100 gives 155 = 0x9B. The result's
// veil has the low byte of the frame count: 300 - 256 = 44 = 0x2C and 510 - 256 = 254 = 0xFE. At
// frame 200 both apply, first 55 = 0x37, then 200 = 0xC8.
TEST_F(OfflineScreensTest, GameFadesInThenToBlackAfterTheResult) {
    Playing(100);
    struct Case {
        int32_t frames;
        MissionResult result;
        std::vector<uint32_t> veils;  // full-screen black quads in order
    };
    const Case cases[] = {
        {0, MissionRunning, {0xFF000000u}},
        {100, MissionRunning, {0x9B000000u}},
        {255, MissionRunning, {}},
        {300, MissionWin, {0x2C000000u}},
        {510, MissionDefeat, {0xFE000000u}},
        // A result during the fade-in: both veils.
        {200, MissionDefeat, {0x37000000u, 0xC8000000u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        shell.screenFrames = c.frames;
        game.missionResult = c.result;
        const DrawnScreen s = Draw();
        std::vector<uint32_t> veils;
        // Keeps the untextured black quads over the whole screen, in drawing order, so the HUD's
        // own rectangles and textured quads do not count as veils.
        for (const DrawnItem& i : s.items)
            if (i.kind == DrawnItem::Rect && i.x1 == 0 && i.y1 == 0 && i.x2 == 640 && i.y2 == 480 &&
                (i.colour & 0xFFFFFFu) == 0 && !i.texture)
                veils.push_back(i.colour);
        EXPECT_EQ(veils, c.veils);
        // Drawing reads the frame counter and must not advance it.
        EXPECT_EQ(shell.screenFrames, c.frames);
    }
}

TEST_F(OfflineScreensTest, NoPlayerHumanDrawsNoHudButStillTheScreen) {
    Playing(100);
    game.playerHuman = -1;
    shell.fps = 20;
    const DrawnScreen s = Draw();
    EXPECT_FALSE(s.HasText("  HP "));
    // The speed warning does not depend on the player's human: 2000 / 34 = 58.8 shows as 58.
    EXPECT_TRUE(s.HasText("PROCESSING SPEED 58%"));
}

TEST_F(OfflineScreensTest, MissionMessageIsFaintInItsFirstAndLastFourFrames) {
    CreateSystemFont(device, fonts, 0, 18);
    ASSERT_NE(fonts.font[0], nullptr);
    struct Case {
        int32_t frames;
        uint32_t shadow, text;
    };
    // Each pair of neighbours straddles a change: 3 and 4 where the message turns solid, 162 and
    // 163 where it turns faint again. Both the shadow's and the text's alpha drop.
    const Case cases[] = {
        {0, 0x64000000u, 0x82FFFFFFu},   {3, 0x64000000u, 0x82FFFFFFu},
        {4, 0xC8000000u, 0xFFFFFFFFu},   {162, 0xC8000000u, 0xFFFFFFFFu},
        {163, 0x64000000u, 0x82FFFFFFu}, {166, 0x64000000u, 0x82FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // This test calls the line's drawing function directly instead of Draw, so it has to clear
        // the record itself.
        device.draws.clear();
        DrawMissionMessageLine(device, fonts, "Reach the gate", c.frames);
        const DrawnScreen s = ReadDrawnScreen(device.draws, textures.slot[TexFont]);
        // The shadow must be recorded first, or it would cover the text.
        ASSERT_EQ(s.items.size(), 2u);
        EXPECT_EQ(s.items[0].colour, c.shadow);
        EXPECT_EQ(s.items[1].colour, c.text);
        // Centred on the screen, the shadow one pixel lower right.
        EXPECT_EQ(s.items[0].x1, s.items[1].x1 + 1);
        EXPECT_EQ(s.items[0].y1, s.items[1].y1 + 1);
        EXPECT_NEAR(s.items[1].y1, 340, 0.5);
        // Left plus right edge is 640 when the middle is at 320; the tolerance of 2 leaves room
        // for rounding the text's width.
        EXPECT_NEAR(s.items[1].x1 + s.items[1].x2, 640, 2);
    }
    // The cast gives both list elements the type const char*; a bare nullptr has a type of its own
    // and the loop's list type could not be deduced.
    for (const char* nothing : {static_cast<const char*>(nullptr), ""}) {
        device.draws.clear();
        DrawMissionMessageLine(device, fonts, nothing, 50);
        EXPECT_TRUE(device.draws.empty());
    }
    ReleaseSystemFont(device, fonts, 0);
}

// Floating texts ----------------------------------------------------------

TEST_F(OfflineScreensTest, FloatingTextsAreDrawnAtTheirAgeAndNeverAgedByDrawing) {
    for (ScreenState state :
         {ScreenStateOpening, ScreenStateMenu, ScreenStatePlaying, ScreenStateResult}) {
        SCOPED_TRACE(state);
        shell.screenState = state;
        // The table outlives each round of the loop, so it is emptied for the new text to get slot
        // 0 and start at age 0 again.
        ClearFloatingTexts(floating);
        ASSERT_EQ(AddFloatingText(floating, 130, 340, 20, 20, "made by", 255, 255, 255), 0);
        AgeFloatingTexts(floating);  // the frame's ageing: age 1
        // At age 1 the text's alpha is 8. If drawing aged it, the second draw would already have
        // another alpha and the lookup by colour would fail.
        for (int draw = 0; draw < 3; ++draw) {
            const DrawnScreen s = Draw();
            const DrawnItem* t = s.Text("made by", 0x08FFFFFFu);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->x1, 130);
        }
        EXPECT_EQ(floating.slot[0].age, 1);
    }
}

}  // namespace
