// The offline player camera (varies engine/world/camera.cpp): it follows the
// player's human; while that human is dead the view is forced to third
// person and circles the body at 1 degree a frame, tilting 1.5 degrees a
// frame until it looks straight down (within a degree); a block between the
// eyes and the camera puts it 0.05 in front of the face rather than on it.
// Without a player's human (-1, or a free slot) the camera stays where it is.
#pragma once

#include <cstdint>

struct World;
struct ShellState;

void UpdateOfflineCamera(World& world, ShellState& shell, int32_t playerHuman);

// How far in front of a wall the camera stays.
constexpr float CameraWallOffset = 0.05f;
