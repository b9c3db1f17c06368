// The frame: its order and foreground gating, the main loop, the Escape rule,
// frame skip, the map list, the automatic view and the command-line letter.
#include "engine/shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tests/engine/fake_clock.h"

namespace {

using Log = std::vector<std::string>;

// Drives the frame, the main loop and the single steps of the shell without a window, a network or
// real time. FakePlatform supplies keys, cursor, events and clock, RecordingHooks stands for the
// game's subsystems, and both write to one shared log, so the order of calls across the two can be
// compared with an expected list. ShellTest ties them to a shell state, a config and a generator
// through a FrameContext. Tests of a whole frame go through RunFrame, which takes a new keyboard
// image first, while tests of one step set the images by hand and call the step directly.
struct FakePlatform : ShellPlatform {
    explicit FakePlatform(Log& callLog) : log(callLog) {}
    Log& log;
    FakeClock clock;
    uint8_t keys[VirtualKeyCount] = {};
    bool foreground = true;
    int cursorX = 0, cursorY = 0;
    std::deque<WindowEvent> events;

    // Logged because the pacer and the frame meter read the clock at the end of a frame, and the
    // expected lists include those reads. Sleeping and spinning are not logged.
    uint32_t Now() override {
        log.push_back("Now");
        return clock.Now();
    }
    void Sleep(uint32_t ms) override { clock.Sleep(ms); }
    void SpinWait() override { clock.SpinWait(); }
    // Happens once per frame, which lets the main loop tests count frames by this entry.
    void ReadKeyboard(uint8_t image[VirtualKeyCount]) override {
        log.push_back("ReadKeyboard");
        std::memcpy(image, keys, VirtualKeyCount);
    }
    bool IsForeground() override { return foreground; }
    void CursorClientPos(int* x, int* y) override {
        *x = cursorX;
        *y = cursorY;
    }
    // An empty queue keeps answering None, and None is what lets the loop run a frame. A main loop
    // test therefore needs a Destroy event or Escape to come to an end.
    WindowEvent PumpOneEvent() override {
        if (events.empty()) return WindowEvent::None;
        WindowEvent e = events.front();
        events.pop_front();
        return e;
    }
};

// Records every call that acts; the questions answer from its fields.
struct RecordingHooks : FrameHooks {
    explicit RecordingHooks(Log& callLog) : log(callLog) {}
    Log& log;
    bool debugBot = false;
    bool commandOpen = false;
    bool canZoom = false;
    bool autoRoundDue = false;
    uint32_t livingHumans = 0;  // bit per slot
    // Borrowed, not copied; the array must live as long as the hooks.
    const char* const* names = nullptr;
    int nameCount = 0;
    std::vector<int> roundsStarted;
    std::vector<int> autoStarts;
    // Changes the screen state from inside the network update.
    ShellState* shell = nullptr;
    // A ScreenState value, or -1 to leave the state alone.
    int networkSetsState = -1;

