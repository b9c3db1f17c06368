// The dialog's controls drawn at their template rectangles.
#include "settings/settings_view.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "settings/name_text.h"

namespace {

ImVec2 ControlPosition(const DialogControl& c) {
    return DialogControlPosition(c.x, c.y);
}

ImVec2 ControlSize(const DialogControl& c) {
    return DialogControlSize(c.width, c.height);
}

// A button whose caption may change keeps its identity through the id.
bool DrawButton(const DialogControl& c, const char* text) {
    char label[64];
    std::snprintf(label, sizeof label, "%s###%d", text, c.id);
    ImGui::SetCursorPos(ControlPosition(c));
    if (c.kind == ControlKind::FlatButton)
        ImGui::PushStyleColor(ImGuiCol_Button, DialogFaceColour());
    bool clicked = ImGui::Button(label, ControlSize(c));
    if (c.kind == ControlKind::FlatButton) ImGui::PopStyleColor();
    if (c.kind == ControlKind::DefaultButton) DrawDefaultButtonBorder();
    return clicked;
}

void DrawSunkenNumber(const DialogControl& c, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%u", value);
    DrawSunkenText(ControlPosition(c), ControlSize(c), text);
}

// Radio buttons and check boxes: the mark's square is the font's height,
// centred in the control's height.
bool DrawToggle(const DialogControl& c, bool checked) {
    char label[64];
    std::snprintf(label, sizeof label, "%s###%d", c.text, c.id);
    ImVec2 at = ControlPosition(c);
    at.y += (ControlSize(c).y - ImGui::GetFontSize()) * 0.5f;
    ImGui::SetCursorPos(at);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0));
    bool clicked;
    if (c.kind == ControlKind::Radio) {
        clicked = ImGui::RadioButton(label, checked);
    } else {
        bool value = checked;
        clicked = ImGui::Checkbox(label, &value);
    }
    ImGui::PopStyleVar();
    return clicked;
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
    ImGui::SetCursorPos(ControlPosition(c));
    ImGui::SetNextItemWidth(ControlSize(c).x);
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
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    ImGui::Begin("settings", nullptr, flags);
    for (const DialogControl& c : SettingsDialogControls) {
        switch (c.kind) {
            case ControlKind::Label:
                ImGui::SetCursorPos(ControlPosition(c));
                ImGui::TextUnformatted(c.text);
                break;
            case ControlKind::RightLabel: {
                ImVec2 at = ControlPosition(c);
                at.x += ControlSize(c).x - ImGui::CalcTextSize(c.text).x;
                ImGui::SetCursorPos(at);
                ImGui::TextUnformatted(c.text);
                break;
            }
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
