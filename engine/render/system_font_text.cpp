// System-font text: the font slots, the cache of rasterised texts and the
// clipped quad that shows one.
#include "engine/render/system_font_text.h"

#include <algorithm>

#include "engine/render/screen_draw.h"

namespace {

// Large enough for any text on a 640 x 480 screen.
constexpr int MaxTextImageSide = 2048;

bool ValidSlot(int n) {
    return n >= 0 && n < SystemFontSlotCount;
}

void DropEntry(GfxDevice& device, SystemTextCacheEntry& e) {
    if (e.texture) device.ReleaseTexture(e.texture);
    e = SystemTextCacheEntry{};
}

// The cached texture of a text; rasterises it on a miss, replacing the entry
// used longest ago. Null when the text shows nothing.
const GfxTexture* CachedText(GfxDevice& device, SystemFonts& fonts, const char* text, bool centered,
                             int n) {
    SystemTextCacheEntry* oldest = &fonts.cache[0];
    for (SystemTextCacheEntry& e : fonts.cache) {
        if (e.font == n && e.centered == centered && e.text == text) {
            e.lastUse = ++fonts.useCounter;
            return e.texture;
        }
        if (e.font == -1) {
            if (oldest->font != -1) oldest = &e;
        } else if (oldest->font != -1 && e.lastUse < oldest->lastUse) {
            oldest = &e;
        }
    }
    DropEntry(device, *oldest);
    TextImage image;
    // A text that shows nothing is cached too (without a texture), so that it
    // is not rasterised again every frame.
    if (RenderSystemFontText(*fonts.font[n], text, centered, MaxTextImageSide, MaxTextImageSide,
                             &image)) {
        oldest->texture = device.CreateTexture(image.width, image.height, 1, image.argb.data());
    }
    oldest->font = n;
    oldest->centered = centered;
    oldest->text = text;
    oldest->lastUse = ++fonts.useCounter;
    return oldest->texture;
}

}  // namespace

void CreateSystemFont(GfxDevice& device, SystemFonts& fonts, int n, int height) {
    if (!ValidSlot(n)) return;
    ReleaseSystemFont(device, fonts, n);
    fonts.font[n] = OpenSystemFont(height);
}

void ReleaseSystemFont(GfxDevice& device, SystemFonts& fonts, int n) {
    if (!ValidSlot(n)) return;
    for (SystemTextCacheEntry& e : fonts.cache) {
        if (e.font == n) DropEntry(device, e);
    }
    CloseSystemFont(fonts.font[n]);
    fonts.font[n] = nullptr;
}

void DrawSystemFontText(GfxDevice& device, SystemFonts& fonts, const char* text, int x, int y,
                        uint32_t color, int n) {
    DrawSystemFontTextInRect(device, fonts, text, x, y, GfxScreenWidth, GfxScreenHeight, false,
                             color, n);
}

void DrawSystemFontTextInRect(GfxDevice& device, SystemFonts& fonts, const char* text, int left,
                              int top, int right, int bottom, bool centered, uint32_t color,
                              int n) {
    if (!ValidSlot(n) || !fonts.font[n] || !text || *text == '\0') return;
    const GfxTexture* texture = CachedText(device, fonts, text, centered, n);
    if (!texture) return;
    const int w = texture->width;
    const int h = texture->height;
    const int x0 = centered ? left + ((right - left) - w) / 2 : left;
    const int y0 = top;
    const int visibleLeft = std::max(x0, left);
    const int visibleRight = std::min(x0 + w, right);
    const int visibleTop = std::max(y0, top);
    const int visibleBottom = std::min(y0 + h, bottom);
    if (visibleLeft >= visibleRight || visibleTop >= visibleBottom) return;

    // Pixel centres lie on whole coordinates: shifting the quad by half a
    // pixel puts every texel centre on a pixel centre, so the text stays sharp.
    ScreenVertex quad[4];
    FillScreenQuad(
        quad, visibleLeft - 0.5f, visibleTop - 0.5f, visibleRight - 0.5f, visibleBottom - 0.5f,
        color, static_cast<float>(visibleLeft - x0) / w, static_cast<float>(visibleTop - y0) / h,
        static_cast<float>(visibleRight - x0) / w, static_cast<float>(visibleBottom - y0) / h);
    // Like a font object, drawing keeps the caller's format and texture.
    const VertexFormat format = device.GetVertexFormat();
    const GfxTexture* previous = device.GetTexture();
    device.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    device.SetTexture(texture);
    device.DrawFromMemory(PrimitiveTriangleFan, 2, quad, sizeof(ScreenVertex));
    device.SetTexture(previous);
    device.SetVertexFormat(format);
}
