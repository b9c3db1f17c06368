// The network dialog's fields as a person leaves them, their initial values,
// and what START stores from them. Shared by the dialog and its preset.
#pragma once

#include "data/config_data.h"
#include "engine/net_role.h"
#include "online/network_settings.h"

// Room for what a person may type into one edit field.
constexpr int DialogFieldSize = 256;

struct NetworkDialogFields {
    char address[DialogFieldSize] = {};
    char port[DialogFieldSize] = {};
    bool server = false;        // the SERVER check box
    bool publicServer = false;  // the PUBLIC check box
    char serverName[DialogFieldSize] = {};
    char maxPlayers[DialogFieldSize] = {};
    char timeLimit[DialogFieldSize] = {};
};

// The dialog's opening values: port "1092", the server name formed from the
// player's name, the version and " [JP]" on a system whose OEM code page is
// 932, PUBLIC checked, 10 players, 150 seconds, client, no address.
void InitNetworkDialogFields(NetworkDialogFields& fields, const ConfigData& config,
                             int oemCodePage);

// The number that the leading decimal digits of a text give (an optional sign
// allowed; no digits give 0), reading at most `maxChars` characters.
int ReadDialogNumber(const char* text, int maxChars);

// PORT holds a port number: 1 to 5 digits, 1 to 65535 (a server may also
// give 0, any free port). START refuses any other text: a cut one would name
// another port.
bool DialogPortValid(const char* text, bool server);

// START: stores address and port; a server also stores its player limit
// (2 to 12), time limit (0 to 3600 s, in 30 ms frames; a negative
// one is 0, no limit) and whether it is
// public, and a public server its name with every '&' made a space. Returns
// the role chosen.
NetRole PressNetworkDialogStart(const NetworkDialogFields& fields, NetworkSettings& settings);
