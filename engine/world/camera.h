// The view camera and the two ways of placing it once per frame of play: the
// player camera, from the eyes (first person) or behind the followed human
// (third person, pulled in front of any block in between), and the free
// camera, flown with the movement keys and the mouse through walls.
#pragma once

#include <cstdint>

#include "data/config_data.h"

struct World;
struct ShellState;
struct Human;
struct KeyboardState;

// Position in world units; angles in radians (yaw 0 looks along +z, a
// positive pitch looks up). The cameras here never change roll.
struct Camera {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f, roll = 0.0f;
};

// Places the camera relative to the human `shell.view.viewHuman` (nothing
// happens when that is no slot of the table). Third-person orbit: keypad 4
// and 6 turn, 8 and 5 tilt, 2 degrees a frame.
void UpdatePlayerCamera(World& world, const ShellState& shell);

// The steps of the player camera, for a program that composes its own.
// A change of firstPerson since the last frame resets the orbit angles (0,
// or 20 degrees down from behind).
void CameraViewSwitch(World& world, int32_t firstPerson);
// Keypad 4 and 6 turn the orbit, 8 and 5 tilt it, 2 degrees a frame.
void CameraOrbitKeys(World& world, const KeyboardState& keys);
// From the eyes of `h` (1.9 above its feet), or blended in behind it; a block
// in between pulls the camera to the hit point, `wallOffset` along the face's
// normal in front of it.
void PlaceCameraFrom(World& world, const Human& h, int32_t firstPerson, float wallOffset);

// Turns by this frame's mouse offsets and flies with the keys bound to
// forward, back and the strafes; twice as fast while the fire key is held.
void UpdateFreeCamera(World& world, const ShellState& shell, const ConfigData& config);