    void Call(const char* name) { log.push_back(name); }
    void UpdateEffects() override { Call("UpdateEffects"); }
    void UpdateNetwork() override {
        Call("UpdateNetwork");
        if (shell && networkSetsState >= 0)
            shell->screenState = static_cast<ScreenState>(networkSetsState);
    }
    void UpdateCommandLine() override { Call("UpdateCommandLine"); }
    bool CommandLineOpen() override { return commandOpen; }
    bool DebugBotOn() override { return debugBot; }
    void UpdateDebugBot() override { Call("UpdateDebugBot"); }
    void ReadLocalControls() override { Call("ReadLocalControls"); }
    void UpdateWallMarks() override { Call("UpdateWallMarks"); }
    void UpdateHumans() override { Call("UpdateHumans"); }
    void InterpolateRemoteHumans() override { Call("InterpolateRemoteHumans"); }
    void SendOwnHumanState() override { Call("SendOwnHumanState"); }
    void UpdateGrenades() override { Call("UpdateGrenades"); }
    void UpdateBullets() override { Call("UpdateBullets"); }
    void UpdateWorldWeapons() override { Call("UpdateWorldWeapons"); }
    void UpdateArticles() override { Call("UpdateArticles"); }
    void CheckHumanDeaths() override { Call("CheckHumanDeaths"); }
    void CheckTeamWipeout() override { Call("CheckTeamWipeout"); }
    void UpdateFreeCamera() override { Call("UpdateFreeCamera"); }
    void UpdatePlayerCamera() override { Call("UpdatePlayerCamera"); }
    // True for a slot whose bit is clear. With livingHumans at 1 << 3, slot 3 gives false and slot
    // 4 true. The range check comes first because shifting a 32-bit value by 32 or more, or by a
    // negative count, is undefined.
    bool HumanFreeOrDead(int slot) override {
        return slot < 0 || slot >= 32 || !(livingHumans >> slot & 1);
    }
    bool ViewedHumanCanZoom() override { return canZoom; }
    const char* MapListName(int row) override {
        return row >= 0 && row < nameCount ? names[row] : nullptr;
    }
    // Notes the map and leaves the screen state as it is, so a test can go on clicking in the list
    // afterwards.
    void StartRound(int mapIndex) override {
        Call("StartRound");
        roundsStarted.push_back(mapIndex);
    }
    bool AutoRoundStartDue() override { return autoRoundDue; }
    void ScheduleAutoRoundStart(int mapIndex) override {
        Call("ScheduleAutoRoundStart");
        autoStarts.push_back(mapIndex);
    }
    void BroadcastRoundEnd() override { Call("BroadcastRoundEnd"); }
    void RenderScene() override { Call("RenderScene"); }
    void ClearFloatingTexts() override { Call("ClearFloatingTexts"); }
};

// Thirteen names of different lengths, since the clickable width of a row follows from the length
// of its name.
const char* const TestMapNames[OnlineMapCount] = {
    "abcd", "b", "cc", "ddd", "eeee", "fffff", "g", "hh", "iii", "jjjj", "kkkkk", "ll", "mmmmmm"};

class ShellTest : public ::testing::Test {
  protected:
    // Declared before platform and hooks, which keep references to it; members are built in the
    // order of declaration.
    Log log;
    ShellState shell;
    ConfigData config;
    GameRandom random;
    FakePlatform platform{log};
    RecordingHooks hooks{log};
    // Refers to the members above, so a test may assign a new ShellState to shell and go on using
    // the same frame.
    FrameContext frame{shell, config, random, platform, hooks};

