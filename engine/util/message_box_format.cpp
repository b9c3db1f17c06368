// MessageBoxFormat on the platform's message box.
#include "engine/util/message_box_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/message_box.h"

// Builds the text in a stack buffer and returns the message box's result; a format without '%' or
// backslash never touches the variable arguments, and longer text is cut.
int MessageBoxFormat(const char* caption, const char* format, ...) {
    char text[256];
    if (std::strchr(format, '%') || std::strchr(format, '\\')) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
    } else {
        std::snprintf(text, sizeof text, "%s", format);
    }
    return ShowMessageBox(caption, text, MessageBoxIcon::None);
}
