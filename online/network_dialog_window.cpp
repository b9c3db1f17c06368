// The network dialog on the dialog host.
#include "online/network_dialog_window.h"

#include <cstdio>

#include "online/network_dialog_layout.h"
#include "online/network_dialog_view.h"
#include "platform/dialog_window.h"

namespace {

// Runs the network dialog in a window by fitting it to the platform's dialog host.
// RunNetworkDialogWindow fills the options from the layout's constants, opens the window and gives
// RunDialogLoop a NetworkDialogHost, whose overrides pass each request on to the dialog. The host
// keeps only a reference, so the dialog must outlive the loop.
constexpr const char* FontPath = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";

struct NetworkDialogHost : DialogHost {
    explicit NetworkDialogHost(NetworkDialog& d) : dialog(d) {}
    bool DialogRunning() override { return dialog.running; }
    // Closing gives no role, like EXIT.
    void DialogCloseRequested() override { CloseNetworkDialogBox(dialog); }
    bool DialogIdle() override { return DrainNetworkDialogMail(dialog); }
    void DrawDialog() override { DrawNetworkDialog(dialog); }
    NetworkDialog& dialog;
};

}  // namespace

bool RunNetworkDialogWindow(NetworkDialog& dialog) {
    const DialogWindowOptions options{.caption = NetworkDialogCaption,
                                      .widthUnits = NetworkDialogWidth,
                                      .heightUnits = NetworkDialogHeight,
                                      .fontPath = FontPath,
                                      .fontPixels = NetworkDialogFontPixels,
                                      .glyphRanges = NetworkDialogGlyphRanges()};
    DialogWindow window;
    // Without a window no command can end the dialog, so it is ended here by hand. The caller then
    // sees a dialog that is not running and has no role.
    if (!OpenDialogWindow(window, options)) {
        dialog.running = false;
        dialog.role = NetRoleNone;
        return false;
    }
    NetworkDialogHost host(dialog);
    RunDialogLoop(window, host);
    CloseDialogWindow(window);
    return true;
}