    // Gives the hooks the shell, which UpdateNetwork needs to change the screen state, and the
    // names for the map list.
    void SetUp() override {
        SetDefaultConfig(config);
        shell.running = 1;
        shell.speedRatio = 1.0f;
        platform.clock.now = 1000000;
        hooks.shell = &shell;
        hooks.names = TestMapNames;
        hooks.nameCount = OnlineMapCount;
    }
    // The next keyboard snapshot sees `vk` go down (or stay down).
    void PressNext(uint8_t vk) { platform.keys[vk] = 0x80; }
    // Makes `vk` a fresh press in the current images without a snapshot.
    void PressNow(uint8_t vk) {
        // Writing both images makes the key count as pressed at once. It suits steps that are
        // called directly; RunFrame would replace the images with a new snapshot.
        shell.keys.previous[vk] = 0;
        shell.keys.current[vk] = 0x80;
    }
};

// The client sends its own human after the humans have moved and before grenades and bullets.
const std::vector<std::string> ClientWorld = {
    "UpdateWallMarks", "UpdateHumans",  "InterpolateRemoteHumans", "SendOwnHumanState",
    "UpdateGrenades",  "UpdateBullets", "UpdateWorldWeapons",      "UpdateArticles"};
// The server sends no own human, and looks for deaths and a wiped-out team once all the rest has
// been updated.
const std::vector<std::string> ServerWorld = {
    "UpdateWallMarks", "UpdateHumans",     "InterpolateRemoteHumans",
    "UpdateGrenades",  "UpdateBullets",    "UpdateWorldWeapons",
    "UpdateArticles",  "CheckHumanDeaths", "CheckTeamWipeout"};

// Strings the parts together in the order given, so a case can put the world steps between its
// own.
Log Join(std::initializer_list<std::vector<std::string>> parts) {
    Log all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct OrderCase {
    const char* name;
    NetRole role;
    ScreenState state;
    bool foreground, debugBot, commandOpen, viewedAlive;
    Log expected;
};

TEST_F(ShellTest, FrameRunsInItsOrderAndDrawsOnlyInTheForeground) {
    // The first frame of a fresh pacer reads the clock once, the meter once.
    const Log pace = {"Now", "Now"};
    // The command line is updated only in the foreground, and local controls need a client in the
    // foreground with its command line closed. The debug bot runs in the background too. The world
    // steps depend on playing and not on the foreground. A client whose viewed human is dead gets
    // the free camera, a server keeps the player camera.
    const std::vector<OrderCase> cases = {
        {"client playing", NetRoleClient, ScreenStatePlaying, true, false, false, false,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork", "UpdateCommandLine",
                "ReadLocalControls"},
               ClientWorld,
               {"UpdateFreeCamera", "RenderScene"},
               pace})},
        {"client playing alive", NetRoleClient, ScreenStatePlaying, true, false, false, true,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork", "UpdateCommandLine",
                "ReadLocalControls"},
               ClientWorld,
               {"UpdatePlayerCamera", "RenderScene"},
               pace})},
        {"client in background", NetRoleClient, ScreenStatePlaying, false, false, false, true,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork"},
               ClientWorld,
               {"UpdatePlayerCamera"},
               pace})},
        {"client with open command line", NetRoleClient, ScreenStatePlaying, true, false, true,
         true,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork", "UpdateCommandLine"},
               ClientWorld,
               {"UpdatePlayerCamera", "RenderScene"},
               pace})},
        {"debug bot in background", NetRoleClient, ScreenStatePlaying, false, true, true, true,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork", "UpdateDebugBot"},
               ClientWorld,
               {"UpdatePlayerCamera"},
               pace})},
        {"server playing", NetRoleServer, ScreenStatePlaying, true, false, false, false,
         Join({{"ReadKeyboard", "UpdateEffects", "UpdateNetwork", "UpdateCommandLine"},
               ServerWorld,
               {"UpdatePlayerCamera", "RenderScene"},
               pace})},
        {"client menu", NetRoleClient, ScreenStateMenu, true, false, false, false,
         Join({{"ReadKeyboard", "UpdateNetwork", "UpdateCommandLine", "RenderScene"}, pace})},
        {"server connecting", NetRoleServer, ScreenStateConnecting, true, false, false, false,
         Join({{"ReadKeyboard", "UpdateNetwork", "UpdateCommandLine", "RenderScene"}, pace})},
        {"server briefing in background", NetRoleServer, ScreenStateBriefing, false, false, false,
         false, Join({{"ReadKeyboard", "UpdateNetwork"}, pace})},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The two clock reads hold for the first frame of a new state, so each case starts from
        // one.
        shell = ShellState{};
        shell.running = 1;
        shell.netRole = c.role;
        shell.screenState = c.state;
        // Slot 3 is the one whose bit viewedAlive sets below, which decides between the two
        // cameras.
        shell.view.viewHuman = 3;
        platform.foreground = c.foreground;
        hooks.debugBot = c.debugBot;
        hooks.commandOpen = c.commandOpen;
        hooks.livingHumans = c.viewedAlive ? 1u << 3 : 0;
        RunFrame(frame);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(shell.frameCounter, 1);
    }
}

TEST_F(ShellTest, StepsAfterTheNetworkSeeTheStateItSet) {
    shell.netRole = NetRoleClient;
    shell.screenState = ScreenStateMenu;
    hooks.networkSetsState = ScreenStatePlaying;
    hooks.livingHumans = 1;
    RunFrame(frame);
    // UpdateEffects is missing because it is decided before the network step, while the state was
    // still the menu. What follows already acts on the playing state.
    EXPECT_EQ(log,
              Join({{"ReadKeyboard", "UpdateNetwork", "UpdateCommandLine", "ReadLocalControls"},
                    ClientWorld,
                    {"UpdatePlayerCamera", "RenderScene", "Now", "Now"}}));
}

TEST_F(ShellTest, ReplayPlaybackWatchesSlot12WithoutHud) {
    shell.netRole = NetRoleClient;
    // After the playback has ended the program still watches the recording.
    shell.replayMode = true;
    shell.replayState = ReplayNone;
    shell.screenState = ScreenStatePlaying;
    // Both view fields start out different from the values the frame has to force.
    shell.view.viewHuman = 0;
    shell.view.hudMode = HudFull;
    RunFrame(frame);
    EXPECT_EQ(shell.view.viewHuman, 12);
    EXPECT_EQ(shell.view.hudMode, HudNone);
}

