// The transport on real sockets of 127.0.0.1: framing across awkward segment
// splits, reading paused by a full queue, oversize frames, closed and half-sent peers, the slot
// limit, full queues against a peer that does not read, and shut-down while peers block.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "net_test_support.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

namespace {

using nettest::Frame;
using nettest::JoinPeer;
using nettest::MakeTransport;
using nettest::Pattern;
using nettest::RawPeer;
using nettest::Received;
using nettest::ReceiveOne;
using nettest::SlotBecomes;
using nettest::StartClient;
using nettest::StartServer;
using nettest::WaitUntil;

// Leaves the receiving thread time to read what was just sent. Without the gap TCP may join
// neighbouring sends, and a split frame would arrive in one piece.
void Pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// One way to cut a frame. Positions count from the start of the frame, header included; everyByte
// has the test generate the cuts instead.
struct Split {
    const char* what;
    std::vector<size_t> cuts;  // byte positions after which the sender pauses
    bool everyByte;
};

TEST(NetFraming, FramesSplitAnywhereArriveWholeAndInOrder) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 4);
    RawPeer peer;
    ASSERT_TRUE(JoinPeer(*t, port, peer, 0));

    // A frame is two length bytes, low byte first, then the type byte, then the payload. Cuts at
    // 1, 2 and 3 therefore stop in or right after the header, while 4 stops after one payload
    // byte.
    const Split splits[] = {
        {"after the first length byte", {1}, false},
        {"after the length", {2}, false},
        {"after the type", {3}, false},
        {"inside the payload", {4, 700}, false},
        {"every byte", {}, true},
    };
    int seq = 0;
    // The sizes sit at both ends of the allowed range: empty, one byte, one below the largest
    // payload and the largest itself.
    for (size_t length : {size_t(0), size_t(1), size_t(2047), size_t(2048)}) {
        for (const Split& split : splits) {
            // Only payloads 0 and 1 go byte by byte. A payload of 2048 makes a frame of 2051
            // bytes, about 41 seconds of pauses.
            if (split.everyByte && length > 40) continue;  // a byte every 20 ms
            SCOPED_TRACE(std::string(split.what) + ", payload " + std::to_string(length));
            // The counter serves as both type and pattern seed, so a frame that is lost, repeated
            // or left over from an earlier split fails the comparison.
            std::vector<uint8_t> payload = Pattern(length, ++seq);
            std::vector<uint8_t> bytes = Frame(static_cast<uint8_t>(seq), payload);
            size_t from = 0;
            std::vector<size_t> cuts = split.cuts;
            if (split.everyByte) {
                for (size_t i = 1; i < bytes.size(); ++i)
                    cuts.push_back(i);
            }
            for (size_t cut : cuts) {
                // Skips cuts at or past the end, so the last send has at least one byte. An empty
                // payload gives a 3-byte frame: cuts 3, 4 and 700 all drop out and it goes in one
                // send.
                if (cut >= bytes.size()) continue;
                ASSERT_TRUE(peer.Send(bytes.data() + from, cut - from));
                from = cut;
                Pause();
            }
            ASSERT_TRUE(peer.Send(bytes.data() + from, bytes.size() - from));
            Received r;
            ASSERT_TRUE(ReceiveOne(*t, 0, r));
            EXPECT_EQ(r.type, seq);
            EXPECT_EQ(r.payload, payload);
        }
    }

    // Many frames in one segment come out one by one, in order.
    std::vector<uint8_t> burst;
    // Payloads grow from 0 to 1450 bytes, so frame borders fall at uneven places in whatever
    // chunks the receiver reads.
    for (int i = 0; i < 30; ++i) {
        std::vector<uint8_t> f =
            Frame(static_cast<uint8_t>(i), Pattern(static_cast<size_t>(i * 50), i));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.Send(burst));
    for (int i = 0; i < 30; ++i) {
        Received r;
        ASSERT_TRUE(ReceiveOne(*t, 0, r));
        EXPECT_EQ(r.type, i);
        EXPECT_EQ(r.payload, Pattern(static_cast<size_t>(i * 50), i));
    }
    EXPECT_EQ(t->slots[0].state.load(), SlotConnected);
}

