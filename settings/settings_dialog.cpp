// The settings dialog's behaviour: showing the record, the controls' commands
// and the key capture.
#include "settings/settings_dialog.h"

#include <cstring>

#include "platform/message_box.h"
#include "settings/name_text.h"

// Edits one SettingsDialog in response to control ids and key images. OpenSettingsDialog fills the
// record from the file or the defaults, and ShowConfigInDialog copies it into the controls. Number
// steps and caught keys then change the record at once, while toggles and the name wait in the
// dialog until ControlSave runs SaveControls, the one place that writes the file. A click on a
// binding button arms a capture, which repeated calls of RunCaptureStep carry to its end.
const int SwitchControlTable[SwitchCount] = {
    ControlSound, ControlBlood, ControlInvertMouse, ControlFrameSkip, ControlCrosshair,
};

namespace {

constexpr const char* UnboundText = "NONE";
constexpr const char* ArmedText = "PUSH KEY";

// The index is unsigned, so one comparison covers every bad value: with 75 keys, 74 gives the last
// name and 255 gives "NONE".
const char* KeyText(uint8_t index) {
    return index < KeyCodeCount ? KeyNameTable[index] : UnboundText;
}

int SwitchOfControl(int id) {
    for (int i = 0; i < SwitchCount; ++i)
        if (SwitchControlTable[i] == id) return i;
    return -1;
}

// The fields must stand in the order of SwitchControlTable, since both are indexed by the same i:
// 2 is ControlInvertMouse there and invertMouse here. The pointer leads into `config`, so callers
// read and write through it; i is not checked.
uint8_t* SwitchField(ConfigData& config, int i) {
    uint8_t* fields[SwitchCount] = {&config.sound, &config.blood, &config.invertMouse,
                                    &config.frameSkip, &config.crosshairChange};
    return fields[i];
}

// Arithmetic in int, so that a value read from a file outside the range (an
// empty file gives sensitivity 0) steps into the range instead of wrapping.
void Step(uint8_t& value, int delta, int low, int high) {
    // Sensitivity 0 stepped down gives -1 and is stored as 10; 50 stepped up gives 51 and stays
    // 50.
    int next = value + delta;
    value = static_cast<uint8_t>(next < low ? low : next > high ? high : next);
}

// Keys, sensitivity and brightness are already in the record, so only the toggles and the name are
// gathered before writing.
void SaveControls(SettingsDialog& dialog) {
    ConfigData& config = dialog.config;
    if (dialog.windowedChecked)
        config.fullScreen = 0;
    else if (dialog.fullScreenChecked)
        config.fullScreen = 1;
    for (int i = 0; i < SwitchCount; ++i)
        *SwitchField(config, i) = dialog.switchChecked[i] ? 1 : 0;
    // The unused end of the name field is zeroed too, so a shorter name leaves no bytes of a
    // longer one in the saved record.
    FitNameText(dialog.nameText, config.name);
    // The program ends all the same; the user learns that the old settings
    // stayed.
    if (!SaveConfigFile(config, dialog.configPath))
        ShowMessageBox("error", "config.dat could not be saved", MessageBoxIcon::Error);
}

}  // namespace

// bindingText has no initialiser of its own; without this its pointers would be indeterminate
// until the record is first shown.
SettingsDialog::SettingsDialog() {
    for (const char*& text : bindingText)
        text = UnboundText;
}

void OpenSettingsDialog(SettingsDialog& dialog) {
    dialog.captureSlot = CaptureIdle;
    if (!LoadConfigFile(dialog.config, dialog.configPath)) SetDefaultConfig(dialog.config);
    ShowConfigInDialog(dialog);
}

// Overwrites whatever the controls hold, so toggles and name edits not yet saved are lost when
// Defaults comes through here.
void ShowConfigInDialog(SettingsDialog& dialog) {
    const ConfigData& config = dialog.config;
    for (int slot = 0; slot < KeyBindingCount; ++slot)
        dialog.bindingText[slot] = KeyText(config.keys[slot]);
    // One radio group: exactly one of the pair is checked.
    dialog.fullScreenChecked = config.fullScreen != 0;
    dialog.windowedChecked = config.fullScreen == 0;
    for (int i = 0; i < SwitchCount; ++i)
        dialog.switchChecked[i] = *SwitchField(dialog.config, i) != 0;
    std::memcpy(dialog.nameText, config.name, ConfigNameSize);
    // A stored name may fill all its bytes without a NUL, and the name functions read up to one.
    dialog.nameText[ConfigNameSize - 1] = '\0';
    ++dialog.nameRevision;
}

