// The online program's side of the frame's seams. Start-up and shut-down hold
// the steps whose pieces exist; the rest of the game fills in the other seams.
#pragma once

#include "engine/frame_hooks.h"
#include "engine/shell_state.h"

struct OnlineGame : FrameHooks {
    explicit OnlineGame(ShellState& shellState) : shell(shellState) {}

    int InitGame() override;
    void ShutdownGame() override;

    ShellState& shell;
};
