// Scancode to virtual-key mapping and the virtual-key image.
#include "platform/keys.h"

#include <SDL.h>

// Polls SDL's keyboard and mouse and flattens both into one byte array indexed by virtual-key
// code. ReadVirtualKeys clears the array, walks the scancodes that are down and uses
// VirtualKeyOfScancode to find the byte to mark, then adds the mouse buttons. The mapping keeps no
// state, and its result of 0 means that the key has no code and is skipped.
uint8_t VirtualKeyOfScancode(int sc) {
    // SDL numbers the letters consecutively, as the virtual-key codes do, so the offset carries
    // over: C is 2 past A and gives 0x43.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 0x41 + (sc - SDL_SCANCODE_A);
    // SDL places 0 after 9 while the codes place it before 1, so 0 has its own case below; the
    // keypad digits are split for the same reason.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 0x31 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return VkF1 + (sc - SDL_SCANCODE_F1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 0x61 + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_0:
            return 0x30;
        case SDL_SCANCODE_KP_0:
            return VkNumpad0;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VkMultiply;
        case SDL_SCANCODE_KP_PLUS:
            return VkAdd;
        case SDL_SCANCODE_KP_MINUS:
            return VkSubtract;
        case SDL_SCANCODE_KP_PERIOD:
            return VkDecimal;
        case SDL_SCANCODE_KP_DIVIDE:
            return VkDivide;
        case SDL_SCANCODE_KP_ENTER:
            return VkReturn;
        case SDL_SCANCODE_RETURN:
            return VkReturn;
        case SDL_SCANCODE_BACKSPACE:
            return VkBack;
        case SDL_SCANCODE_TAB:
            return VkTab;
        case SDL_SCANCODE_SPACE:
            return VkSpace;
        case SDL_SCANCODE_ESCAPE:
            return VkEscape;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VkShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VkControl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return VkMenu;
        case SDL_SCANCODE_PAGEUP:
            return VkPrior;
        case SDL_SCANCODE_PAGEDOWN:
            return VkNext;
        case SDL_SCANCODE_END:
            return VkEnd;
        case SDL_SCANCODE_HOME:
            return VkHome;
        case SDL_SCANCODE_LEFT:
            return VkLeft;
        case SDL_SCANCODE_UP:
            return VkUp;
        case SDL_SCANCODE_RIGHT:
            return VkRight;
        case SDL_SCANCODE_DOWN:
            return VkDown;
        case SDL_SCANCODE_INSERT:
            return VkInsert;
        case SDL_SCANCODE_DELETE:
            return VkDelete;
        // The punctuation keys of a Japanese keyboard, by position.
        case SDL_SCANCODE_MINUS:
            return 0xBD;  // -
        case SDL_SCANCODE_EQUALS:
            return 0xDE;  // ^
        case SDL_SCANCODE_LEFTBRACKET:
            return 0xC0;  // @
        case SDL_SCANCODE_RIGHTBRACKET:
            return 0xDB;  // [
        case SDL_SCANCODE_BACKSLASH:
        case SDL_SCANCODE_NONUSHASH:
            return 0xDD;  // ]
        case SDL_SCANCODE_SEMICOLON:
            return 0xBB;  // ;
        case SDL_SCANCODE_APOSTROPHE:
            return 0xBA;  // :
        case SDL_SCANCODE_COMMA:
            return 0xBC;  // ,
        case SDL_SCANCODE_PERIOD:
            return 0xBE;  // .
        case SDL_SCANCODE_SLASH:
            return 0xBF;  // /
        case SDL_SCANCODE_INTERNATIONAL1:
            return 0xE2;  // backslash key beside right Shift
        case SDL_SCANCODE_INTERNATIONAL3:
            return 0xDC;  // yen key
        // Keys from F13 up also end here, since the range above stops at F12.
        default:
            return 0;
    }
}

void ReadVirtualKeys(uint8_t image[VirtualKeyCount]) {
    for (int i = 0; i < VirtualKeyCount; ++i)
        image[i] = 0;
    int count = 0;
    // The array belongs to SDL and must not be freed. It is indexed by scancode, so its own count
    // bounds the loop, not VirtualKeyCount.
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
        if (!state[sc]) continue;
        uint8_t vk = VirtualKeyOfScancode(sc);
        // Bytes are set here but not cleared, so with merged keys a released right Shift cannot
        // undo a held left one.
        if (vk) image[vk] = 0x80;
    }
    // SDL numbers the middle button 2 and the right one 3, unlike the virtual-key codes, so each
    // button is matched by name.
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    if (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) image[VkLButton] = 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) image[VkRButton] = 0x80;
    if (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) image[VkMButton] = 0x80;
}