// Binding button ids match no case and no switch, so they pass through the default branch
// unchanged and are handled after the switch.
void SettingsCommand(SettingsDialog& dialog, int id) {
    ConfigData& config = dialog.config;
    switch (id) {
        case ControlSave:
            SaveControls(dialog);
            dialog.running = false;
            break;
        case ControlQuit:
            dialog.running = false;
            break;
        case ControlSensitivityDown:
            Step(config.mouseSensitivity, -1, 10, 50);
            break;
        case ControlSensitivityUp:
            Step(config.mouseSensitivity, +1, 10, 50);
            break;
        case ControlBrightnessDown:
            Step(config.brightness, -1, 0, 10);
            break;
        case ControlBrightnessUp:
            Step(config.brightness, +1, 0, 10);
            break;
        case ControlDefaults:
            SetDefaultConfig(config);
            ShowConfigInDialog(dialog);
            break;
        case ControlFullScreen:
        case ControlWindowed:
            // Both flags are set from the id, so clicking the button already checked leaves it
            // checked.
            dialog.fullScreenChecked = id == ControlFullScreen;
            dialog.windowedChecked = id == ControlWindowed;
            break;
        default:
            if (int i = SwitchOfControl(id); i >= 0)
                dialog.switchChecked[i] = !dialog.switchChecked[i];
            break;
    }
    // While a capture runs, the other binding buttons start nothing.
    int slot = BindingSlotOfControl(id);
    // The slot stays taken until the bound key is released, so a click before that is ignored too.
    // The record keeps its old key until a new one is caught.
    if (slot >= 0 && dialog.captureSlot == CaptureIdle) {
        dialog.bindingText[slot] = ArmedText;
        dialog.captureSlot = slot;
        dialog.captureState = CaptureArmed;
    }
}

void CloseSettingsDialog(SettingsDialog& dialog) {
    dialog.running = false;
}

// nameRevision stays as it is: the text came from the box, and a new revision would drop the edit
// in progress.
void SetNameText(SettingsDialog& dialog, const char* text) {
    FitNameText(text, dialog.nameText);
}

// Moves one state per call: armed, listening, a key index, and, once RunCaptureStep has marked it
// committed, idle. With table indexes 3 and 40 down together, 40 wins.
void PollKeyCapture(SettingsDialog& dialog, const uint8_t image[VirtualKeyCount]) {
    int down = -1;  // the highest table index whose key is down
    for (int i = 0; i < KeyCodeCount; ++i)
        if (image[KeyCodeTable[i]] & 0x80) down = i;
    if (dialog.captureState == CaptureArmed) {
        // A key already held at the click must be released first, or it would be bound at once.
        if (down < 0) dialog.captureState = CaptureListening;
    } else if (dialog.captureState == CaptureCommitted) {
        if (down < 0) dialog.captureSlot = CaptureIdle;
    } else if (down >= 0) {
        dialog.captureState = down;
    }
}

void RunCaptureStep(SettingsDialog& dialog, const uint8_t image[VirtualKeyCount]) {
    // A key index is only ever committed into the slot being captured.
    if (dialog.captureSlot == CaptureIdle) return;
    PollKeyCapture(dialog, image);
    // The index is taken in the same step that caught it. Left in captureState, it would match
    // neither waiting state, and the next poll could replace it with another key.
    if (dialog.captureState >= 0) {
        auto index = static_cast<uint8_t>(dialog.captureState);
        dialog.config.keys[dialog.captureSlot] = index;
        dialog.bindingText[dialog.captureSlot] = KeyNameTable[index];
        dialog.captureState = CaptureCommitted;
    }
}

// Any id other than ControlBrightnessValue yields the sensitivity.
uint8_t SettingsNumberValue(const SettingsDialog& dialog, int id) {
    return id == ControlBrightnessValue ? dialog.config.brightness : dialog.config.mouseSensitivity;
}

bool SettingsControlChecked(const SettingsDialog& dialog, int id) {
    if (id == ControlFullScreen) return dialog.fullScreenChecked;
    if (id == ControlWindowed) return dialog.windowedChecked;
    // Ids that are no switch give -1 and read as unchecked; the test comes before the array
    // access.
    int i = SwitchOfControl(id);
    return i >= 0 && dialog.switchChecked[i];
}
