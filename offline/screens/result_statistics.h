// The result screen's statistics of a mission (varying the result step of
// the engine's screens, which the online program does not have): the time
// played, rounds fired and on target, the accuracy rate, kills and head
// shots, worked out as pure functions and formatted as the screen's lines.
//
// A shotgun shot counts once however many of its pellets hit: every three
// pellet hits count as one round on target (and likewise for head shots).
// No figure divides by zero, and the accuracy never shows above 100 %.
#pragma once

#include <cstdint>

#include "offline/shell/offline_state.h"

struct MissionTime {
    int32_t minutes;
    int32_t seconds;  // 0 to 59
};

// The time of `frames` game frames of 30 ms, in single precision as the
// screen has always shown it (667 frames: 0 min 20 s).
MissionTime MissionTimeOf(int32_t frames);
// Bullet hits plus a third of the pellet hits.
int32_t RoundsOnTarget(const MissionStatistics& s);
// Bullet head shots plus a third of the pellet head shots.
int32_t HeadShotCount(const MissionStatistics& s);
// Rounds on target per round fired in percent, 0 to 100; 0 when nothing was
// fired or nothing hit.
float AccuracyRate(const MissionStatistics& s);

constexpr int ResultLineCount = 5;
constexpr int ResultLineSize = 64;
// The five statistics lines of the result screen, top to bottom.
struct ResultLines {
    char line[ResultLineCount][ResultLineSize];
};
ResultLines FormatResultLines(const MissionStatistics& s, int32_t missionFrames);
