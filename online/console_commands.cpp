// The console's commands: chat, team chat and team wishes, the server's
// moderation (kick, ban, idban, unban), views, recording, the automatic round
// start, the client's retry, queries and the debug bot switch.
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/util/version_text.h"
#include "online/console.h"

namespace {

// The longest chat text: a 20-character name, the separators and a
// 95-character message.
constexpr int ChatTextSize = 128;

const char* const HelpLines[] = {
    "<command list>",
    "version      help         auto",
    "kick <NUM>   ban <NUM>    unban",
    "view <NUM>   envid <NUM>  say <MSG>",
    "tsay <MSG>   wish red     wish blue",
    "retry        idban <NUM>  rec",
};

// The own player's name; before the server's join answer the name the
// client joins with.
const char* OwnName(const NetGame& g) {
    const int32_t slot = g.players.ownPlayerSlot;
    if (slot >= 0 && slot < PlayerRecordCount) return g.players.records[slot].name;
    return g.config.name;
}

// The player number in `argument`, or -1 after printing the error.
int32_t PlayerNumber(NetGame& g, const char* argument) {
    const int32_t n = ReadPlayerNumber(argument);
    if (n >= 0 && n < PlayerLimit(g)) return n;
    AddLogLineColored(g.log, "player number error", ConsoleMagenta);
    return -1;
}

// A valid number of a slot that holds a joined player, or -1 after "player
// number error" or "no such player". Moderation acts on joined players only:
// a flag on a free slot would close the next peer to join it, and its
// environment id is the last occupant's.
int32_t JoinedPlayerNumber(NetGame& g, const char* argument) {
    const int32_t n = PlayerNumber(g, argument);
    if (n < 0) return -1;
    if (g.players.records[n].joined) return n;
    AddLogLineColored(g.log, "no such player", ConsoleMagenta);
    return -1;
}

void SendChat(NetGame& g, MsgType type, const char* text) {
    MsgFrame f;
    EncodeChat(type, text, f);
    if (IsServer(g))
        BroadcastFrame(g, f, -1);
    else
        SendFrame(g, f, 0);
}

void SendValue(NetGame& g, MsgType type, int32_t value) {
    MsgFrame f;
    EncodeValue(type, ValueMessage{value}, f);
    SendFrame(g, f, 0);
}

void Say(Console& c, const char* message) {
    NetGame& g = c.net;
    if (message[0] == '\0') {
        SetCommandLine(g.log, "tsay ");
        g.log.commandOpen = 1;
        return;
    }
    char text[ChatTextSize];
    if (IsServer(g))
        std::snprintf(text, sizeof text, "<server>:%s", message);
    else
        std::snprintf(text, sizeof text, "%.20s:%s", OwnName(g), message);
    AddLogLine(g.log, text);
    SendChat(g, MsgChat, text);
}

// "%s kicked", "%s banned", "%s envid-banned": logged and sent to every
// client in yellow; the server closes the slot once its messages are out.
void Remove(NetGame& g, int32_t n, const char* what) {
    char text[MessageLogLineChars + 1];
    std::snprintf(text, sizeof text, "%s %s", g.players.records[n].name, what);
    LogAndBroadcast(g, text, ConsoleYellow);
    g.kickFlag[n] = 1;
}

void ServerEnvId(NetGame& g, int32_t n) {
    const PlayerRecord& r = g.players.records[n];
    if (!r.joined) {
        AddLogLineColored(g.log, "no such player", ConsoleMagenta);
        return;
    }
    const uint8_t* id = g.clients[n].envId.bytes;
    char text[MessageLogLineChars + 1];
    std::snprintf(text, sizeof text, "%s %02X-%02X-%02X", r.name, id[0], id[1], id[2]);
    AddLogLineColored(g.log, text, ConsoleLightRed);
}

void Record(NetGame& g) {
    if (g.shell.replayState == ReplayNone) {
        AddLogLine(g.log, StartRecording(g) ? "record start" : "record error");
    } else if (g.shell.replayState == ReplayRecording) {
        StopRecording(g);
        AddLogLine(g.log, "record end");
    }
}

void Retry(NetGame& g) {
    NetShutdown(g.transport);
    NetStart(g.transport, g.shell.netRole);
    g.shell.screenState = ScreenStateConnecting;
    AddLogLineColored(g.log, "connecting...", ConsoleOrange);
    InitNetworkGame(g);
}

}  // namespace