TEST(NetFraming, AFullIncomingQueuePausesReadingUntilTheGameMakesRoom) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 2);
    RawPeer peer;
    ASSERT_TRUE(JoinPeer(*t, port, peer, 0));
    // Three queues' worth at once: the thread stops at a full queue, and each
    // message the game takes lets it read on.
    const int frames = 3 * NetQueueCapacity;
    std::vector<uint8_t> burst;
    for (int i = 0; i < frames; ++i) {
        std::vector<uint8_t> f = Frame(static_cast<uint8_t>(i), Pattern(100, i));
        burst.insert(burst.end(), f.begin(), f.end());
    }
    // Nothing is taken from the queue until this send is over, so whatever the full queue cannot
    // hold has to wait in the socket buffers.
    ASSERT_TRUE(peer.Send(burst));
    ASSERT_TRUE(WaitUntil([&] {
        // The network thread changes the count as it queues messages, so it is read under the
        // queue's own lock.
        std::lock_guard<std::mutex> hold(t->slots[0].incoming.lock);
        return t->slots[0].incoming.count == NetQueueCapacity;
    }));
    // Taking the messages one by one must give every frame in sending order; a frame dropped while
    // reading was paused would shift all later types and patterns.
    for (int i = 0; i < frames; ++i) {
        Received r;
        ASSERT_TRUE(ReceiveOne(*t, 0, r)) << i;
        EXPECT_EQ(r.type, i);
        EXPECT_EQ(r.payload, Pattern(100, i));
    }
    EXPECT_EQ(t->slots[0].state.load(), SlotConnected);
}

TEST(NetFraming, QueuedMessagesReachThePeerAsFrames) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 2);
    RawPeer peer;
    ASSERT_TRUE(JoinPeer(*t, port, peer, 0));
    // The largest payload checks that a full-size message leaves as one frame of 3 + 2048 = 2051
    // bytes.
    std::vector<uint8_t> big = Pattern(NetMaxPayload, 9);
    ASSERT_EQ(NetSend(*t, nullptr, 0, MsgPong, 0), 1);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(NetSend(*t, big.data(), NetMaxPayload, 3, 0), 1);
    // The bytes are spelled out here to pin the wire layout itself: length 0 in two bytes, then
    // the type. Checking only against Frame would miss an error shared by both sides.
    EXPECT_EQ(peer.Read(3), (std::vector<uint8_t>{0x00, 0x00, 0x07}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(peer.Read(2051), Frame(3, big)) << i;
    // The peer may have read the last byte before the sending side has noted that it is done, so
    // this is polled and not checked once.
    EXPECT_TRUE(WaitUntil([&] { return NetOutgoingDrained(*t, 0) == 1; }));
}

TEST(NetFraming, AnOversizeFrameClosesOnlyThatServerSlot) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 4);
    RawPeer bad, good;
    ASSERT_TRUE(JoinPeer(*t, port, bad, 0));
    ASSERT_TRUE(JoinPeer(*t, port, good, 1));

    // 0x01 + 0x08 * 256 = 2049, one more than a payload may have. No payload follows, so the slot
    // has to close on the announced length alone.
    ASSERT_TRUE(bad.Send({0x01, 0x08, 5}));  // 2049 bytes announced
    // Closing takes two steps: the slot first turns to SlotClosing, and only the NetCloseSlot call
    // makes it free again. Both are checked in that order.
    EXPECT_TRUE(SlotBecomes(*t, 0, SlotClosing));
    NetCloseSlot(*t, 0);
    EXPECT_EQ(t->slots[0].state.load(), SlotFree);
    EXPECT_TRUE(bad.SeesClosed());

    // The other slot is tried in both directions, since a close that touched shared state could
    // break only receiving or only sending.
    ASSERT_TRUE(good.Send(Frame(5, {'h', 'i', 0})));
    Received r;
    ASSERT_TRUE(ReceiveOne(*t, 1, r));
    EXPECT_EQ(r.payload, (std::vector<uint8_t>{'h', 'i', 0}));
    ASSERT_EQ(NetSend(*t, nullptr, 0, MsgPing, 1), 1);
    EXPECT_EQ(good.Read(3), Frame(MsgPing, {}));
    EXPECT_EQ(t->slots[1].state.load(), SlotConnected);
    EXPECT_EQ(t->netState.load(), NetStateRunning);
}

