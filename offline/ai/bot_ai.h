// The bot AI of the offline program: once per frame it plays the keyboard of
// every computer-driven human (every human with a bot level but the
// player's, dying ones included), editing only its control bits (and, for a
// zombie's grab, the victim's speed and view), then clears the noise events
// it has heard. The human update then carries the bits out as it carries out
// the player's keys.
#pragma once

#include "offline/ai/bot_context.h"

// Run 0: the reset before a mission start. Any other value: one step for
// every human slot in order, then every noise event's tag is cleared.
void UpdateBots(BotContext& c, int run);

// Human slot i takes an AI step: neither free nor dead, not the player's,
// and with a bot level.
bool IsBotDriven(const BotContext& c, int i);

// One step of bot i: the keys let go at its start, its state's behaviour,
// the end of the step.
void StepBot(BotContext& c, int i);
