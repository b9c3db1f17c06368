// Key tests through the key bindings of config.dat: a binding's key held in
// the current keyboard image, or pressed (down now, up in the previous one).
// A binding whose stored index lies outside the key-code table has no key.
#pragma once

#include "data/config_data.h"
#include "engine/shell_state.h"

inline bool BoundKeyHeld(const KeyboardState& keys, const ConfigData& config, KeyBinding slot) {
    const uint8_t vk = BoundKeyCode(config, slot);
    return vk != 0 && keys.Held(vk);
}

inline bool BoundKeyPressed(const KeyboardState& keys, const ConfigData& config, KeyBinding slot) {
    const uint8_t vk = BoundKeyCode(config, slot);
    return vk != 0 && keys.Pressed(vk);
}
