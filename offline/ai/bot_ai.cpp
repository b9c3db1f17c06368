// UpdateBots: who is driven, the start of a step, the states, the end.
#include "offline/ai/bot_ai.h"

#include "engine/world.h"
#include "engine/world/humans.h"
#include "offline/ai/bot_combat.h"
#include "offline/ai/bot_patrol.h"
#include "offline/ai/bot_zombie.h"

namespace {

// Jump, reload, switch, drop and fire mode last one step; the look, turn
// and move keys, fire and walk stay held.
constexpr uint16_t HeldControls = 0xA2FF;

}  // namespace

// Drives the bots by editing the control bits of their humans. UpdateBots either resets the table
// on run 0 or steps the driven slots in order. StepBot first lets go of some keys, then runs the
// behaviour chosen by the slot's entry in botState, which the behaviours rewrite to move between
// states. The two random key helpers take their odds from the caller, so each state can be
// restless in its own way.
void ResetBotTable(BotTable& bots) {
    for (int i = 0; i < MaxHumans; ++i) {
        bots.botState[i] = BotPatrol;
        bots.botPointTimer[i] = 0;
        bots.botReturnFrames[i] = 0;
        bots.botAlertFrames[i] = 0;
    }
}

const BotLevel& LevelOf(const BotContext& c, const Human& h) {
    return BotLevelRow(c.world.Tables(), h.botLevel);
}

void ReleaseKeysAtRandom(BotContext& c, uint16_t& bits, const ReleaseOdds& odds) {
    c.Release(bits, ControlFire, odds.fire);
    c.Release(bits, ControlForward, odds.forwardBack);
    c.Release(bits, ControlBack, odds.forwardBack);
    c.Release(bits, ControlStrafeLeft, odds.strafe);
    c.Release(bits, ControlStrafeRight, odds.strafe);
    c.Release(bits, ControlLookUp, odds.look);
    c.Release(bits, ControlLookDown, odds.look);
    c.Release(bits, ControlTurnLeft, odds.turn);
    c.Release(bits, ControlTurnRight, odds.turn);
}

void PressKeysAtRandom(BotContext& c, uint16_t& bits, int forward, int back, int strafe) {
    c.Press(bits, ControlForward, forward);
    c.Press(bits, ControlBack, back);
    c.Press(bits, ControlStrafeLeft, strafe);
    c.Press(bits, ControlStrafeRight, strafe);
}

bool IsBotDriven(const BotContext& c, int i) {
    const Human& h = c.world.humans[i];
    return h.state != HumanFree && h.state != HumanDead && i != c.playerHuman && h.botLevel != 0;
}

void StepBot(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    h.controlBits &= HeldControls;
    // With a semi-automatic weapon the fire key is lifted before the behaviour runs, so firing in
    // this step takes a fresh press.
    if (WeaponInHand(c.world, h).semiAuto != 0)
        h.controlBits = static_cast<uint16_t>(h.controlBits & ~ControlFire);
    c.Release(h.controlBits, ControlWalk, 3);
    switch (c.bots.botState[i]) {
        case BotPatrol:
            BotPatrolStep(c, i);
            break;
        case BotAlert:
            BotAlertStep(c, i);
            break;
        case BotNearCombat:
            BotNearCombatStep(c, i);
            break;
        case BotFarCombat:
            BotFarCombatStep(c, i);
            break;
        default:
            // An unknown state costs the bot this step's behaviour; patrol starts on its next
            // step.
            c.bots.botState[i] = BotPatrol;
            break;
    }
    EndBotStep(c, i);
}

void UpdateBots(BotContext& c, int run) {
    if (run == 0) {
        ResetBotTable(c.bots);
        return;
    }
    World& w = c.world;
    // The bot table is reset for MaxHumans slots, so a larger profile count is cut to that.
    const int humans = w.profile.humanCount < MaxHumans ? w.profile.humanCount : MaxHumans;
    for (int i = 0; i < humans; ++i)
        if (IsBotDriven(c, i)) StepBot(c, i);
    // The tags are cleared after the last bot has stepped, so that clearing them cannot hide a
    // noise from a later slot.
    for (int k = 0; k < w.profile.noiseEventCount && k < MaxNoiseEvents; ++k)
        w.noiseEvents[k].tag = 0;
}
