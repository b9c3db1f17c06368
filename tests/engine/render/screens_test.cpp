// The screens into a recording device, read back as texts, rectangles and
// lines: what each state shows, where and in which colour, in which order,
// and what the fades and the message log are asked for.
#include "engine/render/screens.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "data/map_table.h"
#include "engine/render/hud.h"
#include "engine/shell/shell.h"
#include "engine/world/humans.h"
#include "tests/engine/drawn_screen.h"
#include "tests/engine/recorded_tables.h"
#include "tests/engine/screen_fixture.h"

namespace {

constexpr uint32_t White = 0xFFFFFFFFu;

// Every mesh slot holds one triangle, so that mesh draws show up.
struct ScreensTest : ::testing::Test, ScreenWorldFixture, RecordedMeshes {
    // Holds the log requests of the latest Draw as text, name first and then the arguments, so
    // that a test can compare the whole list at once.
    RecordingScreenLog log;
    int cursorX = 0, cursorY = 0;

    ScreensTest() {
        // Only these slots get a texture here. The tests tell title, scope and sky draws apart by
        // comparing texture pointers.
        MakeTextures({TexFont, TexTitle, TexScope, TexSky});
        config.blood = 1;
        shell.speedRatio = 1.0f;
    }

    // Draws one frame and returns only what that frame produced, since the device's draws and the
    // log are emptied first. Shell, world and floating texts live in the fixture and carry over,
    // so counters advance from call to call. The font texture lets the reader tell glyph quads
    // from other rectangles. Items belong to the returned screen: look them up again after
    // assigning a new one.
    DrawnScreen Draw() {
        device.draws.clear();
        log.calls.clear();
        ScreenContext screen{shell, config, *world, players, textures, meshes, floating, log};
        screen.cursorX = cursorX;
        screen.cursorY = cursorY;
        DrawScreen(device, screen);
        return ReadDrawnScreen(device.draws, textures.slot[TexFont]);
    }

    // In the menu, screenFrames holds the first row of the list, not a frame count. MapListNone
    // keeps every row and button unlit until a test chooses one.
    void ServerMenu(int32_t scroll) {
        shell.screenState = ScreenStateMenu;
        shell.netRole = NetRoleServer;
        shell.screenFrames = scroll;
        shell.mapIndex = MapListNone;
    }

    // A client playing with its own human in slot 0 holding an MP5 (30/60)
    // in slot 1, the camera at its eyes looking along +z.
    void Playing() {
        shell.netRole = NetRoleClient;
        // Must come before the assignments below, which adjust the human it provides. A fatal
        // failure inside leaves only this method, not the test that called it.
        ASSERT_NO_FATAL_FAILURE(PlayingWithAnMp5());
        Human& h = H(0);
        h.loaded[1] = 30;
        h.reserve[1] = 60;
        h.hp = 100;
        h.aimError = 2;  // the MP5's least error: spread 0
        h.moveError = 0;
        h.ownerPlayer = 0;
        // The own human is reached in two steps, from the player slot to its record and from there
        // to the human index, so both links are set.
        players.ownPlayerSlot = 0;
        players.records[0].human = 0;
    }
};

// Menu -----------------------------------------------------------------

struct ListCase {
    // Scroll is the list position to set, firstRow the map expected on the top line, and the flags
    // tell which scroll buttons must appear.
    int32_t scroll;
    int firstRow;
    bool up, down;
};

TEST_F(ScreensTest, ServerMenuShowsSixRowsFromTheScrollAndOnlyTheButtonsThatMove) {
    // The top, a middle position and the end of the list. With scroll 7 the six rows are 7 to 12
    // and no way down is offered.
    const ListCase cases[] = {{0, 0, false, true}, {3, 3, true, true}, {7, 7, true, false}};
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.scroll);
        ServerMenu(c.scroll);
        const DrawnScreen s = Draw();
        for (int row = 0; row < MapCount; ++row) {
            const bool shown = row >= c.firstRow && row < c.firstRow + 6;
            const DrawnItem* name = s.Text(MapTable[row].listName, 0xFF8C8CFFu);
            ASSERT_EQ(name != nullptr, shown) << row;
            if (!shown) continue;
            // Rows are 30 pixels apart, counted from the first one shown: with scroll 3, map 5
            // stands at 250 + 60 = 310.
            const float y = static_cast<float>(250 + 30 * (row - c.firstRow));
            EXPECT_EQ(name->x1, 280);
            EXPECT_EQ(name->y1, y);
            // For a text item x2 and y2 hold the size of one glyph cell, not the far corner as
            // they do for a rectangle.
            EXPECT_EQ(name->x2, 20);
            EXPECT_EQ(name->y2, 25);
            // Each name is drawn a second time in translucent black, one pixel right and down, so
            // the colour is needed to find the right copy.
            const DrawnItem* shadow = s.Text(MapTable[row].listName, 0x82000000u);
            ASSERT_NE(shadow, nullptr);
            EXPECT_EQ(shadow->x1, 281);
            EXPECT_EQ(shadow->y1, y + 1);
        }
        EXPECT_EQ(s.HasText("<  UP  >"), c.up);
        EXPECT_EQ(s.HasText("< DOWN >"), c.down);
        EXPECT_EQ(log.calls, std::vector<std::string>{"DrawRecentLogLines 5 100 6"});
    }
}

