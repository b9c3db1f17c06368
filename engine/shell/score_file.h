// The score file: a client's running totals of its player's score, kills and
// deaths across games, in "./score.txt" in the working folder, rewritten at
// the end of every connected game with this game's results added and the
// ratio of kills to deaths as a fourth line.
#pragma once

#include "engine/player_records.h"

constexpr const char* ScoreFilePath = "./score.txt";

// Adds the record of `players.ownPlayerSlot` to the totals read from `path`
// and rewrites it:
//   Score:<n>\n  Kill :<n>\n  Death:<n>\n  K/D  :<kills / deaths, %.2f>
// A missing file, a missing line or one too short to hold a number counts 0;
// with no deaths the ratio line shows the kill total. Nothing happens when
// the own slot is not one of the twelve records (the server, replays, a
// client before its join answer). The file is replaced whole or not at all:
// when it cannot be, the old file stays as it was, the failure is named on
// standard error and the result is false.
bool SaveScoreFile(const PlayerTable& players, const char* path = ScoreFilePath);
