// Every key that a binding can select is produced by some physical key.
#include <gtest/gtest.h>

#include "data/config_data.h"
#include "platform/keys.h"

namespace {

// SDL's scancodes run below 512.
constexpr int ScancodeLimit = 512;

TEST(KeyCodeTable, EveryKeyIsReachable) {
    bool produced[VirtualKeyCount] = {};
    for (int sc = 0; sc < ScancodeLimit; ++sc)
        produced[VirtualKeyOfScancode(sc)] = true;
    produced[VkLButton] = produced[VkRButton] = true;  // from the mouse
    for (int row = 0; row < KeyCodeCount; ++row) {
        SCOPED_TRACE(KeyNameTable[row]);
        EXPECT_TRUE(produced[KeyCodeTable[row]]);
    }
}

}  // namespace
