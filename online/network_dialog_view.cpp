// The network dialog's controls drawn at their template rectangles.
#include "online/network_dialog_view.h"

#include <cstdio>
#include <cstring>

#include "online/network_dialog_layout.h"
#include "platform/dialog_window.h"

namespace {

// Paints the dialog anew each frame from the control table and the NetworkDialog, and handles
// input in the same pass. DrawNetworkDialog chooses a helper by each control's kind. Edits write
// straight into dialog.fields, whereas buttons and list rows go through NetworkDialogCommand with
// their control's id. No state is kept here between frames: status, rows and the list button's
// caption are read from the dialog each time.
const ImU32 FrameColour = IM_COL32(160, 160, 160, 255);

// Each edit shows what its field may hold: PORT five digits, ADDRESS 126
// characters, SERVER NAME 59, the two numbers four.
int EditLimit(int id) {
    // The sizes include the terminator, as InputText expects of a buffer size: 6 for PORT admits
    // five characters.
    switch (id) {
        case ControlAddress:
            return ServerAddressSize;
        case ControlPort:
            return PortTextSize;
        case ControlServerName:
            return ServerNameSize;
        default:
            return 5;
    }
}

// Works as a pair with EditLimit. A new edit control needs a case in both, since an id without one
// here would edit the time limit.
char* EditText(NetworkDialogFields& f, int id) {
    switch (id) {
        case ControlAddress:
            return f.address;
        case ControlPort:
            return f.port;
        case ControlServerName:
            return f.serverName;
        case ControlMaxPlayers:
            return f.maxPlayers;
        default:
            return f.timeLimit;
    }
}

void DrawEdit(const NetworkDialogControl& c, NetworkDialog& dialog) {
    char label[16];
    // ImGui shows nothing after "##" but still hashes it, so "##1002" and "##1003" are two
    // unlabelled edits with separate identities.
    std::snprintf(label, sizeof label, "##%d", c.id);
    ImGui::SetCursorPos(DialogControlPosition(c));
    ImGui::SetNextItemWidth(DialogControlSize(c).x);
    // ImGui makes an edit as high as its font plus twice the vertical padding, so half the
    // difference gives the template's height: 24 pixels with a 16 pixel font needs a padding of 4.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(3, (DialogControlSize(c).y - ImGui::GetFontSize()) * 0.5f));
    // Edits the dialog's buffer in place. The decimal flag filters typed characters only and does
    // not check the port's range.
    ImGui::InputText(label, EditText(dialog.fields, c.id), static_cast<size_t>(EditLimit(c.id)),
                     c.id == ControlPort ? ImGuiInputTextFlags_CharsDecimal : 0);
    ImGui::PopStyleVar();
}

bool DrawButton(const NetworkDialogControl& c, const char* text, bool enabled) {
    // While disabled, the button is drawn faded and reports no click. The Begin and End calls must
    // stay paired whatever the flag.
    ImGui::BeginDisabled(!enabled);
    const bool clicked =
        DrawDialogButton(DialogControlPosition(c), DialogControlSize(c), text, c.id);
    ImGui::EndDisabled();
    if (c.kind == NetworkControlKind::DefaultButton) DrawDefaultButtonBorder();
    return clicked;
}

void DrawGroupBox(const NetworkDialogControl& c) {
    // Draw lists work in screen coordinates, unlike SetCursorPos, so the position is converted
    // first.
    ImVec2 min = DialogScreenPoint(DialogControlPosition(c));
    ImVec2 size = DialogControlSize(c);
    const float half = ImGui::GetFontSize() * 0.5f;
    // Lowers the top edge by half a text line so that it runs through the middle of the caption, 8
    // pixels down for a 16 pixel font.
    ImVec2 frameMin(min.x, min.y + half);
    ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRect(frameMin, max, FrameColour);
    ImVec2 textSize = ImGui::CalcTextSize(c.text);
    ImVec2 at(min.x + 8, min.y);
    // Covers the frame line behind the caption with the dialog's own colour, 2 pixels wider on
    // both sides. It must come after the frame and before the text.
    draw->AddRectFilled(ImVec2(at.x - 2, at.y), ImVec2(at.x + textSize.x + 2, at.y + textSize.y),
                        ImGui::GetColorU32(DialogFaceColour()));
    draw->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), c.text);
}

void DrawList(const NetworkDialogControl& c, NetworkDialog& dialog) {
    ImGui::SetCursorPos(DialogControlPosition(c));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(1, 1, 1, 1));
    if (ImGui::BeginListBox("##servers", DialogControlSize(c))) {
        for (int32_t i = 0; i < dialog.rowCount; ++i) {
            // Two servers may show the same text, and ImGui would then give both rows one
            // identity; the row number keeps them apart.
            ImGui::PushID(i);
            if (ImGui::Selectable(dialog.rows[i], dialog.selectedRow == i))
                NetworkDialogCommand(dialog, ControlServerList, i);
            ImGui::PopID();
        }
        // Belongs inside the condition: EndListBox may be called only when BeginListBox returned
        // true, whereas the colour is popped either way.
        ImGui::EndListBox();
    }
    ImGui::PopStyleColor();
}

}  // namespace

const ImWchar* NetworkDialogGlyphRanges() {
    // The ranges are ImGui's static data; an atlas is only the way to them.
    // (Bytes that are not CP932 are converted to "?", so no U+FFFD is needed.)
    ImFontAtlas atlas;
    return atlas.GetGlyphRangesJapanese();
}

// Commands take effect in the middle of the pass. The status text comes after the buttons in the
// table, so the reason for a refused START shows in the same frame as the click.
void DrawNetworkDialog(NetworkDialog& dialog) {
    BeginDialogFrame("network");
    // Tab moves no focus between the controls.
    ImGui::PushAllowKeyboardFocus(false);
    char caption[32];
    for (const NetworkDialogControl& c : NetworkDialogControls) {
        const ImVec2 at = DialogControlPosition(c), size = DialogControlSize(c);
        switch (c.kind) {
            case NetworkControlKind::Label:
                DrawDialogLabel(at, c.text);
                break;
            case NetworkControlKind::RightLabel:
                DrawDialogRightLabel(at, size, c.text);
                break;
            case NetworkControlKind::Edit:
                DrawEdit(c, dialog);
                break;
            case NetworkControlKind::Check:
                // Each check box other than SERVER is tied to publicServer, so a third one would
                // need its own choice here.
                DrawDialogToggle(
                    at, size, c.text, c.id, DialogToggleKind::Check,
                    c.id == ControlServer ? dialog.fields.server : dialog.fields.publicServer);
                break;
            case NetworkControlKind::Button:
            case NetworkControlKind::DefaultButton: {
                // GET SERVER LIST is the one button whose caption changes and which can be
                // disabled.
                const bool list = c.id == ControlGetServerList;
                if (list) ListButtonCaption(dialog, caption, sizeof caption);
                if (DrawButton(c, list ? caption : c.text, !list || dialog.listButtonEnabled))
                    NetworkDialogCommand(dialog, c.id);
                break;
            }
            case NetworkControlKind::SunkenText:
                // Shows the live status; the text in the control's table row is not drawn.
                DrawSunkenText(at, size, dialog.status);
                break;
            case NetworkControlKind::ListBox:
                DrawList(c, dialog);
                break;
            case NetworkControlKind::GroupBox:
                DrawGroupBox(c);
                break;
        }
    }
    ImGui::PopAllowKeyboardFocus();
    ImGui::End();
}
