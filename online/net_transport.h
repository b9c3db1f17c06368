// The TCP transport of the online game: 13 connection slots on a server (one
// on a client), the connection thread that connects or accepts, one I/O thread
// per connection that frames, sends and receives, and the queues through which
// the game thread sends and receives whole messages. The game thread never
// touches a socket.
//
// A frame on the wire: u16 payload length (little-endian), u8 type, payload of
// at most 2048 bytes. Frames follow each other with no separator.
//
// Locking: each queue has its own mutex. The game thread waits for it; the I/O
// thread (and the flush inside a waiting NetSend) only try it and skip the work
// when it is held. No operation holds two locks. The send buffer passes between
// packer and sender by `sendPending`: packed bytes are published by a release
// store of true and the sender's last reads by a release store of false; both
// sides read it with acquire.
//
// Thread priorities: the connection thread was meant to run below normal and
// the I/O threads at normal priority. Under Linux's default scheduler a
// priority has no portable meaning for an unprivileged process, so every thread
// runs at the default priority.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/net_role.h"
#include "platform/socket.h"

constexpr int NetSlotCount = 13;
constexpr int NetQueueCapacity = 38;
constexpr int NetMaxPayload = 2048;
constexpr int NetFrameHeaderSize = 3;
constexpr int NetSendBufferSize = 8192;
constexpr int NetReceiveBufferSize = NetMaxPayload + NetFrameHeaderSize;
constexpr int NetListenBacklog = 2;

enum NetState : int32_t {
    NetStateIdle = 0,
    NetStateStarting = 1,
    NetStateRunning = 2,
    NetStateFailed = 3,
};

enum SlotState : int32_t {
    SlotFree = 0,
    SlotConnected = 1,
    // The connection failed or the server decided to drop it; the server
    // session closes it with NetCloseSlot.
    SlotClosing = 2,
};

enum ReceiveState : int32_t {
    ReceiveLength = 0,    // reading the two length bytes
    ReceiveBody = 1,      // reading type and payload
    ReceiveComplete = 2,  // a whole frame waits to be stored
};

struct NetQueueEntry {
    uint8_t type = 0;
    uint16_t length = 0;
    uint8_t payload[NetMaxPayload];
};

// A ring of 38 messages; the entry written next is (readIndex + count) mod 38.
struct NetQueue {
    NetQueueEntry entries[NetQueueCapacity];
    int32_t count = 0;
    int32_t readIndex = 0;
    std::mutex lock;
};

struct NetSlot {
    std::atomic<int32_t> state{SlotFree};
    // The accepted peer (server). A client talks through mainSocket.
    SocketHandle socket = InvalidSocket;
    // Published before `state` becomes SlotConnected.
    SocketAddress peerAddress;
    std::atomic<int32_t> ioThreadRunning{0};
    std::thread ioThread;
    // Wakes the waiting I/O thread: a message was queued or packed, or room
    // was made in a full incoming queue.
    SocketWaker waker;
    // Set when a server's NetSend gave up on a queue that stayed full and
    // closed the slot: the session reports it as the "(fill)" quit.
    std::atomic<bool> closedByFullQueue{false};

    uint8_t sendBuffer[NetSendBufferSize];
    int32_t sendLength = 0;
    int32_t sendOffset = 0;
    std::atomic<bool> sendPending{false};

    // Bytes 0-1 length, byte 2 type, bytes 3.. payload. Owned by the I/O
    // thread until the frame is complete (in replay playback by the game
    // thread, which then runs no I/O thread on the slot).
    uint8_t receiveBuffer[NetReceiveBufferSize];
    int32_t receiveCount = 0;
    ReceiveState receiveState = ReceiveLength;

    NetQueue outgoing;  // game thread to I/O thread
    NetQueue incoming;  // I/O thread to game thread

    // Inside a send batch: a message was queued and the wake waits for the
    // batch's end. Game thread only.
    bool wakeDeferred = false;
};

// Called by NetBroadcast while a replay is being recorded.
class NetRecorder {
  public:
    virtual void RecordMessage(const uint8_t* payload, uint16_t length, uint8_t type) = 0;

  protected:
    ~NetRecorder() = default;
};

