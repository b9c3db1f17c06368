// The online program's entry point: settings, network dialog, window, game,
// main loop, score and shut-down, in that order.
#include <csignal>
#include <memory>

#include "data/config_data.h"
#include "engine/shell/load_config.h"
#include "engine/shell/shell.h"
#include "engine/shell/shell_platform.h"
#include "online/lobby_client.h"
#include "online/network_dialog_preset.h"
#include "online/network_settings.h"
#include "online/online_game.h"
#include "platform/command_line.h"
#include "platform/system_info.h"
#include "platform/window.h"

namespace {

// The lobby's threads end (woken, joined) however the program ends.
struct LobbyThreadsEnd {
    LobbyShared& lobby;
    ~LobbyThreadsEnd() { EndLobbyThreads(lobby); }
};

// 1 after a normal run, 0 when start-up fails or the dialog is left with EXIT.
int RunOnline(int argc, char** argv) {
    ShellState shell;
    ConfigData config;
    GameRandom random;
    NetworkSettings network;
    // Shared by the dialog, the lobby threads and the game; outlives them all.
    auto lobby = std::make_unique<LobbyShared>();
    LobbyThreadsEnd lobbyEnd{*lobby};
    LoadLobbyHost(LobbyHostFile, lobby->lobbyHost, LobbyHostSize);

    shell.replayState = ReplayNone;
    ApplyCommandLineLetter(shell, CommandLineText(argc, argv).c_str());
    if (!LoadConfig(config)) return 0;
    // A send on a socket that the peer has reset must fail, not end the
    // program.
    std::signal(SIGPIPE, SIG_IGN);

    if (shell.replayState == ReplayPlaying) {
        shell.netRole = NetRoleClient;
    } else {
        // The OEM code page (from the locale) only adds " [JP]" to the
        // default server name.
        const int codePage = static_cast<int>(ReadSystemInfo().oemCodePage);
        shell.netRole = RunNetworkDialog(config, codePage, network, *lobby);
        if (shell.netRole == NetRoleNone) return 0;
    }

    // Without a window there is nothing to draw on or read input from.
    if (!CreateMainWindow("Kestrane online test", config.fullScreen != 0)) return 0;

    OnlineGame game(shell, config, random);
    game.window = NativeWindow();
    game.network = network;
    game.lobby = lobby.get();
    SystemShellPlatform platform;
    FrameContext frame{shell, config, random, platform, game};
    if (!game.InitGame()) return 0;
    RunMainLoop(frame);
    if (shell.netRole == NetRoleClient && game.ClientJoinedRunningGame()) game.SaveScoreFile();
    game.ShutdownGame();
    DestroyMainWindow();
    return 1;
}

}  // namespace

// The process reports a normal run as success and every early end as failure.
int main(int argc, char** argv) {
    return RunOnline(argc, argv) == 1 ? 0 : 1;
}
