// The network game's driver and the helpers both sessions share.
#include "online/net_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/shell/score_file.h"
#include "engine/shell/shell.h"
#include "engine/util/version_text.h"
#include "engine/world/humans.h"
#include "platform/clock.h"

// Runs one peer's network session and supplies the small helpers that client and server code
// share. InitNetworkGame must come before the first UpdateNetwork, because it stores the transport
// state against which later changes are detected. Each UpdateNetwork call reacts to such a change,
// then passes waiting messages to the client's or the server's handlers. The helpers turn player
// slots into humans, copy the player table to and from its wire form, and wrap encoded frames for
// the transport. Their common state is the NetGame passed in.
const char* KickReasonWord(int32_t reason) {
    switch (reason) {
        case KickReasonTeamKill:
            return "tker";
        case KickReasonSpeed:
            return "speed";
        case KickReasonDataFile:
            return "datafile";
        case KickReasonAfk:
            return "afk";
        case KickReasonChatFlood:
            return "shh";
        case KickReasonModel:
            return "model";
        default:
            return "unknown";
    }
}

// The value wraps after about 49 days, so elapsed time has to be taken as a uint32_t difference.
uint32_t NetNow(const NetGame& g) {
    return g.clock ? g.clock() : TimeMs();
}

// n must not be zero. Each draw comes from the program's shared generator, so an added call
// changes what later callers get.
int32_t Rand(NetGame& g, int32_t n) {
    return g.random.Next() % n;
}

bool IsServer(const NetGame& g) {
    return g.shell.netRole == NetRoleServer;
}

// A configured 0 gives 1 and a 40 gives 12, so the result can bound a loop over the records.
int32_t PlayerLimit(const NetGame& g) {
    return std::clamp(g.players.maxPlayers, 1, PlayerRecordCount);
}

bool IsPlayerHuman(const NetGame& g, int32_t human) {
    return human >= 0 && human < PlayerNoHuman && IsHumanSlot(g.world, human);
}

// The slot is checked before the array is read, and the stored human again on each call, so a
// record naming an unplaced human also yields -1.
int32_t HumanOfPlayer(const NetGame& g, int32_t slot) {
    if (slot < 0 || slot >= PlayerRecordCount) return -1;
    const int32_t h = g.players.records[slot].human;
    return IsPlayerHuman(g, h) ? h : -1;
}

int32_t OwnHuman(const NetGame& g) {
    return HumanOfPlayer(g, g.players.ownPlayerSlot);
}

bool SendFrame(NetGame& g, const MsgFrame& f, int slot) {
    return NetSend(g.transport, f.payload, f.length, f.type, slot) == 1;
}

bool SendFrameNoWait(NetGame& g, const MsgFrame& f, int slot) {
    return NetSendNoWait(g.transport, f.payload, f.length, f.type, slot) == 1;
}

void BroadcastFrame(NetGame& g, const MsgFrame& f, int except) {
    NetBroadcast(g.transport, f.payload, f.length, f.type, except);
}

// The "%s" keeps percent signs in the text from being read as a format, and snprintf cuts the text
// to the message's buffer. The send result is dropped.
void SendText(NetGame& g, int slot, const char* text, uint32_t colour, bool wait) {
    TextMessage m;
    std::snprintf(m.text, sizeof m.text, "%s", text);
    m.colour = colour;
    MsgFrame f;
    EncodeText(m, f);
    if (wait)
        SendFrame(g, f, slot);
    else
        SendFrameNoWait(g, f, slot);
}

void LogAndBroadcast(NetGame& g, const char* text, uint32_t colour) {
    AddLogLineColored(g.log, text, colour);
    TextMessage m;
    std::snprintf(m.text, sizeof m.text, "%s", text);
    m.colour = colour;
    MsgFrame f;
    EncodeText(m, f);
    // -1 matches no slot, so nobody is left out.
    BroadcastFrame(g, f, -1);
}

void EncodePlayers(const NetGame& g, MsgType type, int count, MsgFrame& f) {
    PlayerTableMessage m;
    // At least one record is sent, even for a count of 0.
    m.count = std::clamp(count, 1, PlayerRecordCount);
    for (int i = 0; i < m.count; ++i) {
        const PlayerRecord& r = g.players.records[i];
        WirePlayerRecord& w = m.records[i];
        // This copy and the one in CopyPlayers each go by the destination's size, so both name
        // arrays must stay equally long.
        std::memcpy(w.name, r.name, sizeof w.name);
        w.name[sizeof w.name - 1] = '\0';
        w.ping = r.ping;
        w.joined = r.joined;
        w.colour = r.colour;
        w.score = r.score;
        w.kills = r.kills;
        w.deaths = r.deaths;
        w.human = r.human;
    }
    EncodePlayerTable(type, m, f);
}

