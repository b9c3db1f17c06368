// The dialog's controls drawn at their template rectangles.
#include "settings/settings_view.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "settings/name_text.h"

namespace {

// The binding buttons are flat: on the dialog's face colour.
bool DrawButton(const DialogControl& c, const char* text) {
    if (c.kind == ControlKind::FlatButton)
        ImGui::PushStyleColor(ImGuiCol_Button, DialogFaceColour());
    const bool clicked =
        DrawDialogButton(DialogControlPosition(c), DialogControlSize(c), text, c.id);
    if (c.kind == ControlKind::FlatButton) ImGui::PopStyleColor();
    if (c.kind == ControlKind::DefaultButton) DrawDefaultButtonBorder();
    return clicked;
}

void DrawSunkenNumber(const DialogControl& c, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", value);
    DrawSunkenText(DialogControlPosition(c), DialogControlSize(c), text);
}

// The record holds the choice: a click is a command, the mark follows it.
bool DrawToggle(const DialogControl& c, bool checked) {
    bool shown = checked;
    return DrawDialogToggle(
        DialogControlPosition(c), DialogControlSize(c), c.text, c.id,
        c.kind == ControlKind::Radio ? DialogToggleKind::Radio : DialogToggleKind::Check, shown);
}

// Applies the 20-byte rule to every edit while the box is being typed in.
int NameEditCallback(ImGuiInputTextCallbackData* data) {
    auto* view = static_cast<SettingsView*>(data->UserData);
    char result[sizeof view->editText];
    int cursor = ApplyNameEdit(view->shownText, data->Buf, result, sizeof result);
    if (std::strcmp(result, data->Buf) != 0) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, result);
        data->CursorPos = data->SelectionStart = data->SelectionEnd = cursor;
    }
    return 0;
}

void DrawNameBox(const DialogControl& c, SettingsDialog& dialog, SettingsView& view) {
    if (view.nameRevision != dialog.nameRevision) {
        NameDisplayText(dialog.nameText, view.editText, sizeof view.editText);
        std::memcpy(view.shownText, view.editText, sizeof view.shownText);
        view.nameRevision = dialog.nameRevision;
    }
    ImGui::SetCursorPos(DialogControlPosition(c));
    ImGui::SetNextItemWidth(DialogControlSize(c).x);
    // A new identity per revision drops an edit in progress when the record
    // replaces the text (Defaults).
    ImGui::PushID(static_cast<int>(view.nameRevision));
    ImGui::InputText("##name", view.editText, sizeof view.editText,
                     ImGuiInputTextFlags_CallbackEdit, NameEditCallback, &view);
    ImGui::PopID();
    // Only a real edit replaces the record's bytes.
    if (std::strcmp(view.editText, view.shownText) != 0) {
        SetNameText(dialog, view.editText);
        std::memcpy(view.shownText, view.editText, sizeof view.shownText);
    }
}

}  // namespace

const ImWchar* SettingsGlyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Latin
        0x3131, 0x3163,  // Hangul compatibility jamo
        0xAC00, 0xD7A3,  // Hangul syllables
        0xFFFD, 0xFFFD,  // replacement character
        0,
    };
    return ranges;
}

void DrawSettingsDialog(SettingsDialog& dialog, SettingsView& view) {
    BeginDialogFrame("settings");
    for (const DialogControl& c : SettingsDialogControls) {
        const ImVec2 at = DialogControlPosition(c), size = DialogControlSize(c);
        switch (c.kind) {
            case ControlKind::Label:
                DrawDialogLabel(at, c.text);
                break;
            case ControlKind::RightLabel:
                DrawDialogRightLabel(at, size, c.text);
                break;
            case ControlKind::FlatButton:
            case ControlKind::PushButton:
            case ControlKind::DefaultButton: {
                int slot = BindingSlotOfControl(c.id);
                if (DrawButton(c, slot >= 0 ? dialog.bindingText[slot] : c.text))
                    SettingsCommand(dialog, c.id);
                break;
            }
            case ControlKind::SunkenNumber:
                DrawSunkenNumber(c, SettingsNumberValue(dialog, c.id));
                break;
            case ControlKind::Radio:
            case ControlKind::Check:
                if (DrawToggle(c, SettingsControlChecked(dialog, c.id)))
                    SettingsCommand(dialog, c.id);
                break;
            case ControlKind::Edit:
                DrawNameBox(c, dialog, view);
                break;
        }
    }
    ImGui::End();
}
