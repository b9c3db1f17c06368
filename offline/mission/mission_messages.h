// The mission's message file (.msg, next to its point data) and the line on
// show: up to 16 lines of at most 72 characters (a longer file line goes on
// in the next message line), CR LF or LF line ends; a message event puts a
// line up for 167 frames. The offline HUD draws the line on show (with its
// fainter first and last four frames); this file only holds it and ages it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "offline/mission/point_validation.h"

constexpr int MissionMessageChars = 72;
// A line stays up this many frames.
constexpr int32_t MissionMessageFramesShown = 167;

struct MissionMessages {
    char lines[MissionMessageLineCount][MissionMessageChars + 1] = {};
    // The line on show, -1 none; the frames it has been up.
    int32_t index = -1;
    int32_t frames = 0;
};

// Empties every line and the one on show, then reads the file's lines.
void DecodeMissionMessages(const uint8_t* bytes, std::size_t size, MissionMessages& messages);
// The same from a file; a missing file leaves every line empty.
void LoadMissionMessages(MissionMessages& messages, const char* path);

// Puts line `line` up (an index outside the 16 lines shows nothing).
void ShowMissionMessage(MissionMessages& messages, int line);
// One frame of the line on show: it goes down after 167 frames.
void TickMissionMessage(MissionMessages& messages);
// The line on show and its frames so far; null when none is up.
const char* MissionMessageOnShow(const MissionMessages& messages, int32_t& frames);
