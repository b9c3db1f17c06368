// The main window: one SDL window with an OpenGL-capable surface whose client
// area is the game's 640 x 480 picture (windowed), or the whole desktop with the
// picture letterboxed in it (full screen). Also the event pump, the foreground
// test, the cursor in picture coordinates, and cursor hiding.
//
// There is one main window per process, as SDL itself is process-wide.
#pragma once

#include "platform/screen_geometry.h"

// Caps the threads of a software OpenGL rasteriser unless the user set them;
// called before any OpenGL library is loaded.
void LimitSoftwareRendererThreads();

// Starts SDL's video subsystem once; later calls only report whether it runs.
// CreateMainWindow calls it; a dialog shown before the window may call it too.
bool InitVideo();

// Creates and shows the window at (0, 0). The OpenGL attributes (3.3 core,
// double buffer, 24-bit depth) are set first, so that the graphics device can
// create its context on it. Returns false (and tells why on standard error)
// when the window cannot be created.
bool CreateMainWindow(const char* title, bool fullScreen);
// Destroys the window and stops the video subsystem; the graphics device must
// have released its context before.
void DestroyMainWindow();

// The SDL_Window* of the main window (null before it exists), for the graphics
// device and the sound library.
void* NativeWindow();

// The size of an SDL window as the display server has it. Where that and
// SDL's drawable size disagree (full screen refused by an X server without a
// window manager), the window's real size is the one shown.
void WindowRealSize(void* sdlWindow, int* w, int* h);

// Where the 640 x 480 picture lies in the window, in pixels.
ScreenRect MainWindowPictureRect();

enum class WindowEvent {
    None,     // nothing was waiting
    Other,    // one event was handled
    Destroy,  // the window was closed: the program should end
};

// Takes at most one waiting event (never blocks) and handles it.
WindowEvent PumpOneEvent();

// True once the window has been closed.
bool QuitRequested();

// The main window has the keyboard focus.
bool IsForeground();

// The cursor in 640 x 480 picture coordinates, from the desktop position of
// the pointer, so it lies outside 0..639 and 0..479 while the pointer is
// outside the picture.
void GetCursorClientPos(int* x, int* y);
// Moves the pointer to a point of the picture.
void SetCursorClientPos(int x, int y);

void ShowCursor(bool show);
