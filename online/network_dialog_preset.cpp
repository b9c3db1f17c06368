// The network dialog's preset from KESTRANE_NETDIALOG.
#include "online/network_dialog_preset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "online/lobby_files.h"
#include "online/network_dialog.h"
#include "online/network_dialog_layout.h"
#include "online/network_dialog_window.h"

namespace {

// Lets a text from the environment take the place of a person at the network dialog.
// ApplyNetworkDialogPreset cuts the text into key=value fields, compares the unterminated pieces
// through Is and copies them through SetText. RunNetworkDialog opens the dialog first, then either
// runs the window or applies the preset and issues one START or EXIT command. Both ways end in
// EndNetworkDialog, and a role is returned just when the dialog's started flag is set.
bool Is(const char* text, int length, const char* word) {
    return static_cast<int>(std::strlen(word)) == length && std::strncmp(text, word, length) == 0;
}

// The field must have room for DialogFieldSize characters. A longer value is cut to leave space
// for the terminator, and an empty one clears the field.
void SetText(char* field, const char* value, int length) {
    if (length > DialogFieldSize - 1) length = DialogFieldSize - 1;
    std::memcpy(field, value, static_cast<size_t>(length));
    field[length] = '\0';
}

}  // namespace

bool ApplyNetworkDialogPreset(const char* preset, NetworkDialogFields& fields, DialogButton& button,
                              char* error, int errorSize) {
    // Set before any parsing, so an empty preset presses START with the opening values.
    button = DialogButton::Start;
    if (std::strcmp(preset, "exit") == 0) {
        button = DialogButton::Exit;
        return true;
    }
    for (const char* p = preset; *p;) {
        const char* end = std::strchr(p, ';');
        if (!end) end = p + std::strlen(p);
        const int length = static_cast<int>(end - p);
        // The search stops at this field's end, so "role;port=1" fails on "role" and does not
        // borrow the next field's '='. The first '=' splits, so "name=a=b" gives the value "a=b".
        const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(length)));
        // An empty field, as left by ";;" or a final ';', has length 0 and is passed over without
        // an error.
        if (length > 0 && !eq) {
            std::snprintf(error, static_cast<size_t>(errorSize), "no '=' in \"%.*s\"", length, p);
            return false;
        }
        if (eq) {
            const int keyLength = static_cast<int>(eq - p);
            const char* value = eq + 1;
            const int valueLength = static_cast<int>(end - value);
            bool ok = true;
            if (Is(p, keyLength, "role")) {
                ok = Is(value, valueLength, "client") || Is(value, valueLength, "server");
                fields.server = Is(value, valueLength, "server");
            } else if (Is(p, keyLength, "public")) {
                ok = Is(value, valueLength, "0") || Is(value, valueLength, "1");
                fields.publicServer = Is(value, valueLength, "1");
            } else if (Is(p, keyLength, "address")) {
                SetText(fields.address, value, valueLength);
            } else if (Is(p, keyLength, "port")) {
                SetText(fields.port, value, valueLength);
            } else if (Is(p, keyLength, "name")) {
                SetText(fields.serverName, value, valueLength);
            } else if (Is(p, keyLength, "maxplayers")) {
                SetText(fields.maxPlayers, value, valueLength);
            } else if (Is(p, keyLength, "timelimit")) {
                SetText(fields.timeLimit, value, valueLength);
            } else {
                std::snprintf(error, static_cast<size_t>(errorSize), "unknown field \"%.*s\"",
                              keyLength, p);
                return false;
            }
            if (!ok) {
                std::snprintf(error, static_cast<size_t>(errorSize), "bad value \"%.*s\"", length,
                              p);
                return false;
            }
        }
        // Steps over a ';' but stays on the terminator, which then ends the loop.
        p = *end ? end + 1 : end;
    }
    return true;
}

NetRole RunNetworkDialog(const ConfigData& config, int oemCodePage, NetworkSettings& settings,
                         LobbyShared& lobby) {
    NetworkDialog dialog(lobby, settings);
    // Has to come before the preset, which replaces just the fields it names and leaves the
    // opening values in the others.
    OpenNetworkDialog(dialog, config, oemCodePage, LobbyWaitFile, ServerListFile);
    const char* preset = std::getenv("KESTRANE_NETDIALOG");
    if (!preset) {
        if (!RunNetworkDialogWindow(dialog)) std::fprintf(stderr, "network dialog: no window\n");
    } else {
        DialogButton button = DialogButton::Exit;
        char error[160];
        if (!ApplyNetworkDialogPreset(preset, dialog.fields, button, error, sizeof error)) {
            std::fprintf(stderr, "KESTRANE_NETDIALOG: %s\n", error);
        } else {
            // Uses the same command function as a click in the window, so both go through the same
            // checks.
            NetworkDialogCommand(dialog, button == DialogButton::Exit ? ControlExit : ControlStart);
            // An accepted command ends the dialog; if it is still running, START was refused and
            // the status text holds the reason.
            if (dialog.running) std::fprintf(stderr, "KESTRANE_NETDIALOG: %s\n", dialog.status);
        }
        dialog.running = false;
    }
    EndNetworkDialog(dialog, LobbyWaitFile);
    return dialog.started ? dialog.role : NetRoleNone;
}
