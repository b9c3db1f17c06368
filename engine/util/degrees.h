// Degrees to radians with the game's own factor, 0.017453289 (a little below
// pi / 180): every angle the game states in degrees is that many times this
// single-precision constant.
#pragma once

constexpr float DegreeFactor = 0.017453289f;

constexpr float Degrees(double degrees) {
    return static_cast<float>(degrees * DegreeFactor);
}
