// The dialog's controls drawn at their template rectangles.
#include "settings/settings_view.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "settings/name_text.h"

namespace {

const ImU32 ShadowColour = IM_COL32(160, 160, 160, 255);
const ImU32 LightColour = IM_COL32(255, 255, 255, 255);
const ImU32 DarkColour = IM_COL32(64, 64, 64, 255);

ImVec2 ControlPosition(const DialogControl& c) {
    return ImVec2(static_cast<float>(DialogUnitsToPixels(c.x)),
                  static_cast<float>(DialogUnitsToPixels(c.y)));
}

ImVec2 ControlSize(const DialogControl& c) {
    return ImVec2(static_cast<float>(DialogUnitsToPixels(c.width)),
                  static_cast<float>(DialogUnitsToPixels(c.height)));
}

ImVec2 ScreenCorner(ImVec2 local) {
    ImVec2 origin = ImGui::GetWindowPos();
    return ImVec2(origin.x + local.x, origin.y + local.y);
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
    if (c.kind == ControlKind::DefaultButton) {
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        ImGui::GetWindowDrawList()->AddRect(min, max, DarkColour, 0.0f, 0, 2.0f);
    }
    return clicked;
}

void DrawSunkenNumber(const DialogControl& c, unsigned value) {
    ImVec2 min = ScreenCorner(ControlPosition(c));
    ImVec2 size = ControlSize(c);
    ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Shadow on the top and left edges, light on the bottom and right.
    draw->AddLine(ImVec2(min.x, min.y), ImVec2(max.x, min.y), ShadowColour);
    draw->AddLine(ImVec2(min.x, min.y), ImVec2(min.x, max.y), ShadowColour);
    draw->AddLine(ImVec2(min.x, max.y - 1), ImVec2(max.x, max.y - 1), LightColour);
    draw->AddLine(ImVec2(max.x - 1, min.y), ImVec2(max.x - 1, max.y), LightColour);
    char text[8];
    std::snprintf(text, sizeof text, "%u", value);
    ImVec2 textSize = ImGui::CalcTextSize(text);
    draw->AddText(
        ImVec2(min.x + (size.x - textSize.x) * 0.5f, min.y + (size.y - textSize.y) * 0.5f),
        ImGui::GetColorU32(ImGuiCol_Text), text);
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
