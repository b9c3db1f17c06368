// The network dialog's controls, positions in dialog units.
#include "online/network_dialog_layout.h"

// Holds the dialog's fixed data: a caption and a table whose rows give each control's id, kind,
// rectangle and text. The drawing code walks the table from front to back, so row order is also
// paint order, while FindNetworkControl fetches one row by id. Nothing here changes at run time,
// so a pointer to a row stays valid for the whole program.
const char NetworkDialogCaption[] = "KSTN ONLINE TEST - NETWORK DIALOG";

// The group box comes first so that the controls inside it draw over it.
const NetworkDialogControl NetworkDialogControls[NetworkControlCount] = {
    {ControlServerSetting, NetworkControlKind::GroupBox, 5, 195, 240, 65, "SERVER SETTING"},
    {ControlAddressLabel, NetworkControlKind::Label, 5, 5, 55, 10, "ADDRESS"},
    {ControlAddress, NetworkControlKind::Edit, 5, 15, 240, 12, ""},
    {ControlServer, NetworkControlKind::Check, 5, 40, 55, 10, "SERVER"},
    {ControlPortLabel, NetworkControlKind::Label, 190, 30, 55, 10, "PORT"},
    {ControlPort, NetworkControlKind::Edit, 190, 40, 55, 12, ""},
    {ControlGetServerList, NetworkControlKind::Button, 5, 60, 90, 20, "GET SERVER LIST"},
    {ControlStart, NetworkControlKind::DefaultButton, 100, 60, 80, 20, "START"},
    {ControlExit, NetworkControlKind::Button, 185, 60, 60, 20, "EXIT"},
    {ControlLobbyMessage, NetworkControlKind::SunkenText, 5, 85, 240, 15, "<LOBBY SERVER MESSAGE>"},
    {ControlServerList, NetworkControlKind::ListBox, 5, 105, 240, 85, ""},
    {ControlPublic, NetworkControlKind::Check, 185, 205, 55, 10, "PUBLIC"},
    {ControlServerNameLabel, NetworkControlKind::Label, 10, 210, 65, 10, "SERVER NAME"},
    {ControlServerName, NetworkControlKind::Edit, 10, 220, 230, 12, ""},
    {ControlMaxPlayersLabel, NetworkControlKind::RightLabel, 45, 240, 50, 15, "MAX PLAYERS"},
    {ControlMaxPlayers, NetworkControlKind::Edit, 100, 240, 35, 12, ""},
    {ControlTimeLimitLabel, NetworkControlKind::RightLabel, 160, 240, 40, 15, "TIME LIMIT"},
    {ControlTimeLimit, NetworkControlKind::Edit, 205, 240, 35, 12, ""},
};

// Searches instead of indexing, because the ids start at 1000, skip 1004 and 1015, and do not
// follow row order: ControlPort, 1003, is in the sixth row.
const NetworkDialogControl* FindNetworkControl(int id) {
    for (const NetworkDialogControl& c : NetworkDialogControls)
        if (c.id == id) return &c;
    // An id without a row, such as 1004, ends here, so test the result before using it.
    return nullptr;
}
