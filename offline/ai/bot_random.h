// The one source of the bot AI's random numbers. Every draw is one fresh
// value of the game's generator (0 to 32767); the program forwards to the
// world's generator, so the AI shares the game's one sequence, and tests
// script the values.
#pragma once

#include "engine/util/game_random.h"

struct BotRandom {
    virtual ~BotRandom() = default;
    virtual int Next() = 0;
};

// The program's source: the world's generator.
struct GameBotRandom : BotRandom {
    explicit GameBotRandom(GameRandom& r) : random(r) {}
    int Next() override { return random.Next(); }
    GameRandom& random;
};
