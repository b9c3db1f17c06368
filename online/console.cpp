// The presets of cmd.txt and the edits of the command line's text.
#include "online/console.h"

#include <cstdio>
#include <cstring>

void LoadCommandPresets(CommandPresets& presets, const char* path) {
    for (char* line : presets.lines)
        line[0] = '\0';
    std::FILE* file = std::fopen(path, "r");
    if (!file) return;
    for (char* line : presets.lines) {
        if (!std::fgets(line, CommandPresetChars, file)) {
            line[0] = '\0';
            break;
        }
        std::size_t length = std::strlen(line);
        // A file written with CR LF line ends reads as it would on the
        // system whose text mode turns CR LF into LF: a CR goes only when the
        // LF follows it, also when the LF is beyond the end of this read.
        if (length > 0 && line[length - 1] == '\n') {
            line[--length] = '\0';
            if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
        } else if (length > 0 && line[length - 1] == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n')
                line[--length] = '\0';
            else if (next != EOF)
                std::ungetc(next, file);
        }
    }
    std::fclose(file);
}

void SetCommandLine(MessageLog& log, const char* text) {
    std::size_t length = std::strlen(text);
    if (length > MessageLogLineChars) length = MessageLogLineChars;
    std::memmove(log.commandLine, text, length);
    log.commandLine[length] = '\0';
    log.commandLength = static_cast<int32_t>(length);
}

void EmptyCommandLine(MessageLog& log) {
    log.commandLine[0] = '\0';
    log.commandLength = 0;
}

void PasteIntoCommandLine(MessageLog& log, const char* text) {
    std::size_t room = MessageLogLineChars - static_cast<std::size_t>(log.commandLength);
    std::size_t length = std::strlen(text);
    if (length > room) length = room;
    std::memcpy(log.commandLine + log.commandLength, text, length);
    log.commandLength += static_cast<int32_t>(length);
    log.commandLine[log.commandLength] = '\0';
    for (int i = 0; i < log.commandLength; ++i) {
        char& ch = log.commandLine[i];
        if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
    }
}
