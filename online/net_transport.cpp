// The transport's queues, packing, threads, start and shut-down.
#include "online/net_transport.h"

#include <chrono>
#include <cstring>

#include "platform/byte_reader.h"
#include "platform/clock.h"

namespace {

constexpr int AcceptPollMs = 100;
constexpr int ConnectPollMs = 100;
constexpr int FullSlotRetryMs = 100;
constexpr int SendRetryMs = 3;
// The longest an idle I/O thread waits before it looks again (a shut-down or
// a close wakes it through its socket at once, a requested close through its
// waker). A blocked send is retried then too: the socket reports itself
// writable only once a good part of its buffer is free.
constexpr int IdleWaitMs = 100;
// Receive steps in one pass: a flood of frames cannot keep a thread from
// its sends.
constexpr int MaxReceiveStepsPerPass = 4 * NetQueueCapacity;

bool ValidSlot(int slot) {
    return slot >= 0 && slot < NetSlotCount;
}

// Leading decimal digits; none gives 0. Kept to 16 bits as the port field.
uint16_t ParsePort(const char* text) {
    uint32_t value = 0;
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) {
        value = (value * 10 + static_cast<uint32_t>(*p - '0')) & 0xFFFFu;
    }
    return static_cast<uint16_t>(value);
}

// The shortest time between two passes of an I/O thread: none for letter
// `a`, longer for letter `b`.
int PacingMs(const NetTransport& t) {
    bool client = t.netRole == NetRoleClient;
    switch (t.ioPacing) {
        case 1:
            return 0;
        case 2:
            return client ? 15 : 18;
        default:
            return client ? 5 : 6;
    }
}

// The connection is lost: the whole transport on a client, only that slot on a
// server.
void FailConnection(NetTransport& t, int slot) {
    if (t.netRole == NetRoleClient) {
        t.netState.store(NetStateFailed);
    } else {
        int connected = SlotConnected;
        t.slots[slot].state.compare_exchange_strong(connected, SlotClosing);
    }
}

bool IoShouldContinue(const NetTransport& t, int slot) {
    if (t.netState.load() != NetStateRunning) return false;
    return t.netRole == NetRoleClient || t.slots[slot].state.load() == SlotConnected;
}

// One receive step of the two-step frame reader. Returns false when the
// connection failed; `gotBytes` tells whether any byte arrived.
bool ReceiveStep(NetTransport& t, int slot, SocketHandle sock, bool& gotBytes) {
    NetSlot& s = t.slots[slot];
    gotBytes = false;
    if (s.receiveState == ReceiveLength) {
        int n = SocketReceive(sock, s.receiveBuffer + s.receiveCount, 2 - s.receiveCount);
        if (n < 0) return false;
        if (n == 0) return true;
        gotBytes = true;
        s.receiveCount += n;
        s.receiveState = ReceiveBody;
    }
    if (s.receiveState != ReceiveBody) return true;
    if (s.receiveCount == 1) {
        int n = SocketReceive(sock, s.receiveBuffer + 1, 1);
        if (n < 0) return false;
        gotBytes = gotBytes || n > 0;
        s.receiveCount += n;
        if (s.receiveCount < 2) return true;
    }
    int total = (s.receiveBuffer[0] | (s.receiveBuffer[1] << 8)) + NetFrameHeaderSize;
    if (total > NetReceiveBufferSize) return false;
    int n = SocketReceive(sock, s.receiveBuffer + s.receiveCount, total - s.receiveCount);
    if (n < 0) return false;
    gotBytes = gotBytes || n > 0;
    s.receiveCount += n;
    if (s.receiveCount == total) {
        s.receiveState = ReceiveComplete;
        NetStoreReceived(t, slot);
    }
    return true;
}