TEST_F(ShellTest, MainLoopServesEventsBeforeFramesAndEndsOnClose) {
    shell.netRole = NetRoleServer;
    shell.screenState = ScreenStateConnecting;
    int frames = 0;
    // Each None allows one frame and each Other is taken without one, so this queue gives two
    // frames before Destroy ends the loop.
    platform.events = {WindowEvent::Other, WindowEvent::Other, WindowEvent::None,
                       WindowEvent::Other, WindowEvent::None,  WindowEvent::Destroy};
    // The loop has to run even though the state says stopped when it is called.
    shell.running = 0;
    RunMainLoop(frame);
    for (const std::string& call : log)
        frames += call == "ReadKeyboard";
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(shell.running, 0);
    EXPECT_TRUE(platform.events.empty());
}

TEST_F(ShellTest, MainLoopEndsAfterTheFrameThatSawEscape) {
    shell.netRole = NetRoleClient;
    shell.screenState = ScreenStatePlaying;
    platform.events = {WindowEvent::None, WindowEvent::None};
    RunFrame(frame);  // one frame without Escape first
    // The frame before saw Escape up, so the next snapshot makes it a fresh press.
    PressNext(VkEscape);
    log.clear();
    RunMainLoop(frame);
    int frames = 0;
    for (const std::string& call : log)
        frames += call == "ReadKeyboard";
    // The queue holds a second None, but the loop stops after the first frame because running is 0
    // by then.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(log.back(), "Now");  // the frame was finished, paced and metered
}

struct EscapeCase {
    NetRole role;
    ScreenState state;
    bool ends;
    Log calls;
};

TEST_F(ShellTest, EscapeEndsClientsAndIdleServersAndTakesAPlayingServerToItsList) {
    // Escape ends the program for a client in all four states and for a server in its menu or
    // while connecting. A server leaving a game goes back to the list, and tells the clients that
    // the round is over only if one was being played.
    const std::vector<EscapeCase> cases = {
        {NetRoleClient, ScreenStateMenu, true, {}},
        {NetRoleClient, ScreenStatePlaying, true, {}},
        {NetRoleClient, ScreenStateConnecting, true, {}},
        {NetRoleClient, ScreenStateBriefing, true, {}},
        {NetRoleServer, ScreenStateMenu, true, {}},
        {NetRoleServer, ScreenStateConnecting, true, {}},
        {NetRoleServer, ScreenStatePlaying, false, {"BroadcastRoundEnd", "ClearFloatingTexts"}},
        {NetRoleServer, ScreenStateBriefing, false, {"ClearFloatingTexts"}},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role << " state " << c.state);
        log.clear();
        shell = ShellState{};
        shell.running = 1;
        shell.netRole = c.role;
        shell.screenState = c.state;
        shell.screenFrames = 40;  // a fade counter while away from the list
        shell.savedListScroll = 5;
        PressNow(VkEscape);
        UpdateFrameSettings(frame);
        EXPECT_EQ(shell.running, c.ends ? 0 : 1);
        EXPECT_EQ(log, c.calls);
        if (!c.ends) {
            EXPECT_EQ(shell.screenState, ScreenStateMenu);
            // In the menu screenFrames is the scroll position of the list. The saved 5 replaces
            // the fade counter of 40, and the saved value is then cleared.
            EXPECT_EQ(shell.screenFrames, 5);
            EXPECT_EQ(shell.savedListScroll, 0);
        }
    }
}

TEST_F(ShellTest, EscapeHeldSinceTheLastFrameDoesNothing) {
    shell.netRole = NetRoleClient;
    shell.screenState = ScreenStatePlaying;
    shell.keys.previous[VkEscape] = 0x80;
    // The high bit is set in both images, so the key is held and not newly pressed. The changed
    // low bit must not count.
    shell.keys.current[VkEscape] = 0x81;
    UpdateFrameSettings(frame);
    EXPECT_EQ(shell.running, 1);
}

