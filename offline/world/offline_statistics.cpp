// Statistics counts.
#include "offline/world/offline_statistics.h"

#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "offline/shell/offline_state.h"

namespace {

// Adds the player's hits, head shots and kills to the mission's counters, each hit being judged by
// the hp before and after it.
constexpr int HeadZone = 2;

// Alive before, at 0 or below after.
bool Killed(int16_t hpBefore, int16_t hpAfter) {
    return hpBefore > 0 && hpAfter < 1;
}

}  // namespace

void CountBulletHit(MissionStatistics& stats, const Bullet& bullet, int zone, int16_t hpBefore,
                    int16_t hpAfter) {
    const bool head = zone == HeadZone;
    if (bullet.statsKind == BulletStatsSingle) {
        stats.playerHits += 1;
        if (head) stats.playerHeadShots += 1;
    } else if (bullet.statsKind == BulletStatsPellet) {
        stats.playerPelletHits += 1;
        if (head) stats.playerPelletHeadShots += 1;
    } else {
        return;
    }
    // Reached only for the player's two bullet kinds. Going from 30 to -5 counts as a kill, while
    // a hit on a body already at 0 does not, so no death counts twice.
    if (Killed(hpBefore, hpAfter)) stats.playerKills += 1;
}

void CountBlastHit(MissionStatistics& stats, const Grenade& grenade, int16_t hpBefore,
                   int16_t hpAfter) {
    if (grenade.byPlayer == 1 && Killed(hpBefore, hpAfter)) stats.playerKills += 1;
}
