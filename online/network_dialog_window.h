// The network dialog in its window, on the platform's dialog host: the loop
// draws it and drains the lobby's mailbox until START, EXIT or the close box.
#pragma once

#include "online/network_dialog.h"

// Runs the dialog's loop on an opened model. False when the window cannot be
// opened (the dialog then ends with no role).
bool RunNetworkDialogWindow(NetworkDialog& dialog);
