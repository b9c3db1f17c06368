// Where the game's fixed 640 x 480 picture lies in a window or screen of
// another size: scaled by the largest factor that fits, centred, with black
// bars. The graphics device draws there and the mouse is mapped back from it.
#pragma once

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

struct ScreenRect {
    int x, y, w, h;
};

inline ScreenRect LetterboxRect(int outerW, int outerH) {
    if (outerW <= 0 || outerH <= 0) return {0, 0, ScreenWidth, ScreenHeight};
    // Compare outerW / 640 with outerH / 480 without rounding.
    int w, h;
    if (outerW * ScreenHeight <= outerH * ScreenWidth) {
        w = outerW;
        h = outerW * ScreenHeight / ScreenWidth;
    } else {
        h = outerH;
        w = outerH * ScreenWidth / ScreenHeight;
    }
    return {(outerW - w) / 2, (outerH - h) / 2, w, h};
}

// A point of the outer area in 640 x 480 picture coordinates (may lie outside
// 0..639 and 0..479, as a cursor outside the picture does).
inline void OuterToScreen(const ScreenRect& r, int ox, int oy, int* sx, int* sy) {
    *sx = r.w > 0 ? (ox - r.x) * ScreenWidth / r.w : ox;
    *sy = r.h > 0 ? (oy - r.y) * ScreenHeight / r.h : oy;
}
