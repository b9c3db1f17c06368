// What one step of the bot AI works on: the world (its humans, block map,
// noise events and tables), the mission's points through their checked
// references, the AI's own table, its source of random numbers and the
// player's human, which the AI never drives.
#pragma once

#include <cstdint>

#include "data/game_tables.h"
#include "offline/ai/bot_points.h"
#include "offline/ai/bot_random.h"
#include "offline/ai/bot_state.h"

struct World;
struct Human;

struct BotContext {
    World& world;
    const BotPoints& points;
    BotTable& bots;
    BotRandom& random;
    int32_t playerHuman = -1;

    // One fresh draw.
    int Draw() { return random.Next(); }
    // A draw that releases `bit` when r mod n is 0.
    void Release(uint16_t& bits, uint16_t bit, int n) {
        if (Draw() % n == 0) bits = static_cast<uint16_t>(bits & ~bit);
    }
    // A draw that presses `bit` when r mod n is 1.
    void Press(uint16_t& bits, uint16_t bit, int n) {
        if (Draw() % n == 1) bits = static_cast<uint16_t>(bits | bit);
    }
};

// The odds of each state's random key releases (r mod N = 0), drawn in this
// order: fire, forward, back, strafe left, strafe right, look up, look down,
// turn left, turn right.
struct ReleaseOdds {
    int fire, forwardBack, strafe, look, turn;
};
void ReleaseKeysAtRandom(BotContext& c, uint16_t& bits, const ReleaseOdds& odds);
// The odds of the combat states' random presses (r mod N = 1), drawn in
// this order: forward, back, strafe left, strafe right.
void PressKeysAtRandom(BotContext& c, uint16_t& bits, int forward, int back, int strafe);

// The BotLevel row the human uses.
const BotLevel& LevelOf(const BotContext& c, const Human& h);