TEST_F(ScreensTest, MapUnderTheMouseAndScrollButtonsLightUpAndPress) {
    // Scroll 3 is a middle position, so both buttons are on screen, and map 4 is among the visible
    // rows 3 to 8.
    ServerMenu(3);
    shell.mapIndex = 4;
    DrawnScreen s = Draw();
    EXPECT_NE(s.Text(MapTable[4].listName, 0xFFFF8C8Cu), nullptr);
    EXPECT_EQ(s.Text(MapTable[3].listName, 0xFFFF8C8Cu), nullptr);
    const DrawnItem* up = s.Text("<  UP  >", White);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->x1, 279);
    EXPECT_EQ(up->y1, 219);
    EXPECT_EQ(up->x2, 25);

    // mapIndex names whatever is under the mouse, so the two buttons have values of their own
    // beside the map numbers.
    shell.mapIndex = MapListScrollUp;
    s = Draw();
    up = s.Text("<  UP  >", 0xFF64FFFFu);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->y1, 219);
    // The high bit marks a key as held. A held mouse button moves the lit button by two pixels
    // each way, from 279, 219 to 281, 221.
    shell.keys.current[VkLButton] = 0x80;
    s = Draw();
    up = s.Text("<  UP  >", 0xFF64FFFFu);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->x1, 281);
    EXPECT_EQ(up->y1, 221);
    // The other button must stay at 429 while the mouse button is held, since only the one under
    // the mouse is pressed. Its shadow lies two pixels lower.
    const DrawnItem* down = s.Text("< DOWN >", White);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->y1, 429);
    EXPECT_EQ(s.Text("< DOWN >", 0x82000000u)->y1, 431);

    shell.mapIndex = MapListScrollDown;
    s = Draw();
    EXPECT_EQ(s.Text("< DOWN >", 0xFF64FFFFu)->y1, 431);
}

TEST_F(ScreensTest, ClientMenuShowsTheWholeLogInsteadOfTheList) {
    ServerMenu(0);
    // Changed after ServerMenu, which sets the server role. The list state stays the same, so the
    // role alone must hide the list and ask for the whole log.
    shell.netRole = NetRoleClient;
    const DrawnScreen s = Draw();
    for (int row = 0; row < MapCount; ++row)
        EXPECT_FALSE(s.HasText(MapTable[row].listName));
    EXPECT_FALSE(s.HasText("< DOWN >"));
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawMessageLog 5 100"});
}

TEST_F(ScreensTest, MenuTitleVersionAndMouseCrossInTheirPlaces) {
    ServerMenu(0);
    cursorX = 100;
    cursorY = 200;
    const DrawnScreen s = Draw();
    // The faint title first, then the opaque one over the top left.
    ASSERT_FALSE(s.items.empty());
    // The faint title must be the first item so that everything else lies over it. Its top edge is
    // above the screen, at -20.
    const DrawnItem& faint = s.items.front();
    EXPECT_EQ(faint.kind, DrawnItem::Rect);
    EXPECT_EQ(faint.texture, textures.slot[TexTitle]);
    EXPECT_EQ(faint.colour, 0x19FFFFFFu);
    EXPECT_EQ(faint.y1, -20);
    EXPECT_TRUE(s.HasRect(20, 10, 440, 90, White));

    const DrawnItem* version = s.Text("1.8", White);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->x1, 575);  // ends at 635
    EXPECT_EQ(version->y1, 64);
    EXPECT_EQ(s.Text("1.8", 0x82000000u)->x1, 577);
    const DrawnItem* title = s.Text("ONLINEtest", 0xFFFF0078u);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x1, 445);
    EXPECT_EQ(title->y1, 20);
    EXPECT_EQ(title->x2, 18);
    EXPECT_EQ(title->y2, 28);
    EXPECT_NE(s.Text("ONLINEtest", 0x9680003Cu), nullptr);

    EXPECT_TRUE(s.HasLine(0, 200, 640, 200, 0xC8FF0000u));
    EXPECT_TRUE(s.HasLine(100, 0, 100, 480, 0xC8FF0000u));
    // Each line of the cross has a faint band three pixels wide around it: for x = 100 the band
    // runs from 99 up to, but not including, 102.
    EXPECT_TRUE(s.HasRect(99, 0, 102, 480, 0x3CFF0000u));
    EXPECT_TRUE(s.HasRect(0, 199, 640, 202, 0x3CFF0000u));
    // The state left on the device after drawing is checked too: fog off and the screen vertex
    // format selected.
    EXPECT_EQ(device.GetRenderState(StateFog), 0u);
    EXPECT_EQ(device.GetVertexFormat(), FormatXyzrhwDiffuseTex1);
}

TEST_F(ScreensTest, ScoreTableWhileF12IsHeldInTheMenu) {
    ServerMenu(0);
    EXPECT_FALSE(Draw().HasText("  S   K   D PING NAME"));
    shell.keys.current[VkF12] = 0x80;
    EXPECT_TRUE(Draw().HasText("  S   K   D PING NAME"));
}

// The pointer to member lets one loop drive both fades. The menu fades with savedListScroll
// because screenFrames is its list position; a round fades with screenFrames.
struct FadeCase {
    ScreenState state;
    int32_t ShellState::*counter;
};

TEST_F(ScreensTest, MenuAndRoundFadeInFromBlackOver64DrawnFrames) {
    const FadeCase cases[] = {{ScreenStateMenu, &ShellState::savedListScroll},
                              {ScreenStatePlaying, &ShellState::screenFrames}};
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.state);
        shell.screenState = c.state;
        shell.*c.counter = 0;
        int veiled = 0;
        for (int frame = 0; frame < 100; ++frame) {
            // Read before Draw, which advances the counter. The numbers fit a step of 4 for each
            // drawn frame: alpha 255, 251 and so on to 3, then the counter rests at 256. From
            // there the subtraction wraps and the loop looks for an opaque black veil, which would
            // push the count past 64.
            const uint32_t alpha = 255u - static_cast<uint32_t>(shell.*c.counter);
            const DrawnScreen s = Draw();
            if (s.HasRect(0, 0, 640, 480, alpha << 24)) ++veiled;
        }
        EXPECT_EQ(veiled, 64);
        EXPECT_EQ(shell.*c.counter, 256);
    }
}