void IoThread(NetTransport* tp, int slot, SocketHandle sock) {
    NetTransport& t = *tp;
    NetSlot& s = t.slots[slot];
    // The connection thread marks a server slot connected only once this
    // thread's object is stored in the slot (the game thread never touches a
    // free slot, so it never sees the object half-made); wait for that mark.
    while (t.netRole == NetRoleServer && s.state.load() == SlotFree &&
           t.netState.load() == NetStateRunning) {
        std::this_thread::yield();
    }
    const auto pacing = std::chrono::milliseconds(PacingMs(t));
    // What the last wait saw; the first pass looks at everything.
    int seen = SocketReadable | SocketWritable | SocketWoken;
    bool paused = false;
    while (IoShouldContinue(t, slot)) {
        const auto passStart = std::chrono::steady_clock::now();
        // Cleared before the queues are looked at: whatever is queued from
        // now on sets it again.
        if (seen & SocketWoken) SocketWakerClear(s.waker);

        // Everything packed goes out until the kernel's buffer is full.
        bool blocked = false;
        bool failed = false;
        for (;;) {
            NetTryFlush(t, slot);
            if (!s.sendPending.load(std::memory_order_acquire)) break;
            int n = SocketSend(sock, s.sendBuffer + s.sendOffset, s.sendLength - s.sendOffset);
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0) {
                blocked = true;
                break;
            }
            s.sendOffset += n;
            if (s.sendOffset >= s.sendLength) s.sendPending.store(false, std::memory_order_release);
        }

        // Then every frame that has arrived, while the incoming queue has
        // room; a frame that waits for room pauses reading. Reading is tried
        // when the socket had bytes, or after a pause (the game thread's wake
        // says there is room now).
        // The receive does not block: a step that gets no byte means that
        // nothing more is waiting.
        if ((seen & SocketReadable) || paused) {
            paused = false;
            for (int step = 0; !failed && step < MaxReceiveStepsPerPass; ++step) {
                if (s.receiveState == ReceiveComplete && !NetStoreReceived(t, slot)) {
                    paused = true;
                    break;
                }
                bool gotBytes = false;
                if (!ReceiveStep(t, slot, sock, gotBytes)) failed = true;
                if (!gotBytes) break;
            }
        }
        if (failed) {
            FailConnection(t, slot);
            break;
        }
        if (!IoShouldContinue(t, slot)) break;
        // The thread waits for its socket and its queue, not for a clock.
        // The pacing is the shortest time between two passes: what comes
        // sooner waits for the rest of it, what comes later starts the next
        // pass at once (so a pass woken after the pacing has run costs no
        // sleep).
        seen = SocketWaitEvents(sock, !paused, blocked, s.waker, IdleWaitMs);
        if (seen < 0) {
            FailConnection(t, slot);
            break;
        }
        if (pacing.count() > 0) std::this_thread::sleep_until(passStart + pacing);
    }
    s.ioThreadRunning.store(0);
}

void StartIoThread(NetTransport& t, int slot, SocketHandle sock) {
    NetSlot& s = t.slots[slot];
    // A slot is reused only after NetCloseSlot, which joined its old thread.
    if (s.ioThread.joinable()) s.ioThread.join();
    s.ioThreadRunning.store(1);
    s.ioThread = std::thread(IoThread, &t, slot, sock);
}

void RunClient(NetTransport& t, SocketHandle sock, uint16_t port) {
    SocketAddress address;
    address.port = port;
    if (!SocketResolveIpv4(t.serverAddressText, &address.ip)) {
        t.netState.store(NetStateFailed);
        return;
    }
    SocketConnectResult r = SocketConnectBegin(sock, address);
    auto start = std::chrono::steady_clock::now();
    // Polled in short steps, so that a shut-down or retry never waits for the
    // kernel's own connect time-out.
    while (r == SocketConnectResult::Pending && t.netState.load() == NetStateStarting) {
        auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
        if (waited >= t.connectLimitMs) break;
        r = SocketConnectWait(sock, ConnectPollMs);
    }
    if (r != SocketConnectResult::Connected) {
        t.netState.store(NetStateFailed);
        return;
    }
    NetResetSlot(t, 0);
    int starting = NetStateStarting;
    if (!t.netState.compare_exchange_strong(starting, NetStateRunning)) return;
    // NetShutdown joins this thread before slot 0's, so the thread object is
    // in place by then.
    if (t.slots[0].ioThreadRunning.load() == 0) StartIoThread(t, 0, sock);
}

