// The offline frame, frame by frame on fakes: the opening with its credits and
// its end, the mission list's hover, arrows, scroll thumb and clicks, the
// briefing, the game's fade and result, Escape in every state, the frame
// settings and the background rule of the main loop.
#include "offline/shell/offline_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "data/mission_table.h"
#include "engine/world.h"
#include "tests/engine/fake_clock.h"

namespace {

// Runs the offline frame against a scripted platform and hooks that record calls instead of
// simulating, then reads the results from the shared ShellState and OfflineState. A test sets
// keys, cursor, foreground or window events, runs frames through the fixture, and checks states,
// call order and positions. The hooks also imitate the state changes of loading a briefing or a
// map, because the following frames depend on them. screenFrames changes its meaning with the
// screen: elapsed frames in the opening, scroll position in the mission list, fade level in play.
// A value set by hand therefore has to be set after the screen it is meant for has been entered.
struct FakePlatform : ShellPlatform {
    FakeClock clock;
    uint8_t keys[VirtualKeyCount] = {};
    bool foreground = true;
    int cursorX = 0, cursorY = 0;
    std::deque<WindowEvent> events;
    // Counts keyboard snapshots, which tells the main loop test how many frames really ran.
    int keyboardReads = 0;

    uint32_t Now() override { return clock.Now(); }
    void Sleep(uint32_t ms) override { clock.Sleep(ms); }
    void SpinWait() override { clock.SpinWait(); }
    // The whole image is copied on each read, so a key stays down from frame to frame until the
    // test clears it.
    void ReadKeyboard(uint8_t image[VirtualKeyCount]) override {
        ++keyboardReads;
        std::memcpy(image, keys, VirtualKeyCount);
    }
    bool IsForeground() override { return foreground; }
    void CursorClientPos(int* x, int* y) override {
        *x = cursorX;
        *y = cursorY;
    }
    WindowEvent PumpOneEvent() override {
        // An empty queue answers Destroy, which ends RunMainLoop. Queueing n None events therefore
        // gives n passes and then a normal exit.
        if (events.empty()) return WindowEvent::Destroy;
        WindowEvent e = events.front();
        events.pop_front();
        return e;
    }
};

struct Credit {
    // The value of screenFrames at the moment the text was added.
    int frame;
    std::string text;
};

// Records the calls; the mission start moves the states as the real one
// does, without touching a world.
struct FakeHooks : OfflineFrameHooks {
    // Not owned. SetUp points this and game at the fixture's objects; the loading hooks use both
    // without a null check, so they must be set before the first frame.
    ShellState* shell = nullptr;
    std::vector<std::string> calls;
    std::vector<int> mapWorlds;  // sources of LoadMapWorld
    std::vector<Credit> credits;
    int briefings = 0;
    int renders = 0;
    int32_t placePlayer = -1;  // what the next LoadMapWorld makes the player
    bool refuse = false;       // the next mission start (source 0) finds no player
    OfflineState* game = nullptr;

