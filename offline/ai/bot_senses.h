// What a bot knows of the world around it: the bearing of a point from its
// heading, steering toward it with the turn keys, distances, probe points
// ahead of it, the sight probes that find an enemy to fight (one randomly
// drawn human slot per probe), and hearing of the noise events.
#pragma once

#include <cstdint>

#include "offline/ai/bot_context.h"

struct Human;
struct BlockMap;

// How high above the feet the eyes are.
constexpr float BotEyeHeight = 1.9f;

// The bearing of (px, pz) from the human's heading, within [-pi, pi]:
// negative to the left (toward decreasing yaw), positive to the right.
float Bearing(const Human& h, float px, float pz);
// Presses the turn key toward a point at `bearing`; within the dead band
// neither.
void SteerToward(Human& h, float bearing, float deadBand = 0.0f);
float HorizontalDistance(const Human& h, float px, float pz);
// Straight distance between two positions.
float Distance3(float ax, float ay, float az, float bx, float by, float bz);
// The probe point at `angle`, `distance` ahead and `height` above the feet
// lies inside a block.
bool ProbeInBlock(const BlockMap& map, const Human& h, float angle, float distance, float height);
// The line from one human's eyes to the other's enters a block.
bool EyeLineBlocked(const BlockMap& map, const Human& a, const Human& b);
// The elevation of a point of height `py` at horizontal distance `hd` above
// the bot's line of `lookPitch` (tilt, or tilt plus pitch).
float Elevation(float hd, float dy, float lookPitch);

// The cones and ranges of one state's sight probes.
struct SightParams {
    float nearCone, nearElevation;
    bool farTest;
    float farCone, farElevation;
    float rangePerProbe, baseRange;
    float sniperBonus, zoomBonus;
};
extern const SightParams PatrolSight;
extern const SightParams AlertSight;
extern const SightParams FarCombatSight;

// `count` probes for bot i; the first that passes a test sets the bot's
// state (near or far combat) and target and ends the probing. True when one
// passed.
bool SightProbes(BotContext& c, int i, const SightParams& params, int count);

// Bot i hears a noise event of another side within its radius: BotAlert.
void Hearing(BotContext& c, int i);
