// The lobby's texts and the reader of its list reply. The reader is a pure
// function of the bytes fed to it, in chunks of any size, so that every way a
// reply can arrive in pieces can be tested without a socket.
//
// A list reply: header lines ended by CR LF (a 4xx or 5xx status is a lobby
// error) up to an empty line; then LF-ended body lines: the lobby's message,
// the wait in seconds, and up to ten servers as address&port&text.
#pragma once

#include <cstdint>

#include "online/line_socket.h"

constexpr int LobbyServerMax = 10;
constexpr int LobbyAddressSize = 128;  // at most 127 characters
constexpr int LobbyPortSize = 6;       // at most 5 characters
constexpr int LobbyTextSize = 256;     // at most 255 characters
constexpr int LobbyLineSize = 1024;    // a reply line holds at most 1023 characters
// The wait the lobby may ask for, in seconds; a larger one (or one read from
// rwt.dat) is taken as this.
constexpr int32_t LobbyWaitMax = 3600;

struct LobbyServerEntry {
    char address[LobbyAddressSize] = {};
    char port[LobbyPortSize] = {};
    char text[LobbyTextSize] = {};  // the lobby's own bytes (CP932)
};

enum class LobbyLineSplit { Ok, NoAmpersand, FieldTooLong };
// Splits "address&port&text" at its first two '&' (the text keeps any
// further ones). A field longer than its slot refuses the line: a cut
// address would name another host.
LobbyLineSplit SplitLobbyServerLine(const char* line, int32_t length, LobbyServerEntry& entry);

// Leading blanks, an optional sign, then digits; no digits give 0. Clamped
// to 0 .. LobbyWaitMax.
int32_t ParseLobbyWait(const char* text, int32_t length);

// A lobby text for the dialog: CP932 converted to UTF-8 (bytes that are not
// CP932 become "?"), control bytes dropped, cut to whole characters within
// `size` - 1 bytes. Never read as a format.
void LobbyDisplayText(const char* text, int32_t length, char* out, int32_t size);

enum class LobbyReplyPhase { Header, Message, Wait, Servers, Done };

struct LobbyListReply {
    bool lobbyError = false;  // an HTTP 4xx or 5xx status line
    bool hasMessage = false;
    char message[LobbyLineSize] = {};  // control bytes removed
    bool hasWait = false;
    int32_t wait = 0;
    int32_t serverCount = 0;
    LobbyServerEntry servers[LobbyServerMax];
};

struct LobbyListReader {
    LineBuffer lines;
    LobbyReplyPhase phase = LobbyReplyPhase::Header;
    LobbyListReply reply;
};

void StartLobbyListReader(LobbyListReader& reader);
// Feeds received bytes. Returns false once the reply needs nothing more (a
// lobby error, a server line without its '&', ten servers, or a receive
// buffer that filled without giving a line). When the lobby closes the
// connection the reply is what has been read; a last line without its LF is
// not taken.
bool FeedLobbyListReply(LobbyListReader& reader, const uint8_t* bytes, int32_t n);
