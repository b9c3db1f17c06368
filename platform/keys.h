// The virtual-key image: 256 bytes, one per virtual-key code, bit 7 set while
// the key is down. Keys are mapped by their physical position to the codes a
// Japanese keyboard produces; left and right Shift, Ctrl and Alt are merged
// and the mouse buttons sit at 0x01 (left), 0x02 (right) and 0x04 (middle).
// One mapping serves the three programs.
#pragma once

#include <cstdint>

constexpr int VirtualKeyCount = 256;

enum VirtualKey : uint8_t {
    VkLButton = 0x01,
    VkRButton = 0x02,
    VkMButton = 0x04,
    VkBack = 0x08,
    VkTab = 0x09,
    VkReturn = 0x0D,
    VkShift = 0x10,
    VkControl = 0x11,
    VkMenu = 0x12,
    VkEscape = 0x1B,
    VkSpace = 0x20,
    VkPrior = 0x21,
    VkNext = 0x22,
    VkEnd = 0x23,
    VkHome = 0x24,
    VkLeft = 0x25,
    VkUp = 0x26,
    VkRight = 0x27,
    VkDown = 0x28,
    VkInsert = 0x2D,
    VkDelete = 0x2E,
    VkNumpad0 = 0x60,
    VkMultiply = 0x6A,
    VkAdd = 0x6B,
    VkSubtract = 0x6D,
    VkDecimal = 0x6E,
    VkDivide = 0x6F,
    VkF1 = 0x70,
    VkF12 = 0x7B,
};

// The virtual-key code of an SDL scancode, or 0 for a key without one.
uint8_t VirtualKeyOfScancode(int scancode);

// Fills `image` from the current keyboard and mouse-button state (needs SDL's
// video subsystem and an event pump that runs).
void ReadVirtualKeys(uint8_t image[VirtualKeyCount]);
