// MessageBoxFormat: the program's error boxes.
#pragma once

// Formats into at most 255 characters (only when the format holds a '%' or a
// backslash; otherwise the text is copied unchanged) and shows an OK-only box
// without owner or icon. Outside text must be passed as an argument, never
// as the format.
int MessageBoxFormat(const char* caption, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
