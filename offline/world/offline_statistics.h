// The player's shooting statistics of the current mission, counted from the
// hits of the world's bullets and blasts. Varies the engine's
// engine/world/bullets.cpp and engine/world/grenades.cpp hits only by
// counting them: bullets of statistics kind 1 (the player's single bullets)
// and 2 (its shotgun pellets) count hits and head shots; these and the
// player's grenades count kills.
#pragma once

#include <cstdint>

struct Bullet;
struct Grenade;
struct MissionStatistics;

// Zone 2 is the head.
void CountBulletHit(MissionStatistics& stats, const Bullet& bullet, int zone, int16_t hpBefore,
                    int16_t hpAfter);
// After both blast points: a kill of the player's grenade.
void CountBlastHit(MissionStatistics& stats, const Grenade& grenade, int16_t hpBefore,
                   int16_t hpAfter);
