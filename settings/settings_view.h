// Draws the settings dialog with Dear ImGui and turns clicks into commands of
// the dialog. Needs a current ImGui frame; knows nothing of the window.
#pragma once

#include <imgui.h>

#include <cstdint>

#include "settings/settings_dialog.h"

// The name box's working text. It may hold more than the record (a name in
// another encoding is shown with replacement characters), so it is larger.
struct SettingsView {
    char editText[128] = {};
    char shownText[128] = {};  // the box's text after the last accepted edit
    uint32_t nameRevision = 0;
};

// The ImGui text ranges the dialog needs: Latin, Hangul and U+FFFD.
const ImWchar* SettingsGlyphRanges();

// One frame of the dialog filling the display.
void DrawSettingsDialog(SettingsDialog& dialog, SettingsView& view);
