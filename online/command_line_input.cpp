// The command line's keyboard: opening and closing it, typing, Backspace,
// Enter, Ctrl+V, and the F5-F8 presets while it is closed.
#include <cstring>

#include "online/console.h"
#include "platform/keys.h"

namespace {

// Turns the frame's key presses into edits and runs of the command line. UpdateCommandLine is the
// entry and splits on commandOpen: closed, it looks for the opening keys and the presets; open, it
// handles paste, closing and typing, with KeyToChar supplying one character a frame. Presets and
// typed lines both end in ExecuteCommand, which reads its text from the log's command line, so the
// text has to be in place before the call and is emptied after it.
constexpr uint8_t VkF5 = 0x74, VkF8 = 0x77, VkF11 = 0x7A, VkV = 0x56;

struct KeyChar {
    uint8_t key;
    uint8_t ch;
};

// With Shift: the top-row digits first, then the punctuation keys.
constexpr KeyChar ShiftedKeys[] = {
    {0x31, 0x21}, {0x32, 0x22}, {0x33, 0x23}, {0x34, 0x24}, {0x35, 0x25},
    {0x36, 0x26}, {0x37, 0x27}, {0x38, 0x28}, {0x39, 0x29}, {0xBD, 0x3D},
    {0xC0, 0x60}, {0xBA, 0x2A}, {0xBB, 0x2B}, {0xBF, 0x3F}, {0xDB, 0x7B},
    {0xDD, 0x7D}, {0xBC, 0x3C}, {0xBE, 0x3E}, {0xE2, 0x5F}, {0xDC, 0x7C},
};

// With or without Shift.
constexpr KeyChar PlainKeys[] = {
    {0xBF, 0x2F}, {0xBA, 0x3A}, {0xBB, 0x3B}, {0xBD, 0x2D}, {0xC0, 0x40}, {0xDB, 0x5B},
    {0xDD, 0x5D}, {0xE2, 0x5C}, {0xDC, 0x5C}, {0xBC, 0x2C}, {0xBE, 0x2E}, {0xDE, 0x5E},
    {0x6E, 0x2E}, {0x6B, 0x2B}, {0x6D, 0x2D}, {0x6A, 0x2A}, {0x6F, 0x2F},
};

// Each pressed key overwrites the line, so with F5 and F7 in one frame only F7's preset runs, and
// only once.
void RunPresets(Console& c) {
    MessageLog& log = c.log();
    const KeyboardState& keys = c.net.shell.keys;
    bool any = false;
    for (int i = 0; i < CommandPresetCount; ++i) {
        if (!keys.Pressed(static_cast<uint8_t>(VkF5 + i))) continue;
        SetCommandLine(log, c.presets.lines[i]);
        any = true;
    }
    if (!any) return;
    ExecuteCommand(c);
    EmptyCommandLine(log);
    c.presets.delay = CommandPresetDelay;
}

// A null readClipboard turns pasting off. The buffer holds a full line and its NUL;
// PasteIntoCommandLine then cuts the text to the room left.
void PasteClipboard(Console& c) {
    if (!c.readClipboard) return;
    char text[MessageLogLineChars + 1];
    if (c.readClipboard(text, sizeof text)) PasteIntoCommandLine(c.log(), text);
}

}  // namespace

// The order of the tests decides between keys pressed together, and the rest are dropped for that
// frame. The shifted table must come before the digits: Shift with 0x31 gives 0x21 there, while a
// key missing from it, such as 0x30, falls through and gives its plain character.
int32_t KeyToChar(const KeyboardState& keys) {
    if (keys.Pressed(VkBack)) return 8;
    if (keys.Pressed(VkReturn)) return 13;
    if (keys.Pressed(VkSpace)) return 0x20;
    const bool shift = keys.Held(VkShift);
    if (shift)
        for (const KeyChar& k : ShiftedKeys)
            if (keys.Pressed(k.key)) return k.ch;
    for (const KeyChar& k : PlainKeys)
        if (keys.Pressed(k.key)) return k.ch;
    // Letter key codes equal the upper-case ASCII codes, so adding 0x20 gives lower case: 0x41
    // becomes 0x61.
    for (int key = 0x41; key <= 0x5A; ++key)
        if (keys.Pressed(static_cast<uint8_t>(key))) return shift ? key : key + 0x20;
    for (int digit = 0; digit < 10; ++digit)
        if (keys.Pressed(static_cast<uint8_t>(0x30 + digit)) ||
            keys.Pressed(static_cast<uint8_t>(VkNumpad0 + digit)))
            return 0x30 + digit;
    return -1;
}

void UpdateCommandLine(Console& c) {
    MessageLog& log = c.log();
    const KeyboardState& keys = c.net.shell.keys;
    if (!log.commandOpen) {
        if (keys.Pressed(VkF11)) {
            EmptyCommandLine(log);
            log.commandOpen = 1;
        }
        if (keys.Pressed(VkReturn)) {
            SetCommandLine(log, "say ");
            log.commandOpen = 1;
            return;
        }
        // The delay runs down only while the line is closed, and the frame that brings it to 0
        // still returns, so a preset can run from the next frame on.
        if (c.presets.delay > 0) {
            c.presets.delay -= 1;
            return;
        }
        RunPresets(c);
        // The closed branch ends here in every case, so the key press that opened the line is not
        // also typed into it or taken as Enter.
        return;
    }
    // While Control is held nothing else is read, which keeps the V of Ctrl+V out of the text.
    if (keys.Held(VkControl)) {
        if (keys.Pressed(VkV)) PasteClipboard(c);
        return;
    }
    if (keys.Pressed(VkF11)) {
        log.commandOpen = 0;
        EmptyCommandLine(log);
        return;
    }
    const int32_t ch = KeyToChar(keys);
    if (ch == 8) {
        if (log.commandLength > 0) log.commandLine[--log.commandLength] = '\0';
    } else if (ch == 13) {
        // Closed before the command runs, because the command may open the line again: "say"
        // without a message puts "tsay " there and sets commandOpen. Emptying only when it is
        // still closed keeps that text.
        log.commandOpen = 0;
        ExecuteCommand(c);
        if (!log.commandOpen) EmptyCommandLine(log);
    } else if (ch != -1 && log.commandLength < MessageLogLineChars) {
        // The length test leaves the last place for the NUL: the final character goes to index
        // MessageLogLineChars - 1 and the NUL right after it.
        log.commandLine[log.commandLength++] = static_cast<char>(ch);
        log.commandLine[log.commandLength] = '\0';
    }
}
