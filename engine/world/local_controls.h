// The local controls: once per frame on a client whose window is in the
// foreground (console closed, debug bot off), the key bindings and the mouse
// become the own human's ControlBits and this frame's mouse offsets; the
// zoom key, F2 (HUD mode) and Home (own body in first person) act here too.
// In frames in which this does not run, the own human keeps the control bits
// and mouse offsets of the last frame in which it ran.
#pragma once

#include <cstdint>

#include "data/config_data.h"

struct World;
struct ShellState;

// The cursor of the main window in 640 x 480 picture coordinates.
struct CursorControl {
    virtual ~CursorControl() = default;
    virtual void CursorClientPos(int* x, int* y) = 0;
    virtual void SetCursorClientPos(int x, int y) = 0;
};

// The main window's cursor (platform/window.h).
struct SystemCursor final : CursorControl {
    void CursorClientPos(int* x, int* y) override;
    void SetCursorClientPos(int x, int y) override;
};

// The control bits the bindings give for this frame's keyboard images, for a
// human with `slot` in hand holding a weapon that is semi-automatic or not.
uint16_t BoundControlBits(const ShellState& shell, const ConfigData& config, int slot,
                          bool semiAuto);

// Fills the viewed human's control bits (when viewHuman is a slot of the
// table) and the mouse offsets, and puts the cursor back at the centre.
void ReadLocalControls(World& world, ShellState& shell, const ConfigData& config,
                       CursorControl& cursor);
// The mouse's offsets from the window's centre (up to 127 either way, the
// vertical one turned over by invertMouse) into this frame's mouse offsets,
// and the cursor back at the centre.
void ReadMouseOffsets(World& world, const ConfigData& config, CursorControl& cursor);
