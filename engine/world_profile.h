// WorldProfile: what the online and the offline program's worlds differ in —
// the number of slots of each world table and the built-in weapon and human
// tables. A program picks its profile once at start-up; the world code reads
// the sizes from it and never from a build switch.
#pragma once

#include "data/game_tables.h"

// Room for the larger of the two programs' tables.
constexpr int MaxHumans = 24;
constexpr int MaxNoiseEvents = 30;
constexpr int MaxEffects = 75;

struct WorldProfile {
    int humanCount;       // 13 online, 24 offline
    int noiseEventCount;  // 1 online, 30 offline
    int effectCount;      // 65 online, 75 offline
    int articleCount;     // 16 online, 25 offline
    const GameTables* tables;
};

WorldProfile OnlineWorldProfile();
WorldProfile OfflineWorldProfile();
