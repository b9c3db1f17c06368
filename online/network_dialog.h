// The network dialog's model: its fields, the status text, the GET SERVER
// LIST button, the list box's rows, and what each control does. Both the
// window and the KESTRANE_NETDIALOG preset drive this one model, so the
// preset goes through the same START as a person.
#pragma once

#include "data/config_data.h"
#include "engine/net_role.h"
#include "online/lobby_client.h"
#include "online/network_dialog_fields.h"
#include "online/network_settings.h"

// The status text when PORT holds no port number.
constexpr const char* PortRefusedText = "<PORT 1-65535>";

struct NetworkDialog {
    NetworkDialog(LobbyShared& shared, NetworkSettings& out) : lobby(shared), settings(out) {}

    LobbyShared& lobby;
    NetworkSettings& settings;
    NetworkDialogFields fields;
    char status[LobbyDisplaySize] = "<LOBBY SERVER MESSAGE>";
    bool listButtonEnabled = true;
    int32_t listButtonCount = -1;  // the cooldown's count-down, -1 for none
    // The list box: a copy of the shared list's texts, taken when a thread
    // posts that the list changed.
    int32_t rowCount = 0;
    char rows[LobbyServerMax][LobbyDisplaySize] = {};
    int32_t selectedRow = -1;
    uint32_t listRevision = 0;
    LobbyMailbox mail;
    bool running = false;
    bool started = false;  // ended by START
    NetRole role = NetRoleNone;
};

// Initialisation: the opening values, the saved lobby wait (a cooldown when
// it is above 0) and the cached list.dat.
void OpenNetworkDialog(NetworkDialog& dialog, const ConfigData& config, int oemCodePage,
                       const char* waitFile, const char* listFile);
// A click on a control; for the list box `row` is the row clicked.
void NetworkDialogCommand(NetworkDialog& dialog, int id, int row = -1);
// The close box: the dialog ends with no role.
void CloseNetworkDialogBox(NetworkDialog& dialog);
// Takes what the lobby threads posted; true when anything shown changed.
bool DrainNetworkDialogMail(NetworkDialog& dialog);
// The loop's end: the threads post no more, and the lobby wait is saved
// (0 after START).
void EndNetworkDialog(NetworkDialog& dialog, const char* waitFile);
// The caption of GET SERVER LIST as it stands.
void ListButtonCaption(const NetworkDialog& dialog, char* out, int size);
