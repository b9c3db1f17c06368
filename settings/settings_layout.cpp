// The settings dialog's controls, positions in dialog units.
#include "settings/settings_layout.h"

// Holds the dialog's fixed content as tables and finds the key slot behind a button id. Slot i
// ties together entry i of BindingControlTable, the label in row i and the button made by
// Binding(i), so all three must keep the same order. The drawing code walks SettingsDialogControls
// from first to last and asks BindingSlotOfControl which buttons show a key name.
const char SettingsDialogCaption[] = "KSTN 옵션  한글화:비공개(nw527)";

// Entry i must equal ControlFirstBinding + i, the id Binding gives its button; otherwise a click
// would bind another slot or none.
const int BindingControlTable[KeyBindingCount] = {
    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
    1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018,
};

namespace {

// Rows are 15 units apart: row 17 starts at 5 + 15 * 17 = 260 and ends at 270, inside the dialog's
// height of 274.
constexpr DialogControl Label(int i, const char* text) {
    return {0, ControlKind::RightLabel, 5, 5 + 15 * i, 55, 10, text};
}

// Shares its row's y with the label. "NONE" is only the template's text; the view draws the slot's
// bindingText instead.
constexpr DialogControl Binding(int i) {
    return {ControlFirstBinding + i, ControlKind::FlatButton, 65, 5 + 15 * i, 55, 10, "NONE"};
}

}  // namespace

// The size is 2 * 18 + 20 = 56. A surplus entry would not compile, but a missing one would leave a
// zeroed control at the end, a Label with null text.
const DialogControl SettingsDialogControls[SettingsControlCount] = {
    Label(0, "위"),
    Label(1, "아래"),
    Label(2, "왼쪽"),
    Label(3, "오른쪽"),
    Label(4, "앞으로가기"),
    Label(5, "뒤로가기"),
    Label(6, "왼쪽으로가기"),
    Label(7, "오른쪽으로가기"),
    Label(8, "걷기"),
    Label(9, "점프"),
    Label(10, "재장전"),
    Label(11, "무기버리기"),
    Label(12, "줌"),
    Label(13, "사격모드"),
    Label(14, "무기변경"),
    Label(15, "무기1"),
    Label(16, "무기2"),
    Label(17, "공격"),
    Binding(0),
    Binding(1),
    Binding(2),
    Binding(3),
    Binding(4),
    Binding(5),
    Binding(6),
    Binding(7),
    Binding(8),
    Binding(9),
    Binding(10),
    Binding(11),
    Binding(12),
    Binding(13),
    Binding(14),
    Binding(15),
    Binding(16),
    Binding(17),
    {0, ControlKind::Label, 130, 5, 75, 10, "마우스 감도"},
    {ControlSensitivityDown, ControlKind::PushButton, 130, 15, 20, 10, "<"},
    {ControlSensitivityValue, ControlKind::SunkenNumber, 155, 15, 25, 10, ""},
    {ControlSensitivityUp, ControlKind::PushButton, 185, 15, 20, 10, ">"},
    {0, ControlKind::Label, 130, 30, 75, 10, "밝기"},
    {ControlBrightnessDown, ControlKind::PushButton, 130, 40, 20, 10, "<"},
    {ControlBrightnessValue, ControlKind::SunkenNumber, 155, 40, 25, 10, ""},
    {ControlBrightnessUp, ControlKind::PushButton, 185, 40, 20, 10, ">"},
    {ControlFullScreen, ControlKind::Radio, 130, 60, 75, 10, "풀 스크린"},
    {ControlWindowed, ControlKind::Radio, 130, 75, 75, 10, "창모드"},
    {ControlSound, ControlKind::Check, 130, 95, 75, 10, "사운드 사용"},
    {ControlBlood, ControlKind::Check, 130, 110, 75, 10, "혈흔 사용"},
    {ControlInvertMouse, ControlKind::Check, 130, 125, 75, 10, "마우스 반전"},
    {ControlFrameSkip, ControlKind::Check, 130, 140, 75, 10, "프레임스킴"},
    {ControlCrosshair, ControlKind::Check, 130, 155, 75, 10, "크로스헤어 변경"},
    {0, ControlKind::Label, 130, 175, 75, 10, "이름"},
    {ControlName, ControlKind::Edit, 130, 185, 75, 10, ""},
    {ControlDefaults, ControlKind::DefaultButton, 130, 215, 75, 15, "원래대로"},
    {ControlSave, ControlKind::DefaultButton, 130, 235, 75, 15, "저장"},
    {ControlQuit, ControlKind::DefaultButton, 130, 255, 75, 15, "종료"},
};

// Id 1005 gives slot 4; the labels' id 0 gives -1.
int BindingSlotOfControl(int id) {
    for (int slot = 0; slot < KeyBindingCount; ++slot)
        if (BindingControlTable[slot] == id) return slot;
    return -1;
}