TEST_F(ShellTest, ZoomNeedsAScopeAndSetsTheMouseFactor) {
    config.mouseSensitivity = 25;
    shell.zoom = 1;
    hooks.canZoom = true;
    UpdateFrameSettings(frame);
    // Zoom stays on as long as the viewed human can zoom, and the mouse factor drops from 0.25 to
    // 0.15 at the same sensitivity.
    EXPECT_EQ(shell.zoom, 1);
    EXPECT_FLOAT_EQ(shell.mouseFactor, 0.15f);
    hooks.canZoom = false;
    // The next step finds no scope and takes the zoom away itself, without a key press.
    UpdateFrameSettings(frame);
    EXPECT_EQ(shell.zoom, 0);
    EXPECT_FLOAT_EQ(shell.mouseFactor, 0.25f);
    // The frame counter goes up in this step, once per call.
    EXPECT_EQ(shell.frameCounter, 2);
}

TEST_F(ShellTest, FrameSkipLeavesOutEveryThirdFrame) {
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip);
        config.frameSkip = static_cast<uint8_t>(skip);
        // Restarted for each setting, as the skipped frames are chosen by the counter.
        shell.frameCounter = 0;
        std::vector<int> drawn;
        for (int i = 0; i < 9; ++i) {
            log.clear();
            RunFrame(frame);
            // The counter is read after the frame has raised it, so the first frame is number 1
            // and frames 3, 6 and 9 drop out.
            for (const std::string& call : log)
                if (call == "RenderScene") drawn.push_back(shell.frameCounter);
        }
        EXPECT_EQ(drawn, skip ? std::vector<int>({1, 2, 4, 5, 7, 8})
                              : std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

struct HitCase {
    int x, y, scroll, expected;
};

TEST(MapListHit, RowsAndScrollZonesAtTheirBoundaryPixels) {
    // All edges are open. Row i is hit for y between 250 + 30i and 275 + 30i and x between 280 and
    // 280 + 20 per glyph, so "abcd" ends before 360 and "b" before 300. The result is a map index,
    // -1 for nothing, -2 for the upper scroll zone or -3 for the lower one.
    const std::vector<HitCase> cases = {
        // Row 0 ("abcd", 4 glyphs of 20): 281..359 by 251..274.
        {281, 251, 0, 0},
        {280, 251, 0, -1},
        {359, 274, 0, 0},
        {360, 260, 0, -1},
        {300, 250, 0, -1},
        {300, 275, 0, -1},
        // Rows lie 30 pixels apart, and hit by their own name's length.
        {281, 281, 0, 1},
        {300, 281, 0, -1},  // row 1 is "b": 281..299
        {281, 401, 0, 5},
        {281, 424, 0, 5},
        {281, 425, 0, -1},
        // The scroll zones have no right edge.
        {281, 221, 0, -2},
        {281, 220, 0, -1},
        {281, 244, 0, -2},
        {281, 245, 0, -1},
        {2000, 230, 0, -2},
        {280, 230, 0, -1},
        {281, 431, 0, -3},
        {281, 430, 0, -1},
        {281, 454, 0, -3},
        {281, 455, 0, -1},
        // Scrolled: row i shows map scroll + i.
        {281, 251, 7, 7},
        {281, 401, 7, 12},
        {281, 401, 8, -1},  // past the table
        {281, 251, -1, -1},
        // Outside the window.
        {-50, -50, 0, -1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " scroll " << c.scroll);
        EXPECT_EQ(MapListHit(c.x, c.y, c.scroll, TestMapNames, OnlineMapCount), c.expected);
    }
    // A row without a name, or with an empty one, has no width and cannot be hit.
    const char* const missing[2] = {nullptr, ""};
    EXPECT_EQ(MapListHit(281, 251, 0, missing, 2), -1);
    EXPECT_EQ(MapListHit(281, 281, 0, missing, 2), -1);
}

TEST_F(ShellTest, MapListClicksScrollWithinZeroToSevenAndStartRounds) {
    struct ClickCase {
        int y, scrollBefore, scrollAfter;
    };
    // The upper zone lowers the scroll by one and the lower zone raises it, kept within 0 and 7.
    // At 7 the sixth and last row shows map 12, the last of the thirteen.
    const std::vector<ClickCase> cases = {
        {230, 0, 0}, {230, 3, 2}, {440, 6, 7}, {440, 7, 7}, {345, 4, 4}};
    shell.netRole = NetRoleServer;
    shell.screenState = ScreenStateMenu;
    platform.cursorX = 281;
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.y);
        // The list keeps its scroll position in screenFrames while the menu is shown.
        shell.screenFrames = c.scrollBefore;
        platform.cursorY = c.y;
        // Made fresh in each round, because UpdateMapList takes no snapshot and the button would
        // otherwise count as held.
        PressNow(VkLButton);
        UpdateMapList(frame);
        EXPECT_EQ(shell.screenFrames, c.scrollAfter);
    }
    // y 345 is row 3 at scroll 4: map 7.
    EXPECT_EQ(hooks.roundsStarted, std::vector<int>{7});
    EXPECT_EQ(shell.mapIndex, 7);

    // A button held since the last frame is no click.
    shell.keys.previous[VkLButton] = 0x80;
    UpdateMapList(frame);
    EXPECT_EQ(hooks.roundsStarted.size(), 1u);
}

