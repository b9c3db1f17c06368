// The offline program's missions: the 58 rows of the built-in mission list,
// then the six demos that run behind the list and the opening. Each row names
// its folder, the base name of its point-data and briefing files, its two
// flags (knee and chest probes off when A begins with "0", night when B
// begins with "1"), the list name and the title.
#pragma once

#include "data/map_table.h"

constexpr int MissionCount = 65;
// Rows 0 to 57: the built-in list always shows these.
constexpr int MissionListCount = 58;
// Rows 58 to 63: the demos; row 64: the opening.
constexpr int MissionFirstDemoRow = 58;
constexpr int MissionDemoCount = 6;
constexpr int MissionOpeningRow = 64;

extern const MapEntry MissionTable[MissionCount];
