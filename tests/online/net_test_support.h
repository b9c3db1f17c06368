// Helpers of the transport tests: a transport on the heap, a server started on
// a free port of 127.0.0.1 and clients connected to it, a scripted raw TCP peer
// that writes exact bytes, a misbehaving peer in a process of its own, and
// polling with a deadline.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "online/net_transport.h"
#include "platform/socket.h"

namespace nettest {

using Clock = std::chrono::steady_clock;

// Polls `done` every millisecond for at most `limitMs`.
inline bool WaitUntil(const std::function<bool()>& done, int limitMs = 3000) {
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline std::unique_ptr<NetTransport> MakeTransport(int ioPacing = 0) {
    auto t = std::make_unique<NetTransport>();
    NetReset(*t);
    t->ioPacing = ioPacing;
    return t;
}

// A server listening on a port the system picked; returns the port.
inline uint16_t StartServer(NetTransport& t, int maxPlayers) {
    t.maxPlayers = maxPlayers;
    std::snprintf(t.portText, sizeof t.portText, "0");
    NetStart(t, NetRoleServer);
    EXPECT_TRUE(WaitUntil([&] { return t.netState == NetStateRunning && t.listenPort != 0; }));
    return static_cast<uint16_t>(t.listenPort.load());
}

inline void StartClient(NetTransport& t, const char* address, uint16_t port) {
    std::snprintf(t.serverAddressText, sizeof t.serverAddressText, "%s", address);
    std::snprintf(t.portText, sizeof t.portText, "%u", port);
    NetStart(t, NetRoleClient);
}

inline std::vector<uint8_t> Frame(uint8_t type, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> f(payload.size() + 3);
    f[0] = static_cast<uint8_t>(payload.size() & 0xFF);
    f[1] = static_cast<uint8_t>(payload.size() >> 8);
    f[2] = type;
    for (size_t i = 0; i < payload.size(); ++i)
        f[i + 3] = payload[i];
    return f;
}

inline std::vector<uint8_t> Pattern(size_t length, int seed) {
    std::vector<uint8_t> p(length);
    for (size_t i = 0; i < length; ++i)
        p[i] = static_cast<uint8_t>(i * 7 + seed * 13 + (i >> 8));
    return p;
}

// A TCP peer that the test scripts byte by byte.
class RawPeer {
  public:
    RawPeer() = default;
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() { Close(); }

    bool Connect(uint16_t port, int receiveBuffer = 0) {
        sock_ = SocketCreateTcp();
        if (sock_ == InvalidSocket) return false;
        SocketSetNoDelay(sock_);
        if (receiveBuffer > 0) SocketSetReceiveBuffer(sock_, receiveBuffer);
        SocketAddress a{SocketLoopbackIp(), port};
        SocketConnectResult r = SocketConnectBegin(sock_, a);
        for (int i = 0; i < 50 && r == SocketConnectResult::Pending; ++i) {
            r = SocketConnectWait(sock_, 100);
        }
        return r == SocketConnectResult::Connected;
    }

    // Takes over an accepted socket (a raw server's side).
    void Adopt(SocketHandle s) {
        Close();
        sock_ = s;
    }

    bool Send(const std::vector<uint8_t>& bytes) { return Send(bytes.data(), bytes.size()); }
    bool Send(const uint8_t* data, size_t length) {
        size_t done = 0;
        auto end = Clock::now() + std::chrono::seconds(3);
        while (done < length) {
            int n = SocketSend(sock_, data + done, static_cast<int>(length - done));
            if (n < 0 || Clock::now() > end) return false;
            if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Exactly `length` bytes, or fewer when the deadline passes or the peer
    // closes.
    std::vector<uint8_t> Read(size_t length, int limitMs = 3000) {
        std::vector<uint8_t> out(length);
        size_t done = 0;
        auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (done < length && Clock::now() < end) {
            if (SocketWaitReadableUs(sock_, 10000) <= 0) continue;
            int n = SocketReceive(sock_, out.data() + done, static_cast<int>(length - done));
            if (n < 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done);
        return out;
    }

    // True once the other side has closed the connection.
    bool SeesClosed(int limitMs = 3000) {
        auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        uint8_t sink[4096];
        while (Clock::now() < end) {
            if (SocketWaitReadableUs(sock_, 10000) <= 0) continue;
            if (SocketReceive(sock_, sink, sizeof sink) < 0) return true;
        }
        return false;
    }

    void Close() {
        if (sock_ != InvalidSocket) {
            SocketShutdown(sock_);
            SocketClose(sock_);
        }
        sock_ = InvalidSocket;
    }

    SocketHandle Handle() const { return sock_; }

  private:
    SocketHandle sock_ = InvalidSocket;
};

// Waits for the given slot to be connected.
inline bool SlotBecomes(NetTransport& t, int slot, SlotState state, int limitMs = 3000) {
    return WaitUntil([&] { return t.slots[slot].state.load() == state; }, limitMs);
}

// Connects `peer` to the server on `port` and waits until the server shows it
// connected in `slot`.
inline bool JoinPeer(NetTransport& t, uint16_t port, RawPeer& peer, int slot,
                     int receiveBuffer = 0) {
    return peer.Connect(port, receiveBuffer) && SlotBecomes(t, slot, SlotConnected);
}

// A client transport connected to `server`, which gives it `slot`; null when
// that did not happen within the deadline.
inline std::unique_ptr<NetTransport> ConnectClient(NetTransport& server, uint16_t port, int slot,
                                                   int ioPacing = 0) {
    auto client = MakeTransport(ioPacing);
    StartClient(*client, "127.0.0.1", port);
    bool up = SlotBecomes(server, slot, SlotConnected) &&
              WaitUntil([&] { return client->netState == NetStateRunning; });
    EXPECT_TRUE(up) << "client for slot " << slot;
    return up ? std::move(client) : nullptr;
}

// A tools/scripted_peer process that connects to a server of this process and
// misbehaves as its arguments say (see that tool). It is killed when it goes
// out of scope, and by the system should the test process end first.
class ScriptedPeer {
  public:
    ScriptedPeer() = default;
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;
    ~ScriptedPeer() { Kill(); }

    bool Start(uint16_t port, const std::vector<std::string>& args) {
        std::vector<std::string> words = {KESTRANE_SCRIPTED_PEER, std::to_string(port)};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The test process runs threads: nothing but system calls until
            // the exec.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid_ > 0;
    }

    // The exit status once the process has exited within `limitMs`; -1 when
    // it still runs then or a signal ended it.
    int WaitExit(int limitMs = 3000) {
        auto end = Clock::now() + std::chrono::milliseconds(limitMs);
        while (pid_ > 0) {
            int status = 0;
            pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (r < 0 || Clock::now() > end) {
                return -1;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return exitStatus_;
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int exitStatus_ = -1;
};

struct Received {
    uint8_t type = 0;
    std::vector<uint8_t> payload;
};

// The next message of a slot within the deadline.
inline bool ReceiveOne(NetTransport& t, int slot, Received& out, int limitMs = 3000) {
    static thread_local uint8_t buffer[NetMaxPayload];
    uint16_t length = 0;
    uint8_t type = 0;
    bool got = WaitUntil([&] { return NetReceive(t, buffer, &length, &type, slot) == 1; }, limitMs);
    if (!got) return false;
    out.type = type;
    out.payload.assign(buffer, buffer + length);
    return true;
}

// Queues 2 KB messages for a slot whose peer does not read until the queue
// stays full (the kernel's buffers are full too). Returns whether it did
// within the deadline.
inline bool FillUntilRefused(NetTransport& t, int slot) {
    std::vector<uint8_t> big = Pattern(NetMaxPayload, slot);
    int refusedInARow = 0;
    auto end = Clock::now() + std::chrono::seconds(20);
    while (refusedInARow < 200 && Clock::now() < end) {
        if (NetSendNoWait(t, big.data(), NetMaxPayload, 5, slot)) {
            refusedInARow = 0;
        } else {
            ++refusedInARow;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return refusedInARow == 200;
}

}  // namespace nettest
