// The offline program's frame loop: the main loop that runs frames only while
// the window is in front, one frame in its fixed order, the five states
// (opening with its credits and title camera, mission list over a demo with
// its mouse and scroll bar, briefing, game, result), the return to the list
// and the frame settings. The world's updates, the mission start and the
// screens are reached through OfflineFrameHooks.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "engine/frame_hooks.h"
#include "engine/shell/shell_platform.h"
#include "engine/shell_state.h"
#include "engine/util/game_random.h"
#include "offline/shell/offline_state.h"

struct World;

// The offline seams beside the shared ones. Every one does nothing by
// default.
struct OfflineFrameHooks : FrameHooks {
    // The bot AI of the computer-controlled humans; 0 resets it.
    virtual void UpdateBots(int run) { (void)run; }
    virtual void AgeFloatingTexts() {}
    virtual void AddFloatingText(float x, float y, float w, float h, const char* text, int r, int g,
                                 int b) {
        (void)x, (void)y, (void)w, (void)h, (void)text, (void)r, (void)g, (void)b;
    }
    // The mission's message line and its events; 1 resets the events.
    virtual void TickMissionMessage() {}
    virtual void CheckMissionEvents(int reset) { (void)reset; }
    // The mission's message file (it may be missing: then no messages).
    virtual void LoadMissionMessages(const char* path) { (void)path; }
    // The mission start (Part of the mission data code).
    virtual void LoadBriefing() {}
    virtual void LoadMapWorld(int source) { (void)source; }
    // The list name of an add-on mission, null when there is none.
    virtual const char* AddonName(int index) {
        (void)index;
        return nullptr;
    }
    // The running add-on mission's title, null when there is none.
    virtual const char* AddonTitle() { return nullptr; }
    // The mission message line on show and the frames it has been up, null
    // when no line is on show.
    virtual const char* MissionMessage(int32_t& frames) {
        frames = 0;
        return nullptr;
    }
};

// Everything one offline frame works on.
struct OfflineFrame {
    ShellState& shell;
    ConfigData& config;
    GameRandom& random;
    ShellPlatform& platform;
    OfflineState& game;
    World& world;
    OfflineFrameHooks& hooks;
};

// The credits of the opening: at `frame`, the text at (x, y) in glyphs of
// 20 x 20 and its colour.
struct OpeningCredit {
    int32_t frame;
    float x, y;
    const char* text;
    int r, g, b;
};
constexpr int OpeningCreditCount = 6;
extern const OpeningCredit OpeningCredits[OpeningCreditCount];
// The opening gives way to the mission list after this many frames.
constexpr int32_t OpeningFrames = 550;
// The game screen leads to the result once its counter is above this.
constexpr int32_t ResultAfter = 510;

// Runs frames until `running` is 0, only while the main window is in front;
// every waiting window event is served first, and closing the window ends
// the loop.
void RunMainLoop(OfflineFrame& f);
void RunFrame(OfflineFrame& f);
// A random demo behind the mission list, which is shown at the scroll
// position it had.
void ReturnToMenu(OfflineFrame& f);
void UpdateScrollBarSize(OfflineFrame& f);
void UpdateFrameSettings(OfflineFrame& f);
void AnimateTitleCamera(OfflineFrame& f);

// The mission list for one frame: hover, scroll bar, click.
void UpdateMissionList(OfflineFrame& f);
// The number of rows of the list shown: 58, or the add-on count.
int MissionListLength(const OfflineFrame& f);
// The list name of a row of the list shown, null outside it.
const char* MissionListName(OfflineFrame& f, int row);
// The left button was held in the previous snapshot and is not now.
bool MouseClicked(const ShellState& shell);