    // The argument becomes part of the recorded name, so comparing the call order checks the
    // argument as well.
    void UpdateBots(int run) override { calls.push_back("UpdateBots" + std::to_string(run)); }
    void UpdateEffects() override { calls.push_back("UpdateEffects"); }
    void UpdateWallMarks() override { calls.push_back("UpdateWallMarks"); }
    void UpdateHumans() override { calls.push_back("UpdateHumans"); }
    void UpdateBullets() override { calls.push_back("UpdateBullets"); }
    void UpdateGrenades() override { calls.push_back("UpdateGrenades"); }
    void UpdateWorldWeapons() override { calls.push_back("UpdateWorldWeapons"); }
    void UpdateArticles() override { calls.push_back("UpdateArticles"); }
    void ReadLocalControls() override { calls.push_back("ReadLocalControls"); }
    void UpdatePlayerCamera() override { calls.push_back("UpdatePlayerCamera"); }
    void TickMissionMessage() override { calls.push_back("TickMissionMessage"); }
    void CheckMissionEvents(int reset) override {
        calls.push_back("CheckMissionEvents" + std::to_string(reset));
    }
    void AgeFloatingTexts() override { calls.push_back("AgeFloatingTexts"); }
    void ClearFloatingTexts() override { calls.push_back("ClearFloatingTexts"); }
    // Counted apart from calls, so the recorded order holds updates only.
    void RenderScene() override { ++renders; }
    void AddFloatingText(float, float, float, float, const char* text, int, int, int) override {
        credits.push_back({shell->screenFrames, text});
    }
    void LoadBriefing() override {
        ++briefings;
        // The list's scroll has to be saved before screenFrames is zeroed below, or the way back
        // to the list would lose it.
        shell->savedListScroll = shell->screenFrames;
        shell->screenState = ScreenStateBriefing;
        shell->screenFrames = 0;
    }
    void LoadMapWorld(int source) override {
        mapWorlds.push_back(source);
        shell->screenState = ScreenStatePlaying;
        shell->screenFrames = 0;
        game->missionResult = MissionRunning;
        // A negative placePlayer leaves the player slot as it was.
        if (placePlayer >= 0) game->playerHuman = placePlayer;
        // refuse stays set after the refused start, so the demo load that follows, with source -1,
        // is exempt.
        if (refuse && source != -1) game->missionRefused = 1;
    }
};

class OfflineFrameTest : public ::testing::Test {
  protected:
    ShellState shell;
    ConfigData config;
    GameRandom random;
    FakePlatform platform;
    OfflineState game;
    std::unique_ptr<World> world = std::make_unique<World>();
    FakeHooks hooks;
    // Built from the members above, so it must stay declared after them: members are initialised
    // in declaration order, and world has to exist before it is dereferenced.
    OfflineFrame frame{shell, config, random, platform, game, *world, hooks};

