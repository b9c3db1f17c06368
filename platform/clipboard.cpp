// The clipboard through SDL's video subsystem.
#include "platform/clipboard.h"

#include <SDL.h>

#include <cstring>

// Copies SDL's text into the caller's buffer, cutting it by bytes, and frees SDL's copy; an empty
// text terminates `out` but returns false.
bool ReadClipboardText(char* out, std::size_t size) {
    if (size == 0 || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    std::size_t length = std::strlen(text);
    if (length > size - 1) length = size - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
    SDL_free(text);
    return length > 0;
}
