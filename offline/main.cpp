// The offline program's entry point: settings, window, game, main loop and
// shut-down, in that order.
#include "data/config_data.h"
#include "engine/shell/load_config.h"
#include "engine/shell/shell_platform.h"
#include "engine/world/local_controls.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_game.h"
#include "platform/window.h"

namespace {

// 1 after a normal run, 0 when start-up fails.
int RunOffline() {
    ShellState shell;
    ConfigData config;
    OfflineState state;
    SystemCursor cursor;

    if (!LoadConfig(config)) return 0;
    if (!CreateMainWindow(OfflineWindowTitle, config.fullScreen != 0)) return 0;

    OfflineGame game(shell, config, state, cursor);
    game.window = NativeWindow();
    SystemShellPlatform platform;
    OfflineFrame frame{shell, config, game.random, platform, state, game.world, game};
    // A mission file that the opening misses clears `running` during
    // start-up; the box has been shown and the program ends without a frame.
    shell.running = 1;
    if (!game.InitGame()) return 0;
    if (shell.running) RunMainLoop(frame);
    game.ShutdownGame();
    DestroyMainWindow();
    return 1;
}

}  // namespace

int main() {
    return RunOffline() == 1 ? 0 : 1;
}