// One transport. About 2 MB: the program allocates it once at start-up.
struct NetTransport {
    // Inputs, set by the game thread before NetStart.
    NetRole netRole = NetRoleNone;
    char serverAddressText[128] = {};
    char portText[8] = {};
    // 0 normal, 1 the I/O threads never sleep, 2 they sleep longer.
    int32_t ioPacing = 0;
    // Server: the player limit; slots 0 to maxPlayers are accepted, the last
    // one only to be told that the server is full.
    std::atomic<int32_t> maxPlayers{10};
    // How long a server's NetSend waits for room in a slot's full queue before
    // it closes that slot, so that one peer that stops reading can never
    // freeze the game thread.
    int32_t sendWaitLimitMs = 200;
    // How long a client's connect may take before the transport fails.
    int32_t connectLimitMs = 15000;
    // Null unless a replay is being recorded.
    NetRecorder* recorder = nullptr;
    // Set by NetSendBatch on the game thread while it queues one step's
    // messages.
    bool batching = false;

    std::atomic<int32_t> netState{NetStateIdle};
    // The client's connected socket, or the server's listener.
    std::atomic<SocketHandle> mainSocket{InvalidSocket};
    // The port the server listens on, once it does (a port text of 0 lets the
    // system pick a free one).
    std::atomic<int32_t> listenPort{0};
    std::atomic<int32_t> connectionThreadRunning{0};
    std::thread connectionThread;
    NetSlot slots[NetSlotCount];

    NetTransport() = default;
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;
    // Shuts the transport down, so that no thread outlives it.
    ~NetTransport();
};

void NetReset(NetTransport& t);
// Starts the connection thread when the transport is idle; otherwise nothing.
void NetStart(NetTransport& t, NetRole role);
// Ends every thread and closes every socket; the transport is idle afterwards.
// Returns within about 100 ms whatever the peers do (a client that is still
// resolving a host name is bounded by the system resolver's time-outs).
void NetShutdown(NetTransport& t);
// Closes a slot that is not free and waits for its I/O thread to end; the
// socket is closed only after that, so its descriptor can never reach another
// peer while the old thread still uses it.
void NetCloseSlot(NetTransport& t, int slot);
void NetResetSlot(NetTransport& t, int slot);
void NetResetSlotQueues(NetTransport& t, int slot);
// The lowest free slot below maxPlayers + 1, or -1.
int NetFindFreeSlot(NetTransport& t);

// 1 queued, 0 the queue holds 38 messages. `payload` may be null when
// `length` is 0; `length` must not exceed 2048.
int NetSendNoWait(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type, int slot);
// Like NetSendNoWait, but waits in 3 ms steps for room, packing the queue
// itself. 0 when it gives up: the transport stopped running, the server's slot
// is no longer connected, or the server's slot stayed full for
// sendWaitLimitMs (the slot is then closing, with closedByFullQueue set).
int NetSend(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type, int slot);
// NetSend to every connected slot but `except` (-1: none), then records the
// message once while a replay is being recorded.
void NetBroadcast(NetTransport& t, const uint8_t* payload, uint16_t length, uint8_t type,
                  int except);
// While one lives, the sends of the thread that made it (the game thread)
// queue their messages and wake each slot's I/O thread once, when it ends:
// a step that relays many messages then costs every I/O thread one pass, not
// one per message. A send that waits for room still wakes its thread at once.
class NetSendBatch {
  public:
    explicit NetSendBatch(NetTransport& t);
    ~NetSendBatch();
    NetSendBatch(const NetSendBatch&) = delete;
    NetSendBatch& operator=(const NetSendBatch&) = delete;

  private:
    NetTransport& t_;
    bool outer_;
};
// Takes the oldest received message. `buffer` holds 2048 bytes.
int NetReceive(NetTransport& t, uint8_t* buffer, uint16_t* length, uint8_t* type, int slot);

void NetTryFlush(NetTransport& t, int slot);
// Outgoing lock held: packs whole frames from the queue into the free send
// buffer, up to 8192 bytes.
void NetPackOutgoing(NetSlot& s);
// Moves a complete received frame into the incoming queue. 1 stored, 0 the
// frame still waits (queue full, lock held) or there was none.
int NetStoreReceived(NetTransport& t, int slot);
int NetTakeReceived(NetSlot& s, uint8_t* payload, uint16_t* length, uint8_t* type);
// Replay playback: puts one frame into a slot's receive area as if it had
// arrived and stores it. 1 stored; 0 when it is longer than 2048 bytes or
// still waits because the incoming queue is full.
int NetPlaceReceived(NetTransport& t, int slot, const uint8_t* payload, uint16_t length,
                     uint8_t type);

// The messages waiting in a slot's outgoing queue.
int NetOutgoingCount(NetTransport& t, int slot);
// 1 when a slot's outgoing queue is empty and its send buffer has gone.
int NetOutgoingDrained(NetTransport& t, int slot);
// Marks a connected slot SlotClosing (the server session's decision).
void NetRequestClose(NetTransport& t, int slot);