void RunServer(NetTransport& t, SocketHandle listener, uint16_t port) {
    if (!SocketBindListen(listener, port, NetListenBacklog)) {
        t.netState.store(NetStateFailed);
        return;
    }
    t.listenPort.store(SocketLocalPort(listener));
    int starting = NetStateStarting;
    if (!t.netState.compare_exchange_strong(starting, NetStateRunning)) return;
    while (t.netState.load() == NetStateRunning) {
        int slot = NetFindFreeSlot(t);
        if (slot < 0) {
            SleepMs(FullSlotRetryMs);
            continue;
        }
        // Polled, so that the loop sees a shut-down even without a peer. The
        // slot is chosen again once a peer waits: the lowest one free then.
        int ready = SocketWaitReadableUs(listener, AcceptPollMs * 1000);
        if (ready == 0) continue;
        slot = NetFindFreeSlot(t);
        if (slot < 0) continue;
        SocketAddress peer;
        bool transient = false;
        SocketHandle sock = ready > 0 ? SocketAccept(listener, &peer, &transient) : InvalidSocket;
        if (sock == InvalidSocket) {
            if (transient) continue;
            t.netState.store(NetStateFailed);
            return;
        }
        SocketSetNoDelay(sock);
        NetSlot& s = t.slots[slot];
        NetResetSlot(t, slot);
        s.socket = sock;
        s.peerAddress = peer;
        if (s.ioThreadRunning.load() == 0) StartIoThread(t, slot, sock);
        s.state.store(SlotConnected);
    }
}

void ConnectionThread(NetTransport* tp) {
    NetTransport& t = *tp;
    SocketHandle sock = SocketCreateTcp();
    if (sock == InvalidSocket) {
        t.netState.store(NetStateFailed);
    } else {
        t.mainSocket.store(sock);
        SocketSetNoDelay(sock);
        uint16_t port = ParsePort(t.portText);
        if (t.netState.load() == NetStateStarting) {
            if (t.netRole == NetRoleClient) {
                RunClient(t, sock, port);
            } else {
                RunServer(t, sock, port);
            }
        }
    }
    t.connectionThreadRunning.store(0);
}

void ClearQueue(NetQueue& q) {
    std::lock_guard<std::mutex> hold(q.lock);
    q.count = 0;
    q.readIndex = 0;
}

void AppendLocked(NetQueue& q, const uint8_t* payload, uint16_t length, uint8_t type) {
    NetQueueEntry& e = q.entries[(q.readIndex + q.count) % NetQueueCapacity];
    if (payload != nullptr && length > 0) std::memcpy(e.payload, payload, length);
    e.length = length;
    e.type = type;
    ++q.count;
}

}  // namespace

NetTransport::~NetTransport() {
    NetShutdown(*this);
    for (NetSlot& s : slots)
        SocketWakerClose(s.waker);
}

void NetReset(NetTransport& t) {
    // Threads of an earlier start are ended first, so none is orphaned.
    NetShutdown(t);
    t.netState.store(NetStateIdle);
    for (NetSlot& s : t.slots) {
        s.state.store(SlotFree);
        s.ioThreadRunning.store(0);
    }
    t.connectionThreadRunning.store(0);
}

void NetResetSlotQueues(NetTransport& t, int slot) {
    ClearQueue(t.slots[slot].outgoing);
    ClearQueue(t.slots[slot].incoming);
}

void NetResetSlot(NetTransport& t, int slot) {
    if (!ValidSlot(slot)) return;
    NetSlot& s = t.slots[slot];
    s.sendPending.store(false, std::memory_order_release);
    s.sendLength = 0;
    s.sendOffset = 0;
    s.receiveCount = 0;
    s.receiveState = ReceiveLength;
    s.closedByFullQueue.store(false);
    NetResetSlotQueues(t, slot);
}

void NetStart(NetTransport& t, NetRole role) {
    if (t.netState.load() != NetStateIdle || t.connectionThreadRunning.load() != 0) return;
    if (t.connectionThread.joinable()) t.connectionThread.join();
    t.netRole = role;
    // The wakers exist before any thread that uses them (a client has only
    // slot 0). Without one a thread still wakes on its socket and its idle
    // time-out.
    for (int i = 0; i < (role == NetRoleClient ? 1 : NetSlotCount); ++i)
        SocketWakerOpen(t.slots[i].waker);
    t.listenPort.store(0);
    t.netState.store(NetStateStarting);
    t.connectionThreadRunning.store(1);
    t.connectionThread = std::thread(ConnectionThread, &t);
}

int NetFindFreeSlot(NetTransport& t) {
    int limit = t.maxPlayers.load() + 1;
    if (limit > NetSlotCount) limit = NetSlotCount;
    for (int i = 0; i < limit; ++i) {
        if (t.slots[i].state.load() == SlotFree) return i;
    }
    return -1;
}

void NetCloseSlot(NetTransport& t, int slot) {
    if (!ValidSlot(slot)) return;
    NetSlot& s = t.slots[slot];
    if (s.state.load() == SlotFree) return;
    // Shut down first to wake the thread, and close only after it has ended.
    SocketShutdown(s.socket);
    s.state.store(SlotClosing);
    if (s.ioThread.joinable()) s.ioThread.join();
    SocketClose(s.socket);
    s.socket = InvalidSocket;
    s.state.store(SlotFree);
}

