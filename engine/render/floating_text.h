// Floating texts: a few lines of glyph text that fade in, stay and fade out
// over 127 drawn frames (credits and banners).
#pragma once

#include <array>
#include <cstdint>

#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

constexpr int FloatingTextCount = 5;
constexpr int FloatingTextSize = 64;  // with the NUL
constexpr int FloatingTextLifetime = 127;

struct FloatingText {
    float x = 0, y = 0;  // top left, pixels
    float w = 0, h = 0;  // glyph cell, pixels
    char text[FloatingTextSize] = {};
    uint8_t r = 0, g = 0, b = 0;
    int16_t age = -1;  // frames since it appeared; -1: the slot is free
};

// Game thread only.
struct FloatingTexts {
    std::array<FloatingText, FloatingTextCount> slot{};
};

// Frees every slot.
void ClearFloatingTexts(FloatingTexts& texts);

// The first free slot (from 0) takes the text (cut to 63 bytes) at age 0;
// returns the slot, or -1 (nothing added) when every slot is in use.
int AddFloatingText(FloatingTexts& texts, float x, float y, float w, float h, const char* text,
                    int r, int g, int b);

// Opacity at an age: age * 8 while fading in (below 32), 255 until 96, then
// (255 - age * 8) modulo 256: 255 at 96 falling by 8 a frame to 7 at 127.
uint8_t FloatingTextAlpha(int age);

// Ages every used slot by one frame; a slot reaching 127 becomes free.
void AgeFloatingTexts(FloatingTexts& texts);

// Draws one used slot at its current age with the glyph font.
void DrawFloatingText(GfxDevice& device, const GfxTexture* font, const FloatingText& text);

// Draws every used slot at its current age and ages nothing: for a program
// whose frame ages the texts once per frame, drawn or not.
void DrawFloatingTextsAsAged(GfxDevice& device, const TextureTable& textures,
                             const FloatingTexts& texts);

// The online program's form: for every used slot, age by one frame, draw at
// that age, and free the slot once it reaches 127.
void DrawFloatingTextsWith(GfxDevice& device, const GfxTexture* font, FloatingTexts& texts);
// The same with the glyph font of slot TexFont.
void DrawFloatingTexts(GfxDevice& device, const TextureTable& textures, FloatingTexts& texts);
