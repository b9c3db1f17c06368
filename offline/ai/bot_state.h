// The bot AI's own state beside the human table: per human slot its state,
// its target, the timer of the point it acts on, the walk back to its post,
// its position at the end of the previous step and its frames in the alert
// state. Owned by the offline game; the reset keeps the target, the post and
// the last position.
#pragma once

#include <cstdint>

#include "engine/world_profile.h"

enum BotState : uint8_t {
    BotPatrol = 0,  // following its waypoints
    BotAlert = 1,   // heard something, was hit or found a dead teammate
    BotNearCombat = 2,
    BotFarCombat = 3,
};

struct BotTable {
    uint8_t botState[MaxHumans] = {};  // BotState
    // The human fought in the two combat states.
    int8_t botTarget[MaxHumans] = {};
    // Frames at a face-direction point; the release flag of a wait-for-alert
    // point.
    int32_t botPointTimer[MaxHumans] = {};
    // Frames left to walk back to botPost.
    int16_t botReturnFrames[MaxHumans] = {};
    // Where the bot last left its patrol (x, z).
    float botPostX[MaxHumans] = {};
    float botPostZ[MaxHumans] = {};
    float botLastX[MaxHumans] = {};
    float botLastY[MaxHumans] = {};
    float botLastZ[MaxHumans] = {};
    // Frames in the alert state with no hit direction pending.
    int32_t botAlertFrames[MaxHumans] = {};
};

// The reset before every mission start: states, point timers, returns and
// alert frames of all slots become 0.
void ResetBotTable(BotTable& bots);