    void SetUp() override {
        SetDefaultConfig(config);
        config.frameSkip = 0;
        world->profile = OfflineWorldProfile();
        // A fixed seed keeps the random draws the same from run to run.
        random.Seed(7);
        hooks.shell = &shell;
        hooks.game = &game;
        shell.running = 1;
        shell.screenState = ScreenStateOpening;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            RunFrame(frame);
    }
    // The left button down for one frame, then up for one: a click on the
    // second frame.
    void Click(int x, int y) {
        platform.cursorX = x;
        platform.cursorY = y;
        platform.keys[VkLButton] = 0x80;
        Frames(1);
        platform.keys[VkLButton] = 0;
        Frames(1);
    }
    // 0x80 is the bit that marks a key as down. The second frame shows it released, so a later
    // press of the same key counts as new. Tests that count frames must allow for both.
    void PressKey(uint8_t vk) {
        platform.keys[vk] = 0x80;
        Frames(1);
        platform.keys[vk] = 0;
        Frames(1);
    }
    void ToMenu() {
        PressKey(VkReturn);
        // A failed ASSERT in a helper leaves only the helper; the calling test continues.
        ASSERT_EQ(shell.screenState, ScreenStateMenu);
    }
};

TEST_F(OfflineFrameTest, OpeningShowsItsCreditsAndGivesWayAtFrame550) {
    Frames(549);
    EXPECT_EQ(shell.screenState, ScreenStateOpening);
    // An ASSERT, because the loop below indexes six entries and must not run on a shorter vector.
    ASSERT_EQ(hooks.credits.size(), 6u);
    const Credit expected[] = {{20, "made by quillet......"},
                               {160, "GRAPHIC"},
                               {180, "ORVASE"},
                               {240, "PROGRAM"},
                               {260, "tallowby"},
                               {410, "Raidfall"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hooks.credits[i].frame, expected[i].frame);
        EXPECT_EQ(hooks.credits[i].text, expected[i].text);
    }
    EXPECT_TRUE(hooks.mapWorlds.empty());
    Frames(1);
    EXPECT_EQ(shell.screenState, ScreenStateMenu);
    ASSERT_EQ(hooks.mapWorlds.size(), 1u);
    EXPECT_EQ(hooks.mapWorlds[0], -1);
    // The test fixes no particular demo row, only the range: MissionFirstDemoRow is included,
    // MissionOpeningRow is not.
    EXPECT_GE(game.missionRow, MissionFirstDemoRow);
    EXPECT_LT(game.missionRow, MissionOpeningRow);
    EXPECT_EQ(world->skyNumber, 0);
    EXPECT_EQ(game.scrollThumbLength, 41);
}

TEST_F(OfflineFrameTest, OpeningFrameOrder) {
    config.blood = 1;
    Frames(1);
    // The whole vector is compared, so an extra call fails too: the opening reads no controls and
    // updates neither grenades nor articles.
    const std::vector<std::string> order = {
        "UpdateBots1",   "UpdateEffects",      "UpdateWallMarks", "UpdateHumans",
        "UpdateBullets", "UpdateWorldWeapons", "AgeFloatingTexts"};
    EXPECT_EQ(hooks.calls, order);
    EXPECT_EQ(hooks.renders, 1);
    hooks.calls.clear();
    // Without blood the wall marks are skipped, and UpdateHumans moves up from index 3 to 2.
    config.blood = 0;
    Frames(1);
    EXPECT_EQ(hooks.calls[2], "UpdateHumans");
}

TEST_F(OfflineFrameTest, ClickEnterOrEscapeEndTheOpening) {
    for (int way = 0; way < 3; ++way) {
        // The previous pass ended in the menu, so the opening is put back by hand.
        shell.screenState = ScreenStateOpening;
        shell.screenFrames = 30;
        hooks.mapWorlds.clear();
        if (way == 0) Click(100, 100);
        if (way == 1) PressKey(VkReturn);
        if (way == 2) PressKey(VkEscape);
        EXPECT_EQ(shell.screenState, ScreenStateMenu) << way;
        // Both frames of the click or key press have run by now, yet the demo may be loaded only
        // once.
        EXPECT_EQ(hooks.mapWorlds.size(), 1u) << way;
        EXPECT_EQ(shell.running, 1) << way;
    }
}

TEST_F(OfflineFrameTest, MissionListHoverAndClicks) {
    ToMenu();
    struct Case {
        const char* what;
        int x, y;
        int32_t row;
    };
    // Row i's line is at 195 + 30 i; "TRAINING YARD" is 13 glyphs of 20.
    const Case cases[] = {
        {"row 0", 281, 171, 0},
        {"row 0 right edge", 539, 194, 0},
        {"past the name", 540, 180, MissionListNone},
        {"on the line", 300, 195, MissionListNone},
        {"row 7", 300, 400, 7},
        {"left of the list", 280, 180, MissionListNone},
        {"up", 300, 150, MissionListScrollUp},
        {"down", 619, 420, MissionListScrollDown},
        {"switch without add-ons", 300, 450, MissionListNone},
    };
    for (const Case& c : cases) {
        platform.cursorX = c.x;
        platform.cursorY = c.y;
        Frames(1);
        EXPECT_EQ(game.missionRow, c.row) << c.what;
    }
    // Arrows scroll between 0 and 50.
    Click(300, 150);
    // The list was already at the top, so the up arrow has to stop at 0 instead of going negative.
    EXPECT_EQ(shell.screenFrames, 0);
    // Two clicks more than the 50 positions, so the last ones test the lower stop.
    for (int i = 0; i < 52; ++i)
        Click(300, 420);
    EXPECT_EQ(shell.screenFrames, MissionListCount - MissionListRows);
    EXPECT_EQ(game.scrollThumbTop, 259);
    Click(300, 150);
    EXPECT_EQ(shell.screenFrames, 49);
    // A click on row 2 of the scrolled list enters its briefing.
    Click(300, 240);
    EXPECT_EQ(hooks.briefings, 1);
    // Row 2 on the screen plus the scroll of 49: missionRow counts from the start of the list, not
    // from the first visible row.
    EXPECT_EQ(game.missionRow, 51);
    EXPECT_EQ(shell.screenState, ScreenStateBriefing);
    EXPECT_EQ(shell.savedListScroll, 49);
}

TEST_F(OfflineFrameTest, DraggingTheThumbScrollsAndSelectsNothing) {
    ToMenu();
    platform.cursorX = 630;
    platform.cursorY = 150;
    platform.keys[VkLButton] = 0x80;
    Frames(1);
    EXPECT_EQ(game.scrollThumbState, ScrollThumbDragged);
    // The thumb was grabbed at y = 150 with its top at 0, so its top is y - 150, held between 0
    // and 259. The scroll is rounded to the nearest position: 10 / 5.18 = 1.93 gives 2, and 140 /
    // 5.18 = 27.03 gives 27.
    struct Step {
        int y;
        int32_t top, scroll;
    };
    // 259 pixels for 50 positions: 5.18 a position.
    const Step steps[] = {{160, 10, 2}, {290, 140, 27}, {500, 259, 50}, {100, 0, 0}};
    for (const Step& s : steps) {
        platform.cursorY = s.y;
        Frames(1);
        EXPECT_EQ(game.scrollThumbTop, s.top) << s.y;
        EXPECT_EQ(shell.screenFrames, s.scroll) << s.y;
        EXPECT_EQ(game.missionRow, MissionListNone) << s.y;
    }
    // While dragged over a row nothing is under the mouse; released beside
    // the list, nothing is chosen.
    platform.cursorX = 300;
    platform.cursorY = 171;
    Frames(1);
    EXPECT_EQ(game.missionRow, MissionListNone);
    platform.cursorX = 630;
    platform.keys[VkLButton] = 0;
    Frames(1);
    EXPECT_EQ(game.scrollThumbState, ScrollThumbIdle);
    EXPECT_EQ(shell.screenState, ScreenStateMenu);
}

TEST_F(OfflineFrameTest, ScrollBarSizes) {
    struct Case {
        int32_t shown, count, length;
    };
    // The lengths fit 300 pixels * 8 rows / entries, cut to whole pixels: 9 entries give 266, 20
    // give 120. Up to 8 entries fit without scrolling, and -1 stands for no thumb. While the
    // built-in list is shown, the add-on count has no effect.
    const Case cases[] = {{0, 0, 41},  {0, 100, 41}, {1, 0, -1},  {1, 8, -1},
                          {1, 9, 266}, {1, 20, 120}, {1, 100, 24}};
    for (const Case& c : cases) {
        game.addonListShown = c.shown;
        game.addonCount = c.count;
        // Set to dragged first, so the check below proves that a resize ends a drag.
        game.scrollThumbState = ScrollThumbDragged;
        UpdateScrollBarSize(frame);
        EXPECT_EQ(game.scrollThumbLength, c.length) << c.shown << " " << c.count;
        EXPECT_EQ(game.scrollThumbState, ScrollThumbIdle);
    }
}

TEST_F(OfflineFrameTest, ListSwitchSwapsScrollPositions) {
    ToMenu();
    // The switch only reacts when there are add-ons; with a count of 0 the same spot gives
    // MissionListNone.
    game.addonCount = 3;
    shell.screenFrames = 12;
    game.otherListScroll = 0;
    Click(300, 450);
    EXPECT_EQ(game.addonListShown, 1);
    // The two positions trade places: the 0 from otherListScroll comes in and the 12 goes out. The
    // second click trades them back, so each list keeps its own position.
    EXPECT_EQ(shell.screenFrames, 0);
    EXPECT_EQ(game.otherListScroll, 12);
    EXPECT_EQ(game.scrollThumbLength, -1);
    // The add-on list has no names yet: no row is under the mouse.
    platform.cursorY = 171;
    Frames(1);
    EXPECT_EQ(game.missionRow, MissionListNone);
    Click(300, 450);
    EXPECT_EQ(game.addonListShown, 0);
    EXPECT_EQ(shell.screenFrames, 12);
}

TEST_F(OfflineFrameTest, BriefingGameResultAndBack) {
    ToMenu();
    // A scroll that must survive the briefing, the game and the result; it is checked again at the
    // end.
    shell.screenFrames = 20;
    Click(300, 171);
    ASSERT_EQ(shell.screenState, ScreenStateBriefing);
    hooks.placePlayer = 3;
    Click(10, 10);
    ASSERT_EQ(shell.screenState, ScreenStatePlaying);
    EXPECT_EQ(hooks.mapWorlds.back(), 0);
    EXPECT_EQ(game.playerHuman, 3);

    hooks.calls.clear();
    // The fake map load leaves the mission clock alone, so it is zeroed here to make the counts
    // below exact.
    game.missionFrames = 0;
    Frames(1);
    // Beyond the opening's updates, play reads the controls, moves grenades and articles, follows
    // the player with the camera, and handles the message and mission events.
    const std::vector<std::string> order = {
        "ReadLocalControls", "UpdateBots1",        "UpdateEffects",      "UpdateWallMarks",
        "UpdateHumans",      "UpdateGrenades",     "UpdateBullets",      "UpdateWorldWeapons",
        "UpdateArticles",    "UpdatePlayerCamera", "TickMissionMessage", "CheckMissionEvents0",
        "AgeFloatingTexts"};
    EXPECT_EQ(hooks.calls, order);
    // The fade: 4 a frame while below 255.
    Frames(63);
    // 64 frames of 4. After 63 the counter is at 252, still below 255, so it takes one more step
    // and passes 255 by one.
    EXPECT_EQ(shell.screenFrames, 256);
    EXPECT_EQ(game.missionFrames, 64);
    game.missionResult = MissionWin;
    // Once there is a result the counter goes on by 2 a frame: 256 + 127 * 2 = 510. At 510 the
    // game is still on screen; the next frame changes to the result.
    Frames(127);
    EXPECT_EQ(shell.screenFrames, 510);
    EXPECT_EQ(shell.screenState, ScreenStatePlaying);
    Frames(1);
    EXPECT_EQ(shell.screenState, ScreenStateResult);
    // The mission clock stopped with the result.
    EXPECT_EQ(game.missionFrames, 64);

    hooks.calls.clear();
    Frames(3);
    // One call for each of the three frames: behind the result the world stands still and only the
    // texts age.
    EXPECT_EQ(hooks.calls, std::vector<std::string>(3, "AgeFloatingTexts"));
    Click(10, 10);
    EXPECT_EQ(shell.screenState, ScreenStateMenu);
    EXPECT_EQ(shell.screenFrames, 20);
    // placePlayer is still 3, so the demo load names a player again. On return to the list that
    // slot is held in demoHuman, and playerHuman is emptied.
    EXPECT_EQ(game.demoHuman, 3);
    EXPECT_EQ(game.playerHuman, -1);
}

TEST_F(OfflineFrameTest, AMissionWithoutAPlayerGoesBackToTheList) {
    ToMenu();
    shell.screenFrames = 12;
    Click(300, 171);
    ASSERT_EQ(shell.screenState, ScreenStateBriefing);
    hooks.refuse = true;
    // Drops the demo load made on entering the menu, so only the loads of the refused start
    // remain.
    hooks.mapWorlds.clear();
    Click(10, 10);
    // The refused start, then a demo behind the list at the list's scroll.
    EXPECT_EQ(hooks.mapWorlds, (std::vector<int>{0, -1}));
    EXPECT_EQ(shell.screenState, ScreenStateMenu);
    // The refused load zeroed screenFrames, so the 12 can only come back through savedListScroll.
    EXPECT_EQ(shell.screenFrames, 12);
    // The flag has to be cleared on the way back, or it would still be set at the next start.
    EXPECT_EQ(game.missionRefused, 0);
    EXPECT_EQ(shell.running, 1);
}

TEST_F(OfflineFrameTest, EscapeReturnsToTheListOrEnds) {
    for (ScreenState from : {ScreenStateBriefing, ScreenStatePlaying, ScreenStateResult}) {
        shell.screenState = from;
        shell.screenFrames = 100;
        shell.savedListScroll = 33;
        PressKey(VkEscape);
        EXPECT_EQ(shell.screenState, ScreenStateMenu) << from;
        // The fade-in counter runs again from 0.
        EXPECT_EQ(shell.screenFrames, 33) << from;
        // On return the two fields change roles: the 33 moves to screenFrames as the scroll, and
        // savedListScroll becomes the fade-in counter, at 4 after the two frames of PressKey.
        EXPECT_EQ(shell.savedListScroll, 4) << from;
        EXPECT_EQ(shell.running, 1) << from;
    }
    // The loop left the shell in the menu, the one state here where Escape ends the program.
    PressKey(VkEscape);
    EXPECT_EQ(shell.running, 0);
}

TEST_F(OfflineFrameTest, FrameSettingsZoomAndMouseFactor) {
    shell.screenState = ScreenStateResult;
    config.mouseSensitivity = 50;
    game.playerHuman = 2;
    Human& h = world->humans[2];
    h.state = HumanAlive;
    h.slot = 0;
    h.weapon[0] = WeaponPsg1;  // has a scope
    shell.zoom = 1;
    Frames(1);
    EXPECT_EQ(shell.zoom, 1);
    // A sensitivity of 50 gives a factor of 0.5, lowered to 0.3 while zoomed.
    EXPECT_FLOAT_EQ(shell.mouseFactor, 0.3f);
    h.state = HumanReloading;
    Frames(1);
    // Reloading drops the zoom, and the factor is back at 0.5 in the same frame, so the zoom must
    // be settled before the factor is computed.
    EXPECT_EQ(shell.zoom, 0);
    EXPECT_FLOAT_EQ(shell.mouseFactor, 0.5f);
    h.state = HumanAlive;
    // Alive again, but holding a weapon without a scope: that alone has to end the zoom.
    h.weapon[0] = WeaponMp5;
    shell.zoom = 1;
    Frames(1);
    EXPECT_EQ(shell.zoom, 0);
    // A player slot outside the table leaves the zoom alone.
    game.playerHuman = 99;
    shell.zoom = 1;
    Frames(1);
    EXPECT_EQ(shell.zoom, 1);
    // One for each of the four single frames run above.
    EXPECT_EQ(shell.frameCounter, 4);
}

TEST_F(OfflineFrameTest, HangingArmsForEmptyHands) {
    shell.screenState = ScreenStatePlaying;
    game.playerHuman = 1;
    Human& h = world->humans[1];
    // The empty weapon is put in the slot in hand, which is the one that decides.
    h.slot = 1;
    h.weapon[1] = WeaponNone;
    h.pitch = 0.2f;
    struct Case {
        uint8_t state;
        bool hangs;
    };
    for (const Case c : {Case{HumanAlive, true}, Case{HumanSwitching, true},
                         Case{HumanReloading, false}, Case{HumanDead, false}}) {
        h.state = c.state;
        // A marker value: where the arms must not hang, it has to come through the frame
        // unchanged.
        h.armPose = 0.5f;
        Frames(1);
        // The pitch is subtracted, so 0.2 gives -1.4217302. The cast makes a failure print the
        // state as a number, since a uint8_t would print as a character.
        EXPECT_FLOAT_EQ(h.armPose, c.hangs ? -1.2217302f - 0.2f : 0.5f) << int(c.state);
    }
}

TEST_F(OfflineFrameTest, TitleCameraEasesTowardsItsTargets) {
    world->camera = Camera{-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};
    shell.screenFrames = 0;
    AnimateTitleCamera(frame);
    EXPECT_FLOAT_EQ(world->camera.yaw, -2.0245814f);
    // At frame 150 the targets have moved off the start by -0.01570796 in yaw and -0.005 in
    // height. One call covers a fifth of the distance, keeping 0.8 of the old value, so the height
    // drops by 0.001. x has no offset at this frame.
    shell.screenFrames = 150;
    AnimateTitleCamera(frame);
    EXPECT_FLOAT_EQ(world->camera.yaw, 0.8f * -2.0245814f + 0.2f * (-2.0245814f - 0.01570796f));
    EXPECT_FLOAT_EQ(world->camera.y, 0.8f * 5.8f + 0.2f * (5.8f - 0.005f));
    EXPECT_FLOAT_EQ(world->camera.x, -0.5f);
}

TEST_F(OfflineFrameTest, InTheBackgroundNoFrameRuns) {
    platform.foreground = false;
    for (int i = 0; i < 5; ++i)
        platform.events.push_back(WindowEvent::None);
    RunMainLoop(frame);
    EXPECT_EQ(platform.keyboardReads, 0);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_EQ(shell.running, 0);  // the window went away
    platform.foreground = true;
    for (int i = 0; i < 5; ++i)
        platform.events.push_back(WindowEvent::None);
    // The loop can be entered again although running was left at 0.
    RunMainLoop(frame);
    EXPECT_EQ(platform.keyboardReads, 5);
    // Five and not ten: the background passes did not advance the opening.
    EXPECT_EQ(shell.screenFrames, 5);
}

}  // namespace
