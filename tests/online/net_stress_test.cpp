// Many peers at once: twelve clients echoing through a server with every
// sender's order and bytes kept, a peer that stops reading while two others
// chat through a server that runs a 30 ms frame, and the game thread packing a
// full queue in turn with the I/O thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/util/game_random.h"
#include "net_test_support.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

namespace {

using nettest::Clock;
using nettest::ConnectClient;
using nettest::MakeTransport;
using nettest::Pattern;
using nettest::RawPeer;
using nettest::SlotBecomes;
using nettest::StartServer;
using nettest::WaitUntil;

constexpr uint8_t EchoType = 200;

// Byte 0 the sender, bytes 1-2 its sequence number, then a pattern that both
// ends compute.
std::vector<uint8_t> EchoPayload(int sender, int seq, size_t length) {
    std::vector<uint8_t> p = Pattern(length, sender * 1000 + seq);
    p[0] = static_cast<uint8_t>(sender);
    p[1] = static_cast<uint8_t>(seq & 0xFF);
    p[2] = static_cast<uint8_t>(seq >> 8);
    return p;
}

TEST(NetStress, TwelveClientsEchoThroughAServerInOrder) {
    constexpr int Clients = 12;
    constexpr int PerClient = 300;
    auto server = MakeTransport(1);
    server->sendWaitLimitMs = 20000;  // ordering is tested here, not the fill rule
    uint16_t port = StartServer(*server, Clients);
    std::vector<std::unique_ptr<NetTransport>> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.push_back(ConnectClient(*server, port, i, 1));
        ASSERT_NE(clients.back(), nullptr);
    }