// A raw listener that plays the server for a client transport.
struct RawServer {
    SocketHandle listener = SocketCreateTcp();
    uint16_t port = 0;
    // Port 0 lets the system pick an unused port, which is then read back for the clients. The
    // backlog matters to the test that needs connects to hang.
    RawServer(int backlog = 2) {
        EXPECT_TRUE(SocketBindListen(listener, 0, backlog));
        port = SocketLocalPort(listener);
    }
    ~RawServer() {
        SocketShutdown(listener);
        SocketClose(listener);
    }
    // Waits at most 3 seconds for a connection, so a client that never arrives fails the test and
    // does not hang it. The accepted socket is handed to the peer.
    bool Accept(RawPeer& peer) {
        if (SocketWaitReadableUs(listener, 3000000) <= 0) return false;
        SocketAddress a;
        bool transient = false;
        SocketHandle s = SocketAccept(listener, &a, &transient);
        if (s == InvalidSocket) return false;
        peer.Adopt(s);
        return true;
    }
};

TEST(NetClient, TalksToItsServerAndFailsOnAnOversizeFrame) {
    RawServer server;
    auto t = MakeTransport();
    StartClient(*t, "localhost", server.port);  // a name, resolved
    RawPeer peer;
    ASSERT_TRUE(server.Accept(peer));
    ASSERT_TRUE(WaitUntil([&] { return t->netState == NetStateRunning; }));

    ASSERT_EQ(NetSend(*t, nullptr, 0, MsgKeepAlive, 0), 1);
    EXPECT_EQ(peer.Read(3), Frame(MsgKeepAlive, {}));
    ASSERT_TRUE(peer.Send(Frame(MsgRoundStart, {3, 0, 0, 0})));
    Received r;
    ASSERT_TRUE(ReceiveOne(*t, 0, r));
    EXPECT_EQ(r.type, MsgRoundStart);

    // Announces 65535 bytes. On a server this costs one slot, but a client has just the one
    // connection, so its whole transport fails.
    ASSERT_TRUE(peer.Send({0xFF, 0xFF, 1}));
    EXPECT_TRUE(WaitUntil([&] { return t->netState == NetStateFailed; }));
    // A failed client's send that would wait returns at once.
    while (NetSendNoWait(*t, nullptr, 0, MsgKeepAlive, 0)) {
    }
    // The loop above has filled the queue, so this send finds no room and would normally wait. It
    // returns 0 because the transport has already failed.
    EXPECT_EQ(NetSend(*t, nullptr, 0, MsgKeepAlive, 0), 0);
    NetShutdown(*t);
    EXPECT_EQ(t->netState.load(), NetStateIdle);
}

TEST(NetClient, FailsWhenNobodyListensOrTheNameIsUnknown) {
    // A port held by a socket that no longer listens: connects are refused
    // and no other test can take the port meanwhile.
    RawServer closed;
    SocketShutdown(closed.listener);
    uint16_t unusedPort = closed.port;
    for (const char* address : {"127.0.0.1", "no-such-host.invalid"}) {
        auto t = MakeTransport();
        StartClient(*t, address, unusedPort);
        // Looking up an unknown name can take a resolver several seconds, so a short limit here
        // would fail on a slow network setup.
        EXPECT_TRUE(WaitUntil([&] { return t->netState == NetStateFailed; }, 10000)) << address;
        NetShutdown(*t);
        // After the shut-down the transport starts again ("retry").
        EXPECT_EQ(t->netState.load(), NetStateIdle);
    }
}

TEST(NetClient, ServerAndClientTransportsExchangeMessages) {
    auto server = MakeTransport();
    uint16_t port = StartServer(*server, 2);
    auto client = MakeTransport();
    StartClient(*client, "127.0.0.1", port);
    ASSERT_TRUE(WaitUntil([&] { return client->netState == NetStateRunning; }));
    // Each side notes the connection on its own, so a running client does not yet mean a connected
    // slot. The peer address is read only after this wait.
    ASSERT_TRUE(SlotBecomes(*server, 0, SlotConnected));
    EXPECT_EQ(server->slots[0].peerAddress.ip, SocketLoopbackIp());

    const uint8_t text[4] = {'a', ':', 'b', 0};
    ASSERT_EQ(NetSend(*client, text, 4, MsgChat, 0), 1);
    Received r;
    ASSERT_TRUE(ReceiveOne(*server, 0, r));
    EXPECT_EQ(r.type, MsgChat);
    EXPECT_EQ(r.payload.size(), 4u);
    NetBroadcast(*server, r.payload.data(), 4, MsgChat, -1);
    ASSERT_TRUE(ReceiveOne(*client, 0, r));
    EXPECT_EQ(r.payload, std::vector<uint8_t>(text, text + 4));

    // The server goes away: the client sees a closed peer and fails.
    NetShutdown(*server);
    EXPECT_TRUE(WaitUntil([&] { return client->netState == NetStateFailed; }));
}

