// The map rows.
#include "data/map_table.h"

// Holds the constant map rows, which other code reaches by index through the extern declaration in
// the header. The index is not the folder number: row 4 uses folder map2 and row 10 uses map7d. A
// row left out would still compile and leave null strings at the end, so MapCount must change with
// the list.
const MapEntry MapTable[MapCount] = {
    {"./data/map1/", "temp", "0", "0", "BUILDING_TDM", "BUILDING team death match"},
    {"./data/map3/", "temp", "0", "0", "DTOWN_TDM", "DESERT TOWN team death match"},
    {"./data/map5/", "temp", "0", "0", "UNDERGROUND_TDM", "UNDERGROUND team death match"},
    {"./data/map9/", "temp", "0", "0", "DUEL_TDM", "DUEL team death match"},
    {"./data/map2/", "temp", "0", "0", "SNOW BASE_TDM", "SNOW BASE team death match"},
    {"./data/map14/", "temp", "0", "0", "RUINS_TDM", "RUINS team death match"},
    {"./data/map10/", "temp", "0", "0", "ALLEY_TDM", "ALLEY team death match"},
    {"./data/map15/", "temp", "0", "0", "OFFICE_TDM", "OFFICE team death match"},
    {"./data/map12/", "temp", "0", "0", "TUNNEL_TDM", "TUNNEL team death match"},
    {"./data/map13/", "temp", "0", "0", "MAZE_TDM", "MAZE team death match"},
    {"./data/map7d/", "temp", "0", "0", "WAREHOUSEd_TDM", "WAREHOUSE AREA D team death match"},
    {"./data/map4d/", "temp", "0", "0", "MBASEd_TDM", "MILITARY BASE D team death match"},
    {"./data/map16/", "temp", "0", "0", "RELIC_TDM", "RELIC team death match"},
};
