// Bearings, steering and probes; sight and hearing.
#include "offline/ai/bot_senses.h"

#include <cmath>

#include "engine/map/block_collision.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

// Supplies the geometry and the senses the bot states share. Bearing and Elevation turn positions
// into signed angle errors, and SteerToward turns such an error into turn keys. SightProbes and
// Hearing use the same helpers to judge humans and noises, and write what they find to botState,
// with botTarget for an enemy seen.
constexpr double HalfTurn = 3.141592;
constexpr double QuarterTurn = 1.570796;
// Sight candidates are drawn from this many slots.
constexpr int SightCandidates = 24;
constexpr float NearRange = 20.0f;

Vector3 EyeOf(const Human& h) {
    return Vector3{h.x, h.y + BotEyeHeight, h.z};
}

}  // namespace

const SightParams PatrolSight = {0.9599309f, 0.5235987f, true, 0.5235987f, 0.34906578f,
                                 1.2f,       35.0f,      5.0f, 2.5f};
const SightParams AlertSight = {1.1344638f, 0.69813156f, true, 0.69813156f, 0.43633223f,
                                1.5f,       42.0f,       8.0f, 4.0f};
// With farTest off the far test fails at its first condition, so the zeros after it never decide
// anything.
const SightParams FarCombatSight = {0.87266445f, 0.4537855f, false, 0.0f, 0.0f,
                                    0.0f,        0.0f,       0.0f,  0.0f};

// The half turn is added because the angle is taken from the point back to the human. A point
// straight along the yaw gives yaw + pi, and so a bearing of 0.
float Bearing(const Human& h, float px, float pz) {
    float b = static_cast<float>(Atan2Safe(h.x - px, h.z - pz) - (h.yaw + HalfTurn));
    WrapAngle(b);
    return b;
}

// Only adds keys and never lets one go, so a turn key held from before stays down unless the
// caller clears it.
void SteerToward(Human& h, float bearing, float deadBand) {
    if (bearing < -deadBand) h.controlBits |= ControlTurnLeft;
    if (bearing > deadBand) h.controlBits |= ControlTurnRight;
}

float HorizontalDistance(const Human& h, float px, float pz) {
    const double dx = h.x - px, dz = h.z - pz;
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

float Distance3(float ax, float ay, float az, float bx, float by, float bz) {
    const double dx = ax - bx, dy = ay - by, dz = az - bz;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

bool ProbeInBlock(const BlockMap& map, const Human& h, float angle, float distance, float height) {
    const float px = static_cast<float>(h.x + std::sin(angle) * distance);
    const float pz = static_cast<float>(h.z + std::cos(angle) * distance);
    return IsPointInBlock(map, px, h.y + height, pz) != 0;
}

bool EyeLineBlocked(const BlockMap& map, const Human& a, const Human& b) {
    return SegmentHitsBlock(map, EyeOf(a), EyeOf(b)) != 0;
}

// `dy` is the viewer's height minus the point's. Seen from 2 units above and 2 away, a point lies
// at 45 degrees against the level 90, so with a lookPitch of 0 the result is -45, meaning look
// down.
float Elevation(float hd, float dy, float lookPitch) {
    float e = static_cast<float>(Atan2Safe(hd, dy) - (lookPitch + QuarterTurn));
    WrapAngle(e);
    return e;
}

bool SightProbes(BotContext& c, int i, const SightParams& p, int count) {
    World& w = c.world;
    Human& bot = w.humans[i];
    const BotLevel& level = LevelOf(c, bot);
    const WeaponSpec& weapon = WeaponInHand(w, bot);
    const float scope = weapon.scope == ScopeSniper ? p.sniperBonus
                        : weapon.scope == ScopeZoom ? p.zoomBonus
                                                    : 0.0f;
    // Two probes give the base range and each further one widens it. On patrol with 4 probes and a
    // sniper scope: 2 * 1.2 + 5 + 35 = 42.4; with 1 probe and no scope, 33.8.
    const float farRange = (level.probes - 2) * p.rangePerProbe + scope + p.baseRange;
    for (int n = 0; n < count; ++n) {
        const int j = c.Draw() % SightCandidates;
        if (j >= w.profile.humanCount) continue;
        const Human& t = w.humans[j];
        if (t.state == HumanFree || t.state == HumanDead || t.team == bot.team) continue;
        const float a = Bearing(bot, t.x, t.z);
        // Only the tilt counts, not the pitch, so a patrolling bot that looks at the ground still
        // sees ahead.
        const float e = Elevation(HorizontalDistance(bot, t.x, t.z), bot.y - t.y, bot.tilt);
        const float d = Distance3(bot.x, bot.y, bot.z, t.x, t.y, t.z);
        // The line of sight is the costly part: asked at most once, and only
        // of a candidate inside a cone and range, which gives the same answers.
        int blocked = -1;
        auto clear = [&] {
            if (blocked < 0) blocked = EyeLineBlocked(*w.blocks, bot, t) ? 1 : 0;
            return blocked == 0;
        };
        if (d < NearRange && std::fabs(a) < p.nearCone && std::fabs(e) < p.nearElevation &&
            clear()) {
            c.bots.botState[i] = BotNearCombat;
            c.bots.botTarget[i] = static_cast<int8_t>(j);
            return true;
        }
        // The coin flip comes last, so a value is drawn only for a visible candidate within cone
        // and range, and half of those are passed over.
        if (p.farTest && d < farRange && std::fabs(a) < p.farCone &&
            std::fabs(e) < p.farElevation && clear() && c.Draw() % 2 == 1) {
            c.bots.botState[i] = BotFarCombat;
            c.bots.botTarget[i] = static_cast<int8_t>(j);
            return true;
        }
    }
    return false;
}

void Hearing(BotContext& c, int i) {
    World& w = c.world;
    const Human& bot = w.humans[i];
    for (int k = 0; k < w.profile.noiseEventCount && k < MaxNoiseEvents; ++k) {
        const NoiseEvent& e = w.noiseEvents[k];
        if (e.tag == 0) continue;
        const float d = Distance3(bot.x, bot.y + BotEyeHeight, bot.z, e.x, e.y, e.z);
        // The tag holds the team plus 1, so a noise of team 0 carries tag 1 and 0 is left to mean
        // no event. A bot ignores its own side's noise.
        if (d <= e.radius && static_cast<int8_t>(e.tag) - 1 != bot.team)
            c.bots.botState[i] = BotAlert;
    }
}
