// The lobby exchanges and their threads.
#include "online/lobby_client.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/util/buffer_text.h"
#include "online/line_socket.h"
#include "online/lobby_files.h"
#include "online/net_transport.h"

namespace {

// Both bounds are single-precision constants.
constexpr float FillHalfEmpty = 0.3333f;
constexpr float FillHalfFull = 0.6666f;

// The count is cut to 32 bits and wraps after about 49.7 days. Callers therefore compare
// differences of two readings, which unsigned subtraction keeps right across one wrap.
uint32_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The system clock; sleeping ends early when the thread is asked to end (the
// registration also when it is stopped).
class SystemLobbyClock : public LobbyClock {
  public:
    SystemLobbyClock(LobbyShared& lobby, bool registration)
        : lobby_(lobby), registration_(registration) {}
    uint32_t NowMs() override { return SteadyMs(); }
    // Returns true when the full time has passed and false when the thread should end. The
    // condition is tested before waiting, so a flag set earlier ends the sleep at once.
    bool Sleep(int32_t ms) override {
        std::unique_lock<std::mutex> hold(lobby_.wakeLock);
        return !lobby_.wake.wait_for(hold, std::chrono::milliseconds(ms), [&] {
            return lobby_.ending.load() || (registration_ && lobby_.stopRegister);
        });
    }

  private:
    LobbyShared& lobby_;
    bool registration_;
};

// Whether the dialog that started a thread still shows; under mailLock.
bool DialogShows(const LobbyShared& lobby, uint32_t session) {
    // The open flag alone is not enough: after a close and a reopen it is true again, but the
    // session number has moved on, so a thread of the earlier dialog stays silent.
    return lobby.mail.dialogOpen && lobby.mail.session == session;
}

uint32_t CurrentSession(LobbyShared& lobby) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    return lobby.mail.session;
}

// The check and the write share one hold of mailLock, so the dialog cannot close or reopen between
// them.
void PostStatus(LobbyShared& lobby, uint32_t session, const char* text, int32_t length) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    if (!DialogShows(lobby, session)) return;
    LobbyDisplayText(text, length, lobby.mail.status, LobbyDisplaySize);
    lobby.mail.statusPosted = true;
}

void PostStatus(LobbyShared& lobby, uint32_t session, const char* text) {
    PostStatus(lobby, session, text, static_cast<int32_t>(std::strlen(text)));
}

// A counter lets TakeLobbyMail notice a change by comparing it with the caller's last copy;
// several changes between two looks count as one.
void PostListChanged(LobbyShared& lobby, uint32_t session) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    if (DialogShows(lobby, session)) ++lobby.mail.listRevision;
}

// The wait belongs to the dialog: once it has closed (and saved it), a late
// fetch leaves it alone.
void SetWaitWhileOpen(LobbyShared& lobby, uint32_t session, int32_t wait) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    if (DialogShows(lobby, session)) lobby.lobbyWait.exchange(wait);
}

// The entries are copied under listLock and written to the file after its release, so a slow disk
// does not hold up other users of the list.
void SaveListOf(LobbyShared& lobby) {
    LobbyServerEntry copy[LobbyServerMax];
    int32_t count;
    {
        std::lock_guard<std::mutex> hold(lobby.listLock);
        count = lobby.serverCount.load();
        for (int32_t i = 0; i < count; ++i)
            copy[i] = lobby.servers[i];
    }
    SaveServerList(lobby.listFile, copy, count);
}