TEST_F(ScreensTest, EveryScreenButConnectingEndsWithFloatingTextsAndBrightness) {
    config.brightness = 10;
    for (ScreenState state : {ScreenStateMenu, ScreenStatePlaying}) {
        SCOPED_TRACE(state);
        shell.screenState = state;
        // Emptied for each state so that the text is new again and is seen at the opacity of its
        // first drawn frame.
        ClearFloatingTexts(floating);
        AddFloatingText(floating, 10, 20, 8, 8, "HELLO", 255, 0, 0);
        const DrawnScreen s = Draw();
        ASSERT_GE(s.items.size(), 2u);
        // Order matters here: brightness is the last item so that it covers everything, and the
        // floating text comes right before it.
        const DrawnItem& last = s.items.back();
        EXPECT_EQ(last.kind, DrawnItem::Rect);
        EXPECT_EQ(last.colour, 0x32FFFFFFu);  // brightness 10: alpha 50
        const DrawnItem& text = s.items[s.items.size() - 2];
        EXPECT_EQ(text.text, "HELLO");
        EXPECT_EQ(text.colour, 0x08FF0000u);  // first drawn frame: opacity 8
    }
}

TEST_F(ScreensTest, ConnectingShowsOnlyTheLog) {
    shell.screenState = ScreenStateConnecting;
    // Brightness and a floating text are set up so that their absence below means something;
    // without them an empty screen would prove little.
    config.brightness = 10;
    AddFloatingText(floating, 10, 20, 8, 8, "HELLO", 255, 0, 0);
    const DrawnScreen s = Draw();
    EXPECT_TRUE(s.items.empty());
    EXPECT_EQ(s.otherDraws, 0);
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawMessageLog 10 10"});
    EXPECT_EQ(device.GetRenderState(StateFog), 0u);
    EXPECT_EQ(device.GetVertexFormat(), FormatXyzrhwDiffuseTex1);
    EXPECT_EQ(floating.slot[0].age, 0);  // not aged either
}

// Score table ----------------------------------------------------------

TEST_F(ScreensTest, ScoreTableLinesInEachRecordsColourWithJoinedSlotNumbers) {
    // Three rows with a gap: slot 1 is left as it is, which shows how an unused record is printed
    // and that it gets no slot number.
    players.maxPlayers = 3;
    PlayerRecord& a = players.records[0];
    std::strcpy(a.name, "alice");
    a.joined = 1;
    a.score = 3;
    a.kills = 4;
    a.deaths = 1;
    a.ping = 35;
    a.colour = 0xFFFF3C3Cu;
    PlayerRecord& c = players.records[2];
    std::strcpy(c.name, "carol");
    c.joined = 1;
    c.score = -2;
    // Four digits fill the ping column, so the expected line shows that the columns still line up
    // at that width.
    c.ping = 1234;
    c.colour = 0xFF6464FFu;
    device.draws.clear();
    // DrawScoreboard is called directly here, without DrawScreen around it, so the test prepares
    // the device state itself.
    BeginScreenDrawing(device);
    DrawScoreboard(device, textures, players, 47, 100);
    const DrawnScreen s = ReadDrawnScreen(device.draws, textures.slot[TexFont]);
    EXPECT_TRUE(s.HasRect(47, 100, 593, 380, 0xA0000000u));
    const DrawnItem* header = s.Text("  S   K   D PING NAME", 0xFF64FF64u);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->x1, 47);
    EXPECT_EQ(header->y1, 100);
    const DrawnItem* line = s.Text("  3   4   1   35 alice", 0xFFFF3C3Cu);
    ASSERT_NE(line, nullptr);
    // Slot n stands at 100 + 20 * (n + 1), below the header: slot 0 at 120 and slot 2 at 160. An
    // unused slot keeps its line.
    EXPECT_EQ(line->y1, 120);
    EXPECT_EQ(line->x2, 14);
    EXPECT_NE(s.Text("  0   0   0   -1 <none>", 0x3CFFFFFFu), nullptr);
    EXPECT_NE(s.Text(" -2   0   0 1234 carol", 0xFF6464FFu), nullptr);
    const DrawnItem* slot0 = s.Text("0", 0x8CFFFFFFu);
    ASSERT_NE(slot0, nullptr);
    EXPECT_EQ(slot0->x1, 569);
    EXPECT_EQ(slot0->y1, 120);
    EXPECT_EQ(slot0->x2, 12);
    EXPECT_EQ(s.Texts("1").size(), 0u);  // slot 1 is not joined
    EXPECT_EQ(s.Text("2", 0x8CFFFFFFu)->y1, 160);
    // One header, three player lines and the numbers of the two joined slots; any further text
    // would fail the count.
    EXPECT_EQ(s.Count(DrawnItem::Text), 1 + 3 + 2);
}

