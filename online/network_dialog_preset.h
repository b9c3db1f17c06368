// The network dialog driven by the environment: KESTRANE_NETDIALOG fills in
// the dialog's fields and presses a button, as a person would.
//
//   KESTRANE_NETDIALOG="role=server;port=1092;public=0;maxplayers=8"
//   KESTRANE_NETDIALOG="role=client;address=127.0.0.1;port=1092"
//   KESTRANE_NETDIALOG="exit"
//
// Fields, each "key=value", separated by ';' (a value cannot hold ';'):
//   role        client or server (the SERVER check box)
//   address     ADDRESS
//   port        PORT
//   public      0 or 1 (the PUBLIC check box)
//   name        SERVER NAME
//   maxplayers  MAX PLAYERS
//   timelimit   TIME LIMIT, in seconds
// Fields not given keep the dialog's opening values. Values are the texts
// typed in, so START applies the dialog's own limits to them. The whole value
// "exit" presses EXIT; anything else presses START.
#pragma once

#include "data/config_data.h"
#include "engine/net_role.h"
#include "online/lobby_client.h"
#include "online/network_dialog_fields.h"
#include "online/network_settings.h"

enum class DialogButton { Start, Exit };

// Applies a preset to fields that hold the dialog's opening values. Returns
// false (with a reason in `error`) for a field it does not know or a bad
// value; the fields are then partly filled.
bool ApplyNetworkDialogPreset(const char* preset, NetworkDialogFields& fields, DialogButton& button,
                              char* error, int errorSize);

// Runs the network dialog and returns the role chosen, NetRoleNone for EXIT
// or the close box. With KESTRANE_NETDIALOG set the preset fills the dialog
// and presses its button instead of a person; a preset that cannot be read,
// or whose START is refused, means EXIT (with the reason on standard error).
// The lobby's threads and files are used either way.
NetRole RunNetworkDialog(const ConfigData& config, int oemCodePage, NetworkSettings& settings,
                         LobbyShared& lobby);
