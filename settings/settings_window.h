// The settings program's window: an SDL window with an OpenGL context that
// Dear ImGui draws the dialog into, and the program's loop.
#pragma once

#include "settings/settings_dialog.h"
#include "settings/settings_view.h"

struct SDL_Window;

struct SettingsWindow {
    SDL_Window* window = nullptr;
    void* glContext = nullptr;
    bool imguiReady = false;
    SettingsView view;
};

// Opens the fixed-size window titled with the dialog's caption and loads the
// Korean font. Returns false (and leaves nothing open) when that fails.
bool OpenSettingsWindow(SettingsWindow& window);
void CloseSettingsWindow(SettingsWindow& window);

// Until the dialog ends: takes every waiting event, then polls the key
// capture and draws a frame; sleeps briefly when nothing waits.
void RunSettingsLoop(SettingsWindow& window, SettingsDialog& dialog);
