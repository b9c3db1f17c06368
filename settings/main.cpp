// The settings program: one dialog that edits config.dat in the working
// folder.
#include "platform/message_box.h"
#include "settings/settings_dialog.h"
#include "settings/settings_window.h"

int main() {
    SettingsDialog dialog;
    SettingsWindow window;
    if (!OpenSettingsWindow(window)) {
        ShowMessageBox("error", "settings window open failed", MessageBoxIcon::Error);
        return 1;
    }
    OpenSettingsDialog(dialog);
    RunSettingsLoop(window, dialog);
    CloseSettingsWindow(window);
    return 0;
}