int MatchCommand(const char* word, const char* line, char* argument) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i)
        if (line[i] != word[i]) return 0;
    if (line[i] == '\0') {
        if (argument) argument[0] = '\0';
        return 1;
    }
    if (line[i] != ' ') return 0;
    if (argument) std::memmove(argument, line + i + 1, std::strlen(line + i + 1) + 1);
    return 1;
}

int32_t ReadPlayerNumber(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\v' || *text == '\f' ||
           *text == '\r')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT_MAX) value = value * 10 + (*text - '0');
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int32_t>(value);
}

void ExecuteCommand(Console& c) {
    NetGame& g = c.net;
    MessageLog& log = g.log;
    // The commands may rewrite the command line; they read a copy.
    char line[MessageLogLineChars + 1];
    std::memcpy(line, log.commandLine, sizeof line);
    line[MessageLogLineChars] = '\0';
    char arg[MessageLogLineChars + 1];
    const bool server = g.shell.netRole == NetRoleServer;
    const bool client = g.shell.netRole == NetRoleClient;

    if (MatchCommand("version", line, arg)) {
        AddLogLine(log, VersionText);
    } else if (MatchCommand("help", line, arg)) {
        for (const char* text : HelpLines)
            AddLogLine(log, text);
    } else if (MatchCommand("say", line, arg)) {
        Say(c, arg);
    } else if (MatchCommand("tsay", line, arg)) {
        if (!client || arg[0] == '\0') return;
        char text[ChatTextSize];
        std::snprintf(text, sizeof text, "(%.20s:%s)", OwnName(g), arg);
        AddLogLine(log, text);
        SendChat(g, MsgTeamChat, text);
    } else if (MatchCommand("auto", line, arg)) {
        if (!server) return;
        g.autoRoundStart = !g.autoRoundStart;
        AddLogLine(log, g.autoRoundStart ? "auto on" : "auto off");
    } else if (MatchCommand("kick", line, arg)) {
        if (!server) return;
        const int32_t n = JoinedPlayerNumber(g, arg);
        if (n >= 0) Remove(g, n, "kicked");
    } else if (MatchCommand("ban", line, arg)) {
        if (!server) return;
        const int32_t n = JoinedPlayerNumber(g, arg);
        if (n < 0) return;
        // A slot without a connection holds no address of the player; the
        // last peer that used it must not be banned in its place.
        const NetSlot& slot = g.transport.slots[n];
        if (slot.state.load() == SlotConnected) g.bannedIp = slot.peerAddress.ip;
        Remove(g, n, "banned");
    } else if (MatchCommand("unban", line, arg)) {
        if (!server) return;
        g.bannedIp = 0;
        AddLogLineColored(log, "unbanned", ConsoleYellow);
    } else if (MatchCommand("idban", line, arg)) {
        if (!server) return;
        const int32_t n = JoinedPlayerNumber(g, arg);
        if (n < 0) return;
        AddBannedEnvId(g.banList, g.clients[n].envId);
        Remove(g, n, "envid-banned");
    } else if (MatchCommand("retry", line, arg)) {
        // A replay has no server to connect to.
        if (client && !g.shell.replayMode && g.lastNetState != NetStateRunning) Retry(g);
    } else if (MatchCommand("wish red", line, arg)) {
        if (!client) return;
        SendValue(g, MsgTeamWish, 1);
        AddLogLine(log, "...RED");
    } else if (MatchCommand("wish blue", line, arg)) {
        if (!client) return;
        SendValue(g, MsgTeamWish, 2);
        AddLogLine(log, "...BLUE");
    } else if (MatchCommand("envid", line, arg)) {
        const int32_t n = PlayerNumber(g, arg);
        if (n < 0) return;
        if (server) ServerEnvId(g, n);
        if (client) SendValue(g, MsgEnvIdQuery, n);
    } else if (MatchCommand("view", line, arg)) {
        if (!server) return;
        const int32_t n = PlayerNumber(g, arg);
        if (n < 0) {
            g.shell.view.autoView = 1;
            return;
        }
        g.shell.view.autoView = 0;
        g.shell.view.viewHuman = g.players.records[n].human;
    } else if (MatchCommand("rec", line, arg)) {
        if (server) Record(g);
    } else if (MatchCommand("getdebug", line, arg)) {
        if (!client) return;
        MsgFrame f;
        EncodeEmpty(MsgDebugQuery, f);
        SendFrame(g, f, 0);
    } else if (MatchCommand("bot", line, arg)) {
        // A replay has no own human to drive.
        if (!client || g.shell.replayMode) return;
        c.debugBotOn = !c.debugBotOn;
        AddLogLine(log, c.debugBotOn ? "debug bot mode on" : "debug bot mode off");
    }
}
