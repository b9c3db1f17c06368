// The main window on SDL2.
#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11_window.h"

namespace {

// SDL is process-wide, and so is this record of the one main window.
struct MainWindow {
    SDL_Window* window = nullptr;
    bool quit = false;
};

MainWindow mainWindow;

ScreenRect WindowPictureRect() {
    int w = ScreenWidth, h = ScreenHeight;
    if (mainWindow.window) WindowRealSize(mainWindow.window, &w, &h);
    return LetterboxRect(w, h);
}

}  // namespace

void LimitSoftwareRendererThreads() {
    // Mesa's software rasteriser starts a thread per core. For a 640 x 480
    // picture more than eight only wake each other per draw: the frame takes
    // as long and costs more. A setting of the user's own is kept.
    setenv("LP_NUM_THREADS", "8", 0);
}

bool InitVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    LimitSoftwareRendererThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video start-up failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool CreateMainWindow(const char* title, bool fullScreen) {
    if (mainWindow.window) return true;
    if (!InitVideo()) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Without SDL_WINDOW_RESIZABLE the client area stays 640 x 480, like a
    // window with a caption, a system menu and a minimise box only.
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, ScreenWidth, ScreenHeight, flags);
    if (!window) {
        std::fprintf(stderr, "window creation failed: %s\n", SDL_GetError());
        return false;
    }
    mainWindow.window = window;
    mainWindow.quit = false;
    // A newly shown main window takes the foreground, as users expect.
    SDL_RaiseWindow(window);
    return true;
}

void DestroyMainWindow() {
    if (mainWindow.window) SDL_DestroyWindow(mainWindow.window);
    mainWindow = MainWindow{};
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* NativeWindow() {
    return mainWindow.window;
}

void WindowRealSize(void* sdlWindow, int* w, int* h) {
    // An X server without a window manager does not grant full screen: the
    // window keeps its size while SDL reports the desktop's. Ask the server.
    if (X11WindowSize(sdlWindow, w, h)) return;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(sdlWindow), w, h);
}

ScreenRect MainWindowPictureRect() {
    return WindowPictureRect();
}

WindowEvent PumpOneEvent() {
    SDL_Event event;
    if (!SDL_PollEvent(&event)) return WindowEvent::None;
    bool destroy = event.type == SDL_QUIT;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        mainWindow.window && event.window.windowID == SDL_GetWindowID(mainWindow.window))
        destroy = true;
    if (!destroy) return WindowEvent::Other;
    // The window itself stays until shut-down: the graphics device and the
    // sound library still hold it.
    mainWindow.quit = true;
    return WindowEvent::Destroy;
}

bool QuitRequested() {
    return mainWindow.quit;
}

bool IsForeground() {
    return mainWindow.window &&
           (SDL_GetWindowFlags(mainWindow.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void GetCursorClientPos(int* x, int* y) {
    // SDL's global mouse state follows only raw device motion on X11, so a
    // pointer moved by a remote desktop or a test tool would seem to stand
    // still. The X server knows where the pointer is, inside the window or not.
    int windowX = 0, windowY = 0;
    if (X11PointerInWindow(mainWindow.window, &windowX, &windowY)) {
        OuterToScreen(WindowPictureRect(), windowX, windowY, x, y);
        return;
    }
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    if (mainWindow.window) SDL_GetWindowPosition(mainWindow.window, &wx, &wy);
    OuterToScreen(WindowPictureRect(), gx - wx, gy - wy, x, y);
}

void SetCursorClientPos(int x, int y) {
    if (!mainWindow.window) return;
    ScreenRect r = WindowPictureRect();
    SDL_WarpMouseInWindow(mainWindow.window, r.x + x * r.w / ScreenWidth,
                          r.y + y * r.h / ScreenHeight);
}

void ShowCursor(bool show) {
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