    std::atomic<int> finished{0};
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < Clients; ++c) {
        threads.emplace_back([&, c] {
            NetTransport& t = *clients[static_cast<size_t>(c)];
            GameRandom rng;
            rng.Seed(static_cast<uint32_t>(c + 1));
            std::vector<int> nextSeq(Clients, 0);
            int sent = 0;
            int received = 0;
            uint8_t buffer[NetMaxPayload];
            auto end = Clock::now() + std::chrono::seconds(60);
            while ((sent < PerClient || received < (Clients - 1) * PerClient) &&
                   Clock::now() < end) {
                if (sent < PerClient) {
                    size_t length = 3 + static_cast<size_t>(rng.Next() % 1200);
                    std::vector<uint8_t> p = EchoPayload(c, sent, length);
                    if (NetSendNoWait(t, p.data(), static_cast<uint16_t>(length), EchoType, 0)) {
                        ++sent;
                    }
                }
                uint16_t length;
                uint8_t type;
                while (NetReceive(t, buffer, &length, &type, 0)) {
                    int from = buffer[0];
                    int seq = buffer[1] | (buffer[2] << 8);
                    if (type != EchoType || from >= Clients || from == c ||
                        seq != nextSeq[static_cast<size_t>(from)] ||
                        std::vector<uint8_t>(buffer, buffer + length) !=
                            EchoPayload(from, seq, length)) {
                        ++faults;
                    }
                    nextSeq[static_cast<size_t>(from)] = seq + 1;
                    ++received;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            if (sent == PerClient && received == (Clients - 1) * PerClient) ++finished;
        });
    }
    // The server's game thread: relay every message to everybody else.
    uint8_t buffer[NetMaxPayload];
    auto end = Clock::now() + std::chrono::seconds(60);
    while (finished.load() < Clients && Clock::now() < end) {
        for (int s = 0; s < Clients; ++s) {
            uint16_t length;
            uint8_t type;
            while (NetReceive(*server, buffer, &length, &type, s)) {
                NetBroadcast(*server, buffer, length, type, s);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (faults.load() > 0) break;
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(finished.load(), Clients);
    for (int s = 0; s < Clients; ++s)
        EXPECT_EQ(server->slots[s].state.load(), SlotConnected);
}

// A peer with a tiny receive window that has stopped reading, and two
// chatters that each send three 2 KB lines a frame. The server's frame must not stall on the
// sleeper: its slot is closed as full and the chatters miss nothing.
TEST(NetStress, APeerThatStopsReadingIsClosedWhileOthersChat) {
    auto server = MakeTransport(1);  // never sleeps: the sleeper's buffers fill fast
    uint16_t port = StartServer(*server, 4);
    RawPeer sleeper;
    ASSERT_TRUE(sleeper.Connect(port, 4096));
    ASSERT_TRUE(SlotBecomes(*server, 0, SlotConnected));
    // Its kernel buffers and its queue are full before the chat starts.
    ASSERT_TRUE(nettest::FillUntilRefused(*server, 0));
    std::unique_ptr<NetTransport> chatters[2];
    for (int i = 0; i < 2; ++i) {
        chatters[i] = ConnectClient(*server, port, 1 + i);
        ASSERT_NE(chatters[i], nullptr);
    }

    std::vector<uint8_t> line(2000, 'x');
    line.back() = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> sent[2] = {0, 0};
    std::atomic<int> heard[2] = {0, 0};
    std::atomic<int> pings[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            NetTransport& t = *chatters[i];
            uint8_t buffer[NetMaxPayload];
            auto next = Clock::now();
            while (!stop.load()) {
                for (int k = 0; k < 3; ++k) {
                    if (NetSend(t, line.data(), static_cast<uint16_t>(line.size()), MsgChat, 0)) {
                        ++sent[i];
                    }
                }
                uint16_t length;
                uint8_t type;
                while (NetReceive(t, buffer, &length, &type, 0)) {
                    if (type == MsgChat && length == line.size()) ++heard[i];
                    if (type == MsgPing) ++pings[i];
                }
                next += std::chrono::milliseconds(30);
                std::this_thread::sleep_until(next);
            }
        });
    }

    // The server's frames.
    MsgDropCounts drops;
    uint8_t buffer[NetMaxPayload];
    bool sleeperClosed = false;
    bool closedAsFull = false;
    int framesAfterClose = 0;
    long long slowestFrameMs = 0;
    int frame = 0;
    auto next = Clock::now();
    const uint8_t ping[44] = {};
    for (; frame < 600 && framesAfterClose < 40; ++frame) {
        auto start = Clock::now();
        for (int s = 0; s < 3; ++s) {
            int state = server->slots[s].state.load();
            if (state == SlotClosing) {
                if (s == 0) {
                    sleeperClosed = true;
                    closedAsFull = server->slots[0].closedByFullQueue.load();
                }
                NetCloseSlot(*server, s);
                continue;
            }
            if (state != SlotConnected) continue;
            uint16_t length;
            uint8_t type;
            while (NetReceiveChecked(*server, s, buffer, &length, &type, drops)) {
                if (type == MsgChat) NetBroadcast(*server, buffer, length, type, s);
            }
            if (frame % 10 == 0) NetSend(*server, ping, sizeof ping, MsgPing, s);
        }
        if (sleeperClosed) ++framesAfterClose;
        slowestFrameMs = std::max<long long>(
            slowestFrameMs,
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        next += std::chrono::milliseconds(30);
        std::this_thread::sleep_until(next);
    }
    stop = true;
    for (std::thread& th : threads)
        th.join();
    // Let the last lines arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int s = 1; s < 3; ++s) {
        uint16_t length;
        uint8_t type;
        while (NetReceive(*server, buffer, &length, &type, s)) {
            if (type == MsgChat) NetBroadcast(*server, buffer, length, type, s);
        }
    }
    for (int i = 0; i < 2; ++i) {
        uint16_t length;
        uint8_t type;
        EXPECT_TRUE(WaitUntil([&] {
            while (NetReceive(*chatters[i], buffer, &length, &type, 0)) {
                if (type == MsgChat) ++heard[i];
                if (type == MsgPing) ++pings[i];
            }
            return heard[i] == sent[1 - i];
        })) << "chatter "
            << i << " heard " << heard[i] << " of " << sent[1 - i];
    }
    std::printf("sleeper closed after %d frames; slowest server frame %lld ms\n",
                frame - framesAfterClose, slowestFrameMs);
    EXPECT_TRUE(sleeperClosed);
    EXPECT_TRUE(closedAsFull);
    EXPECT_EQ(drops.Malformed(), 0u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(pings[i].load(), 0);
        EXPECT_EQ(server->slots[1 + i].state.load(), SlotConnected);
    }
}

// A waiting NetSend packs the queue on the game thread while the I/O thread
// packs and sends on its own: the two take turns at the send buffer. Every
// frame must reach the peer once, whole and in order (under the thread
// sanitizer this also checks how the buffer is handed over).
TEST(NetStress, GameThreadAndIoThreadTakeTurnsPackingInOrder) {
    constexpr int Messages = 3000;
    auto server = MakeTransport();
    server->sendWaitLimitMs = 20000;  // the peer reads; the fill rule is not tested here
    uint16_t port = StartServer(*server, 2);
    RawPeer reader;
    ASSERT_TRUE(reader.Connect(port));
    ASSERT_TRUE(SlotBecomes(*server, 0, SlotConnected));

    std::atomic<int> good{0};
    std::thread readerThread([&] {
        for (int seq = 0; seq < Messages; ++seq) {
            size_t length = 3 + static_cast<size_t>(seq * 37 % 1500);
            std::vector<uint8_t> header = reader.Read(3, 10000);
            if (header.size() != 3 || (header[0] | (header[1] << 8)) != static_cast<int>(length) ||
                header[2] != EchoType) {
                return;
            }
            if (reader.Read(length, 10000) != EchoPayload(1, seq, length)) return;
            ++good;
        }
    });
    // Each message is first offered without waiting, many times in a row: the
    // queue's lock is busy, so the I/O thread often finds it held and leaves
    // the packing to the waiting send that follows.
    constexpr int Offers = 5000;
    int queued = 0;
    for (int seq = 0; seq < Messages; ++seq) {
        size_t length = 3 + static_cast<size_t>(seq * 37 % 1500);
        std::vector<uint8_t> p = EchoPayload(1, seq, length);
        auto len = static_cast<uint16_t>(length);
        int offers = 0;
        while (!NetSendNoWait(*server, p.data(), len, EchoType, 0) && ++offers < Offers) {
        }
        queued += offers < Offers ? 1 : NetSend(*server, p.data(), len, EchoType, 0);
    }
    readerThread.join();
    EXPECT_EQ(queued, Messages);
    EXPECT_EQ(good.load(), Messages);
    EXPECT_EQ(server->slots[0].state.load(), SlotConnected);
}

}  // namespace
