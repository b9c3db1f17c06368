// OnlineGame's start-up and shut-down.
#include "online/online_game.h"

#include "platform/window.h"

int OnlineGame::InitGame() {
    ShowCursor(false);
    shell.speedRatio = 1.0f;
    shell.view.hudMode = HudFull;
    shell.view.ownBodyView = 0;
    // A replay starts at the map list; otherwise the transport starts first.
    shell.screenState =
        shell.replayState == ReplayPlaying ? ScreenStateMenu : ScreenStateConnecting;
    return 1;
}

void OnlineGame::ShutdownGame() {
    ShowCursor(true);
}