TEST_F(ScreensTest, HostilePlayerLimitAndUnterminatedNamesStayInsideTheRecords) {
    // Filling the whole array leaves no terminating zero, so the drawing code has to stop at the
    // field's size. The expected line below has exactly 20 letters.
    for (int i = 0; i < PlayerRecordCount; ++i)
        std::memset(players.records[i].name, 'x', sizeof players.records[i].name);
    for (int32_t limit : {1000, 13, -5, 0}) {
        SCOPED_TRACE(limit);
        players.maxPlayers = limit;
        device.draws.clear();
        BeginScreenDrawing(device);
        DrawScoreboard(device, textures, players, 47, 100);
        const DrawnScreen s = ReadDrawnScreen(device.draws, textures.slot[TexFont]);
        // The limit is held between 0 and 12: 1000 and 13 both give 12 rows, -5 gives none. The
        // header is drawn in each case, and no slot numbers appear since no record is joined.
        const int rows = limit > 12 ? 12 : limit < 0 ? 0 : limit;
        EXPECT_EQ(s.Count(DrawnItem::Text), 1 + rows);
        if (rows > 0) {
            EXPECT_NE(s.Text("  0   0   0   -1 " + std::string(20, 'x'), 0x3CFFFFFFu), nullptr);
        }
    }
}

// Game screen ----------------------------------------------------------

struct HealthShown {
    int16_t hp;
    uint8_t state;
    const char* word;
    uint32_t colour;
    float wordX;
};

TEST_F(ScreensTest, FullHudShowsAmmunitionHealthAndWeaponName) {
    Playing();
    const HealthShown cases[] = {
        {100, HumanAlive, "FINE", 0xFF00FF00u, 159},
        {60, HumanAlive, "CAUTION", 0xFFCBFF00u, 132},
        {30, HumanAlive, "DANGER", 0xFFFF9800u, 141},
        {-5, HumanDying, "DEAD", 0xFFFF0000u, 159},
    };
    for (const HealthShown& c : cases) {
        SCOPED_TRACE(c.word);
        // Health and state are set together, since the last case pairs negative health with a
        // dying human.
        H(0).hp = c.hp;
        H(0).state = c.state;
        const DrawnScreen s = Draw();
        const DrawnItem* state = s.Text("STATE", c.colour);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->x1, 23);
        EXPECT_EQ(state->y1, 435);
        EXPECT_EQ(state->x2, 18);
        EXPECT_EQ(state->y2, 24);
        const DrawnItem* word = s.Text(c.word, c.colour);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->x1, c.wordX);  // centred between 120 and 270
        EXPECT_EQ(word->y1, 435);
    }
    // The human is still the dying one from the last case; rounds, weapon name and panel frame are
    // expected all the same.
    const DrawnScreen s = Draw();
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBB30"
    // would be read as one oversized character.
    const DrawnItem* ammo = s.Text(
        "\xBB"
        "30 \xBA"
        "60",
        White);
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(ammo->x1, 23);
    EXPECT_EQ(ammo->y1, 385);
    EXPECT_EQ(ammo->x2, 24);
    const DrawnItem* name = s.Text("MP5         ", White);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x1, 394);
    EXPECT_EQ(name->y1, 386);
    EXPECT_EQ(name->x2, 16);
    EXPECT_EQ(name->y2, 20);
    const DrawnItem* frame = s.Text("\xB3\xB4\xB4\xB6\xB7\xB7\xB7\xB8\xB9", 0x96FFFFFFu);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->y1, 425);
    int frameRows = 0;
    // Counts the panel rows by their shared colour, so a missing or additional row is noticed
    // without spelling out each one.
    for (const DrawnItem& i : s.items)
        frameRows += i.kind == DrawnItem::Text && i.colour == 0x96FFFFFFu;
    EXPECT_EQ(frameRows, 7);
}

TEST_F(ScreensTest, BorderHudFramesTheScreenInTheHealthColourAndNoneShowsNothing) {
    Playing();
    H(0).hp = 60;
    shell.view.hudMode = HudBorder;
    DrawnScreen s = Draw();
    // The lines take the colour of health 60, CBFF00, with alpha A0, and run along the last
    // visible column and row, 639 and 479.
    EXPECT_TRUE(s.HasLine(0, 0, 639, 0, 0xA0CBFF00u));
    EXPECT_TRUE(s.HasLine(0, 479, 639, 479, 0xA0CBFF00u));
    EXPECT_TRUE(s.HasLine(0, 0, 0, 479, 0xA0CBFF00u));
    EXPECT_TRUE(s.HasLine(639, 0, 639, 479, 0xA0CBFF00u));
    EXPECT_TRUE(s.HasRect(8, 448, 228, 474, 0x3C0A0A0Au));
    const DrawnItem* name = s.Text("MP5         ", White);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x1, 10);
    EXPECT_EQ(name->y1, 450);
    EXPECT_EQ(name->x2, 18);
    EXPECT_FALSE(s.HasText("STATE"));

    // With no HUD even the weapon name goes, which the border mode still shows.
    shell.view.hudMode = HudNone;
    s = Draw();
    EXPECT_FALSE(s.HasText("MP5         "));
    EXPECT_FALSE(s.HasText("STATE"));
    EXPECT_FALSE(s.HasLine(0, 0, 639, 0, 0xA0CBFF00u));
}

