// The network dialog's fields and START.
#include "online/network_dialog_fields.h"

#include <cstdio>
#include <cstring>

#include "engine/util/version_text.h"

namespace {

// Copies at most size - 1 characters, as reading an edit field into a buffer
// of `size` does.
void CopyField(char* out, int size, const char* text) {
    // The size must be at least 1, because the terminator is written even when no character fits.
    int i = 0;
    for (; i < size - 1 && text[i]; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

}  // namespace

void InitNetworkDialogFields(NetworkDialogFields& fields, const ConfigData& config,
                             int oemCodePage) {
    fields = NetworkDialogFields{};
    CopyField(fields.port, DialogFieldSize, "1092");
    // The precision limits how much of the name is read, so a name that fills its array without a
    // terminator is not read past its end.
    std::snprintf(fields.serverName, sizeof fields.serverName, "%.*s's kstn online test%s server%s",
                  ConfigNameSize - 1, config.name, VersionText, oemCodePage == 932 ? " [JP]" : "");
    fields.publicServer = true;
    CopyField(fields.maxPlayers, DialogFieldSize, "10");
    CopyField(fields.timeLimit, DialogFieldSize, "150");
}

// The sign uses up one of the characters: with a limit of 4, "-1234" gives -123 and "12345" gives
// 1234. Reading stops at the first non-digit, so "12x" gives 12.
int ReadDialogNumber(const char* text, int maxChars) {
    int i = 0;
    bool negative = false;
    if (i < maxChars && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    // Four characters at most, so the value cannot overflow.
    for (; i < maxChars && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

// The length is tested before each digit is added, which keeps the value small and ensures that an
// accepted text fits the settings' port field uncut. Leading zeros count as digits: "00080" is
// port 80.
bool DialogPortValid(const char* text, bool server) {
    int value = 0, digits = 0;
    for (; text[digits]; ++digits) {
        if (digits == PortTextSize - 1 || text[digits] < '0' || text[digits] > '9') return false;
        value = value * 10 + (text[digits] - '0');
    }
    return digits > 0 && value >= (server ? 0 : 1) && value <= 65535;
}

// The port is copied unchecked, so the caller must have passed it through DialogPortValid. A
// client returns early and leaves the server settings untouched.
NetRole PressNetworkDialogStart(const NetworkDialogFields& fields, NetworkSettings& settings) {
    CopyField(settings.serverAddressText, ServerAddressSize, fields.address);
    CopyField(settings.portText, PortTextSize, fields.port);
    if (!fields.server) return NetRoleClient;

    int players = ReadDialogNumber(fields.maxPlayers, 4);
    // Text without digits reads as 0 and so becomes 2 players; "99" becomes 12.
    settings.maxPlayers = players < 2 ? 2 : players > 12 ? 12 : players;
    int seconds = ReadDialogNumber(fields.timeLimit, 4);
    // A negative limit would make the round clock count away from 0: it
    // means no limit, as 0 does.
    if (seconds < 0) seconds = 0;
    if (seconds > 3600) seconds = 3600;
    // Multiplying before dividing keeps the precision: 150 s gives 5000 frames and 1 s gives 33.
    // The cap of 3600 s keeps the product at 3,600,000, well within an int.
    settings.timeLimitFrames = seconds * 1000 / 30;
    if (fields.publicServer) {
        CopyField(settings.serverName, ServerNameSize, fields.serverName);
        // Only the stored copy is changed, so the edit field keeps the name as typed. A private
        // server leaves the stored name as it was.
        for (char* c = settings.serverName; *c; ++c)
            if (*c == '&') *c = ' ';
        settings.publicServer = 1;
    } else {
        settings.publicServer = 0;
    }
    return NetRoleServer;
}
