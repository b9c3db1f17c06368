// WorldProfile: what the online and the offline program's worlds differ in —
// the number of slots of each world table, the built-in weapon and human
// tables and the article rows. A program picks its profile once at start-up;
// the world code reads the sizes from it and never from a build switch.
#pragma once

#include "data/article_table.h"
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
    const ArticleTable* articles;  // 12 rows online, 13 offline
};

WorldProfile OnlineWorldProfile();
WorldProfile OfflineWorldProfile();