void NetShutdown(NetTransport& t) {
    if (t.netState.load() == NetStateIdle && !t.connectionThread.joinable()) return;
    // The failed state first: no thread starts anything after it, every loop
    // ends within one pass, and the listener can accept nothing more.
    t.netState.store(NetStateFailed);
    SocketShutdown(t.mainSocket.load());
    if (t.connectionThread.joinable()) t.connectionThread.join();
    if (t.netRole == NetRoleServer) {
        for (int i = 0; i < NetSlotCount; ++i) {
            NetCloseSlot(t, i);
        }
    }
    for (NetSlot& s : t.slots) {
        if (s.ioThread.joinable()) s.ioThread.join();
    }
    SocketClose(t.mainSocket.exchange(InvalidSocket));
    t.netState.store(NetStateIdle);
    for (NetSlot& s : t.slots)
        s.state.store(SlotFree);
}

void NetPackOutgoing(NetSlot& s) {
    if (s.sendPending.load(std::memory_order_acquire)) return;
    NetQueue& q = s.outgoing;
    int position = 0;
    while (q.count > 0) {
        const NetQueueEntry& e = q.entries[q.readIndex];
        if (position + e.length + NetFrameHeaderSize > NetSendBufferSize) break;
        s.sendBuffer[position] = static_cast<uint8_t>(e.length & 0xFF);
        s.sendBuffer[position + 1] = static_cast<uint8_t>(e.length >> 8);
        s.sendBuffer[position + 2] = e.type;
        std::memcpy(s.sendBuffer + position + NetFrameHeaderSize, e.payload, e.length);
        position += e.length + NetFrameHeaderSize;
        q.readIndex = (q.readIndex + 1) % NetQueueCapacity;
        --q.count;
    }
    if (position > 0) {
        s.sendLength = position;
        s.sendOffset = 0;
        s.sendPending.store(true, std::memory_order_release);
    }
}

void NetTryFlush(NetTransport& t, int slot) {
    NetSlot& s = t.slots[slot];
    std::unique_lock<std::mutex> hold(s.outgoing.lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    if (s.outgoing.count > 0 && !s.sendPending.load(std::memory_order_acquire)) {
        NetPackOutgoing(s);
    }
}

namespace {

// A batch defers the wake only while the queue is less than half full: a
// step that queues more lets the thread start sending before the queue fills
// and the send has to wait for room.
void WakeForQueued(NetTransport& t, NetSlot& s, int32_t queued) {
    if (t.batching && queued < NetQueueCapacity / 2)
        s.wakeDeferred = true;
    else
        SocketWake(s.waker);
}

}  // namespace

NetSendBatch::NetSendBatch(NetTransport& t) : t_(t), outer_(!t.batching) {
    t.batching = true;
}

NetSendBatch::~NetSendBatch() {
    if (!outer_) return;
    t_.batching = false;
    for (NetSlot& s : t_.slots) {
        if (!s.wakeDeferred) continue;
        s.wakeDeferred = false;
        SocketWake(s.waker);
    }
}

int NetSendNoWait(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type,
                  int slot) {
    if (!ValidSlot(slot) || length > NetMaxPayload) return 0;
    NetSlot& s = t.slots[slot];
    int32_t queued;
    {
        std::lock_guard<std::mutex> hold(s.outgoing.lock);
        if (s.outgoing.count >= NetQueueCapacity) return 0;
        AppendLocked(s.outgoing, payload, length, type);
        queued = s.outgoing.count;
    }
    WakeForQueued(t, s, queued);
    return 1;
}

int NetSend(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type, int slot) {
    if (!ValidSlot(slot) || length > NetMaxPayload) return 0;
    NetSlot& s = t.slots[slot];
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        bool appended = false;
        int32_t queued = 0;
        {
            std::lock_guard<std::mutex> hold(s.outgoing.lock);
            if (s.outgoing.count < NetQueueCapacity) {
                AppendLocked(s.outgoing, payload, length, type);
                appended = true;
                queued = s.outgoing.count;
            }
        }
        if (appended) {
            WakeForQueued(t, s, queued);
            return 1;
        }
        if (t.netState.load() != NetStateRunning) return 0;
        if (t.netRole != NetRoleClient) {
            if (s.state.load() != SlotConnected) return 0;
            auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
            if (waited >= t.sendWaitLimitMs) {
                s.closedByFullQueue.store(true);
                NetRequestClose(t, slot);
                return 0;
            }
        }
        SleepMs(SendRetryMs);
        NetTryFlush(t, slot);
        // What this thread packed goes out without waiting for a pass.
        SocketWake(s.waker);
    }
}