TEST_F(ScreensTest, ReloadAndSwitchBannersAndTheSpeedMeter) {
    Playing();
    H(0).state = HumanReloading;
    shell.speedRatio = 0.987f;
    DrawnScreen s = Draw();
    const DrawnItem* banner = s.Text("RELOADING", White);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->x1, 176);
    EXPECT_EQ(banner->y1, 300);
    EXPECT_EQ(s.Text("RELOADING", 0x78000000u)->x1, 179);
    EXPECT_FALSE(s.HasText("CHANGING"));
    // The ratio 0.987 is printed as a percentage with one decimal. Five characters ending at 635
    // and starting at 565 make cells of 14 pixels.
    const DrawnItem* speed = s.Text("98.7%", 0xC8FF00FFu);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->x1, 565);  // ends at 635
    EXPECT_EQ(speed->y1, 5);

    // The same human moves from one state to the other, so the first banner must vanish as the
    // second appears.
    H(0).state = HumanSwitching;
    s = Draw();
    EXPECT_TRUE(s.HasText("CHANGING"));
    EXPECT_FALSE(s.HasText("RELOADING"));
}

// One setting of weapon, zoom, view and option, with the single crosshair it must give. The word
// in shows is compared below, so a new case has to use one of the five listed.
struct CrosshairCase {
    const char* name;
    int8_t weapon;
    int32_t zoom;
    int32_t firstPerson;
    uint8_t option;
    int8_t aimError;
    const char* shows;  // sniper, zoom, spread0, spread1, none
};

TEST_F(ScreensTest, CrosshairByScopeZoomOptionAndMagazine) {
    Playing();
    const CrosshairCase cases[] = {
        {"sniper unzoomed", WeaponPsg1, 0, 1, 0, 0, "none"},
        {"sniper zoomed", WeaponPsg1, 1, 1, 0, 0, "sniper"},
        {"zoom scope zoomed", WeaponAug, 1, 1, 0, 2, "zoom"},
        {"zoom scope unzoomed", WeaponAug, 0, 1, 0, 2, "spread0"},
        {"rifle", WeaponMp5, 0, 1, 0, 2, "spread0"},
        {"rifle, option 1", WeaponMp5, 0, 1, 1, 2, "spread1"},
        {"rifle, option 2", WeaponMp5, 0, 1, 2, 2, "none"},
        {"no weapon", WeaponNone, 0, 1, 0, 0, "none"},
        {"third person", WeaponMp5, 0, 0, 0, 2, "none"},
    };
    for (const CrosshairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The weapon goes into slot 1, the one Playing has in hand, and replaces the MP5 for this
        // case.
        H(0).weapon[1] = c.weapon;
        H(0).aimError = c.aimError;
        shell.zoom = c.zoom;
        shell.view.firstPerson = c.firstPerson;
        config.crosshairChange = c.option;
        const DrawnScreen s = Draw();
        const std::string shows = c.shows;
        // One telling mark stands for each crosshair. Every mark is checked both ways, so a case
        // fails when a second crosshair is drawn along with the right one.
        EXPECT_EQ(s.HasLine(0, 240, 640, 240, 0xFF000000u), shows == "sniper");
        EXPECT_EQ(s.HasLine(316, 240, 270, 240, 0xFF000000u), shows == "zoom");
        EXPECT_EQ(s.HasLine(317, 240, 306, 240, 0xFFFF0000u), shows == "spread0");
        EXPECT_EQ(s.HasText("\xBD"), shows == "spread0");
        EXPECT_EQ(s.HasLine(316, 244, 325, 244, 0xFFFF0000u), shows == "spread1");
        // The scope picture covers the screen whenever first person is zoomed.
        bool scope = false;
        for (const DrawnItem& i : s.items)
            scope |= i.kind == DrawnItem::Rect && i.texture == textures.slot[TexScope];
        // The picture depends on zoom and first person alone here, not on which crosshair the
        // weapon has.
        EXPECT_EQ(scope, c.zoom && c.firstPerson == 1);
    }
}

TEST_F(ScreensTest, SpreadCrosshairOpensWithTheErrorAndItsBarsFadeOut) {
    Playing();
    // Spread is the aim error less the weapon's least error, 7 - 2 = 5. The glyph crosshair is
    // already down to alpha 0x50 at that value.
    H(0).aimError = 7;  // MP5: least error 2, spread 5
    DrawnScreen s = Draw();
    EXPECT_EQ(s.Text("\xBD", 0x50FFFFFFu)->x1, 300);
    EXPECT_EQ(s.Text("\xBE", 0x50FFFFFFu)->x1, 309);
    EXPECT_EQ(s.Text("\xBE", 0x50FFFFFFu)->y1, 225);

    config.crosshairChange = 1;
    // The largest spread at which the bars still show. The numbers fit alpha 255 - 7 * spread: 36
    // leaves 3, and 37 would fall below zero. The bars stand at 320 - 40 and 320 + 40, which is 4
    // + spread from the middle.
    H(0).aimError = 38;  // spread 36
    s = Draw();
    EXPECT_TRUE(s.HasLine(280, 218, 280, 262, 0x03FF0000u));
    EXPECT_TRUE(s.HasLine(360, 218, 360, 262, 0x03FF0000u));
    EXPECT_TRUE(s.HasLine(335, 255, 340, 260, 0xB4FF0000u));
    EXPECT_TRUE(s.HasLine(320, 240, 320, 244, 0x8CFF0000u));
    H(0).aimError = 39;  // spread 37: the bars are gone
    s = Draw();
    // Only the four lines that do not fade with the spread remain, so the bars must be left out
    // altogether and not drawn with a wrapped alpha.
    EXPECT_EQ(s.Count(DrawnItem::Line), 4);
    EXPECT_TRUE(s.HasLine(305, 255, 300, 260, 0xB4FF0000u));

    // A pistol whose aim error has not been raised to its least error yet.
    H(0).weapon[1] = WeaponM92f;
    H(0).aimError = 0;  // spread -4
    s = Draw();
    // With spread -4 the distance 4 + spread is 0, so the bars meet at x = 320. Their half height,
    // 4 + spread / 2, is 2, which gives 238 to 242. Alpha stays at 255 and does not run over.
    EXPECT_TRUE(s.HasLine(320, 238, 320, 242, 0xFFFF0000u));
}