// Connects, sends the request and drains the reply: header lines up to the
// empty one, then at least one body byte. Bounded in time; false when the
// lobby could not be reached or did not answer.
bool ExchangeAndDrain(LobbyShared& lobby, const char* request, int length) {
    LineSocket s;
    LineSocketInit(s);
    // Lets a connect in progress give up when the program ends; the loop below tests the same flag
    // for the reply.
    s.cancel = &lobby.ending;
    if (!LineSocketConnect(s, lobby.lobbyHost, lobby.lobbyPort)) {
        LineSocketClose(s);
        return false;
    }
    LineSocketWrite(s, reinterpret_cast<const uint8_t*>(request), length);
    const uint32_t start = SteadyMs();
    bool header = true, answered = false;
    uint8_t line[LobbyLineSize];
    while (LineSocketGetState(s) == LineSocketConnected && !answered && !lobby.ending.load() &&
           SteadyMs() - start < static_cast<uint32_t>(LobbyReplyTimeoutMs)) {
        LineSocketPoll(s);
        int32_t n;
        // An empty line ends the header and this loop at once, so body bytes are not read as
        // lines. A result of -1 means that the next line has not fully arrived.
        while (header && (n = LineSocketReadLine(s, line, sizeof line)) >= 0)
            if (n == 0) header = false;
        // One byte of the body is enough to count as an answer; the rest is discarded when the
        // socket closes.
        if (!header && LineSocketRead(s, line, 1) == 1) answered = true;
        // A full buffer that gives no line can never end the header.
        if (header && LineSocketGetReceivedLength(s) >= LineSocketBufferSize) break;
    }
    LineSocketClose(s);
    return answered;
}

}  // namespace

// The share of taken places picks the letter. With 8 places, 2 connections give 0.25 and 'E', 3
// give 0.375 and 'H', 6 give 0.75 and 'F'. The bounds lie just under one and two thirds, so 1 of 3
// is 'H' and 2 of 3 is 'F'. Without a positive maximum the share is 0.
char LobbyFillLetter(int32_t maxPlayers, int32_t activeConnections) {
    const float r = maxPlayers > 0 ? (1.0f / static_cast<float>(maxPlayers)) *
                                         static_cast<float>(activeConnections)
                                   : 0.0f;
    if (r < FillHalfEmpty) return 'E';
    if (r <= FillHalfFull) return 'H';
    return 'F';
}

int LobbyListRequest(char* out, int size) {
    return std::snprintf(out, static_cast<size_t>(size), "GET %s HTTP/1.0\r\n\r\n", LobbyPath);
}

int LobbyRegisterRequest(char* out, int size, const char* serverName, int32_t maxPlayers,
                         int32_t activeConnections, const char* portText) {
    // The 24 extra bytes cover the space, the brackets, the letter, the slash, a number of up to
    // 11 characters and the terminator, which are 17 at most.
    char entry[LobbyServerNameSize + 24];
    std::snprintf(entry, sizeof entry, "%.*s (%c/%d)", LobbyServerNameSize - 1, serverName,
                  LobbyFillLetter(maxPlayers, activeConnections), maxPlayers);
    // Room for three characters per byte of the entry, plus the terminator.
    char encoded[3 * sizeof entry + 1];
    PercentEncodeAll(entry, encoded, sizeof encoded);
    // Only the port's digits go into the query, so nothing typed can change it.
    char port[LobbyPortTextSize] = {};
    // Other characters are skipped and do not end the text: "80 80x" becomes "8080". The array
    // starts zeroed and its last place is not written, so it stays terminated.
    int n = 0;
    for (const char* c = portText; *c && n < LobbyPortTextSize - 1; ++c)
        if (*c >= '0' && *c <= '9') port[n++] = *c;
    return std::snprintf(out, static_cast<size_t>(size), "GET %s?%s&%s HTTP/1.0\r\n\r\n", LobbyPath,
                         encoded, port);
}

int LobbyUnregisterRequest(char* out, int size) {
    return std::snprintf(out, static_cast<size_t>(size), "GET %s?del HTTP/1.0\r\n\r\n", LobbyPath);
}

