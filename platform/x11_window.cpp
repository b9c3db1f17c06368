// Xlib queries behind an SDL window.
#include "platform/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

bool X11Handles(void* sdlWindow, Display** display, Window* xWindow) {
    if (!sdlWindow) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version before it fills info, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xWindow = info.info.x11.window;
    return *display != nullptr && *xWindow != 0;
}

}  // namespace

bool X11WindowSize(void* sdlWindow, int* w, int* h) {
    Display* display = nullptr;
    Window xWindow = 0;
    XWindowAttributes attributes;
    // The size is stored only once every check has passed, so on false the caller's values stand
    // and WindowRealSize can ask SDL instead.
    if (!X11Handles(sdlWindow, &display, &xWindow) ||
        !XGetWindowAttributes(display, xWindow, &attributes) || attributes.width <= 0 ||
        attributes.height <= 0)
        return false;
    *w = attributes.width;
    *h = attributes.height;
    return true;
}

bool X11PointerInWindow(void* sdlWindow, int* x, int* y) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (!X11Handles(sdlWindow, &display, &xWindow)) return false;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned int buttons = 0;
    // XQueryPointer returns False, with x and y set to 0, when the pointer is on another screen,
    // so the coordinates count only on true.
    return XQueryPointer(display, xWindow, &root, &child, &rootX, &rootY, x, y, &buttons) != 0;
}
