// WorldHooks: the calls through which the world's own code reaches the network
// game. The online program sends messages from them, the offline program
// passes hooks of its own, and tests record them. Every call has a
// do-nothing default, so a world without a network game needs none; the world
// never includes a socket header.
#pragma once

#include <cstdint>

struct WorldHooks {
    virtual ~WorldHooks() = default;

    // The own human landed hard and lost `damage` hit points (the client tells
    // the server with MsgFallDamage).
    virtual void SendFallDamage(int32_t damage) { (void)damage; }
};

// Hooks that do nothing: what a world starts with.
WorldHooks& NoWorldHooks();
