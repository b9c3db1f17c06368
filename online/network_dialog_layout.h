// The network dialog's template: its caption, size and every control with its
// id, kind, text and rectangle in dialog units.
#pragma once

constexpr int NetworkDialogWidth = 251;  // dialog units
constexpr int NetworkDialogHeight = 265;
constexpr int NetworkDialogFontPixels = 16;

extern const char NetworkDialogCaption[];

enum NetworkControlId : int {
    ControlExit = 1000,
    ControlStart = 1001,
    ControlAddress = 1002,
    ControlPort = 1003,
    ControlPortLabel = 1005,
    ControlAddressLabel = 1006,
    ControlServer = 1007,
    ControlPublic = 1008,
    ControlGetServerList = 1009,
    ControlServerName = 1010,
    ControlServerSetting = 1011,
    ControlServerNameLabel = 1012,
    ControlLobbyMessage = 1013,
    ControlServerList = 1014,
    ControlMaxPlayers = 1016,
    ControlTimeLimit = 1017,
    ControlMaxPlayersLabel = 1018,
    ControlTimeLimitLabel = 1019,
};

enum class NetworkControlKind {
    Label,       // left-aligned static text
    RightLabel,  // right-aligned static text
    Edit,        // scrolls horizontally
    Check,       // automatic check box
    Button,
    DefaultButton,  // START, drawn with a heavier border
    SunkenText,     // centred static text in a sunken frame
    ListBox,        // notifies, vertical scroll bar, border
    GroupBox,
};

struct NetworkDialogControl {
    int id;
    NetworkControlKind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // the template's text; the list button may show another
};

constexpr int NetworkControlCount = 18;
extern const NetworkDialogControl NetworkDialogControls[NetworkControlCount];

// The control of an id, or null.
const NetworkDialogControl* FindNetworkControl(int id);
