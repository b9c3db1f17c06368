// The message log of the online program: a ring of ten coloured lines that
// start-up, the network game, moderation, kills, replays and the console
// write, with the console's one-line command line below it.
#pragma once

#include <cstdint>

constexpr int MessageLogLines = 10;
constexpr int MessageLogLineChars = 99;
constexpr uint32_t LogWhite = 0xFFFFFFFFu;

struct MessageLog {
    char lines[MessageLogLines][MessageLogLineChars + 1] = {};
    int16_t lengths[MessageLogLines] = {};
    uint32_t colours[MessageLogLines] = {};
    // The line written next; once ten lines exist also the oldest.
    int32_t next = 0;
    char commandLine[MessageLogLineChars + 1] = {};
    int32_t commandLength = 0;
    int32_t commandOpen = 0;
};

void ClearMessageLog(MessageLog& log);
// A text longer than 99 characters keeps its first 99.
void AddLogLineColored(MessageLog& log, const char* text, uint32_t colour);
inline void AddLogLine(MessageLog& log, const char* text) {
    AddLogLineColored(log, text, LogWhite);
}
// The i-th oldest line (0 = oldest) of the ten, as the log draws them.
const char* LogLineOldestFirst(const MessageLog& log, int i);
