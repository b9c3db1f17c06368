// The settings dialog on the dialog host: its window, its font and the key
// capture between frames.
#include "settings/settings_window.h"

#include "platform/keys.h"
#include "settings/settings_layout.h"

namespace {

// Runs the settings dialog inside the platform's dialog loop. SettingsHost passes the loop's
// callbacks on to the dialog's functions and the view, and polls the keyboard while a capture
// runs. The window must be opened before the loop and closed after it.
constexpr const char* FontPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// Holds references only, so the window and the dialog must outlive it.
struct SettingsHost : DialogHost {
    SettingsHost(SettingsWindow& w, SettingsDialog& d) : window(w), dialog(d) {}

    bool DialogRunning() override { return dialog.running; }
    void DialogCloseRequested() override { CloseSettingsDialog(dialog); }
    bool DialogIdle() override {
        if (dialog.captureSlot == CaptureIdle) return false;
        // The step may set captureSlot to idle, which is -1 and no valid index, so the slot is
        // remembered first.
        int slot = dialog.captureSlot;
        const char* caption = dialog.bindingText[slot];
        uint8_t keys[VirtualKeyCount];
        ReadVirtualKeys(keys);
        RunCaptureStep(dialog, keys);
        // Compares pointers, not text: true in the step that replaces the armed caption with a key
        // name.
        return dialog.bindingText[slot] != caption;
    }
    void DrawDialog() override { DrawSettingsDialog(dialog, window.view); }

    SettingsWindow& window;
    SettingsDialog& dialog;
};

}  // namespace

bool OpenSettingsWindow(SettingsWindow& window) {
    const DialogWindowOptions options{.caption = SettingsDialogCaption,
                                      .widthUnits = SettingsDialogWidth,
                                      .heightUnits = SettingsDialogHeight,
                                      .fontPath = FontPath,
                                      .fontPixels = SettingsFontPixels,
                                      .glyphRanges = SettingsGlyphRanges()};
    // The glyph ranges are a static array, so the pointer in the options stays valid after this
    // call.
    return OpenDialogWindow(window.host, options);
}

void CloseSettingsWindow(SettingsWindow& window) {
    CloseDialogWindow(window.host);
}

void RunSettingsLoop(SettingsWindow& window, SettingsDialog& dialog) {
    SettingsHost host(window, dialog);
    RunDialogLoop(window.host, host);
}