TEST_F(ScreensTest, WeaponIconsInTheirOwnViewOnlyInTheFullHud) {
    Playing();
    // 45 frames for 90 degrees is a turn of 2 degrees a frame. A quarter turn is easy to check, as
    // the x axis then lies wholly along z.
    shell.frameCounter = 45;  // 90 degrees into its turn
    Draw();
    // Read after the frame has ended, so this is the projection left behind by the last pass that
    // set one, which is the icons' own.
    const Matrix projection = device.GetTransform(TransformProjection);
    const Matrix expected = MatrixPerspectiveFovLH(1.0471973f, 1.3333334f, 0.1f, 10.0f);
    EXPECT_EQ(std::memcmp(&projection, &expected, sizeof expected), 0);
    // The last two mesh draws: the other weapon (M92F) at half size, then the
    // one in hand (MP5) at full size.
    std::vector<Matrix> meshDraws;
    // A vertex buffer marks a mesh draw; the HUD's rectangles and glyphs have none and are
    // skipped.
    for (const RecordedDraw& d : device.draws)
        if (d.vertexBuffer) meshDraws.push_back(d.world);
    ASSERT_GE(meshDraws.size(), 2u);
    const Matrix& other = meshDraws[meshDraws.size() - 2];
    const Matrix& inHand = meshDraws.back();
    const WeaponSpec* entry = world->Tables().weaponSpec;
    // Row 3 of the world matrix holds the translation, here the icon's fixed place in its own
    // view.
    EXPECT_FLOAT_EQ(other.m[3][0], 1.5f);
    EXPECT_FLOAT_EQ(other.m[3][1], -1.3f);
    EXPECT_FLOAT_EQ(other.m[3][2], 2.5f);
    // Turned a quarter about y, so x maps onto -z at the weapon's scale.
    EXPECT_NEAR(other.m[0][2], -entry[WeaponM92f].scalePercent * 0.005f, 1e-5);
    EXPECT_FLOAT_EQ(inHand.m[3][0], 1.1f);
    EXPECT_FLOAT_EQ(inHand.m[3][1], -1.2f);
    EXPECT_NEAR(inHand.m[0][2], -entry[WeaponMp5].scalePercent * 0.01f, 1e-4);

    shell.view.hudMode = HudBorder;
    // The identity serves as a marker. If the icon pass ran in this mode it would replace it, so
    // finding it unchanged shows the pass was skipped.
    device.SetTransform(TransformProjection, MatrixIdentity());
    Draw();
    const Matrix untouched = device.GetTransform(TransformProjection);
    const Matrix identity = MatrixIdentity();
    EXPECT_EQ(std::memcmp(&untouched, &identity, sizeof identity), 0);
}

TEST_F(ScreensTest, HitFlashShowsForALivingHumanAndLeavesTheResetToTheFrame) {
    Playing();
    H(0).hitDirection = 90;
    H(0).hp = 50;
    EXPECT_TRUE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));
    EXPECT_EQ(H(0).hitDirection, 90);  // drawing changes no world state
    // ResetHitFlash looks at whether the frame was drawn. Since this one was, the flash has been
    // seen and the hit can be cleared with nothing owed.
    shell.frameDrawn = 1;
    ResetHitFlash(*world, shell);
    EXPECT_FALSE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));

    H(0).hitDirection = 90;
    H(0).hp = 0;  // a fatal hit: no flash, the direction stays for the fall
    EXPECT_FALSE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));
    // The reset depends on health as well: with 0 left the direction must survive it, even though
    // the frame counts as drawn.
    ResetHitFlash(*world, shell);
    EXPECT_EQ(H(0).hitDirection, 90);
}

TEST_F(ScreensTest, AHitInAnUndrawnFrameFlashesInTheNextDrawnOne) {
    Playing();
    H(0).hp = 50;
    // A hit arrives in a skipped frame: the world's hit is taken off at once,
    // the flash waits for the next drawn frame, and only for that one.
    H(0).hitDirection = 90;
    shell.frameDrawn = 0;
    // Clears the direction in the world but keeps the flash as owed on the shell's side, which is
    // why the next Draw shows red without a direction set.
    ResetHitFlash(*world, shell);
    EXPECT_EQ(H(0).hitDirection, HitDirectionNone);
    EXPECT_TRUE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));
    shell.frameDrawn = 1;
    // Now the frame counts as drawn, so the owed flash is used up and the following Draw is free
    // of it.
    ResetHitFlash(*world, shell);
    EXPECT_FALSE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));

    // Owed from the game screen, it is dropped when the screen goes away.
    H(0).hitDirection = 90;
    shell.frameDrawn = 0;
    ResetHitFlash(*world, shell);
    // frameDrawn is still 0 here, so it is the change of screen that drops the owed flash and not
    // a drawn frame.
    shell.screenState = ScreenStateMenu;
    ResetHitFlash(*world, shell);
    shell.screenState = ScreenStatePlaying;
    EXPECT_FALSE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));

    // A human that has died since is not flashed.
    H(0).hitDirection = 90;
    shell.frameDrawn = 0;
    ResetHitFlash(*world, shell);
    // Health is lowered after the flash became owed, so it has to be looked at again when drawing.
    H(0).hp = 0;
    EXPECT_FALSE(Draw().HasRect(0, 0, 640, 480, 0xC8FF0000u));
}

