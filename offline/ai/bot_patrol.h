// The patrol of a bot: random key releases, random branches, its waypoint
// by mode (walk, run, wait, follow a leader, wait for an alert, face a
// direction, throw a grenade), the walk back to its post, looking down,
// reloading or dropping an empty weapon, hearing, jumping over low
// obstacles, getting unstuck, sight, a dead teammate close by, and the
// post and return time when it leaves the patrol.
#pragma once

#include "offline/ai/bot_context.h"

void BotPatrolStep(BotContext& c, int i);

// Presses the turn keys toward the facing `r` (no dead band).
void TurnTowardFacing(Human& h, float r, float deadBand = 0.0f);
// The draws of a bot waiting at a point: now and then a turn at random, now
// and then toward the point's facing `r`.
void WaitAtPoint(BotContext& c, Human& h, float r);
