// The lobby client: the three requests to the lobby web service, the shared
// model that its threads and the network dialog see, the list fetch with its
// cooldown, the registration every 290 s and the unregistration at shut-down.
//
// The threads never touch the dialog: they change the shared model, and post
// what the dialog should show to its mailbox, which the dialog's loop drains
// (the stand-in for window messages). Once the dialog has closed, posts are
// dropped and a fetch still running only writes list.dat.
//
// Every exchange is bounded in time (look-up, connect, send and reply), so an
// unreachable or silent lobby never holds the dialog, the server or the
// program's end.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "online/lobby_files.h"
#include "online/lobby_reply.h"

constexpr const char* LobbyPath = "/~tallowby/kstnolt/slsv.cgi";
constexpr const char* LobbyPort = "80";
constexpr int LobbyHostSize = 128;
// The setting that names the lobby host: the first line of this file in the
// working folder (no file or an empty line: no lobby).
constexpr const char* LobbyHostFile = "./lobby.txt";
constexpr int32_t LobbyRegisterPeriodMs = 290000;
constexpr int32_t LobbyRegisterSleepMs = 900;
constexpr int32_t LobbyCooldownStepMs = 980;
constexpr int32_t LobbyErrorWait = 20;
// How long a reply may take once connected (list, register, unregister).
constexpr int32_t LobbyReplyTimeoutMs = 5000;
constexpr int LobbyRequestSize = 1024;
constexpr int LobbyDisplaySize = 512;  // a lobby text converted to UTF-8
constexpr int LobbyServerNameSize = 60;
constexpr int LobbyPortTextSize = 6;

// The fill letter of a registration: E below a third, H to two thirds, F above.
char LobbyFillLetter(int32_t maxPlayers, int32_t activeConnections);
// The request texts; each returns its length.
int LobbyListRequest(char* out, int size);
// The entry "name (letter/maxPlayers)" percent-encoded, then the port, kept
// to its digits.
int LobbyRegisterRequest(char* out, int size, const char* serverName, int32_t maxPlayers,
                         int32_t activeConnections, const char* portText);
int LobbyUnregisterRequest(char* out, int size);

// The first line of the host file, blanks trimmed; empty when there is none.
void LoadLobbyHost(const char* path, char* host, int size);

// What the dialog shows that the threads change; the latest post wins, as
// repeated window messages to one control would leave it.
struct LobbyMailbox {
    bool dialogOpen = false;
    // Counts the dialogs opened: a thread posts only to the one it was
    // started from.
    uint32_t session = 0;
    bool statusPosted = false;
    char status[LobbyDisplaySize] = {};
    bool buttonPosted = false;
    bool buttonEnabled = true;
    int32_t buttonCount = -1;  // the count-down on GET SERVER LIST, -1 for none
    uint32_t listRevision = 0;
};

class LobbyClock {
  public:
    virtual ~LobbyClock() = default;
    virtual uint32_t NowMs() = 0;
    // Sleeps `ms`; false (at once) when the thread is asked to end.
    virtual bool Sleep(int32_t ms) = 0;
};

// Made by the program's main, so that it outlives the dialog and the game.
struct LobbyShared {
    char lobbyHost[LobbyHostSize] = {};
    char lobbyPort[8] = "80";  // tests of the exchanges point it elsewhere
    const char* listFile = ServerListFile;

    std::atomic<int32_t> lobbyWait{0};
    std::atomic<int32_t> serverCount{0};
    std::atomic<int32_t> publicServer{0};
    // Mirrors of the game thread's values, published every frame.
    std::atomic<int32_t> lastNetState{0};
    std::atomic<int32_t> activeConnections{0};
    std::atomic<int32_t> maxPlayers{10};
    // Written before the registration starts.
    char serverName[LobbyServerNameSize] = {};
    char portText[LobbyPortTextSize] = {};

    // The list; serverCount changes only under the lock, so a selection
    // checked against it under the lock never reads a half-written entry.
    std::mutex listLock;
    LobbyServerEntry servers[LobbyServerMax];
    char displayText[LobbyServerMax][LobbyDisplaySize] = {};

    std::mutex mailLock;
    LobbyMailbox mail;

    // Wakes sleeping threads when the registration is stopped or the
    // program ends.
    std::mutex wakeLock;
    std::condition_variable wake;
    bool stopRegister = false;
    std::atomic<bool> ending{false};

    std::thread dialogThread;     // the list fetch and its cooldown, or a cooldown
    std::thread registerThread;   // from START of a public server
    LobbyClock* clock = nullptr;  // null: the system clock
    // One registration exchange; tests may replace it.
    bool (*registerOnce)(LobbyShared&) = nullptr;
};

// The list under its lock.
void ClearLobbyList(LobbyShared& lobby);
void AddLobbyServer(LobbyShared& lobby, const LobbyServerEntry& entry);
// Copies entry `index` when it exists; checked against the count under the lock.
bool CopyLobbyServer(LobbyShared& lobby, int32_t index, LobbyServerEntry& entry);

// The dialog's side of the mailbox.
void OpenLobbyMailbox(LobbyShared& lobby);
// Marks the dialog closed; from then on the threads post nothing and leave
// lobbyWait alone. START also sets the wait to 0, before it is saved.
void CloseLobbyMailbox(LobbyShared& lobby, bool started);
// Takes what was posted; false when nothing was.
bool TakeLobbyMail(LobbyShared& lobby, LobbyMailbox& mail);

// Starts the cooldown (when lobbyWait is above 0 at the dialog's start) or
// the list fetch followed by its cooldown, on the dialog thread.
void StartLobbyCooldown(LobbyShared& lobby);
void StartServerListFetch(LobbyShared& lobby);
// START of a public server: the registration thread.
void StartLobbyRegister(LobbyShared& lobby);

// The bodies of the threads, for tests that run them directly.
void RunServerListFetch(LobbyShared& lobby);
void RunLobbyCooldown(LobbyShared& lobby);
void RunLobbyRegister(LobbyShared& lobby);
// One registration: connect, send, drain the reply, close (bounded).
bool LobbyRegisterOnce(LobbyShared& lobby);

// Shut-down of a public server: public off, the registration thread woken
// and joined, then the unregistration sent (bounded), so a server that has
// gone is never listed again.
void LobbyUnregister(LobbyShared& lobby);
// The program's end: wakes and joins every lobby thread.
void EndLobbyThreads(LobbyShared& lobby);
