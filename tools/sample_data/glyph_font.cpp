// Glyphs rendered from a TrueType font, frame pieces painted.
#include "tools/sample_data/glyph_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "tools/sample_data/image_writer.h"

namespace {

// Draws a 256 x 256 glyph sheet of 16 x 16 cells and saves it as DDS. A character code picks its
// cell: the low four bits give the column, the high four the row. WriteGlyphFont first renders the
// printable characters from the TrueType font, then PaintSymbols fills cells from 0xB0 on with
// rectangles. Both go through SetAlpha, so the picture's shape lies in the alpha channel alone and
// the colour stays white.
constexpr int Cell = 16;

// Keeps the larger of the old and new alpha, so overlapping strokes don't add up and a faint fill
// can't dim a bright border. Pixels outside the image are dropped.
void SetAlpha(Image& img, int x, int y, int alpha) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    uint32_t old = img.At(x, y) >> 24;
    img.At(x, y) = (std::max(a, old) << 24) | 0x00FFFFFFu;
}

// The rectangle is relative to the cell, with x1 and y1 exclusive. Code 0xB3 (179) is column 3,
// row 11, so its cell starts at pixel (48, 176).
void FillCell(Image& img, int c, int x0, int y0, int x1, int y1, int alpha) {
    int cx = (c % 16) * Cell, cy = (c / 16) * Cell;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            SetAlpha(img, cx + x, cy + y, alpha);
    }
}

// A panel is a translucent fill with a bright two-pixel border on the sides
// that a piece lies on.
void PanelPiece(Image& img, int c, bool top, bool bottom, bool left, bool right, bool divider) {
    FillCell(img, c, 0, 0, Cell, Cell, 70);
    if (top) FillCell(img, c, 0, 0, Cell, 2, 255);
    if (bottom) FillCell(img, c, 0, Cell - 2, Cell, Cell, 255);
    if (left) FillCell(img, c, 0, 0, 2, Cell, 255);
    if (right) FillCell(img, c, Cell - 2, 0, Cell, Cell, 255);
    // Uses the same two columns as the left border but at alpha 200, so it looks fainter than an
    // edge; with both set, the border's 255 would win.
    if (divider) FillCell(img, c, 0, 0, 2, Cell, 200);
}

void PaintSymbols(Image& img) {
    // Three-row panel: B0-B2 top, C0-C2 middle, D0-D2 bottom.
    PanelPiece(img, 0xB0, true, false, true, false, false);
    PanelPiece(img, 0xB1, true, false, false, false, false);
    PanelPiece(img, 0xB2, true, false, false, true, false);
    PanelPiece(img, 0xC0, false, false, true, false, false);
    PanelPiece(img, 0xC1, false, false, false, false, false);
    PanelPiece(img, 0xC2, false, false, false, true, false);
    PanelPiece(img, 0xD0, false, true, true, false, false);
    PanelPiece(img, 0xD1, false, true, false, false, false);
    PanelPiece(img, 0xD2, false, true, false, true, false);
    // Two-row panel: B3-B5 over C3-C5.
    PanelPiece(img, 0xB3, true, false, true, false, false);
    PanelPiece(img, 0xB4, true, false, false, false, false);
    PanelPiece(img, 0xB5, true, false, false, true, false);
    PanelPiece(img, 0xC3, false, true, true, false, false);
    PanelPiece(img, 0xC4, false, true, false, false, false);
    PanelPiece(img, 0xC5, false, true, false, true, false);
    // Two-row panel with a divider: B6-B9 over C6-C9.
    PanelPiece(img, 0xB6, true, false, false, false, true);
    PanelPiece(img, 0xB7, true, false, false, false, false);
    PanelPiece(img, 0xB8, true, false, false, false, false);
    PanelPiece(img, 0xB9, true, false, false, true, false);
    PanelPiece(img, 0xC6, false, true, false, false, true);
    PanelPiece(img, 0xC7, false, true, false, false, false);
    PanelPiece(img, 0xC8, false, true, false, false, false);
    PanelPiece(img, 0xC9, false, true, false, true, false);
    // 0xBA: reserve rounds, three stacked cartridges; 0xBB: one cartridge.
    for (int i = 0; i < 3; ++i)
        FillCell(img, 0xBA, 2 + i * 4, 4, 5 + i * 4, 14, 255);
    FillCell(img, 0xBB, 6, 3, 10, 14, 255);
    FillCell(img, 0xBB, 7, 1, 9, 3, 255);
    // 0xBD and 0xBE: the left and right halves of the spreading crosshair.
    FillCell(img, 0xBD, 12, 4, 14, 12, 255);
    FillCell(img, 0xBD, 10, 4, 14, 5, 255);
    FillCell(img, 0xBD, 10, 11, 14, 12, 255);
    FillCell(img, 0xBE, 2, 4, 4, 12, 255);
    FillCell(img, 0xBE, 2, 4, 6, 5, 255);
    FillCell(img, 0xBE, 2, 11, 6, 12, 255);
}

}  // namespace

bool WriteGlyphFont(const std::string& path, const std::string& ttfPath) {
    // Transparent but white, so filtering at a glyph's edge blends in no dark colour.
    Image img(16 * Cell, 16 * Cell, 0x00FFFFFFu);
    if (TTF_Init() != 0) return false;
    TTF_Font* font = TTF_OpenFont(ttfPath.c_str(), 15);
    if (!font) {
        TTF_Quit();
        return false;
    }
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Starts after the space (0x20), whose cell stays transparent.
    for (int c = 0x21; c <= 0x7E; ++c) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* glyph = TTF_RenderGlyph_Blended(font, static_cast<Uint16>(c), white);
        // A glyph that can't be rendered leaves its cell blank and doesn't fail the font.
        if (!glyph) continue;
        // A fixed 32-bit layout puts alpha in the top byte, which the copy below reads with a
        // shift by 24.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyph);
        if (!argb) continue;
        // Centres the glyph in its cell. The offset turns negative for a larger surface: 20 pixels
        // wide gives -2, and the clipping below cuts two columns on either side.
        int ox = (Cell - argb->w) / 2;
        int oy = (Cell - argb->h) / 2;
        int cx = (c % 16) * Cell, cy = (c / 16) * Cell;
        for (int y = 0; y < argb->h; ++y) {
            // Rows are pitch bytes apart, which may be more than w * 4, so the step is taken on a
            // byte pointer.
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                int tx = ox + x, ty = oy + y;
                // Clips to the cell; SetAlpha checks the image's borders only, so an oversized
                // glyph would spill into its neighbours.
                if (tx < 0 || ty < 0 || tx >= Cell || ty >= Cell) continue;
                SetAlpha(img, cx + tx, cy + ty, static_cast<int>(row[x] >> 24));
            }
        }
        SDL_FreeSurface(argb);
    }
    // The font has to be closed while the library is still initialised.
    TTF_CloseFont(font);
    TTF_Quit();
    PaintSymbols(img);
    return WriteDds(path, img);
}
