// The frame loop of the online program: the main loop, one frame in its fixed
// order, the frame settings with the Escape rule, frame skip, the return to the
// menu, the server's map list and automatic view, and the command-line letter.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "engine/frame_hooks.h"
#include "engine/render/screens.h"
#include "engine/shell/shell_platform.h"
#include "engine/shell_state.h"
#include "engine/util/game_random.h"

// Rows of the online program's map table and slots of its human table.
constexpr int OnlineMapCount = 13;
constexpr int OnlineHumanCount = 13;
// The automatic view looks for a living human every this many frames, with at
// most this many draws.
constexpr int32_t AutoViewInterval = 133;
constexpr int AutoViewMaxDraws = 26;

// Everything one frame works on.
struct FrameContext {
    ShellState& shell;
    ConfigData& config;
    GameRandom& random;
    ShellPlatform& platform;
    FrameHooks& hooks;
};

// The first character of the command line: 'a' never lets the I/O threads
// sleep, 'b' makes them sleep longer, 'r' plays the replay.
void ApplyCommandLineLetter(ShellState& shell, const char* commandLine);

// The main loop of both programs: until `running` is 0, every waiting window
// event is served first and `idle` runs once no event waits; closing the
// window ends the loop. The programs differ only in what `idle` does.
template <typename Idle>
void RunEventLoop(ShellState& shell, ShellPlatform& platform, Idle idle) {
    shell.running = 1;
    while (shell.running) {
        switch (platform.PumpOneEvent()) {
            case WindowEvent::Destroy:
                shell.running = 0;
                break;
            case WindowEvent::Other:
                break;
            case WindowEvent::None:
                idle();
                break;
        }
    }
}

// Runs frames until `running` is 0; every waiting window event is served
// before the next frame, and closing the window ends the loop.
void RunMainLoop(FrameContext& f);
void RunFrame(FrameContext& f);

void SnapshotKeyboard(ShellState& shell, ShellPlatform& platform);
void UpdateFrameSettings(FrameContext& f);
// The steps of UpdateFrameSettings that the offline frame shares: the frame
// counter (it wraps instead of overflowing), and the mouse's turn per count,
// 0.01 per step of the sensitivity setting or 0.006 while zoomed.
void AdvanceFrameCounter(ShellState& shell);
void UpdateMouseFactor(ShellState& shell, const ConfigData& config);
void RenderUnlessSkipped(FrameContext& f);
void ReturnToMenu(ShellState& shell, FrameHooks& hooks);

// The map row under (x, y) for the list scrolled to `scroll`, or MapListNone,
// MapListScrollUp, MapListScrollDown. `listNames` holds `count` names by map
// row; a null name or a row outside them is never under the mouse.
int32_t MapListHit(int x, int y, int32_t scroll, const char* const* listNames, int count);

// The server's map list for one frame: hover, click, automatic round start.
void UpdateMapList(FrameContext& f);

// Draws random human slots until one is neither free nor dead, at most 26
// draws; the last draw stands. Returns the number of draws.
int PickAutoViewHuman(FrameContext& f);
