// SystemShellPlatform on the platform layer.
#include "engine/shell/shell_platform.h"

#include "platform/clock.h"

// Forwards the shell's requests to the platform layer's free functions and keeps no state of its
// own.
uint32_t SystemShellPlatform::Now() {
    return TimeMs();
}

void SystemShellPlatform::Sleep(uint32_t ms) {
    SleepMs(ms);
}

void SystemShellPlatform::WaitUntil(uint32_t target) {
    SleepUntilMs(target);
}

void SystemShellPlatform::ReadKeyboard(uint8_t image[VirtualKeyCount]) {
    ReadVirtualKeys(image);
}

bool SystemShellPlatform::IsForeground() {
    // The leading :: selects the platform function; without it the method would call itself.
    return ::IsForeground();
}

void SystemShellPlatform::CursorClientPos(int* x, int* y) {
    GetCursorClientPos(x, y);
}

WindowEvent SystemShellPlatform::PumpOneEvent() {
    return ::PumpOneEvent();
}
