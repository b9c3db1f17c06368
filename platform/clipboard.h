// The system clipboard's plain text.
#pragma once

#include <cstddef>

// Copies the clipboard's text, cut to `size` - 1 bytes and NUL-terminated,
// into `out`. False when the clipboard holds no text (or `size` is 0).
bool ReadClipboardText(char* out, std::size_t size);
