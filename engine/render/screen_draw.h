// Drawing in screen pixels: textured and plain rectangles, lines, and text in
// the glyph font (a 16 x 16-cell texture in which every byte of a text is one
// monospaced cell). The caller selects FormatXyzrhwDiffuseTex1 and switches
// fog off first; these set only the stage-0 texture. Every quad is one draw
// from a vertex array on the stack.
#pragma once

#include <cstdint>

#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

// The four corners of a rectangle as a triangle fan, in the order (x2, y1),
// (x2, y2), (x1, y2), (x1, y1), with texture coordinates (u2, v1), (u2, v2),
// (u1, v2), (u1, v1), all in one colour.
void FillScreenQuad(ScreenVertex quad[4], float x1, float y1, float x2, float y2, uint32_t color,
                    float u1 = 0.0f, float v1 = 0.0f, float u2 = 1.0f, float v2 = 1.0f);

// The texture stretched over the rectangle at the given opacity (low byte of
// alpha), untinted; null draws the rectangle in white.
void DrawTexturedRectWith(GfxDevice& device, float x1, float y1, float x2, float y2, int alpha,
                          const GfxTexture* texture);
// The same with the texture of a TextureTable slot.
void DrawTexturedRect(GfxDevice& device, const TextureTable& textures, float x1, float y1, float x2,
                      float y2, int alpha, int slot);
// A rectangle in a plain colour (low bytes of r, g, b, a).
void DrawRect(GfxDevice& device, float x1, float y1, float x2, float y2, int r, int g, int b,
              int a);
// A one-pixel line, both ends in the colour.
void DrawLine(GfxDevice& device, float x1, float y1, float x2, float y2, uint32_t color);

// Texture rectangle of a glyph cell: column c % 16, row c / 16, inset by
// 0.0005 so that neighbouring cells do not bleed in.
struct GlyphCell {
    float u1, v1, u2, v2;
};
constexpr float GlyphCellInset = 0.0005f;
GlyphCell GlyphCellOf(uint8_t c);

// One glyph over (x, y)-(x + w, y + h) with the texture already selected.
void DrawGlyph(GfxDevice& device, uint8_t c, float x, float y, float w, float h, uint32_t color);

// Selects the glyph texture, then draws byte i of the NUL-terminated text at
// x + i * w (an empty text draws nothing but still selects the texture).
void DrawGlyphTextWith(GfxDevice& device, const char* text, const GfxTexture* font, float x,
                       float y, float w, float h, uint32_t color);

// The same with the glyph font of a TextureTable slot (TexFont), and the
// forms that end the text at `right` or centre it between left and right.
void DrawGlyphText(GfxDevice& device, const TextureTable& textures, const char* text, int slot,
                   float x, float y, float w, float h, uint32_t color);
void DrawGlyphTextRightAligned(GfxDevice& device, const TextureTable& textures, const char* text,
                               int slot, float right, float y, float w, float h, uint32_t color);
void DrawGlyphTextCentered(GfxDevice& device, const TextureTable& textures, const char* text,
                           int slot, float left, float right, float y, float w, float h,
                           uint32_t color);

// Where a right-aligned or centred text starts.
float GlyphTextRightAlignedX(const char* text, float right, float w);
float GlyphTextCenteredX(const char* text, float left, float right, float w);
