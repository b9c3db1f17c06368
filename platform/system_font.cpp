// The system font on SDL_ttf, and CP932 conversion with iconv.
#include "platform/system_font.h"

#include <SDL_ttf.h>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

const char* const SystemFontFiles[] = {
    "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    nullptr,
};

struct SystemFont {
    TTF_Font* ttf = nullptr;
    int height = 0;
    // Rows that descenders reach below the last line's cell: the font's
    // declared descent is shorter than its "g" and "p".
    int descenderRows = 0;
};

namespace {

constexpr int MaxFontHeight = 256;

// Calls f(begin, length) for every line of a NUL-terminated text.
template <typename F>
void ForEachLine(const char* text, F&& f) {
    const char* line = text;
    const char* p = text;
    for (;;) {
        if (*p == '\0' || *p == '\r' || *p == '\n') {
            f(line, static_cast<size_t>(p - line));
            if (*p == '\0') return;
            if (*p == '\r' && p[1] == '\n') ++p;
            line = ++p;
        } else {
            ++p;
        }
    }
}

}  // namespace

SystemFont* OpenSystemFont(int height) {
    if (height < 1 || height > MaxFontHeight) return nullptr;
    if (TTF_Init() != 0) return nullptr;
    for (int i = 0; SystemFontFiles[i]; ++i) {
        TTF_Font* ttf = TTF_OpenFont(SystemFontFiles[i], height);
        if (!ttf) continue;
        // Point sizes give the em square; the cell (ascent + descent) is what
        // the height means.
        for (int size = height; size > 1 && TTF_FontHeight(ttf) > height; --size) {
            TTF_SetFontSize(ttf, size - 1);
        }
        int descenderRows = 0;
        if (SDL_Surface* probe =
                TTF_RenderUTF8_Blended(ttf, "gjpqy", SDL_Color{255, 255, 255, 255})) {
            descenderRows = std::clamp(probe->h - height, 0, height);
            SDL_FreeSurface(probe);
        }
        return new SystemFont{ttf, height, descenderRows};
    }
    TTF_Quit();
    return nullptr;
}

void CloseSystemFont(SystemFont* font) {
    if (!font) return;
    TTF_CloseFont(font->ttf);
    delete font;
    TTF_Quit();
}

int SystemFontLineHeight(const SystemFont& font) {
    return font.height;
}

int SystemFontDescenderRows(const SystemFont& font) {
    return font.descenderRows;
}

std::string Cp932ToUtf8(const char* bytes, size_t size) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep the ASCII and mark the rest.
        for (size_t i = 0; i < size; ++i) {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return out;
    }
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or a cut sequence at the end: one byte becomes "?".
            out += '?';
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

bool RenderSystemFontText(SystemFont& font, const char* text, bool centered, int maxWidth,
                          int maxHeight, TextImage* out) {
    *out = TextImage{};
    if (!text || maxWidth <= 0 || maxHeight <= 0) return false;
    int lines = 0;
    const int maxLines = maxHeight / font.height + 1;
    ForEachLine(text, [&](const char*, size_t) { lines = std::min(lines + 1, maxLines); });
    const int fullWidth = MeasureSystemFontText(font, text);
    const int width = std::min(fullWidth, maxWidth);
    // Lines are one cell apart; the last line's descenders still show.
    int height = std::min(lines * font.height + font.descenderRows, maxHeight);
    if (width <= 0 || height <= 0) return false;

    out->width = width;
    out->height = height;
    // Transparent texels are white too, so that filtering leaves no dark fringe.
    out->argb.assign(static_cast<size_t>(width) * height, 0x00FFFFFFu);
    int top = 0;
    const SDL_Color white{255, 255, 255, 255};
    ForEachLine(text, [&](const char* begin, size_t length) {
        const int lineTop = top;
        top += font.height;
        if (length == 0 || lineTop >= height) return;
        std::string utf8 = Cp932ToUtf8(begin, length);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font.ttf, utf8.c_str(), white);
        if (!s) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return;
        // Centred lines are placed in the full width, then cut like the rest.
        // A line's descenders reach into the next line's cell, where the two
        // coverages are combined.
        const int left = centered ? std::max(0, (fullWidth - argb->w) / 2) : 0;
        const int rows = std::min({argb->h, font.height + font.descenderRows, height - lineTop});
        const int cols = std::min(argb->w, width - left);
        for (int y = 0; cols > 0 && y < rows; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
            uint32_t* dst = &out->argb[static_cast<size_t>(lineTop + y) * width + left];
            for (int x = 0; x < cols; ++x) {
                uint32_t p;
                std::memcpy(&p, row + x * 4, 4);
                // White glyphs: only the coverage matters.
                dst[x] = std::max(dst[x] & 0xFF000000u, p & 0xFF000000u) | 0x00FFFFFFu;
            }
        }
        SDL_FreeSurface(argb);
    });
    return true;
}

int MeasureSystemFontText(SystemFont& font, const char* text) {
    if (!text) return 0;
    int width = 0;
    ForEachLine(text, [&](const char* begin, size_t length) {
        if (length == 0) return;
        int w = 0, h = 0;
        std::string utf8 = Cp932ToUtf8(begin, length);
        if (TTF_SizeUTF8(font.ttf, utf8.c_str(), &w, &h) == 0) width = std::max(width, w);
    });
    return width;
}
