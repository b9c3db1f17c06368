// The ring of log lines.
#include "online/message_log.h"

#include <cstring>

// Clears, fills and reads the ring of log lines; clearing also empties and closes the command
// line.
void ClearMessageLog(MessageLog& log) {
    log = MessageLog{};
}

void AddLogLineColored(MessageLog& log, const char* text, uint32_t colour) {
    std::size_t length = std::strlen(text);
    if (length > MessageLogLineChars) length = MessageLogLineChars;
    int i = log.next;
    std::memcpy(log.lines[i], text, length);
    log.lines[i][length] = '\0';
    log.lengths[i] = static_cast<int16_t>(length);
    log.colours[i] = colour;
    log.next = (log.next + 1) % MessageLogLines;
}

const char* LogLineOldestFirst(const MessageLog& log, int i) {
    // `i` must not be negative; with next at 7, i = 5 wraps to slot 2.
    return log.lines[(log.next + i) % MessageLogLines];
}