TEST_F(ShellTest, MapListFollowsTheMouseOnlyOnTheServerEvenInTheBackground) {
    platform.cursorX = 281;
    platform.cursorY = 251;
    shell.screenState = ScreenStateMenu;
    shell.screenFrames = 2;
    shell.netRole = NetRoleClient;
    shell.mapIndex = 9;
    RunFrame(frame);
    // The cursor is over the first row, but on a client the list does not touch mapIndex.
    EXPECT_EQ(shell.mapIndex, 9);
    shell.netRole = NetRoleServer;
    platform.foreground = false;
    RunFrame(frame);
    // The first row at scroll 2 shows map 2. The index changes without a click and without the
    // foreground.
    EXPECT_EQ(shell.mapIndex, 2);
    platform.cursorY = 100;
    RunFrame(frame);
    // Off the list the index becomes -1 instead of keeping the last row.
    EXPECT_EQ(shell.mapIndex, -1);
}

TEST_F(ShellTest, AutomaticRoundStartDrawsItsMap) {
    shell.netRole = NetRoleServer;
    shell.screenState = ScreenStateMenu;
    random.Seed(77);
    GameRandom reference;
    reference.Seed(77);
    // No start is due yet, so this call must not draw; one extra draw would shift the map expected
    // below.
    UpdateMapList(frame);
    EXPECT_TRUE(hooks.autoStarts.empty());
    hooks.autoRoundDue = true;
    UpdateMapList(frame);
    // The map is the first draw modulo 13, handed to the scheduler. No round is started here by
    // the list itself.
    EXPECT_EQ(hooks.autoStarts, std::vector<int>{reference.Next() % 13});
}

TEST_F(ShellTest, AutoViewTakesTheFirstLivingDrawOrTheTwentySixth) {
    shell.netRole = NetRoleServer;
    shell.screenState = ScreenStatePlaying;
    shell.view.autoView = 1;

    // Nobody lives: 26 draws, the last one stands.
    random.Seed(5);
    GameRandom reference;
    reference.Seed(5);
    int last = -1;
    // Repeats all the draws allowed, because with nobody alive the last one is kept.
    for (int i = 0; i < AutoViewMaxDraws; ++i)
        last = reference.Next() % 13;
    // A multiple of 133 when the frame begins, which is when the view is picked.
    shell.frameCounter = 133;
    RunFrame(frame);
    EXPECT_EQ(shell.view.viewHuman, last);
    // Equal states show that the frame drew for the view and for nothing else.
    EXPECT_EQ(random.state, reference.state);

    // Only slot 4 lives: the draws stop at the first 4.
    random.Seed(9);
    reference.Seed(9);
    int draws = 0;
    while (draws < AutoViewMaxDraws) {
        ++draws;
        if (reference.Next() % 13 == 4) break;
    }
    // Makes sure that this seed finds slot 4 before the limit, so the result comes from a living
    // human and not from the last draw.
    ASSERT_LT(draws, AutoViewMaxDraws);
    hooks.livingHumans = 1u << 4;
    // The return value is the number of draws used.
    EXPECT_EQ(PickAutoViewHuman(frame), draws);
    EXPECT_EQ(shell.view.viewHuman, 4);

    // Between the 133rd frames, or on a client, nothing is drawn.
    const uint32_t before = random.state;
    shell.frameCounter = 134;
    RunFrame(frame);
    shell.netRole = NetRoleClient;
    // Twice 133, so the counter would allow a pick and the client role alone prevents it.
    shell.frameCounter = 266;
    RunFrame(frame);
    EXPECT_EQ(random.state, before);
}

