// What the network dialog hands to the program when START is pressed.
#pragma once

#include <cstdint>

constexpr int ServerAddressSize = 127;  // at most 126 characters
constexpr int PortTextSize = 6;         // at most 5 characters (1 to 65535)
constexpr int ServerNameSize = 60;      // at most 59 characters

struct NetworkSettings {
    char serverAddressText[ServerAddressSize] = {};
    char portText[PortTextSize] = {};
    int32_t maxPlayers = 0;       // server: 2 to 12
    int32_t timeLimitFrames = 0;  // server: 0 means no limit
    int32_t publicServer = 0;     // server: registers with the lobby
    char serverName[ServerNameSize] = {};
};
