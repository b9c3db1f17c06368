// CommandLineText.
#include "platform/command_line.h"

// Joins the arguments from index 1 with spaces, stopping early at a null entry.
std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) break;
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}