TEST_F(ScreensTest, ClientNameTagOfThePlayerInSight) {
    Playing();
    std::strcpy(players.records[3].name, "bob");
    // Placed on the +z axis, straight ahead of the camera that Playing sets up, so that it is the
    // one in sight.
    const int other = Spawn(0, 0, 5, 0, 1);
    H(other).ownerPlayer = 3;
    DrawnScreen s = Draw();
    const DrawnItem* tag = s.Text("bob:ENEMY", 0xFF6464FFu);
    ASSERT_NE(tag, nullptr);
    // The tag is centred on 320: nine characters of 14 pixels, half of which is 9 * 7 = 63, so it
    // starts at 257.
    EXPECT_EQ(tag->x1, 320 - 9 * 7);
    EXPECT_EQ(tag->y1, 330);
    EXPECT_EQ(tag->x2, 14);
    EXPECT_EQ(tag->y2, 16);
    EXPECT_EQ(s.Text("bob:ENEMY", 0x78000000u)->y1, 331);

    H(other).team = 0;
    EXPECT_NE(Draw().Text("bob:FRIENDLY", 0xFFFF3C3Cu), nullptr);
    // A replay shows team names, also once its playback has ended.
    shell.replayMode = true;
    shell.replayState = ReplayNone;
    EXPECT_NE(Draw().Text("bob:RED", 0xFFFF3C3Cu), nullptr);
    // A team number without a name or colour of its own must fall back to a fixed word in white.
    H(other).team = 9;
    EXPECT_NE(Draw().Text("bob:UNKNOWN", White), nullptr);

    // No candidate at all: nothing, and nothing read for it.
    H(other).state = HumanDead;
    for (const std::string& text : Draw().AllTexts())
        EXPECT_EQ(text.find("bob"), std::string::npos) << text;
}

TEST_F(ScreensTest, ServerShowsTheViewedPlayersNameTimeAndDebugLinesOnF9) {
    Playing();
    shell.netRole = NetRoleServer;
    std::strcpy(players.records[0].name, "eve");
    H(0).hp = 77;
    players.roundTimeLeft = 42;
    players.activeConnections = 2;
    // Every record gets different values, so a wrong order or a skipped record changes the
    // expected lines.
    for (int i = 0; i < PlayerRecordCount; ++i) {
        players.outgoingQueued[i] = i;
        players.kickScore[i] = 0.9f + static_cast<float>(i);
        players.stateRate[i] = -0.5f * static_cast<float>(i);
    }
    DrawnScreen s = Draw();
    const DrawnItem* tag = s.Text("eve 77", 0xFFFF3C3Cu);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->y1, 250);
    // Six characters of 14 pixels centred on 320: half the width is 3 * 14 = 42, so the start is
    // 278.
    EXPECT_EQ(tag->x1, 320 - 3 * 14);
    const DrawnItem* time = s.Text("TIME 42", 0xC8FFFFFFu);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->y1, 5);
    EXPECT_EQ(time->x2, 14);
    EXPECT_EQ(time->y2, 18);
    EXPECT_EQ(s.Text("TIME 42", 0x78000000u)->y1, 6);
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawMessageLog 5 5"});
    EXPECT_FALSE(s.HasText("[2] 0 1 2 3 4 5 6 7 8 9 10 11"));

    // The key codes are consecutive, so F1 + 8 is F9.
    shell.keys.current[VkF1 + 8] = 0x80;
    s = Draw();
    const DrawnItem* queues = s.Text("[2] 0 1 2 3 4 5 6 7 8 9 10 11", 0xC8FFFFFFu);
    ASSERT_NE(queues, nullptr);
    EXPECT_EQ(queues->y1, 30);
    // The line has 29 characters of 12 pixels and ends at 635, so it starts at 287. The leading
    // [2] is the number of active connections, followed by the twelve queue lengths.
    EXPECT_EQ(queues->x1, 635 - 29 * 12);
    EXPECT_EQ(s.Text("[2] 0 1 2 3 4 5 6 7 8 9 10 11", 0x78000000u)->y1, 31);
    EXPECT_NE(s.Text("0.9 1.9 2.9 3.9 4.9 5.9", 0xC8FFFFFFu), nullptr);
    // Twelve values are split into two lines of six, and this is the second half.
    EXPECT_EQ(s.Text("6.9 7.9 8.9 9.9 10.9 11.9", 0xC8FFFFFFu)->y1, 90);
    // The first rate is -0.5 times 0, a negative zero, and formatting keeps its sign: "-0.0".
    EXPECT_EQ(s.Text("-0.0 -0.5 -1.0 -1.5 -2.0 -2.5", 0xC8FFFFFFu)->y1, 120);
}

TEST_F(ScreensTest, ClientLogShowsFourLinesOrAllTenOnF1AndIgnoresF9) {
    Playing();
    shell.keys.current[VkF1 + 8] = 0x80;
    DrawnScreen s = Draw();
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawRecentLogLines 5 5 4"});
    for (const std::string& text : s.AllTexts()) {
        // rfind from position 0 can only match at the start, so this rejects texts that begin with
        // the word and allows it further in.
        EXPECT_NE(text.rfind("TIME", 0), 0u) << text;
        EXPECT_NE(text.rfind("[", 0), 0u) << text;
    }
    // F9 is still held. F1 alone changes the request from the last four lines to the whole log.
    shell.keys.current[VkF1] = 0x80;
    Draw();
    EXPECT_EQ(log.calls, std::vector<std::string>{"DrawMessageLog 5 5"});
}

