// Hostile peers in processes of their own (tools/scripted_peer) against a real
// server transport of this process, while two honest client transports chat
// through it: the honest clients miss nothing and get everything in order, no
// call of the server's game thread holds its frame up for long, and the
// hostile slot is closed and freed. Then the shut-down of a busy server.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "net_test_support.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

namespace {

using nettest::Clock;
using nettest::ConnectClient;
using nettest::MakeTransport;
using nettest::RawPeer;
using nettest::ScriptedPeer;
using nettest::SlotBecomes;
using nettest::StartClient;
using nettest::StartServer;
using nettest::WaitUntil;

constexpr int MaxPlayers = 4;
constexpr int HonestClients = 2;
constexpr int HostileSlot = HonestClients;  // the next free slot once both honest ones are in
constexpr int PingEveryFrames = 5;
constexpr int ChatLength = 2000;
constexpr int LinesPerFrame = 2;
constexpr int FrameMs = 10;
// Far above anything the transport needs (a waiting send gives up after
// sendWaitLimitMs, 200 ms); only a call that hangs on a peer passes it.
constexpr long long LongestCallLimitMs = 1500;

// An honest client's chat line: "<client>:<seq>:" and filler, NUL-terminated.
std::vector<uint8_t> ChatLine(int client, int seq) {
    std::vector<uint8_t> line(ChatLength, static_cast<uint8_t>('a' + client));
    int n = std::snprintf(reinterpret_cast<char*>(line.data()), line.size(), "%d:%d:", client, seq);
    line[static_cast<size_t>(n)] = '-';
    line.back() = 0;
    return line;
}

// A server and its honest clients, run frame by frame on the test's thread.
// The server relays chat to everybody else, pings every slot every fifth
// frame with a sequence number, and closes the slots that are closing after
// taking what they had delivered. Every transport call the server makes is
// timed.
class Scene {
  public:
    std::unique_ptr<NetTransport> server;
    std::unique_ptr<NetTransport> clients[HonestClients];
    uint16_t port = 0;

    long long longestCallMs = 0;
    int faults = 0;  // an honest message out of order, altered or missing
    int sent[HonestClients] = {};
    int heard[HonestClients] = {};  // chat lines from the other client
    int pingsSent[HonestClients] = {};
    int pingsHeard[HonestClients] = {};
    int hostileMessages = 0;
    MsgDropCounts hostileDrops;
    bool hostileClosed = false;
    bool hostileClosedAsFull = false;

    bool Start() {
        server = MakeTransport();
        port = StartServer(*server, MaxPlayers);
        for (int i = 0; i < HonestClients; ++i) {
            clients[i] = ConnectClient(*server, port, i);
            if (!clients[i]) return false;
        }
        return true;
    }

    void Frame(int frame, bool chat) {
        for (int i = 0; i < HonestClients; ++i)
            ClientFrame(i, chat);
        for (int slot = 0; slot <= MaxPlayers; ++slot)
            ServerSlot(frame, slot);
    }

    bool HonestTrafficArrived() const {
        for (int i = 0; i < HonestClients; ++i) {
            if (heard[i] != sent[1 - i] || pingsHeard[i] != pingsSent[i]) return false;
        }
        return true;
    }

  private:
    // Keeps the longest time any one call took.
    struct Stopwatch {
        long long& longest;
        Clock::time_point start = Clock::now();
        ~Stopwatch() {
            longest = std::max<long long>(
                longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                             .count());
        }
    };

    template <class Call>
    auto Timed(Call call) {
        Stopwatch watch{longestCallMs};
        return call();
    }

    void ClientFrame(int i, bool chat) {
        NetTransport& t = *clients[i];
        for (int k = 0; chat && k < LinesPerFrame; ++k) {
            std::vector<uint8_t> line = ChatLine(i, sent[i]);
            if (NetSend(t, line.data(), ChatLength, MsgChat, 0)) ++sent[i];
        }
        uint8_t buffer[NetMaxPayload];
        uint16_t length;
        uint8_t type;
        while (NetReceive(t, buffer, &length, &type, 0)) {
            if (type == MsgChat) {
                std::vector<uint8_t> expected = ChatLine(1 - i, heard[i]);
                if (!std::equal(buffer, buffer + length, expected.begin(), expected.end())) {
                    ++faults;
                }
                ++heard[i];
            } else if (type == MsgPing) {
                int32_t seq;
                std::memcpy(&seq, buffer + 24, 4);
                if (length != MaxPlayers * PlayerRecordWireSize || seq != pingsHeard[i]) ++faults;
                ++pingsHeard[i];
            } else {
                ++faults;
            }
        }
    }

