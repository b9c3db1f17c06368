// scripted_peer: a misbehaving peer of the game's transport in a process of its
// own, started by the transport tests to check how a server copes with hostile
// peers. It connects to 127.0.0.1:<port> (never to another host) and then
// plays one part:
//
//   scripted_peer <port> garbage [seed]     random bytes until the server
//                                           closes the connection
//   scripted_peer <port> midframe           one whole empty frame, then the
//                                           length, type and half the payload
//                                           of a 1000-byte frame, then it
//                                           exits at once
//   scripted_peer <port> silent [seconds]   a small receive window, never
//                                           reads; exits after `seconds` (30)
//   scripted_peer <port> oversize [length]  one whole empty frame, then a
//                                           frame that announces `length`
//                                           payload bytes (2049 to 65535,
//                                           2049 by default) and a few of
//                                           them; waits to be closed
//   scripted_peer <port> flood [seconds]    empty keep-alive frames as fast as
//                                           the server takes them, reading and
//                                           dropping what it sends, until the
//                                           server closes the connection (at
//                                           most `seconds`, 30)
//
// Exit status: 0 the part was played (garbage, oversize and flood: the server
// closed the connection); 1 no connection; 2 wrong arguments; 3 the server did
// not close the connection in time (20 s for garbage and oversize).
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/socket.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ExitDone = 0;
constexpr int ExitNoConnection = 1;
constexpr int ExitUsage = 2;
constexpr int ExitNotClosed = 3;

constexpr int CloseLimitSeconds = 20;
constexpr int DefaultSeconds = 30;
constexpr int SilentReceiveBuffer = 4096;
constexpr uint8_t KeepAliveType = 8;
constexpr uint8_t ChatType = 5;
constexpr int MaxPayload = 2048;

void Usage() {
    std::fprintf(stderr,
                 "usage: scripted_peer <port> garbage [seed] | midframe | silent [seconds] |\n"
                 "       oversize [length] | flood [seconds]\n");
}