TEST(NetPeers, AClosedOrHalfSentPeerFreesItsSlotForTheNext) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 3);
    // Each entry stops at a different point of a frame. The last announces 0x10 = 16 payload bytes
    // but sends two, so the peer closes with 14 still due.
    const std::vector<std::vector<uint8_t>> partial = {
        {},                     // connects and closes
        {0x10},                 // one length byte
        {0x10, 0x00},           // the length
        {0x10, 0x00, 5, 1, 2},  // header and part of the payload
    };
    for (const auto& bytes : partial) {
        SCOPED_TRACE(bytes.size());
        RawPeer peer;
        ASSERT_TRUE(JoinPeer(*t, port, peer, 0));
        if (!bytes.empty()) {
            ASSERT_TRUE(peer.Send(bytes));
        }
        // Lets the server read the partial bytes before the close, so that it is really in the
        // middle of a frame when the peer goes.
        Pause();
        peer.Close();
        ASSERT_TRUE(SlotBecomes(*t, 0, SlotClosing));
        NetCloseSlot(*t, 0);
        uint8_t buffer[NetMaxPayload];
        uint16_t length;
        uint8_t type;
        // A half-received frame must never come out as a message, so the slot has nothing to give.
        EXPECT_EQ(NetReceive(*t, buffer, &length, &type, 0), 0);
    }
    // The slot is as good as new for the next peer.
    RawPeer next;
    ASSERT_TRUE(JoinPeer(*t, port, next, 0));
    // Leftovers would show here: if the five bytes of the last partial frame were kept, these
    // three would count as more of its 16 payload bytes and no message would arrive.
    ASSERT_TRUE(next.Send(Frame(7, {})));
    Received r;
    ASSERT_TRUE(ReceiveOne(*t, 0, r));
    EXPECT_EQ(r.type, 7);
}

TEST(NetPeers, GarbageNeverCrashesTheServerAndOthersCarryOn) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 4);
    RawPeer good;
    ASSERT_TRUE(JoinPeer(*t, port, good, 0));
    // The fixed seed makes each run send the same junk, so a failure can be repeated. The seed
    // carries on between rounds, so the rounds differ from each other.
    uint32_t seed = 12345;
    int oversizeCloses = 0;
    for (int round = 0; round < 20; ++round) {
        RawPeer noisy;
        ASSERT_TRUE(JoinPeer(*t, port, noisy, 1));
        std::vector<uint8_t> junk(4000);
        for (uint8_t& b : junk) {
            seed = seed * 1103515245u + 12345u;
            // Takes the middle bits, because the low bits of such a generator repeat after very
            // few steps.
            b = static_cast<uint8_t>(seed >> 16);
        }
        noisy.Send(junk);  // may fail once the server has closed
        // Whatever arrived is taken; the catalogue drops what is malformed.
        MsgDropCounts drops;
        uint8_t buffer[NetMaxPayload];
        uint16_t length;
        uint8_t type;
        // The result is ignored on purpose: junk that happens to form valid lengths leaves the
        // slot connected, and the round goes on after 200 ms.
        WaitUntil([&] { return t->slots[1].state.load() != SlotConnected; }, 200);
        while (NetReceiveChecked(*t, 1, buffer, &length, &type, drops)) {
        }
        // Must be counted before the peer closes, since after that the slot turns to SlotClosing
        // whatever the junk held.
        if (t->slots[1].state.load() == SlotClosing) ++oversizeCloses;
        noisy.Close();
        ASSERT_TRUE(SlotBecomes(*t, 1, SlotClosing));
        NetCloseSlot(*t, 1);

        ASSERT_TRUE(good.Send(Frame(MsgPong, {})));
        Received r;
        ASSERT_TRUE(ReceiveOne(*t, 0, r));
        EXPECT_EQ(r.type, MsgPong);
    }
    // A random 16-bit length is above 2048 in about 31 of 32 cases, so more than 10 closes in 20
    // rounds leaves a wide margin.
    EXPECT_GT(oversizeCloses, 10);  // random lengths mostly exceed 2048
    EXPECT_EQ(t->slots[0].state.load(), SlotConnected);
}