TEST_F(ShellTest, SnapshotKeepsThePreviousImage) {
    PressNext('W');
    SnapshotKeyboard(shell, platform);
    EXPECT_TRUE(shell.keys.Pressed('W'));
    // The key is still down in the platform, so the second snapshot has it in both images: held,
    // but no longer pressed.
    SnapshotKeyboard(shell, platform);
    EXPECT_TRUE(shell.keys.Held('W'));
    EXPECT_FALSE(shell.keys.Pressed('W'));
    platform.keys['W'] = 0x01;  // low bits are not "down"
    SnapshotKeyboard(shell, platform);
    EXPECT_FALSE(shell.keys.Held('W'));
}

TEST(ApplyCommandLineLetter, OnlyTheFirstCharacterCounts) {
    struct Case {
        const char* line;
        int ioPacing;
        ReplayState replay;
    };
    // "ab" acts like "a" and "ra" like "r", while a leading blank counts as the first character
    // and hides the letter behind it. A null line acts like an empty one.
    const std::vector<Case> cases = {
        {"", 0, ReplayNone},     {"a", 1, ReplayNone},     {"b", 2, ReplayNone},
        {"r", 0, ReplayPlaying}, {"ra", 0, ReplayPlaying}, {"ab", 1, ReplayNone},
        {"x a", 0, ReplayNone},  {" a", 0, ReplayNone},    {nullptr, 0, ReplayNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "(null)");
        ShellState shell;
        // Starts at a value that no case expects, so even a line without a known letter has to
        // write 0.
        shell.ioPacing = 7;
        ApplyCommandLineLetter(shell, c.line);
        EXPECT_EQ(shell.ioPacing, c.ioPacing);
        EXPECT_EQ(shell.replayState, c.replay);
        EXPECT_EQ(shell.replayMode, c.replay == ReplayPlaying);
    }
}

}  // namespace

namespace {

// The hit flash's reset is a step of its own: it runs once in every frame,
// after the drawing step, whether or not that frame is drawn.
struct FlashHooks : RecordingHooks {
    using RecordingHooks::RecordingHooks;
    // RecordingHooks does not log this step, so the expected lists of the tests above leave it
    // out.
    void ResetHitFlash() override { Call("ResetHitFlash"); }
};

TEST(ShellHitFlash, ResetRunsEveryFrameDrawnOrNot) {
    Log log;
    ShellState shell;
    ConfigData config;
    SetDefaultConfig(config);
    config.frameSkip = 1;
    GameRandom random;
    FakePlatform platform{log};
    FlashHooks hooks{log};
    FrameContext frame{shell, config, random, platform, hooks};
    shell.netRole = NetRoleClient;
    shell.screenState = ScreenStatePlaying;
    for (bool foreground : {true, false}) {
        platform.foreground = foreground;
        // The counter runs on through both passes. Frames 1 to 3 are in the foreground, with the
        // third skipped, and frames 4 to 6 are in the background.
        for (int i = 0; i < 3; ++i) {
            log.clear();
            RunFrame(frame);
            const auto reset = std::find(log.begin(), log.end(), "ResetHitFlash");
            // Stops the test here if the reset is missing, because its position is used below.
            ASSERT_NE(reset, log.end());
            EXPECT_EQ(std::count(log.begin(), log.end(), "ResetHitFlash"), 1);
            const auto drawn = std::find(log.begin(), log.end(), "RenderScene");
            // Frame 3 is skipped, and nothing is drawn in the background.
            EXPECT_EQ(drawn != log.end(), foreground && shell.frameCounter % 3 != 0);
            // The reset learns whether this frame was drawn.
            EXPECT_EQ(shell.frameDrawn != 0, drawn != log.end());
            if (drawn != log.end()) {
                EXPECT_LT(drawn - log.begin(), reset - log.begin());
            }
        }
    }
}

}  // namespace
