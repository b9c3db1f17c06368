// The settings dialog without a window: the record being edited, what each
// control shows, the key-capture state machine and what every control does to
// the record. The drawing code reports clicks here and shows what is here.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "platform/keys.h"
#include "settings/settings_layout.h"

// captureState values besides a captured key index (0..74).
constexpr int CaptureArmed = -2;      // waiting until no key is down
constexpr int CaptureListening = -1;  // the next key down is bound
constexpr int CaptureCommitted = -3;  // waiting until the bound key is up
constexpr int CaptureIdle = -1;       // captureSlot when no capture runs

// The five switches' check boxes in the order of SwitchControlTable.
constexpr int SwitchCount = 5;
extern const int SwitchControlTable[SwitchCount];

struct SettingsDialog {
    ConfigData config;
    const char* configPath = "config.dat";
    int captureSlot = CaptureIdle;
    int captureState = CaptureCommitted;
    bool running = true;

    // What the controls hold; only Save copies them into the record.
    const char* bindingText[KeyBindingCount];
    bool fullScreenChecked = false;
    bool windowedChecked = false;
    bool switchChecked[SwitchCount] = {};
    char nameText[ConfigNameSize] = {};
    // Rises whenever nameText is replaced from the record, so that the box
    // drops an edit in progress and shows the new text.
    uint32_t nameRevision = 0;

    SettingsDialog();
};

// Loads the record from configPath, or the defaults when there is no file,
// and shows it.
void OpenSettingsDialog(SettingsDialog& dialog);

// Puts the record into the controls. A stored key index outside the table
// shows "NONE"; the record keeps it until the slot is bound again.
void ShowConfigInDialog(SettingsDialog& dialog);

// A click on control `id` (or the box's own change for the auto radio buttons
// and check boxes).
void SettingsCommand(SettingsDialog& dialog, int id);

// Closing the window: ends the program without saving.
void CloseSettingsDialog(SettingsDialog& dialog);

// The name box's text after an edit; it keeps at most 20 bytes of whole
// characters.
void SetNameText(SettingsDialog& dialog, const char* text);

// One step of the capture over a virtual-key image (bit 7 = down), only the
// keys of KeyCodeTable counting.
void PollKeyCapture(SettingsDialog& dialog, const uint8_t image[VirtualKeyCount]);

// The loop's idle step: polls the capture while one runs and binds the key it
// caught.
void RunCaptureStep(SettingsDialog& dialog, const uint8_t image[VirtualKeyCount]);

// The number a sunken number control shows (1028 or 1031).
uint8_t SettingsNumberValue(const SettingsDialog& dialog, int id);

// Whether a radio button or check box is checked.
bool SettingsControlChecked(const SettingsDialog& dialog, int id);
