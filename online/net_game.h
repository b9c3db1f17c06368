// The network game of the online program on the game thread: the per-frame
// driver, the client's and the server's handling of their peers' messages,
// the rounds with their teams and deaths, and the relay of the humans'
// states. One NetGame per peer; it works on the transport, the world, the
// player table and the message log that its owner holds, so that a server
// and several clients can run side by side in one process.
//
// Every message from a peer passes the catalogue's checks (NetReceiveChecked)
// before a handler sees it, and only such messages are relayed.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "engine/frame_hooks.h"
#include "engine/player_records.h"
#include "engine/render/hud.h"
#include "engine/shell/map_start.h"
#include "engine/shell/score_file.h"
#include "engine/shell_state.h"
#include "engine/util/env_id.h"
#include "engine/util/game_random.h"
#include "engine/util/spread_random.h"
#include "engine/world.h"
#include "online/ban_list.h"
#include "online/data_checks.h"
#include "online/message_log.h"
#include "online/net_message_codec.h"
#include "online/net_messages.h"
#include "online/net_transport.h"
#include "online/replay.h"

enum RoundEndState : int32_t {
    RoundEndNone = 0,
    RoundEndOver = 1,
    RoundEndAutoStart = 2,
};

enum KickReason : int32_t {
    KickReasonUnknown = 0,
    KickReasonTeamKill = 1,
    KickReasonSpeed = 2,
    KickReasonDataFile = 3,
    KickReasonAfk = 6,
    KickReasonChatFlood = 8,
    KickReasonModel = 9,
};
// The word of a reason in the automatic kick and ban texts.
const char* KickReasonWord(int32_t reason);

// Text colours of the network game.
constexpr uint32_t NetWhite = 0xFFFFFFFFu;
constexpr uint32_t NetGreen = 0xFF00FF00u;
constexpr uint32_t NetMagenta = 0xFFFF00FFu;
constexpr uint32_t NetYellow = 0xFFFFFF00u;
constexpr uint32_t NetOrange = 0xFFFF8000u;
constexpr uint32_t NetLightRed = 0xFFFF6464u;
constexpr uint32_t NetPaleGreen = 0xFFC8FFC8u;
constexpr uint32_t PlayerFreeColour = 0x3CFFFFFFu;

// The arm pose of a weapon just taken up and of a grenade just thrown.
constexpr float ArmPoseWeaponUp = -0.34906578f;
constexpr float ArmPoseThrow = 0.34906578f;
constexpr int RoundEndFrames = 100;
constexpr float KickScoreLimit = 3.0f;

// The server's state of one player slot beside its PlayerRecord.
struct ClientSlot {
    int32_t aliveInRound = 0;
    int32_t unansweredPings = 0;
    uint32_t pingSentTime = 0;
    float kickScore = 0.0f;
    int32_t kickReason = KickReasonUnknown;
    float stateRate = 0.0f;
    int32_t teamWish = 0;  // 0 none, 1 red, 2 blue
    char quitText[64] = {};
    EnvId envId;
    float startX = 0.0f, startY = 0.0f, startZ = 0.0f;
};

// The last reported state of a player's human and the frames left to glide
// there.
struct RemoteHumanState {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float yaw = 0.0f, pitch = 0.0f, legYaw = 0.0f;
    uint8_t motion = 0;
    int8_t legStep = 0;
    int32_t stepsLeft = 0;
};

struct NetGame {
    NetTransport& transport;
    ShellState& shell;
    World& world;
    PlayerTable& players;
    MessageLog& log;
    const ConfigData& config;
    // The program's generator (R(n) = Next() % n).
    GameRandom& random;
    // What a round start loads; set by the owner once the device exists.
    // Without it a round start loads nothing.
    MapStartContext* mapStart = nullptr;
    // Whose floating texts a return to the menu clears; may be null.
    FrameHooks* frameHooks = nullptr;
    // Where a client that loses its connection adds its score.
    const char* scoreFile = ScoreFilePath;
    // The clock in milliseconds; tests may replace it.
    uint32_t (*clock)() = nullptr;

