// The floating-text table: adding, ageing, opacity and drawing.
#include "engine/render/floating_text.h"

#include <cstring>

#include "engine/assets/texture_lookup.h"
#include "engine/render/screen_draw.h"

// Keeps a fixed table of short texts in which age is both the frame clock and, at -1, the mark of
// a free slot. AddFloatingText claims a slot at age 0, and the opacity is derived from the age at
// each draw. DrawFloatingTextsWith ages the slots while drawing, whereas DrawFloatingTextsAsAged
// leaves that to AgeFloatingTexts; using both ageing paths in one frame would run the texts at
// double speed.
void ClearFloatingTexts(FloatingTexts& texts) {
    for (FloatingText& t : texts.slot)
        t.age = -1;
}

int AddFloatingText(FloatingTexts& texts, float x, float y, float w, float h, const char* text,
                    int r, int g, int b) {
    for (int i = 0; i < FloatingTextCount; ++i) {
        FloatingText& t = texts.slot[i];
        if (t.age != -1) continue;
        t.x = x;
        t.y = y;
        t.w = w;
        t.h = h;
        // The limit leaves one byte for the NUL. A null text counts as empty but still takes the
        // slot.
        const size_t n = text ? strnlen(text, FloatingTextSize - 1) : 0;
        std::memcpy(t.text, text ? text : "", n);
        t.text[n] = '\0';
        t.r = static_cast<uint8_t>(r);
        t.g = static_cast<uint8_t>(g);
        t.b = static_cast<uint8_t>(b);
        t.age = 0;
        return i;
    }
    return -1;
}

uint8_t FloatingTextAlpha(int age) {
    if (age < 32) return static_cast<uint8_t>(age * 8);
    if (age < 96) return 255;
    // At age 100 this is 255 - 800 = -545, whose low byte is 223.
    return static_cast<uint8_t>((255 - age * 8) & 0xFF);
}

void AgeFloatingTexts(FloatingTexts& texts) {
    for (FloatingText& t : texts.slot) {
        if (t.age == -1) continue;
        t.age = static_cast<int16_t>(t.age + 1);
        if (t.age >= FloatingTextLifetime) t.age = -1;
    }
}

void DrawFloatingText(GfxDevice& device, const GfxTexture* font, const FloatingText& text) {
    const uint32_t color = static_cast<uint32_t>(FloatingTextAlpha(text.age)) << 24 |
                           static_cast<uint32_t>(text.r) << 16 |
                           static_cast<uint32_t>(text.g) << 8 | text.b;
    DrawGlyphTextWith(device, text.text, font, text.x, text.y, text.w, text.h, color);
}

void DrawFloatingTextsWith(GfxDevice& device, const GfxTexture* font, FloatingTexts& texts) {
    for (FloatingText& t : texts.slot) {
        if (t.age == -1) continue;
        // Ageing comes before drawing, so a new text first appears at age 1 with opacity 8, and is
        // last drawn at 127 before its slot is freed.
        t.age = static_cast<int16_t>(t.age + 1);
        DrawFloatingText(device, font, t);
        if (t.age >= FloatingTextLifetime) t.age = -1;
    }
}

void DrawFloatingTextsAsAged(GfxDevice& device, const TextureTable& textures,
                             const FloatingTexts& texts) {
    const GfxTexture* font = TextureInSlot(textures, TexFont);
    for (const FloatingText& t : texts.slot)
        if (t.age != -1) DrawFloatingText(device, font, t);
}

void DrawFloatingTexts(GfxDevice& device, const TextureTable& textures, FloatingTexts& texts) {
    DrawFloatingTextsWith(device, TextureInSlot(textures, TexFont), texts);
}