TEST(NetSlots, TwelvePlayersAndTheExtraSlotThenTheNextWaits) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 12);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < NetSlotCount; ++i) {
        peers.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(peers.back()->Connect(port));
        // Waiting for each slot before the next connect ties peer i to slot i, which the later
        // per-slot checks depend on.
        ASSERT_TRUE(SlotBecomes(*t, i, SlotConnected)) << i;
    }
    EXPECT_EQ(NetFindFreeSlot(*t), -1);
    // The 14th waits in the listener's backlog.
    RawPeer late;
    // The connect succeeds without a free slot because the kernel completes it for the backlog,
    // before the server accepts it.
    ASSERT_TRUE(late.Connect(port));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    for (int i = 0; i < NetSlotCount; ++i)
        EXPECT_EQ(t->slots[i].state.load(), SlotConnected);

    // Every slot talks to its own peer.
    for (int i = 0; i < NetSlotCount; ++i) {
        uint8_t b = static_cast<uint8_t>(i);
        ASSERT_EQ(NetSend(*t, &b, 1, 40, i), 1);
    }
    for (int i = 0; i < NetSlotCount; ++i) {
        // Each peer expects its own slot number as the payload, so two swapped connections would
        // be noticed.
        EXPECT_EQ(peers[static_cast<size_t>(i)]->Read(4), Frame(40, {static_cast<uint8_t>(i)}));
    }

    // A freed slot goes to the waiting peer.
    NetCloseSlot(*t, 4);
    ASSERT_TRUE(SlotBecomes(*t, 4, SlotConnected));
    ASSERT_EQ(NetSend(*t, nullptr, 0, 41, 4), 1);
    // Reading the frame on the late peer proves that slot 4 now belongs to it and not to the
    // connection that was closed.
    EXPECT_EQ(late.Read(3), Frame(41, {}));
}

TEST(NetSlots, AServerWithALimitOfTwoAcceptsThree) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 2);
    RawPeer a, b, c, d;
    ASSERT_TRUE(a.Connect(port));
    ASSERT_TRUE(b.Connect(port));
    ASSERT_TRUE(c.Connect(port));
    ASSERT_TRUE(d.Connect(port));
    // A limit of 2 plus the extra slot gives slots 0 to 2. Which peer gets which slot does not
    // matter, so only the slots are checked.
    EXPECT_TRUE(WaitUntil([&] {
        return t->slots[0].state == SlotConnected && t->slots[1].state == SlotConnected &&
               t->slots[2].state == SlotConnected;
    }));
    // Gives the server time to accept the fourth peer if it were going to; checking at once would
    // pass too easily.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(t->slots[3].state.load(), SlotFree);
}

TEST(NetFullQueue, APeerThatNeverReadsFillsItsQueueAndIsClosed) {
    auto t = MakeTransport(1);  // never sleep: fill the kernel buffers quickly
    t->sendWaitLimitMs = 100;
    uint16_t port = StartServer(*t, 4);
    RawPeer sleeper;
    ASSERT_TRUE(JoinPeer(*t, port, sleeper, 0, 4096));

    ASSERT_TRUE(nettest::FillUntilRefused(*t, 0));
    // A refused send that does not wait leaves the slot connected with a full queue. Closing is
    // left to the waiting send below.
    EXPECT_EQ(NetOutgoingCount(*t, 0), NetQueueCapacity);
    EXPECT_EQ(t->slots[0].state.load(), SlotConnected);

    // The waiting send gives up after its limit and closes the slot.
    EXPECT_EQ(NetSend(*t, nullptr, 0, 5, 0), 0);
    EXPECT_EQ(t->slots[0].state.load(), SlotClosing);
    // This flag tells a close caused by a full queue from one where the peer left or sent a bad
    // length.
    EXPECT_TRUE(t->slots[0].closedByFullQueue.load());
    NetCloseSlot(*t, 0);
    EXPECT_EQ(t->slots[0].state.load(), SlotFree);
}