void LoadLobbyHost(const char* path, char* host, int size) {
    // Set first, so that each early return leaves an empty host. The size must be at least 1.
    host[0] = '\0';
    FILE* f = std::fopen(path, "rb");
    if (!f) return;
    // One byte longer than the longest valid name plus its terminator, so that a name that is too
    // long shows up as such in the length test below.
    char line[LobbyHostSize + 2] = {};
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    size_t start = 0, end = 0;
    while (start < n && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    end = start;
    // Only the first line counts. Blanks at both its ends are cut, so "  host " gives "host".
    while (end < n && line[end] != '\n' && line[end] != '\r' && line[end] != '\0')
        ++end;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    // A name too long for the setting is no name: a cut one names another host.
    if (end - start > static_cast<size_t>(size - 1) || end - start >= LobbyHostSize) return;
    std::memcpy(host, line + start, end - start);
    host[end - start] = '\0';
}

void ClearLobbyList(LobbyShared& lobby) {
    std::lock_guard<std::mutex> hold(lobby.listLock);
    // Only the count is reset; the old rows stay in memory, but lie beyond the count and are
    // overwritten by later additions.
    lobby.serverCount.store(0);
}

void AddLobbyServer(LobbyShared& lobby, const LobbyServerEntry& entry) {
    std::lock_guard<std::mutex> hold(lobby.listLock);
    const int32_t i = lobby.serverCount.load();
    // A full list drops further servers silently.
    if (i >= LobbyServerMax) return;
    // The row and its display text are complete before the count is raised, so a count read
    // without the lock does not cover an unfinished row. The entry keeps its own text, which
    // SaveListOf writes; displayText holds the converted one.
    lobby.servers[i] = entry;
    LobbyDisplayText(entry.text, static_cast<int32_t>(std::strlen(entry.text)),
                     lobby.displayText[i], LobbyDisplaySize);
    lobby.serverCount.store(i + 1);
}

bool CopyLobbyServer(LobbyShared& lobby, int32_t index, LobbyServerEntry& entry) {
    std::lock_guard<std::mutex> hold(lobby.listLock);
    // The index is checked again under the lock, because a fetch may have emptied or shortened the
    // list since the caller chose it.
    if (index < 0 || index >= lobby.serverCount.load()) return false;
    entry = lobby.servers[index];
    return true;
}

// Everything in the mailbox is reset except the session, which goes up by one. Threads of an
// earlier dialog hold the old number and can no longer post.
void OpenLobbyMailbox(LobbyShared& lobby) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    const uint32_t session = lobby.mail.session + 1;
    lobby.mail = LobbyMailbox{};
    lobby.mail.session = session;
    lobby.mail.dialogOpen = true;
}

void CloseLobbyMailbox(LobbyShared& lobby, bool started) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    lobby.mail.dialogOpen = false;
    // Done under mailLock after dialogOpen is cleared, so a late SetWaitWhileOpen cannot put a
    // wait back over the 0.
    if (started) lobby.lobbyWait.exchange(0);
}

// The caller passes its previous copy, whose listRevision is compared here. The flags are cleared
// only in the shared mailbox, so the caller's new copy still tells which parts were posted.
bool TakeLobbyMail(LobbyShared& lobby, LobbyMailbox& mail) {
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    const bool posted = lobby.mail.statusPosted || lobby.mail.buttonPosted ||
                        lobby.mail.listRevision != mail.listRevision;
    if (!posted) return false;
    mail = lobby.mail;
    lobby.mail.statusPosted = false;
    lobby.mail.buttonPosted = false;
    return true;
}

namespace {

// Counts lobbyWait down, one step per sleep, then enables the button. fetch_sub returns the value
// before the subtraction: a wait of 3 sleeps three times, posts 2, 1 and 0, and leaves -1. A wait
// of 0 enables the button at once.
void RunCooldownFor(LobbyShared& lobby, uint32_t session) {
    SystemLobbyClock system(lobby, false);
    LobbyClock& clock = lobby.clock ? *lobby.clock : system;
    int32_t w;
    {
        std::lock_guard<std::mutex> hold(lobby.mailLock);
        // Leaving before the subtraction keeps the wait of a closed dialog unchanged.
        if (!DialogShows(lobby, session)) return;
        w = lobby.lobbyWait.fetch_sub(1);
    }
    while (w > 0) {
        // The sleep runs without mailLock, so the dialog can take its mail meanwhile. When the
        // program ends, the thread leaves without enabling the button.
        if (!clock.Sleep(LobbyCooldownStepMs)) return;
        std::lock_guard<std::mutex> hold(lobby.mailLock);
        if (!DialogShows(lobby, session)) return;
        lobby.mail.buttonCount = lobby.lobbyWait.load();
        lobby.mail.buttonPosted = true;
        w = lobby.lobbyWait.fetch_sub(1);
    }
    std::lock_guard<std::mutex> hold(lobby.mailLock);
    if (!DialogShows(lobby, session)) return;
    lobby.mail.buttonEnabled = true;
    lobby.mail.buttonCount = -1;
    lobby.mail.buttonPosted = true;
}

}  // namespace

