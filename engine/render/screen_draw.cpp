// Screen-pixel quads, lines and glyph text.
#include "engine/render/screen_draw.h"

#include <cstring>

#include "engine/assets/texture_lookup.h"

namespace {

// Keeps the low byte of each channel, so 256 becomes 0 and -1 becomes 255; callers must clamp if
// they want saturation. The casts come before the shifts because 255 << 24 does not fit a signed
// int.
uint32_t Argb(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

void DrawQuad(GfxDevice& device, const ScreenVertex quad[4]) {
    // The count is of triangles, not vertices: four fan corners make the two triangles 0-1-2 and
    // 0-2-3.
    device.DrawFromMemory(PrimitiveTriangleFan, 2, quad, sizeof(ScreenVertex));
}

}  // namespace

// The corners run clockwise on screen, where y grows downward, which suits the fixed state that
// culls counter-clockwise faces. Passing x1 > x2 or y1 > y2 alone reverses the winding, so mirror
// an image through the texture coordinates instead.
void FillScreenQuad(ScreenVertex quad[4], float x1, float y1, float x2, float y2, uint32_t color,
                    float u1, float v1, float u2, float v2) {
    quad[0] = ScreenVertex{x2, y1, 0.0f, 1.0f, color, u2, v1};
    quad[1] = ScreenVertex{x2, y2, 0.0f, 1.0f, color, u2, v2};
    quad[2] = ScreenVertex{x1, y2, 0.0f, 1.0f, color, u1, v2};
    quad[3] = ScreenVertex{x1, y1, 0.0f, 1.0f, color, u1, v1};
}

void DrawTexturedRectWith(GfxDevice& device, float x1, float y1, float x2, float y2, int alpha,
                          const GfxTexture* texture) {
    device.SetTexture(texture);
    ScreenVertex quad[4];
    // White vertices leave the texture's colours unchanged under the modulating stage, while alpha
    // scales its opacity: 0x80 gives about half.
    FillScreenQuad(quad, x1, y1, x2, y2, Argb(alpha, 0xFF, 0xFF, 0xFF));
    DrawQuad(device, quad);
}

void DrawTexturedRect(GfxDevice& device, const TextureTable& textures, float x1, float y1, float x2,
                      float y2, int alpha, int slot) {
    DrawTexturedRectWith(device, x1, y1, x2, y2, alpha, TextureInSlot(textures, slot));
}

void DrawRect(GfxDevice& device, float x1, float y1, float x2, float y2, int r, int g, int b,
              int a) {
    // Clears whatever texture an earlier draw left selected, which would otherwise modulate the
    // plain colour.
    device.SetTexture(nullptr);
    ScreenVertex quad[4];
    FillScreenQuad(quad, x1, y1, x2, y2, Argb(a, r, g, b));
    DrawQuad(device, quad);
}

void DrawLine(GfxDevice& device, float x1, float y1, float x2, float y2, uint32_t color) {
    device.SetTexture(nullptr);
    const ScreenVertex line[2] = {
        ScreenVertex{x1, y1, 0.0f, 1.0f, color, 0.0f, 0.0f},
        ScreenVertex{x2, y2, 0.0f, 1.0f, color, 0.0f, 0.0f},
    };
    // One line segment, from two vertices.
    device.DrawFromMemory(PrimitiveLineStrip, 1, line, sizeof(ScreenVertex));
}

// For 'A' (65) the column is 1 and the row 4, giving u from 0.063 to 0.1245 and v from 0.2505 to
// 0.312.
GlyphCell GlyphCellOf(uint8_t c) {
    const float col = static_cast<float>(c % 16);
    const float row = static_cast<float>(c / 16);
    return GlyphCell{col / 16.0f + GlyphCellInset, row / 16.0f + GlyphCellInset,
                     (col + 1.0f) / 16.0f - GlyphCellInset, (row + 1.0f) / 16.0f - GlyphCellInset};
}

void DrawGlyph(GfxDevice& device, uint8_t c, float x, float y, float w, float h, uint32_t color) {
    const GlyphCell cell = GlyphCellOf(c);
    ScreenVertex quad[4];
    FillScreenQuad(quad, x, y, x + w, y + h, color, cell.u1, cell.v1, cell.u2, cell.v2);
    DrawQuad(device, quad);
}

void DrawGlyphTextWith(GfxDevice& device, const char* text, const GfxTexture* font, float x,
                       float y, float w, float h, uint32_t color) {
    // Selected before the null check, so even a null text changes the current texture.
    device.SetTexture(font);
    if (!text) return;
    // Unsigned: the frame pieces and symbols live in cells 128 to 255.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    // Every byte but NUL takes one cell on the same line: a line feed draws its own cell and does
    // not start a new row. With x 100 and w 10, the third byte lands at 120.
    for (int i = 0; p[i] != 0; ++i) {
        DrawGlyph(device, p[i], x + static_cast<float>(i) * w, y, w, h, color);
    }
}

void DrawGlyphText(GfxDevice& device, const TextureTable& textures, const char* text, int slot,
                   float x, float y, float w, float h, uint32_t color) {
    DrawGlyphTextWith(device, text, TextureInSlot(textures, slot), x, y, w, h, color);
}

void DrawGlyphTextRightAligned(GfxDevice& device, const TextureTable& textures, const char* text,
                               int slot, float right, float y, float w, float h, uint32_t color) {
    DrawGlyphText(device, textures, text, slot, GlyphTextRightAlignedX(text, right, w), y, w, h,
                  color);
}

// A text wider than the span is neither clipped nor shrunk; it sticks out equally on both sides.
void DrawGlyphTextCentered(GfxDevice& device, const TextureTable& textures, const char* text,
                           int slot, float left, float right, float y, float w, float h,
                           uint32_t color) {
    DrawGlyphText(device, textures, text, slot, GlyphTextCenteredX(text, left, right, w), y, w, h,
                  color);
}

// Width is byte count times w, matching the fixed advance of DrawGlyphTextWith: "100" with w 20
// and right 620 starts at 560. A null text counts as empty and gives `right` itself.
float GlyphTextRightAlignedX(const char* text, float right, float w) {
    const float n = text ? static_cast<float>(std::strlen(text)) : 0.0f;
    return right - n * w;
}

// Half the text's width is taken back from the middle: "FINE" with w 20 between 0 and 640 starts
// at 320 - 40 = 280. The result is not rounded, so three glyphs of width 15 start at 297.5.
float GlyphTextCenteredX(const char* text, float left, float right, float w) {
    const float n = text ? static_cast<float>(std::strlen(text)) : 0.0f;
    return (left + right) * 0.5f - n * w * 0.5f;
}
