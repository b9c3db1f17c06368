// What the X server itself says about an SDL window, where SDL's own record
// falls behind: the window's real size and the pointer's position. Kept apart
// because Xlib's macros clash with ordinary names.
#pragma once

// The window's size on the X server; false when it is not an X11 window.
bool X11WindowSize(void* sdlWindow, int* w, int* h);
// The pointer relative to the window's top left, also while it is outside the
// window; false when it is not an X11 window or the pointer is on another screen.
bool X11PointerInWindow(void* sdlWindow, int* x, int* y);
