// The sandbox program: a generated map in a window with the own human under
// the local controls. Run from the run folder:
//   sandbox <map> [sky] [--third] [--frames N] [--target] [--report]
#include <cstdio>
#include <string>

#include "data/config_data.h"
#include "engine/shell/load_config.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_platform.h"
#include "platform/window.h"
#include "tools/sandbox/sandbox_game.h"

int main(int argc, char** argv) {
    SandboxOptions options;
    std::string error;
    if (!ParseSandboxOptions(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "sandbox: %s\nusage: sandbox <map> [sky 0-5] [--third] [--frames N] "
                     "[--target] [--report]\n",
                     error.c_str());
        return 2;
    }
    ShellState shell;
    ConfigData config;
    if (!LoadConfig(config)) return 1;
    // A developer's tool: always in a window.
    config.fullScreen = 0;
    if (!CreateMainWindow("Kestrane sandbox", false)) return 1;

    SandboxGame game(shell, config, options);
    SystemShellPlatform platform;
    FrameContext frame{shell, config, game.GameWorld().random, platform, game};
    if (!game.InitGame()) {
        game.ShutdownGame();
        DestroyMainWindow();
        return 1;
    }
    RunMainLoop(frame);
    const Human& h = game.OwnHuman();
    std::printf("sandbox: own human ended at %.3f %.3f %.3f, hp %d\n", h.x, h.y, h.z, h.hp);
    game.ShutdownGame();
    DestroyMainWindow();
    return 0;
}
