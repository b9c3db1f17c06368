// The debug bot: a test driver that steers a client's own human in place of
// the keyboard and mouse. Every frame it writes the human's control bits as a
// player pressing keys would, from a small state machine (idle, combat, fetch
// a weapon, explore, follow a team-mate, face incoming fire); it looks for
// enemies, team-mates and weapons by drawing one random candidate per frame
// and avoids walls with short line probes. It leaves the mouse offsets alone.
//
// Its draws come from the generator it is given: the online program passes
// its own generator (the one of its network game), not the world's, so that
// switching the bot on does not shift the world's spread and id draws. Each
// draw is R(n) = Next() % n, in the order the steps below take them.
#pragma once

#include <cstdint>

struct World;
struct GameRandom;

enum DebugBotStateKind : int32_t {
    DebugBotIdle = 0,
    DebugBotCombat = 1,
    DebugBotFetchWeapon = 2,
    DebugBotExplore = 3,
    DebugBotFollow = 4,
    DebugBotFaceFire = 5,
};

// Owned by the program and never reset: it carries over from round to round
// and from switching the bot off to switching it on again.
struct DebugBotState {
    int32_t state = DebugBotIdle;
    // Combat and follow: a human slot. Fetch weapon: a weapon-on-the-ground
    // slot or -1. Face fire: a heading in whole degrees.
    int32_t target = 0;
    // Keys held from frame to frame (ControlBits), released at random.
    uint16_t keys = 0;
};

// One frame of the bot on human `own`; nothing when `own` is no slot of the
// human table (a client without an own human).
void UpdateDebugBot(World& world, int own, DebugBotState& bot, GameRandom& random);
