// The end of every bot step, whatever its state: the alert count outside the
// alert, the carried case held low, the zombie's walk (never a strafe, a
// back step or a shot), its wandering gaze, its lunge, grab and bite at a
// fighting target, and the position kept for the next stuck test.
#pragma once

#include "offline/ai/bot_context.h"

void EndBotStep(BotContext& c, int i);
