// The online program's side of the frame's seams while it runs: the network
// game, the world update and the server's map list and rounds.
#include <cstdio>

#include "engine/world/bullets.h"
#include "engine/world/camera.h"
#include "engine/world/effects.h"
#include "engine/world/grenades.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "online/online_game.h"

// Joins the engine's frame steps to the network game, the world and the console, mainly by passing
// each step on to a free function with the state it needs. UpdateNetwork runs the network driver
// first and then stores its state and connection count in the lobby's shared model, so the lobby
// sees this frame's values. With the echo on, it finally prints the log lines added since the last
// call.
void OnlineGame::UpdateNetwork() {
    ::UpdateNetwork(net);
    if (lobby) {
        lobby->lastNetState.store(net.lastNetState);
        lobby->activeConnections.store(net.activeConnections);
    }
    if (!echoLog) return;
    // The log is a ring, so the test is for inequality and not for less-than: after index
    // MessageLogLines - 1 the echo continues at 0 until it meets the write index.
    for (; echoNext != log.next; echoNext = (echoNext + 1) % MessageLogLines)
        std::printf("log: %s\n", log.lines[echoNext]);
    // Output to a pipe or file is buffered, so without the flush a reader could wait long for
    // these lines.
    std::fflush(stdout);
}

void OnlineGame::UpdateCommandLine() {
    ::UpdateCommandLine(console);
}

bool OnlineGame::CommandLineOpen() {
    return log.commandOpen != 0;
}

void OnlineGame::ReadLocalControls() {
    ::ReadLocalControls(world, shell, config, cursor);
}

bool OnlineGame::DebugBotOn() {
    return debugBotOn != 0;
}

void OnlineGame::UpdateDebugBot() {
    ::UpdateDebugBot(world, OwnHuman(net), debugBot, random);
}

void OnlineGame::InterpolateRemoteHumans() {
    ::InterpolateRemoteHumans(net);
}

void OnlineGame::SendOwnHumanState() {
    ::SendOwnHumanState(net);
}

void OnlineGame::CheckHumanDeaths() {
    ::CheckHumanDeaths(net);
}

void OnlineGame::CheckTeamWipeout() {
    ::CheckTeamWipeout(net);
}

const char* OnlineGame::MapListName(int row) {
    return MapListNameOf(net, row);
}

void OnlineGame::StartRound(int mapIndex) {
    // Must be set before the call below, which receives only net and reaches the chosen map
    // through the shell state that net was built with.
    shell.mapIndex = mapIndex;
    ::StartRound(net);
}

bool OnlineGame::AutoRoundStartDue() {
    return ::AutoRoundStartDue(net);
}

void OnlineGame::ScheduleAutoRoundStart(int mapIndex) {
    ::ScheduleAutoRoundStart(net, mapIndex);
}

void OnlineGame::BroadcastRoundEnd() {
    MsgFrame f;
    EncodeEmpty(MsgRoundEnd, f);
    BroadcastFrame(net, f, -1);
}
