// Message boxes through SDL.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int ShowMessageBox(const char* caption, const char* text, MessageBoxIcon icon) {
    const char* mode = std::getenv("KESTRANE_MESSAGEBOX");
    if (mode && std::strcmp(mode, "stderr") == 0) {
        std::fprintf(stderr, "%s|%s\n", caption, text);
        std::fflush(stderr);
        return 1;
    }
    Uint32 flags = icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : 0;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0) {
        // No display to show it on: the text must not be lost.
        std::fprintf(stderr, "%s|%s\n", caption, text);
    }
    return 1;
}
