// What the shell reads from the machine: the millisecond clock, sleep, the
// keyboard image, the foreground test, the cursor and the window's events.
// The system implementation calls the platform layer; tests pass fakes.
#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "platform/window.h"

struct FrameClock {
    virtual ~FrameClock() = default;
    virtual uint32_t Now() = 0;  // milliseconds, wrapping at 2^32
    virtual void Sleep(uint32_t ms) = 0;
    // Called on every pass of the pacer's busy wait.
    virtual void SpinWait() {}
    // Waits until Now() reaches `target` (compared by signed difference). By
    // default a busy wait of SpinWait passes; the system clock sleeps to the
    // deadline instead.
    virtual void WaitUntil(uint32_t target) {
        while (static_cast<int32_t>(Now() - target) < 0)
            SpinWait();
    }
};

struct ShellPlatform : FrameClock {
    virtual void ReadKeyboard(uint8_t image[VirtualKeyCount]) = 0;
    virtual bool IsForeground() = 0;
    // Picture coordinates; may lie outside 0..639 and 0..479.
    virtual void CursorClientPos(int* x, int* y) = 0;
    virtual WindowEvent PumpOneEvent() = 0;
};

// The real clock, keyboard and main window.
struct SystemShellPlatform final : ShellPlatform {
    uint32_t Now() override;
    void Sleep(uint32_t ms) override;
    void WaitUntil(uint32_t target) override;
    void ReadKeyboard(uint8_t image[VirtualKeyCount]) override;
    bool IsForeground() override;
    void CursorClientPos(int* x, int* y) override;
    WindowEvent PumpOneEvent() override;
};
