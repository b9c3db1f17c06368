// bench_net_relay: measures the transport under the game's load. A server
// process relays the human-state messages of 12 client transports (each sends
// one every sixth 30 ms frame, at its own phase) and, half-way through, a
// burst of chat lines. It prints the latency from a client's send to another
// client's receive (median, 90th percentile, maximum) and the server process's
// CPU time per second of relaying, whole and without its relay loop (the
// transport's threads alone).
//
//   bench_net_relay [seconds] [server frame ms] [io pacing]
//
// With a server frame of 1 ms the figure is the transport's own latency (its
// pacing included); with 30 ms it is what the game sees, the server's frame
// wait included.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/net_message_codec.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Clients = 12;

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

// CPU time of the whole process (RUSAGE_SELF) or of the calling thread
// (RUSAGE_THREAD).
double CpuSeconds(int who = RUSAGE_SELF) {
    rusage u;
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The server process: relays until every client has gone, then reports its CPU
// time per wall second over the relaying on `report`.
int RunServer(int portPipe, int report, int frameMs, int pacing) {
    auto t = std::make_unique<NetTransport>();
    NetReset(*t);
    t->ioPacing = pacing;
    t->maxPlayers = Clients;
    std::snprintf(t->portText, sizeof t->portText, "0");
    NetStart(*t, NetRoleServer);
    while (t->listenPort == 0 && t->netState != NetStateFailed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    uint16_t port = static_cast<uint16_t>(t->listenPort.load());
    if (write(portPipe, &port, sizeof port) != sizeof port) return 1;

    MsgDropCounts drops[NetSlotCount];
    uint8_t buffer[NetMaxPayload];
    bool started = false;
    double cpuStart = 0;
    double relayCpuStart = 0;
    auto wallStart = Clock::now();
    auto next = Clock::now();
    for (;;) {
        int connected = 0;
        {
            // As the game's network step: one wake per client for the frame.
            NetSendBatch batch(*t);
            for (int s = 0; s < NetSlotCount; ++s) {
                int state = t->slots[s].state.load();
                if (state == SlotClosing) NetCloseSlot(*t, s);
                if (state != SlotConnected) continue;
                ++connected;
                uint16_t length;
                uint8_t type;
                while (NetReceiveChecked(*t, s, buffer, &length, &type, drops[s])) {
                    if (type == MsgHumanState || type == MsgChat) {
                        NetBroadcast(*t, buffer, length, type, s);
                    }
                }
            }
        }
        if (!started && connected == Clients) {
            started = true;
            cpuStart = CpuSeconds();
            relayCpuStart = CpuSeconds(RUSAGE_THREAD);
            wallStart = Clock::now();
        }
        if (started && connected == 0) break;
        next += std::chrono::milliseconds(frameMs);
        std::this_thread::sleep_until(next);
    }
    double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double relayCpu = CpuSeconds(RUSAGE_THREAD) - relayCpuStart;
    const double processCpu = CpuSeconds() - cpuStart;
    // The transport's own threads: the process without this loop, which
    // stands in for the game.
    double cpu[2] = {processCpu / wall, (processCpu - relayCpu) / wall};
    uint32_t malformed = 0;
    for (const MsgDropCounts& d : drops)
        malformed += d.Malformed();
    if (write(report, cpu, sizeof cpu) != sizeof cpu) return 1;
    if (write(report, &malformed, sizeof malformed) != sizeof malformed) return 1;
    NetShutdown(*t);
    return 0;
}

struct Latencies {
    std::mutex lock;
    std::vector<double> states;
    std::vector<double> chats;
};

void RunClient(int index, uint16_t port, int pacing, int seconds, Latencies& out,
               std::atomic<int>& ready, std::atomic<int>& lost) {
    auto t = std::make_unique<NetTransport>();
    NetReset(*t);
    t->ioPacing = pacing;
    std::snprintf(t->serverAddressText, sizeof t->serverAddressText, "127.0.0.1");
    std::snprintf(t->portText, sizeof t->portText, "%u", port);
    NetStart(*t, NetRoleClient);
    while (t->netState == NetStateStarting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++ready;
    while (ready.load() < Clients)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Everybody connected: give the server a frame to see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::vector<double> states, chats;
    uint8_t buffer[NetMaxPayload];
    MsgFrame frame;
    const int frames = seconds * 1000 / 30;
    auto start = Clock::now();
    for (int f = 0; f < frames + 20; ++f) {
        auto frameStart = start + std::chrono::milliseconds(30 * f);
        if (f < frames && (f + index) % 6 == 0) {
            HumanStateMessage m;
            m.player = static_cast<int8_t>(index);
            EncodeHumanState(m, frame);
            int64_t now = NowUs();
            std::memcpy(frame.payload, &now, sizeof now);  // carried in the position bytes
            NetSend(*t, frame.payload, frame.length, frame.type, 0);
        }
        if (f == frames / 2) {
            for (int k = 0; k < 5; ++k) {
                char text[120];
                std::snprintf(text, sizeof text, "%lld:burst line %d from %d with some words",
                              static_cast<long long>(NowUs()), k, index);
                EncodeChat(MsgChat, text, frame);
                NetSend(*t, frame.payload, frame.length, frame.type, 0);
            }
        }
        // Poll the queue every millisecond until the next frame, so that the
        // receive time is the arrival time.
        while (Clock::now() < frameStart + std::chrono::milliseconds(30)) {
            uint16_t length;
            uint8_t type;
            while (NetReceive(*t, buffer, &length, &type, 0)) {
                int64_t now = NowUs();
                if (type == MsgHumanState && length == 16) {
                    int64_t sent;
                    std::memcpy(&sent, buffer, sizeof sent);
                    states.push_back(static_cast<double>(now - sent) / 1000.0);
                } else if (type == MsgChat) {
                    chats.push_back(
                        static_cast<double>(now - std::atoll(reinterpret_cast<char*>(buffer))) /
                        1000.0);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (t->netState != NetStateRunning) {
            ++lost;
            break;
        }
    }
    NetShutdown(*t);
    std::lock_guard<std::mutex> hold(out.lock);
    out.states.insert(out.states.end(), states.begin(), states.end());
    out.chats.insert(out.chats.end(), chats.begin(), chats.end());
}

void Report(const char* what, std::vector<double>& v, size_t expected) {
    if (v.empty()) {
        std::printf("%-13s none received (expected %zu)\n", what, expected);
        return;
    }
    std::sort(v.begin(), v.end());
    std::printf("%-13s %6zu of %6zu   median %6.2f ms   p90 %6.2f ms   max %6.2f ms\n", what,
                v.size(), expected, v[v.size() / 2], v[v.size() * 9 / 10], v.back());
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    int frameMs = argc > 2 ? std::atoi(argv[2]) : 30;
    int pacing = argc > 3 ? std::atoi(argv[3]) : 0;
    if (seconds < 1 || frameMs < 1 || pacing < 0 || pacing > 2) {
        std::fprintf(stderr,
                     "usage: bench_net_relay [seconds] [server frame ms] [io pacing 0-2]\n");
        return 2;
    }
    int portPipe[2], reportPipe[2];
    if (pipe(portPipe) != 0 || pipe(reportPipe) != 0) return 1;
    pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) _exit(RunServer(portPipe[1], reportPipe[1], frameMs, pacing));

    uint16_t port = 0;
    if (read(portPipe[0], &port, sizeof port) != sizeof port || port == 0) return 1;
    Latencies latencies;
    std::atomic<int> ready{0}, lost{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < Clients; ++i) {
        clients.emplace_back(RunClient, i, port, pacing, seconds, std::ref(latencies),
                             std::ref(ready), std::ref(lost));
        // One at a time, so that client i holds server slot i.
        while (ready.load() <= i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& c : clients)
        c.join();
    double cpu[2] = {0, 0};
    uint32_t malformed = 0;
    if (read(reportPipe[0], cpu, sizeof cpu) != sizeof cpu ||
        read(reportPipe[0], &malformed, sizeof malformed) != sizeof malformed) {
        return 1;
    }
    int status = 0;
    waitpid(child, &status, 0);

    const int frames = seconds * 1000 / 30;
    size_t statesSent = 0;
    for (int i = 0; i < Clients; ++i) {
        for (int f = 0; f < frames; ++f)
            statesSent += (f + i) % 6 == 0;
    }
    std::printf("12 clients, %d s, server frame %d ms, io pacing %d\n", seconds, frameMs, pacing);
    Report("human states", latencies.states, statesSent * (Clients - 1));
    Report("chat burst", latencies.chats, Clients * (Clients - 1) * 5);
    std::printf("server CPU   %.1f ms per second (%.1f %% of one core)\n", cpu[0] * 1000,
                cpu[0] * 100);
    std::printf("  transport  %.1f ms per second (%.1f %% of one core), the relay loop left out\n",
                cpu[1] * 1000, cpu[1] * 100);
    if (malformed != 0 || lost.load() != 0) {
        std::printf("malformed %u, clients lost %d\n", malformed, lost.load());
        return 1;
    }
    return 0;
}
