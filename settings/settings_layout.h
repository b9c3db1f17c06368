// The settings dialog's template: its caption, size and every control with
// its id, kind, text and rectangle in dialog units, and the scale from dialog
// units to pixels.
#pragma once

#include "data/config_data.h"
#include "platform/dialog_window.h"

constexpr int SettingsDialogWidth = 209;  // dialog units
constexpr int SettingsDialogHeight = 274;
constexpr int SettingsFontPixels = 16;

extern const char SettingsDialogCaption[];

enum SettingsControlId : int {
    ControlFirstBinding = 1001,  // 1001..1018, one per KeyBinding slot
    ControlSave = 1019,
    ControlSensitivityDown = 1020,
    ControlSensitivityUp = 1021,
    ControlFullScreen = 1022,
    ControlWindowed = 1023,
    ControlSound = 1024,
    ControlBlood = 1025,
    ControlQuit = 1026,
    ControlDefaults = 1027,
    ControlSensitivityValue = 1028,
    ControlBrightnessDown = 1029,
    ControlBrightnessUp = 1030,
    ControlBrightnessValue = 1031,
    ControlInvertMouse = 1032,
    ControlName = 1033,
    ControlFrameSkip = 1034,
    ControlCrosshair = 1035,
};

// Control ids of the binding buttons in KeyBinding order.
extern const int BindingControlTable[KeyBindingCount];

enum class ControlKind {
    Label,          // left-aligned static text
    RightLabel,     // right-aligned static text
    FlatButton,     // binding buttons
    PushButton,     // arrows
    DefaultButton,  // defaults, save, quit (drawn with a heavier border)
    SunkenNumber,   // centred number in a sunken frame
    Radio,
    Check,
    Edit,
};

struct DialogControl {
    int id;  // 0 for the labels, which send nothing
    ControlKind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // the template's text; buttons may show another
};

constexpr int SettingsControlCount = 2 * KeyBindingCount + 20;
extern const DialogControl SettingsDialogControls[SettingsControlCount];

// The slot of a binding button's id, or -1 for any other id.
int BindingSlotOfControl(int id);
