// Text in the system font (briefings, mission messages): CP932 texts drawn in
// a colour into a rectangle of the screen. A text is rasterised once into a
// texture and kept in a small cache, so a text drawn every frame costs one
// quad and no allocation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx_device.h"
#include "platform/system_font.h"

constexpr int SystemFontSlotCount = 2;
constexpr int SystemTextCacheSize = 16;

struct SystemTextCacheEntry {
    int font = -1;  // -1: unused
    bool centered = false;
    std::string text;
    GfxTexture* texture = nullptr;
    uint32_t lastUse = 0;
};

// Game thread only.
struct SystemFonts {
    std::array<SystemFont*, SystemFontSlotCount> font{};
    std::array<SystemTextCacheEntry, SystemTextCacheSize> cache;
    uint32_t useCounter = 0;
};

// Opens font slot n at a cell height (replacing what the slot held). When no
// font can be opened the slot stays empty and its texts draw nothing.
void CreateSystemFont(GfxDevice& device, SystemFonts& fonts, int n, int height);
// Closes font slot n and drops its cached texts.
void ReleaseSystemFont(GfxDevice& device, SystemFonts& fonts, int n);

// Draws the whole text into the rectangle (x, y)-(640, 480), from its top
// left, lines broken only where the text breaks them, clipped to the
// rectangle. The glyphs take the colour, and its alpha blends them.
void DrawSystemFontText(GfxDevice& device, SystemFonts& fonts, const char* text, int x, int y,
                        uint32_t color, int n);

// Draws the text into (left, top)-(right, bottom), each line centred
// horizontally (or from the left edge), clipped to the rectangle.
void DrawSystemFontTextInRect(GfxDevice& device, SystemFonts& fonts, const char* text, int left,
                              int top, int right, int bottom, bool centered, uint32_t color, int n);