// A wall given by its lower and then its upper corner, the role and state to test, and the black
// rectangles expected as left, top, right and bottom.
struct ClipCase {
    const char* name;
    Box wall;
    NetRole role;
    uint8_t state;
    std::vector<std::array<float, 4>> black;
};

TEST_F(ScreensTest, WallClipBlackoutCoversWhatTheProbesFindInsideBlocks) {
    Playing();
    // Each side is blacked out on its own, and opposite rectangles overlap in the middle (230 to
    // 250 down, 305 to 335 across). With all four the screen is covered without a gap; the ledge
    // reaches only the upper probe and gives the top one alone.
    const std::vector<ClipCase> cases = {
        {"face to a wall",
         {-5, 0, 0.1f, 5, 5, 1},
         NetRoleClient,
         HumanAlive,
         {{0, 0, 640, 250}, {0, 230, 640, 480}, {0, 0, 335, 480}, {305, 0, 640, 480}}},
        {"a ledge over the eyes",
         {-5, 1.93f, 0.1f, 5, 5, 1},
         NetRoleClient,
         HumanAlive,
         {{0, 0, 640, 250}}},
        {"a wall to the right",
         {0.03f, 0, -1, 5, 5, 1},
         NetRoleClient,
         HumanAlive,
         {{305, 0, 640, 480}}},
        {"the wall far enough", {-5, 0, 0.2f, 5, 5, 1}, NetRoleClient, HumanAlive, {}},
        {"on the server", {-5, 0, 0.1f, 5, 5, 1}, NetRoleServer, HumanAlive, {}},
        {"viewed human dead", {-5, 0, 0.1f, 5, 5, 1}, NetRoleClient, HumanDead, {}},
        {"viewed human dying",
         {-5, 0, 0.1f, 5, 5, 1},
         NetRoleClient,
         HumanDying,
         {{0, 0, 640, 250}, {0, 230, 640, 480}, {0, 0, 335, 480}, {305, 0, 640, 480}}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the map's blocks for each case, so the floor has to be given again along with
        // the wall.
        SetBoxes(*map, {Floor, c.wall});
        shell.netRole = c.role;
        H(0).state = c.state;
        const DrawnScreen s = Draw();
        int black = 0;
        for (const DrawnItem& i : s.items)
            black += i.kind == DrawnItem::Rect && i.colour == 0xFF000000u && !i.texture;
        // The number is compared as well as the places, so a rectangle that no case asked for also
        // fails. Textured rectangles are left out of the count.
        EXPECT_EQ(black, static_cast<int>(c.black.size()));
        for (const auto& r : c.black)
            EXPECT_TRUE(s.HasRect(r[0], r[1], r[2], r[3], 0xFF000000u));
    }
}

TEST_F(ScreensTest, SkyFirstAtTheCameraThenTheWorld) {
    Playing();
    // Moved away from the origin so that the sky's translation can be told from a default one.
    // Draw uses this camera as it stands and does not work it out from the human.
    world->camera = Camera{3.0f, 2.0f, -4.0f, 0.0f, 0.0f, 0.0f};
    world->skyNumber = 2;
    Draw();
    ASSERT_FALSE(device.draws.empty());
    const RecordedDraw& sky = device.draws.front();
    EXPECT_EQ(sky.texture, textures.slot[TexSky]);
    // The diagonal gives the sky's scale of 20, and row 3 its place, which must be the camera's so
    // that the sky never comes nearer.
    EXPECT_FLOAT_EQ(sky.world.m[0][0], 20.0f);
    EXPECT_FLOAT_EQ(sky.world.m[3][0], 3.0f);
    EXPECT_FLOAT_EQ(sky.world.m[3][2], -4.0f);
    // Number 0 means no sky, so no draw in the frame may use the sky texture.
    world->skyNumber = 0;
    Draw();
    for (const RecordedDraw& d : device.draws)
        EXPECT_NE(d.texture, textures.slot[TexSky]);
}

TEST_F(ScreensTest, ReplayAndHostileIndexesDrawWithoutReadingOutsideTheTables) {
    Playing();
    // Replay: the client watches slot 12 without HUD and has no own player.
    shell.replayState = ReplayPlaying;
    shell.replayMode = true;
    shell.view.viewHuman = 12;
    shell.view.hudMode = HudNone;
    players.ownPlayerSlot = -1;
    // Copies the prepared human into the watched slot before its weapon and aim error are changed,
    // so slot 0 keeps the MP5.
    H(12) = H(0);
    H(12).aimError = 0;
    H(12).weapon[1] = WeaponM92f;  // least error 4: spread -4
    config.crosshairChange = 1;
    players.maxPlayers = 99;
    shell.keys.current[VkF12] = 0x80;
    DrawnScreen s = Draw();
    // The short centre line belongs to the M92F's spread of -4, so the crosshair follows the
    // watched slot 12 and not human 0.
    EXPECT_TRUE(s.HasLine(320, 238, 320, 242, 0xFFFF0000u));
    // Indexes that arrive from peers and files.
    H(0).ownerPlayer = 200;
    H(0).team = 7;
    shell.mapIndex = 500;
    // These values reach the drawing code unchecked by the test, so each one has to be tested
    // against its table's size before use.
    shell.view.viewHuman = 57;
    shell.replayState = ReplayNone;
    s = Draw();
    EXPECT_FALSE(s.HasText("STATE"));
    shell.mapIndex = -3;
    shell.view.viewHuman = -1;
    shell.netRole = NetRoleServer;
    // Nothing is compared after this draw: with both indexes negative and the server's own texts
    // in play, the test asks only that it returns.
    Draw();
}

}  // namespace