TEST(NetShutdown, EndsPromptlyWithABlockedPeerAndAStuckConnect) {
    using namespace std::chrono;
    {
        auto t = MakeTransport();
        uint16_t port = StartServer(*t, 12);
        std::vector<std::unique_ptr<RawPeer>> peers;
        for (int i = 0; i < NetSlotCount; ++i) {
            peers.push_back(std::make_unique<RawPeer>());
            ASSERT_TRUE(peers.back()->Connect(port, i == 5 ? 4096 : 0));
            ASSERT_TRUE(SlotBecomes(*t, i, SlotConnected));
        }
        // Slot 5's peer reads nothing: its kernel buffers and queue fill.
        std::vector<uint8_t> big = Pattern(NetMaxPayload, 4);
        // About 3000 * 2051 bytes, some 6 MB, are offered. Results are ignored because sends are
        // refused once the queue is full, and the no-wait call keeps the loop from blocking.
        for (int i = 0; i < 3000; ++i)
            NetSendNoWait(*t, big.data(), NetMaxPayload, 5, 5);
        auto start = steady_clock::now();
        NetShutdown(*t);
        auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
        std::printf("server shut-down with 13 peers: %lld ms\n", static_cast<long long>(ms));
        EXPECT_LT(ms, 2000);
        EXPECT_EQ(t->netState.load(), NetStateIdle);
        for (auto& p : peers)
            EXPECT_TRUE(p->SeesClosed());
    }
    {
        // A listener whose backlog is full and never accepts: further
        // connects hang in the kernel.
        RawServer stuck(0);
        std::vector<std::unique_ptr<RawPeer>> fillers;
        // Even with a backlog of 0 a kernel may hold a connection or so, hence several fillers.
        // They stay alive in the vector, as closing them could free the room again.
        for (int i = 0; i < 3; ++i) {
            fillers.push_back(std::make_unique<RawPeer>());
            SocketHandle s = SocketCreateTcp();
            fillers.back()->Adopt(s);
            SocketConnectBegin(s, SocketAddress{SocketLoopbackIp(), stuck.port});
        }
        std::this_thread::sleep_for(milliseconds(100));
        auto t = MakeTransport();
        StartClient(*t, "127.0.0.1", stuck.port);
        std::this_thread::sleep_for(milliseconds(300));
        // Confirms that the connect is still hanging. Had it succeeded or failed by now, the
        // timing below would not measure a shut-down during a connect.
        EXPECT_EQ(t->netState.load(), NetStateStarting);
        auto start = steady_clock::now();
        NetShutdown(*t);
        auto ms = duration_cast<milliseconds>(steady_clock::now() - start).count();
        std::printf("client shut-down while connecting: %lld ms\n", static_cast<long long>(ms));
        EXPECT_LT(ms, 2000);
        EXPECT_EQ(t->netState.load(), NetStateIdle);
    }
}

TEST(NetShutdown, ARestartedServerBindsTheSamePortAtOnce) {
    auto t = MakeTransport();
    uint16_t port = StartServer(*t, 2);
    {
        RawPeer peer;
        ASSERT_TRUE(JoinPeer(*t, port, peer, 0));
        ASSERT_EQ(NetSend(*t, nullptr, 0, 3, 0), 1);
        // Reading the frame proves that the connection was in real use before the server closes
        // it.
        EXPECT_EQ(peer.Read(3).size(), 3u);
        // The server closes first, so its side lingers in TIME_WAIT.
        NetShutdown(*t);
        EXPECT_TRUE(peer.SeesClosed());
    }
    t->maxPlayers = 2;
    std::snprintf(t->portText, sizeof t->portText, "%u", port);
    NetStart(*t, NetRoleServer);
    // Waits for any end of the start, so a failed bind shows up at the next check as the wrong
    // state and not as a timeout.
    EXPECT_TRUE(WaitUntil([&] { return t->netState != NetStateStarting; }));
    EXPECT_EQ(t->netState.load(), NetStateRunning);
    EXPECT_EQ(t->listenPort.load(), port);
}

}  // namespace

namespace {

TEST(NetServer, APortThatIsTakenFailsTheStart) {
    auto first = MakeTransport();
    uint16_t port = StartServer(*first, 2);
    auto second = MakeTransport();
    std::snprintf(second->portText, sizeof second->portText, "%u", port);
    NetStart(*second, NetRoleServer);
    EXPECT_TRUE(WaitUntil([&] { return second->netState == NetStateFailed; }));
    // A second start before the shut-down does nothing.
    NetStart(*second, NetRoleServer);
    EXPECT_EQ(second->netState.load(), NetStateFailed);
    NetShutdown(*second);
    // Starting and shutting down the second transport must not disturb the one that holds the
    // port.
    EXPECT_EQ(first->netState.load(), NetStateRunning);
}

}  // namespace
