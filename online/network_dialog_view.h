// Draws the network dialog with Dear ImGui and turns clicks into commands of
// the dialog. Needs a current ImGui frame; knows nothing of the window. Tab
// and Enter do nothing: the dialog has no keyboard navigation.
#pragma once

#include <imgui.h>

#include "online/network_dialog.h"

// Latin and Japanese (kana, the common kanji, half-width forms), for the
// lobby's converted texts.
const ImWchar* NetworkDialogGlyphRanges();

// One frame of the dialog filling the display.
void DrawNetworkDialog(NetworkDialog& dialog);
