// The console of the online program: the command line under the message log,
// typed from the keyboard or pasted, the four command lines of cmd.txt that
// F5 to F8 run, and the chat and console commands a line can hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "online/message_log.h"
#include "online/net_game.h"

constexpr int CommandPresetCount = 4;
constexpr int CommandPresetChars = 128;
// Frames that must pass after a preset ran before another one can run.
constexpr int CommandPresetDelay = 100;
constexpr const char* CommandPresetFile = "./cmd.txt";

constexpr uint32_t ConsoleWhite = 0xFFFFFFFFu;
constexpr uint32_t ConsoleYellow = 0xFFFFFF00u;
constexpr uint32_t ConsoleMagenta = 0xFFFF00FFu;
constexpr uint32_t ConsoleOrange = 0xFFFF8000u;
constexpr uint32_t ConsoleLightRed = 0xFFFF6464u;

struct CommandPresets {
    // The lines of F5, F6, F7 and F8, each NUL-terminated.
    char lines[CommandPresetCount][CommandPresetChars] = {};
    int32_t delay = 0;
};

// Everything the console works on: the network game (which carries the
// message log, the shell with its keyboard snapshots, the players and the
// transport), the presets and the debug bot switch.
struct Console {
    NetGame& net;
    int32_t& debugBotOn;
    CommandPresets presets;
    // Copies the clipboard's text, cut to `size` - 1 bytes, into `out`;
    // false when there is none. Tests may replace it.
    bool (*readClipboard)(char* out, std::size_t size) = nullptr;

    Console(NetGame& g, int32_t& botOn) : net(g), debugBotOn(botOn) {}
    MessageLog& log() { return net.log; }
};

// Reads up to four lines of `path` into the presets of F5 to F8; a missing
// file leaves them empty, a line longer than 127 characters continues into
// the next preset.
void LoadCommandPresets(CommandPresets& presets, const char* path = CommandPresetFile);

// Once a frame while the main window is in the foreground.
void UpdateCommandLine(Console& c);
// The character of the key newly pressed this frame: 8 for Backspace, 13 for
// Enter, -1 when there is none.
int32_t KeyToChar(const KeyboardState& keys);
// Appends clipboard text to the command line (at most 99 characters in all)
// and turns its line feeds, carriage returns and tabs into spaces.
void PasteIntoCommandLine(MessageLog& log, const char* text);
// Sets the command line to `text` (cut to 99 characters).
void SetCommandLine(MessageLog& log, const char* text);
void EmptyCommandLine(MessageLog& log);

// 1 when `line` is `word` alone or `word` and a space; then `argument` (may
// be null, else at least as large as `line`) receives what follows the space.
int MatchCommand(const char* word, const char* line, char* argument);
// A decimal player number: leading blanks, an optional sign, digits; anything
// else reads as 0. Values beyond the int range saturate.
int32_t ReadPlayerNumber(const char* text);
// Runs the command on the command line.
void ExecuteCommand(Console& c);
