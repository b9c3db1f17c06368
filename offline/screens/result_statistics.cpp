// The result statistics' arithmetic and their lines.
#include "offline/screens/result_statistics.h"

#include <cstdio>

namespace {

constexpr float SecondsPerFrame = 0.03f;
constexpr float MinutesPerSecond = 0.016666668f;
// Up to six pellets of one shotgun shot can hit.
constexpr int32_t PelletsPerRound = 3;

}  // namespace

MissionTime MissionTimeOf(int32_t frames) {
    if (frames < 0) frames = 0;
    const float t = static_cast<float>(frames) * SecondsPerFrame;
    const int32_t whole = static_cast<int32_t>(t);
    return MissionTime{static_cast<int32_t>(t * MinutesPerSecond), whole % 60};
}

int32_t RoundsOnTarget(const MissionStatistics& s) {
    return s.playerHits + s.playerPelletHits / PelletsPerRound;
}

int32_t HeadShotCount(const MissionStatistics& s) {
    return s.playerHeadShots + s.playerPelletHeadShots / PelletsPerRound;
}

float AccuracyRate(const MissionStatistics& s) {
    const int32_t onTarget = RoundsOnTarget(s);
    if (onTarget <= 0 || s.roundsFired <= 0) return 0.0f;
    // A round passing through several humans counts a hit on each of them,
    // so the hits can outnumber the rounds.
    if (onTarget >= s.roundsFired) return 100.0f;
    return static_cast<float>(onTarget) / static_cast<float>(s.roundsFired) * 100.0f;
}

ResultLines FormatResultLines(const MissionStatistics& s, int32_t missionFrames) {
    ResultLines out{};
    const MissionTime time = MissionTimeOf(missionFrames);
    std::snprintf(out.line[0], ResultLineSize, "Time  %dmin %2dsec", time.minutes, time.seconds);
    std::snprintf(out.line[1], ResultLineSize, "Rounds fired  %d", s.roundsFired);
    std::snprintf(out.line[2], ResultLineSize, "Rounds on target  %d", RoundsOnTarget(s));
    std::snprintf(out.line[3], ResultLineSize, "Accuracy rate  %3.1f%%",
                  static_cast<double>(AccuracyRate(s)));
    std::snprintf(out.line[4], ResultLineSize, "Kill  %d / HeadShot  %d", s.playerKills,
                  HeadShotCount(s));
    return out;
}