void NetBroadcast(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type,
                  int except) {
    for (int i = 0; i < NetSlotCount; ++i) {
        if (i != except && t.slots[i].state.load() == SlotConnected) {
            NetSend(t, payload, length, type, i);
        }
    }
    if (t.recorder != nullptr) t.recorder->RecordMessage(payload, length, type);
}

int NetTakeReceived(NetSlot& s, uint8_t* payload, uint16_t* length, uint8_t* type) {
    if (s.receiveState != ReceiveComplete) return 0;
    // The frame reader completes only frames that fit the buffer.
    ByteReader header(s.receiveBuffer, NetFrameHeaderSize);
    const uint16_t len = header.U16();
    *type = header.U8();
    *length = len <= NetMaxPayload ? len : 0;
    std::memcpy(payload, s.receiveBuffer + NetFrameHeaderSize, *length);
    s.receiveCount = 0;
    s.receiveState = ReceiveLength;
    return 1;
}

int NetStoreReceived(NetTransport& t, int slot) {
    NetSlot& s = t.slots[slot];
    NetQueue& q = s.incoming;
    std::unique_lock<std::mutex> hold(q.lock, std::try_to_lock);
    if (!hold.owns_lock()) return 0;
    if (q.count >= NetQueueCapacity || s.receiveState != ReceiveComplete) return 0;
    NetQueueEntry& e = q.entries[(q.readIndex + q.count) % NetQueueCapacity];
    if (!NetTakeReceived(s, e.payload, &e.length, &e.type)) return 0;
    ++q.count;
    return 1;
}

int NetPlaceReceived(NetTransport& t, int slot, const uint8_t* payload, uint16_t length,
                     uint8_t type) {
    if (!ValidSlot(slot) || length > NetMaxPayload) return 0;
    NetSlot& s = t.slots[slot];
    s.receiveBuffer[0] = static_cast<uint8_t>(length & 0xFF);
    s.receiveBuffer[1] = static_cast<uint8_t>(length >> 8);
    s.receiveBuffer[2] = type;
    if (payload != nullptr && length > 0) {
        std::memcpy(s.receiveBuffer + NetFrameHeaderSize, payload, length);
    }
    s.receiveCount = length + NetFrameHeaderSize;
    s.receiveState = ReceiveComplete;
    if (NetStoreReceived(t, slot)) return 1;
    s.receiveCount = 0;
    s.receiveState = ReceiveLength;
    return 0;
}

int NetReceive(NetTransport& t, uint8_t* buffer, uint16_t* length, uint8_t* type, int slot) {
    if (!ValidSlot(slot)) return 0;
    NetQueue& q = t.slots[slot].incoming;
    bool wasFull;
    {
        std::lock_guard<std::mutex> hold(q.lock);
        if (q.count == 0) return 0;
        wasFull = q.count == NetQueueCapacity;
        const NetQueueEntry& e = q.entries[q.readIndex];
        std::memcpy(buffer, e.payload, e.length);
        *length = e.length;
        *type = e.type;
        q.readIndex = (q.readIndex + 1) % NetQueueCapacity;
        --q.count;
    }
    // The I/O thread paused reading on a full queue: there is room now.
    if (wasFull) SocketWake(t.slots[slot].waker);
    return 1;
}

int NetOutgoingCount(NetTransport& t, int slot) {
    if (!ValidSlot(slot)) return 0;
    NetQueue& q = t.slots[slot].outgoing;
    std::lock_guard<std::mutex> hold(q.lock);
    return q.count;
}

int NetOutgoingDrained(NetTransport& t, int slot) {
    if (!ValidSlot(slot)) return 1;
    NetSlot& s = t.slots[slot];
    std::lock_guard<std::mutex> hold(s.outgoing.lock);
    return s.outgoing.count == 0 && !s.sendPending.load(std::memory_order_acquire);
}

void NetRequestClose(NetTransport& t, int slot) {
    if (!ValidSlot(slot)) return;
    int connected = SlotConnected;
    if (t.slots[slot].state.compare_exchange_strong(connected, SlotClosing))
        SocketWake(t.slots[slot].waker);
}