// Records past the message's count keep their old contents.
void CopyPlayers(NetGame& g, const PlayerTableMessage& m) {
    const int count = std::clamp(m.count, 0, PlayerRecordCount);
    for (int i = 0; i < count; ++i) {
        const WirePlayerRecord& w = m.records[i];
        PlayerRecord& r = g.players.records[i];
        std::memcpy(r.name, w.name, sizeof r.name);
        r.name[sizeof r.name - 1] = '\0';
        r.ping = w.ping;
        r.joined = w.joined;
        r.colour = w.colour;
        r.score = w.score;
        r.kills = w.kills;
        r.deaths = w.deaths;
        r.human = w.human;
    }
}

// Score, kills, deaths and human stay as they are; InitNetworkGame zeroes the three counters
// itself.
void ResetPlayerRecord(PlayerRecord& r) {
    std::snprintf(r.name, sizeof r.name, "<none>");
    r.ping = -1;
    r.joined = 0;
    r.colour = PlayerFreeColour;
}

void LoadRoundMap(NetGame& g) {
    if (!g.mapStart) return;
    LoadBriefing(*g.mapStart);
    LoadMapWorld(*g.mapStart);
}

// A bad row gives an empty string that can be printed directly, whereas MapListNameOf gives
// nullptr, which its callers must test.
const char* MapTitle(const NetGame& g, int32_t row) {
    const MapEntry* rows = g.mapStart ? g.mapStart->maps : MapTable;
    const int count = g.mapStart ? g.mapStart->mapCount : MapCount;
    return row >= 0 && row < count ? rows[row].title : "";
}

const char* MapListNameOf(const NetGame& g, int32_t row) {
    const MapEntry* rows = g.mapStart ? g.mapStart->maps : MapTable;
    const int count = g.mapStart ? g.mapStart->mapCount : MapCount;
    return row >= 0 && row < count ? rows[row].listName : nullptr;
}

void NetReturnToMenu(NetGame& g) {
    // ReturnToMenu takes a reference, so an empty set stands in when the game has no hooks.
    static FrameHooks none;
    ReturnToMenu(g.shell, g.frameHooks ? *g.frameHooks : none);
}

void InitNetworkGame(NetGame& g) {
    for (PlayerRecord& r : g.players.records) {
        ResetPlayerRecord(r);
        r.score = r.kills = r.deaths = 0;
    }
    // A transport already running at this point counts as no change, so UpdateNetwork would send
    // no join request for it.
    g.lastNetState = g.transport.netState.load();
    for (int32_t& k : g.kickFlag)
        k = 0;
    g.activeConnections = 0;
    g.players.activeConnections = 0;
    g.players.ownPlayerSlot = -1;
    g.roundEndState = RoundEndNone;
    g.autoRoundStart = 1;
    g.lastChatter = -1;
    g.bannedIp = 0;
    g.lastKickedIp = 0;
    // The role must be set in the shell before this call, or the list is not loaded.
    if (IsServer(g)) LoadBanList(g.banList, g.banListFile);
}

namespace {

void SendJoinRequest(NetGame& g) {
    JoinRequestMessage m;
    std::snprintf(m.version, sizeof m.version, "%s", VersionText);
    std::snprintf(m.name, sizeof m.name, "%s", g.config.name);
    EnvId id;
    ComputeEnvId(id);
    std::memcpy(m.envId, id.bytes, sizeof m.envId);
    MsgFrame f;
    EncodeJoinRequest(m, f);
    SendFrame(g, f, 0);
}

}  // namespace

void UpdateNetwork(NetGame& g) {
    // The step's relays reach each peer's thread in one wake.
    NetSendBatch batch(g.transport);
    // The state is atomic and read once, so the whole step acts on one value; a change during the
    // step is handled by the next call.
    const int32_t state = g.transport.netState.load();
    if (state != g.lastNetState) {
        if (state == NetStateRunning) {
            if (IsServer(g)) {
                AddLogLineColored(g.log, "start server!", NetOrange);
            } else {
                AddLogLineColored(g.log, "connected!", NetOrange);
                SendJoinRequest(g);
            }
            NetReturnToMenu(g);
        } else if (state == NetStateFailed) {
            // What arrived before the connection ended (a refusal's reason,
            // the last texts) is still shown.
            if (!IsServer(g) && g.lastNetState == NetStateRunning) ProcessClientMessages(g);
            AddLogLineColored(g.log, "error! disconnect", NetOrange);
            // Without a slot the client was not admitted and has no score to save.
            if (!IsServer(g) && g.players.ownPlayerSlot != -1)
                SaveScoreFile(g.players, g.scoreFile);
        }
        // Stored last, because the failure branch above still needs the previous state.
        g.lastNetState = state;
    }
    if (state == NetStateRunning) {
        if (IsServer(g))
            ProcessServerMessages(g);
        else
            ProcessClientMessages(g);
    }
    // In replay mode the client handlers run after ReplayTick, whatever the transport's state.
    if (g.shell.replayMode) {
        ReplayTick(g);
        ProcessClientMessages(g);
    }
    if (IsServer(g)) UpdateRoundCountdown(g);
}