void RunLobbyCooldown(LobbyShared& lobby) {
    RunCooldownFor(lobby, CurrentSession(lobby));
}

namespace {

// Runs one fetch from request to cooldown on a single thread. Each way out except the program's
// end passes through RunCooldownFor, which enables the button again; a new exit without it would
// leave the button disabled.
void RunFetchFor(LobbyShared& lobby, uint32_t session) {
    LineSocket s;
    LineSocketInit(s);
    s.cancel = &lobby.ending;
    PostStatus(lobby, session, "<WAIT>");
    ClearLobbyList(lobby);
    PostListChanged(lobby, session);
    if (!LineSocketConnect(s, lobby.lobbyHost, lobby.lobbyPort)) {
        // Unreachable: the list on screen is emptied, list.dat is kept.
        PostStatus(lobby, session, "<ERROR>");
        SetWaitWhileOpen(lobby, session, LobbyErrorWait);
        LineSocketClose(s);
        RunCooldownFor(lobby, session);
        return;
    }
    char request[LobbyRequestSize];
    // The arguments are evaluated before the call, so LobbyListRequest has filled the buffer by
    // the time LineSocketWrite copies from it.
    LineSocketWrite(s, reinterpret_cast<const uint8_t*>(request),
                    LobbyListRequest(request, sizeof request));

    LobbyListReader reader;
    StartLobbyListReader(reader);
    // The reader's reply persists over all passes of the loop. These flags keep a message or a
    // wait from being posted again in each pass.
    bool messageShown = false, waitTaken = false;
    // Index of the first server of the reply that is not yet in the shared list, so servers show
    // up as their lines arrive.
    int32_t listed = 0;
    uint8_t chunk[4096];
    const uint32_t start = SteadyMs();
    for (;;) {
        // At the program's end the list file is left as it was, and no cooldown follows.
        if (lobby.ending.load()) {
            LineSocketClose(s);
            return;
        }
        LineSocketPoll(s);
        bool more = true;
        int32_t n;
        // Takes all that the poll received, also when that poll found the connection closed, since
        // the state is tested only at the end of the pass. The reader answers false when it wants
        // no more.
        while (more && (n = LineSocketRead(s, chunk, sizeof chunk)) > 0)
            more = FeedLobbyListReply(reader, chunk, n);
        const LobbyListReply& reply = reader.reply;
        // Unlike an unreachable lobby, an error sent by the lobby also empties the saved list.
        if (reply.lobbyError) {
            PostStatus(lobby, session, "<ERROR>");
            SetWaitWhileOpen(lobby, session, LobbyErrorWait);
            LineSocketClose(s);
            ClearLobbyList(lobby);
            SaveListOf(lobby);  // the list is now empty
            RunCooldownFor(lobby, session);
            return;
        }
        if (reply.hasMessage && !messageShown) {
            PostStatus(lobby, session, reply.message,
                       static_cast<int32_t>(std::strlen(reply.message)));
            messageShown = true;
        }
        if (reply.hasWait && !waitTaken) {
            SetWaitWhileOpen(lobby, session, reply.wait);
            waitTaken = true;
        }
        for (; listed < reply.serverCount; ++listed) {
            AddLobbyServer(lobby, reply.servers[listed]);
            PostListChanged(lobby, session);
        }
        // Ends when the reader is done, the connection is over or the reply has taken too long.
        // The servers received up to then are kept and saved in each case.
        if (!more || LineSocketGetState(s) != LineSocketConnected ||
            SteadyMs() - start >= static_cast<uint32_t>(LobbyReplyTimeoutMs))
            break;
    }
    LineSocketClose(s);
    SaveListOf(lobby);
    RunCooldownFor(lobby, session);
}

}  // namespace

void RunServerListFetch(LobbyShared& lobby) {
    RunFetchFor(lobby, CurrentSession(lobby));
}

