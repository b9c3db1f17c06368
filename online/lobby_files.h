// The lobby's two files in the working folder: list.dat, the last server
// list ("address&port&text" lines, at most ten), and data/rwt.dat, the wait
// left before the list may be fetched again (a little-endian signed 32-bit
// number of seconds). Both are written to a temporary file and renamed.
#pragma once

#include <cstdint>

#include "online/lobby_reply.h"

constexpr const char* ServerListFile = "./list.dat";
constexpr const char* LobbyWaitFile = "./data/rwt.dat";
// The wait when rwt.dat is missing (or shorter than its four bytes).
constexpr int32_t LobbyWaitWhenMissing = 10;

// Writes the entries in list order; false when the file cannot be written.
bool SaveServerList(const char* path, const LobbyServerEntry* servers, int32_t count);
// The servers of list.dat: stops at the end, at an empty line or at ten;
// a line without both '&', with a field over its size or longer than 511
// characters is skipped. A missing file gives none.
int32_t LoadServerList(const char* path, LobbyServerEntry* servers);

bool SaveLobbyWait(const char* path, int32_t wait);
// The saved wait: 10 when the file is missing or holds fewer than four bytes;
// a negative value gives 0 and a larger one than LobbyWaitMax that.
int32_t LoadLobbyWait(const char* path);
