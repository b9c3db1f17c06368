// The settings program's window: the dialog on the platform's dialog host,
// with the key capture polled between frames.
#pragma once

#include "platform/dialog_window.h"
#include "settings/settings_dialog.h"
#include "settings/settings_view.h"

struct SettingsWindow {
    DialogWindow host;
    SettingsView view;
};

// Opens the fixed-size window titled with the dialog's caption and loads the
// Korean font. Returns false (and leaves nothing open) when that fails.
bool OpenSettingsWindow(SettingsWindow& window);
void CloseSettingsWindow(SettingsWindow& window);

// Until the dialog ends: takes every waiting event, then polls the key
// capture and draws a frame; sleeps briefly when nothing waits.
void RunSettingsLoop(SettingsWindow& window, SettingsDialog& dialog);
