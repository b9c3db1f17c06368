// The network dialog's commands and its side of the lobby mailbox.
#include "online/network_dialog.h"

#include <cstdio>
#include <cstring>

#include "online/lobby_files.h"
#include "online/net_transport.h"
#include "online/network_dialog_layout.h"

namespace {

// The lock is held across the count and the texts, so the rows come from one state of the list
// even while a lobby thread changes it. The caller must not already hold listLock, since a
// std::mutex cannot be locked twice by one thread.
void CopyRows(NetworkDialog& dialog) {
    LobbyShared& lobby = dialog.lobby;
    std::lock_guard<std::mutex> hold(lobby.listLock);
    dialog.rowCount = lobby.serverCount.load();
    for (int32_t i = 0; i < dialog.rowCount; ++i)
        std::memcpy(dialog.rows[i], lobby.displayText[i], LobbyDisplaySize);
    // A refill empties the list box first, which drops its selection.
    if (dialog.selectedRow >= dialog.rowCount) dialog.selectedRow = -1;
}

// A refused port returns before anything is stored: the dialog keeps running, the settings stay as
// they were, and the text can be corrected for another START.
void Start(NetworkDialog& dialog) {
    if (!DialogPortValid(dialog.fields.port, dialog.fields.server)) {
        std::snprintf(dialog.status, sizeof dialog.status, "%s", PortRefusedText);
        return;
    }
    NetworkSettings& s = dialog.settings;
    dialog.role = PressNetworkDialogStart(dialog.fields, s);
    LobbyShared& lobby = dialog.lobby;
    // The lobby's copies of name, port and player limit are filled in before StartLobbyRegister,
    // so that registration finds them complete. A private server only clears the public flag, and
    // a client leaves the lobby data alone.
    if (dialog.role == NetRoleServer && s.publicServer == 1) {
        std::snprintf(lobby.serverName, sizeof lobby.serverName, "%s", s.serverName);
        std::snprintf(lobby.portText, sizeof lobby.portText, "%s", s.portText);
        lobby.maxPlayers.store(s.maxPlayers);
        lobby.publicServer.store(1);
        lobby.lastNetState.store(NetStateIdle);
        StartLobbyRegister(lobby);
    } else if (dialog.role == NetRoleServer) {
        lobby.publicServer.store(0);
    }
    dialog.started = true;
    dialog.running = false;
}

}  // namespace

// The mailbox is opened before the cooldown starts, so it is ready for the first count-down post.
// The saved wait is loaded first because it decides whether the list button opens disabled.
void OpenNetworkDialog(NetworkDialog& dialog, const ConfigData& config, int oemCodePage,
                       const char* waitFile, const char* listFile) {
    InitNetworkDialogFields(dialog.fields, config, oemCodePage);
    dialog.role = NetRoleNone;
    dialog.running = true;
    dialog.started = false;
    LobbyShared& lobby = dialog.lobby;
    lobby.listFile = listFile;
    OpenLobbyMailbox(lobby);
    dialog.mail = LobbyMailbox{};
    lobby.lobbyWait.exchange(LoadLobbyWait(waitFile));
    if (lobby.lobbyWait.load() > 0) {
        dialog.listButtonEnabled = false;
        StartLobbyCooldown(lobby);
    }
    LobbyServerEntry servers[LobbyServerMax];
    const int32_t count = LoadServerList(listFile, servers);
    // The cached servers replace whatever the shared list held. CopyRows is then called directly,
    // so the box is filled without waiting for a posted revision.
    ClearLobbyList(lobby);
    for (int32_t i = 0; i < count; ++i)
        AddLobbyServer(lobby, servers[i]);
    CopyRows(dialog);
}

void NetworkDialogCommand(NetworkDialog& dialog, int id, int row) {
    if (!dialog.running) return;
    switch (id) {
        case ControlStart:
            Start(dialog);
            break;
        case ControlExit:
            dialog.role = NetRoleNone;
            dialog.running = false;
            break;
        case ControlGetServerList:
            if (!dialog.listButtonEnabled) break;
            // Disabled at once, so a second click cannot start another fetch. The button comes
            // back only through posted mail, in DrainNetworkDialogMail.
            dialog.listButtonEnabled = false;
            StartServerListFetch(dialog.lobby);
            break;
        case ControlServerList: {
            // Checked against the shared count under its lock: a refill may
            // be running.
            LobbyServerEntry entry;
            if (!CopyLobbyServer(dialog.lobby, row, entry)) break;
            dialog.selectedRow = row;
            // Choosing a row only fills in the address and port; nothing is stored in the settings
            // until START, and the texts can still be edited.
            std::snprintf(dialog.fields.address, sizeof dialog.fields.address, "%s", entry.address);
            std::snprintf(dialog.fields.port, sizeof dialog.fields.port, "%s", entry.port);
            break;
        }
        default:
            break;
    }
}

// The role needs no reset: it is NetRoleNone from opening, and the one path that sets another,
// Start, also ends the dialog.
void CloseNetworkDialogBox(NetworkDialog& dialog) {
    dialog.running = false;
}

// Status and button are applied only when posted, so an unrelated post does not overwrite them.
bool DrainNetworkDialogMail(NetworkDialog& dialog) {
    if (!TakeLobbyMail(dialog.lobby, dialog.mail)) return false;
    LobbyMailbox& mail = dialog.mail;
    if (mail.statusPosted) std::memcpy(dialog.status, mail.status, sizeof dialog.status);
    if (mail.buttonPosted) {
        dialog.listButtonEnabled = mail.buttonEnabled;
        dialog.listButtonCount = mail.buttonCount;
    }
    // The list is compared by revision, so several changes between two drains cost one copy: going
    // from 3 to 6 calls CopyRows once.
    if (mail.listRevision != dialog.listRevision) {
        dialog.listRevision = mail.listRevision;
        CopyRows(dialog);
    }
    return true;
}

// The mailbox is closed before the wait is read, so the saved value is the one left after closing.
void EndNetworkDialog(NetworkDialog& dialog, const char* waitFile) {
    CloseLobbyMailbox(dialog.lobby, dialog.started);
    SaveLobbyWait(waitFile, dialog.lobby.lobbyWait.load());
}

// Zero is still a count and is shown as a number; only a negative count gives the plain caption.
void ListButtonCaption(const NetworkDialog& dialog, char* out, int size) {
    if (dialog.listButtonCount >= 0)
        std::snprintf(out, static_cast<size_t>(size), "GET SERVER LIST %d", dialog.listButtonCount);
    else
        std::snprintf(out, static_cast<size_t>(size), "GET SERVER LIST");
}