    void ServerSlot(int frame, int slot) {
        NetTransport& t = *server;
        int state = t.slots[slot].state.load();
        if (state == SlotFree) return;
        uint8_t buffer[NetMaxPayload];
        uint16_t length;
        uint8_t type;
        MsgDropCounts honestDrops;
        MsgDropCounts& drops = slot == HostileSlot ? hostileDrops : honestDrops;
        while (Timed([&] { return NetReceiveChecked(t, slot, buffer, &length, &type, drops); })) {
            if (slot == HostileSlot) {
                ++hostileMessages;
            } else if (type == MsgChat) {
                Timed([&] { NetBroadcast(t, buffer, length, type, slot); });
            }
        }
        if (honestDrops.Malformed() + honestDrops.unknownType > 0) ++faults;
        if (state == SlotClosing) {
            if (slot == HostileSlot) {
                hostileClosed = true;
                hostileClosedAsFull = t.slots[slot].closedByFullQueue.load();
            } else {
                ++faults;  // an honest client was dropped
            }
            Timed([&] { NetCloseSlot(t, slot); });
            return;
        }
        if (frame % PingEveryFrames != 0) return;
        uint8_t ping[MaxPlayers * PlayerRecordWireSize] = {};
        int32_t seq = slot < HonestClients ? pingsSent[slot] : 0;
        std::memcpy(ping + 24, &seq, 4);
        int queued = Timed([&] { return NetSend(t, ping, sizeof ping, MsgPing, slot); });
        if (slot < HonestClients) {
            if (queued) {
                ++pingsSent[slot];
            } else {
                ++faults;
            }
        }
    }
};

// How the server's side of the hostile connection ends.
enum class Ending {
    TransportCloses,  // the I/O thread finds the connection broken or the frame bad
    ClosedAsFull,     // the server's waiting send gives up on a peer that never reads
    ServerDrops,      // the server session decides to drop the peer (at DropFrame)
};

struct HostileCase {
    const char* name;
    std::vector<std::string> args;
    Ending ending;
    int minMessages;  // valid messages the server takes from the peer
    int maxMessages;
    bool onlyWellFormed;  // every frame the peer completes passes the catalogue
    int exitStatus;       // of the peer, once it has seen the close; -1: killed by the test
};

// Names the case in test listings.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

const HostileCase HostileCases[] = {
    {"garbage", {"garbage", "7"}, Ending::TransportCloses, 0, INT_MAX, false, 0},
    // One empty frame, then half a frame, then gone.
    {"midframe", {"midframe"}, Ending::TransportCloses, 1, 1, true, 0},
    // One empty frame, then one that announces 2049 payload bytes.
    {"oversize", {"oversize"}, Ending::TransportCloses, 1, 1, true, 0},
    {"oversize65535", {"oversize", "65535"}, Ending::TransportCloses, 1, 1, true, 0},
    {"silent", {"silent", "60"}, Ending::ClosedAsFull, 0, 0, true, -1},
    {"flood", {"flood", "60"}, Ending::ServerDrops, 1, INT_MAX, true, 0},
};

constexpr int DropFrame = 30;
constexpr int MinFrames = 60;

class NetHostilePeerProcess : public testing::TestWithParam<HostileCase> {};

TEST_P(NetHostilePeerProcess, IsClosedWhileHonestClientsCarryOn) {
    const HostileCase& c = GetParam();
    Scene scene;
    ASSERT_TRUE(scene.Start());
    ScriptedPeer peer;
    ASSERT_TRUE(peer.Start(scene.port, c.args));
    // A peer that is quickly gone may already be closing.
    ASSERT_TRUE(
        WaitUntil([&] { return scene.server->slots[HostileSlot].state.load() != SlotFree; }, 5000));

    auto end = Clock::now() + std::chrono::seconds(30);
    int frame = 0;
    for (; (frame < MinFrames || !scene.hostileClosed) && Clock::now() < end; ++frame) {
        if (c.ending == Ending::ServerDrops && frame == DropFrame) {
            NetRequestClose(*scene.server, HostileSlot);
        }
        scene.Frame(frame, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(FrameMs));
    }
    // The last lines and pings on their way.
    EXPECT_TRUE(WaitUntil([&] {
        scene.Frame(1, false);
        return scene.HonestTrafficArrived();
    })) << "heard "
        << scene.heard[0] << "/" << scene.sent[1] << " and " << scene.heard[1] << "/"
        << scene.sent[0];
    std::printf("%s: %d frames, longest server call %lld ms\n", c.name, frame, scene.longestCallMs);

    EXPECT_TRUE(scene.hostileClosed);
    EXPECT_EQ(scene.server->slots[HostileSlot].state.load(), SlotFree);
    EXPECT_EQ(scene.hostileClosedAsFull, c.ending == Ending::ClosedAsFull);
    EXPECT_GE(scene.hostileMessages, c.minMessages);
    EXPECT_LE(scene.hostileMessages, c.maxMessages);
    if (c.onlyWellFormed) {
        EXPECT_EQ(scene.hostileDrops.Malformed(), 0u);
    }
    EXPECT_EQ(scene.faults, 0);
    EXPECT_GE(scene.sent[0], MinFrames * LinesPerFrame);
    EXPECT_GE(scene.pingsHeard[0], MinFrames / PingEveryFrames);
    EXPECT_LT(scene.longestCallMs, LongestCallLimitMs);
    EXPECT_EQ(scene.server->netState.load(), NetStateRunning);
    for (int i = 0; i < HonestClients; ++i) {
        EXPECT_EQ(scene.server->slots[i].state.load(), SlotConnected);
        EXPECT_EQ(scene.clients[i]->netState.load(), NetStateRunning);
    }
    if (c.exitStatus >= 0) {
        EXPECT_EQ(peer.WaitExit(5000), c.exitStatus);
    }

    // The freed slot takes the next peer like new.
    RawPeer next;
    ASSERT_TRUE(next.Connect(scene.port));
    ASSERT_TRUE(SlotBecomes(*scene.server, HostileSlot, SlotConnected));
    ASSERT_TRUE(next.Send(nettest::Frame(MsgPong, {})));
    nettest::Received r;
    ASSERT_TRUE(nettest::ReceiveOne(*scene.server, HostileSlot, r));
    EXPECT_EQ(r.type, MsgPong);
}

INSTANTIATE_TEST_SUITE_P(NetHostilePeers, NetHostilePeerProcess, testing::ValuesIn(HostileCases),
                         [](const testing::TestParamInfo<HostileCase>& param) {
                             return std::string(param.param.name);
                         });

// A server whose slots are all taken, one of them by a peer process that has
// stopped reading with its kernel buffers and queue full, whose listener's
// backlog is full, and a client transport that is stuck connecting to it:
// the server's shut-down and then the client's both end promptly.
TEST(NetHostilePeers, ShutdownOfABusyServerWithASilentPeerAndAStuckConnectEndsPromptly) {
    using std::chrono::milliseconds;
    auto server = MakeTransport(1);  // never sleeps: the silent peer's buffers fill fast
    uint16_t port = StartServer(*server, 1);
    std::unique_ptr<NetTransport> honest = ConnectClient(*server, port, 0);
    ASSERT_NE(honest, nullptr);
    ScriptedPeer silent;
    ASSERT_TRUE(silent.Start(port, {"silent", "60"}));
    ASSERT_TRUE(SlotBecomes(*server, 1, SlotConnected, 5000));
    ASSERT_TRUE(nettest::FillUntilRefused(*server, 1));

    // Connections the server has no slot for wait in the listener's backlog
    // until it is full; a connect after that is not answered.
    std::vector<std::unique_ptr<RawPeer>> waiting;
    for (int i = 0; i <= NetListenBacklog; ++i) {
        waiting.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(waiting.back()->Connect(port));
    }
    auto stuck = MakeTransport();
    StartClient(*stuck, "127.0.0.1", port);
    std::this_thread::sleep_for(milliseconds(300));
    ASSERT_EQ(stuck->netState.load(), NetStateStarting);

    auto start = Clock::now();
    NetShutdown(*server);
    auto serverMs = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    start = Clock::now();
    NetShutdown(*stuck);
    auto clientMs = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    std::printf("server shut-down %lld ms, stuck client's %lld ms\n",
                static_cast<long long>(serverMs), static_cast<long long>(clientMs));
    EXPECT_LT(serverMs, 2000);
    EXPECT_LT(clientMs, 2000);
    EXPECT_EQ(server->netState.load(), NetStateIdle);
    EXPECT_EQ(stuck->netState.load(), NetStateIdle);
    for (int i = 0; i < NetSlotCount; ++i)
        EXPECT_EQ(server->slots[i].state.load(), SlotFree);
    // The honest client finds its server gone; the waiting ones are let go.
    EXPECT_TRUE(WaitUntil([&] { return honest->netState == NetStateFailed; }));
    for (auto& w : waiting)
        EXPECT_TRUE(w->SeesClosed());
}

}  // namespace
