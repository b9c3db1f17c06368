// The offline local controls (varies engine/world/local_controls.cpp): the
// key bindings into the player's human's control bits (the fire key as an
// edge for a semi-automatic weapon or a zombie), the zoom key, F1 (first
// person), F2 (HUD mode), F12 (restart the mission), the debug keys F5 to F8,
// Home (own body in first person) and the mouse.
#pragma once

#include <cstdint>

#include "data/config_data.h"

struct World;
struct ShellState;
struct CursorControl;
struct OfflineState;
struct OfflineFrameHooks;

struct OfflineControls {
    World& world;
    ShellState& shell;
    const ConfigData& config;
    CursorControl& cursor;
    OfflineState& game;
    // F12 restarts the mission through its LoadMapWorld(0), which may place
    // the player's human in another slot.
    OfflineFrameHooks& hooks;
};

void ReadOfflineControls(OfflineControls& c);

// The debug keys, in their order: F5 + Enter held lifts the player's human by
// 0.4 and stops its fall; F6 + Enter adds a magazine to the reserve in hand;
// F7 + Left / Right steps the weapon in hand through 0..22; F8 + Left / Right
// steps the player's slot through 0..23 (any slot, used or not).
void ReadDebugKeys(World& world, const ShellState& shell, OfflineState& game);
