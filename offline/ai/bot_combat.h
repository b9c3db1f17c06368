// The alert and the two combat states of a bot: searching (random turns,
// turning to face a hit, wider sight, the fall back to patrol), and fighting
// a target near and far (random moves, the ledge guard, aiming through the
// turn and look keys, firing by the bot's level, reloading, weapon changes,
// fire modes, the exits).
#pragma once

#include "offline/ai/bot_context.h"

void BotAlertStep(BotContext& c, int i);
void BotNearCombatStep(BotContext& c, int i);
void BotFarCombatStep(BotContext& c, int i);

// Backs a fighting bot away from drops: with no floor just ahead it goes
// back, with none behind forward, with none either way it stands; the same
// to the left and right.
void LedgeGuard(BotContext& c, Human& h);
