// The system font: a Japanese-capable monospaced TrueType font, sized to a
// given cell height, that turns CP932 (Shift-JIS) texts into images of white
// glyphs with alpha coverage, ready to become a texture. Also the CP932 to
// UTF-8 conversion that every text from the data files needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SystemFont;

// The font files tried in order (Debian's fonts-vlgothic).
extern const char* const SystemFontFiles[];

// Opens the font at the largest size whose cell (ascent + descent) is at most
// `height` pixels. Null when no font file can be opened or the height is not
// 1..256.
SystemFont* OpenSystemFont(int height);
void CloseSystemFont(SystemFont* font);

// The cell height asked for: the distance between two lines of text.
int SystemFontLineHeight(const SystemFont& font);
// Rows below the last line's cell that an image keeps for descenders.
int SystemFontDescenderRows(const SystemFont& font);

// CP932 bytes to UTF-8. A byte sequence that is not CP932 becomes "?" and the
// conversion goes on after it.
std::string Cp932ToUtf8(const char* bytes, size_t size);

// An image of ARGB values, row 0 at the top.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// Renders a NUL-terminated CP932 text: white glyphs whose alpha is their
// coverage. Lines break at CR LF, LF or CR, one line height apart; every other
// byte is drawn as itself ("&" included). The image is as wide as the widest
// line; with `centered` each line is centred in that width, else it starts at
// the left. It is cut at maxWidth x maxHeight. False (image empty) when
// nothing visible results: an empty text, or only line breaks.
bool RenderSystemFontText(SystemFont& font, const char* text, bool centered, int maxWidth,
                          int maxHeight, TextImage* out);

// Width in pixels of the widest line of the text.
int MeasureSystemFontText(SystemFont& font, const char* text);