// A whole decimal number within [min, max], or false.
bool ParseNumber(const char* text, long min, long max, long* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

Clock::time_point After(int seconds) {
    return Clock::now() + std::chrono::seconds(seconds);
}

class Peer {
  public:
    ~Peer() {
        SocketShutdown(sock_);
        SocketClose(sock_);
    }

    bool Connect(uint16_t port, int receiveBuffer) {
        sock_ = SocketCreateTcp();
        if (sock_ == InvalidSocket) return false;
        SocketSetNoDelay(sock_);
        if (receiveBuffer > 0) SocketSetReceiveBuffer(sock_, receiveBuffer);
        SocketConnectResult r = SocketConnectBegin(sock_, SocketAddress{SocketLoopbackIp(), port});
        Clock::time_point end = After(5);
        while (r == SocketConnectResult::Pending && Clock::now() < end) {
            r = SocketConnectWait(sock_, 100);
        }
        return r == SocketConnectResult::Connected;
    }

    // All of `bytes`; false once the connection is gone (or after 5 s).
    bool SendAll(const std::vector<uint8_t>& bytes) {
        size_t done = 0;
        Clock::time_point end = After(5);
        while (done < bytes.size()) {
            int n = SocketSend(sock_, bytes.data() + done, static_cast<int>(bytes.size() - done));
            if (n < 0 || Clock::now() > end) return false;
            if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads and drops what has arrived; false once the server has closed the
    // connection.
    bool Drain() {
        uint8_t sink[4096];
        for (;;) {
            int n = SocketReceive(sock_, sink, sizeof sink);
            if (n < 0) return false;
            if (n == 0) return true;
        }
    }

    // Waits until the server closes the connection, dropping what it sends.
    bool WaitClosed(Clock::time_point end) {
        while (Clock::now() < end) {
            int ready = SocketWaitReadableUs(sock_, 10000);
            if (ready < 0 || (ready > 0 && !Drain())) return true;
        }
        return false;
    }

    SocketHandle Handle() const { return sock_; }

  private:
    SocketHandle sock_ = InvalidSocket;
};

std::vector<uint8_t> Header(uint16_t length, uint8_t type) {
    return {static_cast<uint8_t>(length & 0xFF), static_cast<uint8_t>(length >> 8), type};
}

int Garbage(Peer& peer, uint32_t seed) {
    std::vector<uint8_t> chunk(512);
    Clock::time_point end = After(CloseLimitSeconds);
    while (Clock::now() < end) {
        for (uint8_t& b : chunk) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        if (!peer.SendAll(chunk) || !peer.Drain()) return ExitDone;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ExitNotClosed;
}

int Midframe(Peer& peer) {
    constexpr uint16_t Length = 1000;
    std::vector<uint8_t> bytes = Header(0, KeepAliveType);
    std::vector<uint8_t> half = Header(Length, ChatType);
    half.resize(3 + Length / 2, 'm');
    bytes.insert(bytes.end(), half.begin(), half.end());
    if (!peer.SendAll(bytes)) return ExitNoConnection;
    // Gone without a word: no shut-down, no further byte.
    std::fflush(nullptr);
    _exit(ExitDone);
}

int Silent(int seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return ExitDone;
}

int Oversize(Peer& peer, uint16_t length) {
    std::vector<uint8_t> bytes = Header(0, KeepAliveType);
    std::vector<uint8_t> big = Header(length, ChatType);
    big.resize(3 + 64, 'o');
    bytes.insert(bytes.end(), big.begin(), big.end());
    // The server may close before every byte is out; that is the point.
    peer.SendAll(bytes);
    return peer.WaitClosed(After(CloseLimitSeconds)) ? ExitDone : ExitNotClosed;
}

int Flood(Peer& peer, int seconds) {
    std::vector<uint8_t> burst;
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> frame = Header(0, KeepAliveType);
        burst.insert(burst.end(), frame.begin(), frame.end());
    }
    // A send may stop inside a frame; the next one goes on from there.
    size_t offset = 0;
    Clock::time_point end = After(seconds);
    while (Clock::now() < end) {
        int n = SocketSend(peer.Handle(), burst.data() + offset,
                           static_cast<int>(burst.size() - offset));
        if (n < 0 || !peer.Drain()) return ExitDone;
        offset = (offset + static_cast<size_t>(n)) % burst.size();
        if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ExitNotClosed;
}

}  // namespace

int main(int argc, char** argv) {
    long port = 0;
    if (argc < 3 || argc > 4 || !ParseNumber(argv[1], 1, 65535, &port)) {
        Usage();
        return ExitUsage;
    }
    const char* mode = argv[2];
    const char* arg = argc == 4 ? argv[3] : nullptr;
    long value = 0;
    bool known = true;
    bool argOk = true;
    if (std::strcmp(mode, "garbage") == 0) {
        value = 1;
        if (arg) argOk = ParseNumber(arg, 0, 0xFFFFFFFFL, &value);
    } else if (std::strcmp(mode, "midframe") == 0) {
        argOk = arg == nullptr;
    } else if (std::strcmp(mode, "silent") == 0 || std::strcmp(mode, "flood") == 0) {
        value = DefaultSeconds;
        if (arg) argOk = ParseNumber(arg, 1, 3600, &value);
    } else if (std::strcmp(mode, "oversize") == 0) {
        value = MaxPayload + 1;
        if (arg) argOk = ParseNumber(arg, MaxPayload + 1, 65535, &value);
    } else {
        known = false;
    }
    if (!known || !argOk) {
        Usage();
        return ExitUsage;
    }

    bool silent = std::strcmp(mode, "silent") == 0;
    Peer peer;
    if (!peer.Connect(static_cast<uint16_t>(port), silent ? SilentReceiveBuffer : 0)) {
        std::fprintf(stderr, "scripted_peer: no connection to 127.0.0.1:%ld\n", port);
        return ExitNoConnection;
    }
    if (std::strcmp(mode, "garbage") == 0) return Garbage(peer, static_cast<uint32_t>(value));
    if (std::strcmp(mode, "midframe") == 0) return Midframe(peer);
    if (silent) return Silent(static_cast<int>(value));
    if (std::strcmp(mode, "oversize") == 0) return Oversize(peer, static_cast<uint16_t>(value));
    return Flood(peer, static_cast<int>(value));
}
