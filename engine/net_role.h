// How this run of a game takes part in the network game: its role, and whether
// it records or plays back a replay.
#pragma once

#include <cstdint>

enum NetRole : int32_t {
    NetRoleNone = -1,
    NetRoleServer = 0,
    NetRoleClient = 1,
};

enum ReplayState : int32_t {
    ReplayNone = 0,
    ReplayRecording = 1,  // server only
    ReplayPlaying = 2,    // replay mode only
};
