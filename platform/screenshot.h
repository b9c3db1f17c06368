// PNG screenshots of the 640 x 480 picture (or any ARGB image), for tests and
// tools.
#pragma once

#include <cstdint>

// Writes w x h ARGB values (row 0 at the top) as an RGBA PNG. False when the
// file cannot be written.
bool SavePng(const char* path, int width, int height, const uint32_t* argb);