    int32_t lastNetState = NetStateIdle;
    int32_t activeConnections = 0;
    int32_t roundEndState = RoundEndNone;
    int32_t roundEndCountdown = 0;
    int32_t pendingMapIndex = 0;
    int32_t roundFramesLeft = 0;
    int32_t timeLimitFrames = 9000;
    int32_t autoRoundStart = 1;
    int32_t lastChatter = -1;
    uint32_t lastChatTime = 0;
    uint32_t bannedIp = 0;
    uint32_t lastKickedIp = 0;
    uint16_t serverMapToken = 0;
    // The server's banned environment ids, read from `banListFile` by
    // InitNetworkGame and written back at shut-down.
    EnvIdBanList banList;
    const char* banListFile = BanListPath;
    // The sizes of this peer's models, measured once at start-up.
    MeshExtents meshExtents;

    int32_t kickFlag[NetSlotCount] = {};
    ClientSlot clients[PlayerRecordCount];
    RemoteHumanState remote[PlayerRecordCount];
    // Messages dropped by the catalogue's checks, per connection slot.
    MsgDropCounts drops[NetSlotCount];
    // Messages that passed the catalogue but named something this peer
    // refuses (a human that is not the sender's, a slot out of the table).
    uint32_t refused = 0;
    SpreadRandomState spread;
    // The recording (server) or the playback (replay mode).
    Replay replay;

    NetGame(NetTransport& t, ShellState& s, World& w, PlayerTable& p, MessageLog& l,
            const ConfigData& c, GameRandom& r)
        : transport(t), shell(s), world(w), players(p), log(l), config(c), random(r) {}
};

// Driver (both roles).
void InitNetworkGame(NetGame& g);
void UpdateNetwork(NetGame& g);
void ProcessClientMessages(NetGame& g);
void ProcessServerMessages(NetGame& g);

// Shared helpers.
uint32_t NetNow(const NetGame& g);
int32_t Rand(NetGame& g, int32_t n);
bool IsServer(const NetGame& g);
// The player limit as a count of records (1 to 12).
int32_t PlayerLimit(const NetGame& g);
// The client's own human, or -1 without a slot.
int32_t OwnHuman(const NetGame& g);
// Whether a player may hold the human: a placed slot below 12. Human 12 is
// a real slot on a map of 13 humans, but PlayerRecord.human 12 means "none",
// so no player ever holds it.
bool IsPlayerHuman(const NetGame& g, int32_t human);
// The human of a player slot, or -1 when it has none (12 included) or the
// slot is out of the table.
int32_t HumanOfPlayer(const NetGame& g, int32_t slot);
bool SendFrame(NetGame& g, const MsgFrame& f, int slot);
bool SendFrameNoWait(NetGame& g, const MsgFrame& f, int slot);
void BroadcastFrame(NetGame& g, const MsgFrame& f, int except);
void SendText(NetGame& g, int slot, const char* text, uint32_t colour, bool wait);
// Logs the text and sends it to every client.
void LogAndBroadcast(NetGame& g, const char* text, uint32_t colour);
void EncodePlayers(const NetGame& g, MsgType type, int count, MsgFrame& f);
void CopyPlayers(NetGame& g, const PlayerTableMessage& m);
void ResetPlayerRecord(PlayerRecord& r);
// The map start with the current shell.mapIndex: briefing, then world.
void LoadRoundMap(NetGame& g);
void NetReturnToMenu(NetGame& g);
const char* MapTitle(const NetGame& g, int32_t row);
const char* MapListNameOf(const NetGame& g, int32_t row);

// Rounds, teams and deaths.
void StartRound(NetGame& g);
void AssignHumansToPlayers(NetGame& g);
void LinkPlayersToHumans(NetGame& g);
void RemoveUnownedHumans(NetGame& g);
int CountLivingHumansOfTeam(const NetGame& g, int team);
void CheckHumanDeaths(NetGame& g);
void CheckTeamWipeout(NetGame& g);
void UpdateRoundCountdown(NetGame& g);
// The server's round timer, once per frame after the slots.
void UpdateRoundTimer(NetGame& g);
bool AutoRoundStartDue(const NetGame& g);
void ScheduleAutoRoundStart(NetGame& g, int32_t mapIndex);

// Human states.
void InitRemoteHumanStates(NetGame& g);
void SendOwnHumanState(NetGame& g);
void InterpolateRemoteHumans(NetGame& g);
void StoreHumanState(NetGame& g, int32_t player, const HumanStateMessage& m);