bool LobbyRegisterOnce(LobbyShared& lobby) {
    char request[LobbyRequestSize];
    const int length =
        LobbyRegisterRequest(request, sizeof request, lobby.serverName, lobby.maxPlayers.load(),
                             lobby.activeConnections.load(), lobby.portText);
    return ExchangeAndDrain(lobby, request, length);
}

// Registers at once and then again each period, until the server is no longer public, the network
// state has failed or a sleep is cut short. The result of an exchange is ignored, so a failed one
// is tried again only in the next period.
void RunLobbyRegister(LobbyShared& lobby) {
    SystemLobbyClock system(lobby, true);
    LobbyClock& clock = lobby.clock ? *lobby.clock : system;
    // A function or a clock set in the shared state takes the place of the real exchange or the
    // system clock.
    bool (*exchange)(LobbyShared&) = lobby.registerOnce ? lobby.registerOnce : LobbyRegisterOnce;
    if (lobby.lastNetState.load() == NetStateFailed) return;
    do {
        if (lobby.publicServer.load() == 0) return;
        exchange(lobby);
        const uint32_t since = clock.NowMs();
        // The period is slept in short pieces and measured by the clock, starting after the
        // exchange, so the time an exchange takes is added to the period.
        while (clock.NowMs() - since < static_cast<uint32_t>(LobbyRegisterPeriodMs))
            if (!clock.Sleep(LobbyRegisterSleepMs)) return;
    } while (lobby.lastNetState.load() != NetStateFailed);
}

void StartLobbyCooldown(LobbyShared& lobby) {
    // Assigning to a std::thread that is still joinable ends the program, so the earlier thread is
    // joined first, even if its function has already returned.
    if (lobby.dialogThread.joinable()) lobby.dialogThread.join();
    // The thread belongs to the dialog open now.
    lobby.dialogThread = std::thread(RunCooldownFor, std::ref(lobby), CurrentSession(lobby));
}

void StartServerListFetch(LobbyShared& lobby) {
    // The button was enabled only as the last thread ended.
    if (lobby.dialogThread.joinable()) lobby.dialogThread.join();
    // The session is read here on the calling thread, so the new thread stays tied to this dialog
    // even if another opens before it runs.
    lobby.dialogThread = std::thread(RunFetchFor, std::ref(lobby), CurrentSession(lobby));
}

void StartLobbyRegister(LobbyShared& lobby) {
    // A thread that has returned stays joinable until it is joined, so after one start a further
    // one does nothing until LobbyUnregister has joined the thread.
    if (lobby.registerThread.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lobby.wakeLock);
        // Cleared before the thread starts; a flag left from the last stop would end its first
        // sleep and with it the registration.
        lobby.stopRegister = false;
    }
    lobby.registerThread = std::thread(RunLobbyRegister, std::ref(lobby));
}

void LobbyUnregister(LobbyShared& lobby) {
    // Set before the join, so a registration thread between two rounds sees it and sends no
    // further request.
    lobby.publicServer.store(0);
    {
        // Changing the flag under wakeLock keeps it from falling between a sleeper's test and its
        // wait, where the notification would be lost.
        std::lock_guard<std::mutex> hold(lobby.wakeLock);
        lobby.stopRegister = true;
    }
    lobby.wake.notify_all();
    // A registration in flight finishes (bounded) before "del" goes out.
    if (lobby.registerThread.joinable()) lobby.registerThread.join();
    char request[LobbyRequestSize];
    // Runs on the calling thread, which is held until the lobby has answered or the time limits
    // have passed. The result is ignored.
    ExchangeAndDrain(lobby, request, LobbyUnregisterRequest(request, sizeof request));
}

// Both threads hold a reference to the shared state, so this must have returned before that state
// is destroyed. The ending flag cuts short sleeps, connects and reply loops, while a name look-up
// in progress can still hold a join until its own time limit.
void EndLobbyThreads(LobbyShared& lobby) {
    {
        std::lock_guard<std::mutex> hold(lobby.wakeLock);
        lobby.ending.store(true);
        lobby.stopRegister = true;
    }
    lobby.wake.notify_all();
    if (lobby.dialogThread.joinable()) lobby.dialogThread.join();
    if (lobby.registerThread.joinable()) lobby.registerThread.join();
}
