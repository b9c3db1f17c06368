// The server's list of banned environment ids and its file banlist.txt: one
// "%02X-%02X-%02X" line per id, oldest first, at most ten.
#pragma once

#include <cstdint>

#include "engine/util/env_id.h"

constexpr int BanListCapacity = 10;
constexpr const char* BanListPath = "./banlist.txt";

// The ids in insertion order; entries from `count` on are meaningless. The
// same id may stand more than once.
struct EnvIdBanList {
    EnvId entries[BanListCapacity];
    int32_t count = 0;
};

// Empties the list and reads it from `path`. A missing or unreadable file
// leaves it empty. An empty line ends the list, and so does the tenth id.
// The file comes from the working folder and is not trusted: a line that is
// not exactly an id (three pairs of hexadecimal digits joined by hyphens,
// either case, an optional CR before the line end), including a line too long
// to be one, is skipped whole and named on standard error. Returns the number
// of lines skipped.
int LoadBanList(EnvIdBanList& list, const char* path = BanListPath);
// Writes the ids in order, one upper-case line each; an empty list leaves an
// empty file. The file is replaced whole or not at all: on false the old
// list is still there.
bool SaveBanList(const EnvIdBanList& list, const char* path = BanListPath);
// Appends the id; a full list drops its oldest entry first. No duplicate
// check is made.
void AddBannedEnvId(EnvIdBanList& list, const EnvId& id);
// True when the id equals one of the first `count` entries.
bool IsEnvIdBanned(const EnvIdBanList& list, const EnvId& id);
// True when the `length` characters of `text` (the line end left off) are
// exactly an id, which is then written into `id`.
bool ParseBanListLine(const char* text, int length, EnvId& id);
