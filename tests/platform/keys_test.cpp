// Scancodes to the virtual-key codes of the Japanese layout, by position.
#include "platform/keys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks VirtualKeyOfScancode by running a table of scancode and expected code pairs through one
// loop. Letters and digits expect their ASCII value, while punctuation expects the code that the
// Japanese layout has at that position, so the US apostrophe key gives 0xBA.
TEST(VirtualKeyOfScancode, JapaneseLayoutAndMergedModifiers) {
    struct Case {
        SDL_Scancode scancode;
        int vk;
    };
    // Several scancodes may share one code: left and right Shift both give 0x10, both Ctrl keys
    // 0x11, and backslash and the non-US hash key 0xDD. Zero is the answer for a key without a
    // mapping, here F13 and the unknown scancode.
    const std::vector<Case> cases = {
        {SDL_SCANCODE_SEMICOLON, 0xBB},
        {SDL_SCANCODE_APOSTROPHE, 0xBA},
        {SDL_SCANCODE_LEFTBRACKET, 0xC0},
        {SDL_SCANCODE_RIGHTBRACKET, 0xDB},
        {SDL_SCANCODE_BACKSLASH, 0xDD},
        {SDL_SCANCODE_NONUSHASH, 0xDD},
        {SDL_SCANCODE_EQUALS, 0xDE},
        {SDL_SCANCODE_MINUS, 0xBD},
        {SDL_SCANCODE_COMMA, 0xBC},
        {SDL_SCANCODE_PERIOD, 0xBE},
        {SDL_SCANCODE_SLASH, 0xBF},
        {SDL_SCANCODE_INTERNATIONAL1, 0xE2},
        {SDL_SCANCODE_INTERNATIONAL3, 0xDC},
        {SDL_SCANCODE_LSHIFT, 0x10},
        {SDL_SCANCODE_RSHIFT, 0x10},
        {SDL_SCANCODE_LCTRL, 0x11},
        {SDL_SCANCODE_RCTRL, 0x11},
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDL_SCANCODE_F1, 0x70},
        {SDL_SCANCODE_F12, 0x7B},
        {SDL_SCANCODE_ESCAPE, 0x1B},
        {SDL_SCANCODE_HOME, 0x24},
        {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_SPACE, 0x20},
        {SDL_SCANCODE_F13, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        // A failed comparison prints only the two codes, so the trace adds the scancode that names
        // the row.
        SCOPED_TRACE(static_cast<int>(c.scancode));
        EXPECT_EQ(VirtualKeyOfScancode(c.scancode), c.vk);
    }
}

}  // namespace
