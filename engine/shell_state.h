// The shell's state record: screen state, counters, the keyboard images, the
// frame pacer and speed meter, and the view values the screens read. One record
// per program, owned by main and passed by reference.
#pragma once

#include <cstdint>

#include "engine/net_role.h"
#include "platform/keys.h"

enum ScreenState : int32_t {
    ScreenStateOpening = 0,  // offline only
    ScreenStateMenu = 1,
    ScreenStateBriefing = 2,
    ScreenStatePlaying = 3,
    ScreenStateResult = 4,      // offline only
    ScreenStateConnecting = 5,  // online only
};

enum HudMode : int32_t {
    HudFull = 0,
    HudBorder = 1,
    HudNone = 2,
};

// The previous and current virtual-key images, taken once per frame. Every key
// and mouse-button test reads them.
struct KeyboardState {
    uint8_t previous[VirtualKeyCount] = {};
    uint8_t current[VirtualKeyCount] = {};

    bool Held(uint8_t vk) const { return current[vk] >= 128; }
    bool Pressed(uint8_t vk) const { return current[vk] >= 128 && previous[vk] < 128; }
};

struct PacerState {
    bool started = false;        // the first call only takes the time
    uint32_t lastFrameTime = 0;  // clock milliseconds at the end of the last frame
    int32_t paceBank = 0;        // banked earliness (< 30), lateness down to -30
};

struct SpeedMeterState {
    bool started = false;  // the first call closes a window at once
    int32_t framesInWindow = 0;
    uint32_t windowStart = 0;
};

// Which human the camera follows and how the screens show it.
struct ViewState {
    int32_t viewHuman = 0;
    HudMode hudMode = HudFull;
    int32_t firstPerson = 1;
    int32_t ownBodyView = 0;
    int32_t autoView = 0;  // server: every 133rd frame watch a random living human
    // A hit on the viewed human that came in a frame that was not drawn (frame
    // skip, background): its flash is owed to the next drawn frame.
    int32_t hitFlashOwed = 0;
};

struct ShellState {
    int32_t running = 0;
    ScreenState screenState = ScreenStateOpening;
    // In the menu the map list's scroll position (0 to 7); elsewhere counted by
    // the screens and loaders.
    int32_t screenFrames = 0;
    // Away from the menu the list's scroll position; in the menu its fade-in.
    int32_t savedListScroll = 0;
    int32_t frameCounter = 0;
    int32_t frameDrawn = 0;  // this frame's picture was drawn
    int32_t ioPacing = 0;    // 0 normal, 1 never sleep ('a'), 2 longer sleeps ('b')
    float mouseFactor = 0.0f;
    int32_t zoom = 0;
    int32_t fps = 0;
    float speedRatio = 0.0f;
    // The current map row; in the server's menu the row under the mouse, or
    // -1 nothing, -2 scroll up, -3 scroll down.
    int32_t mapIndex = 0;
    NetRole netRole = NetRoleNone;
    ReplayState replayState = ReplayNone;
    // Started with the letter `r`: the program only plays a replay back, and
    // stays so after the playback has ended or failed.
    bool replayMode = false;
    ViewState view;
    KeyboardState keys;
    PacerState pacer;
    SpeedMeterState meter;
};
