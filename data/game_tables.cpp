// Lookups shared by both table sets.
#include "data/game_tables.h"

const BotLevel& BotLevelRow(const GameTables& tables, int level) {
    if (level < 0) level = 0;
    if (level >= BotLevelCount) level = BotLevelCount - 1;
    return tables.botLevel[level];
}
