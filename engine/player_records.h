// The players of a network game as the screens and the score file see them:
// the twelve player records, the own slot, the player limit, the round clock
// and the server's per-slot moderation and connection values. The network
// game fills them; everything else only reads them.
#pragma once

#include <cstdint>

constexpr int PlayerRecordCount = 12;
// PlayerRecord.human when the player has no human this round. It is also the
// last slot of a 13-human world, which the network game never hands to a
// player, so that 12 means only "none".
constexpr int16_t PlayerNoHuman = 12;

struct PlayerRecord {
    char name[21] = "<none>";
    int32_t ping = -1;   // milliseconds; -1 unknown or free
    int32_t joined = 0;  // 1 while a player holds the slot
    uint32_t colour = 0x3CFFFFFF;
    int16_t score = 0;
    int16_t kills = 0;
    int16_t deaths = 0;
    int16_t human = PlayerNoHuman;
};

struct PlayerTable {
    PlayerRecord records[PlayerRecordCount];
    // The client's own slot; -1 before the join answer, on the server and in
    // replays.
    int32_t ownPlayerSlot = -1;
    // The player limit. A client takes it from the server; readers never go
    // past PlayerRecordCount whatever it says.
    int32_t maxPlayers = PlayerRecordCount;
    // The server's remaining round time in seconds.
    int32_t roundTimeLeft = 0;

    // Server only, shown by its debug lines: per player slot the kick score
    // and the human-state message rate, the connections in use and per
    // connection slot the messages waiting to go out.
    float kickScore[PlayerRecordCount] = {};
    float stateRate[PlayerRecordCount] = {};
    int32_t activeConnections = 0;
    int32_t outgoingQueued[PlayerRecordCount] = {};
};
