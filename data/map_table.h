// The online program's maps: one row per map, with its folder, the base name
// of its point-data and briefing files, its collision-probe and night flags,
// and the names the server's list and the round start show.
#pragma once

struct MapEntry {
    const char* directory;  // with its trailing "/"
    const char* baseName;
    const char* probeFlag;  // "1": the knee and chest probes of human movement
    const char* nightFlag;  // "1": the night tint of the game screen
    const char* listName;
    const char* title;
};

constexpr int MapCount = 13;
extern const MapEntry MapTable[MapCount];
