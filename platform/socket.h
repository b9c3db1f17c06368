// IPv4 TCP sockets for the game's transport: listening, accepting, a connect
// that can be abandoned, non-blocking sends and receives, readiness polls and
// host-name resolution. The only code that includes the system's socket
// headers.
//
// Every send suppresses SIGPIPE, so a peer that went away is an error value and
// never a signal. A receive that finds the peer closed its end is an error too.
#pragma once

#include <atomic>
#include <cstdint>

using SocketHandle = int;
constexpr SocketHandle InvalidSocket = -1;

// An IPv4 address and port. `ip` is kept in network byte order (the way the
// ban checks compare it); `port` is in host order.
struct SocketAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
};

// The loopback address 127.0.0.1 in network byte order.
uint32_t SocketLoopbackIp();

// A TCP stream socket, or InvalidSocket.
SocketHandle SocketCreateTcp();
// Switches Nagle's algorithm off.
bool SocketSetNoDelay(SocketHandle s);
// Shrinks or grows the kernel's receive buffer (used by tests that play a slow
// peer).
bool SocketSetReceiveBuffer(SocketHandle s, int bytes);

// Binds to every local address at `port` (0 picks a free port) with
// SO_REUSEADDR, so that a restarted server can bind while old connections
// linger in TIME_WAIT, and starts listening.
bool SocketBindListen(SocketHandle s, uint16_t port, int backlog);
// The local port a socket is bound to, or 0.
uint16_t SocketLocalPort(SocketHandle s);

// Takes one pending connection. Returns the new socket, or InvalidSocket with
// `*transient` telling whether the failure concerned only that one peer (it
// reset before it was taken) so that the listener can go on.
SocketHandle SocketAccept(SocketHandle listener, SocketAddress* peer, bool* transient);

enum class SocketConnectResult { Connected, Pending, Failed };
// Starts a non-blocking connect. Pending means: call SocketConnectWait.
SocketConnectResult SocketConnectBegin(SocketHandle s, SocketAddress address);
// Waits at most `timeoutMs` for a started connect to finish. On Connected the
// socket is back in blocking mode.
SocketConnectResult SocketConnectWait(SocketHandle s, int timeoutMs);

// Sends without blocking. Returns the bytes sent (> 0), 0 when the kernel's
// buffer is full, -1 on an error.
int SocketSend(SocketHandle s, const uint8_t* data, int length);
// Receives without blocking. Returns the bytes received (> 0), 0 when nothing
// is waiting, -1 on an error or when the peer has closed its end.
int SocketReceive(SocketHandle s, uint8_t* data, int length);

// Waits for readability (or a hang-up or error, which the next receive
// reports). 1 ready, 0 timed out, -1 error.
int SocketWaitReadableUs(SocketHandle s, int timeoutUs);

// A signal that wakes a thread waiting in SocketWaitEvents: set by any
// thread, cleared by the waiting one. Opened once, closed with its owner.
// Only the first wake after a clear reaches the kernel: the ones that follow
// find it set already and cost no system call.
struct SocketWaker {
    int fd = -1;
    mutable std::atomic<bool> set{false};
};
bool SocketWakerOpen(SocketWaker& waker);
void SocketWakerClose(SocketWaker& waker);
void SocketWake(const SocketWaker& waker);
// Clears the signal. The waiting thread calls it when SocketWaitEvents
// reported SocketWoken, before it looks at what the wakers queued.
void SocketWakerClear(const SocketWaker& waker);

// What SocketWaitEvents saw, as bits. A socket that failed or was closed by
// its peer counts as readable: the receive then reports it.
constexpr int SocketReadable = 1;
constexpr int SocketWritable = 2;
constexpr int SocketWoken = 4;

// Waits up to `timeoutMs` until the socket is readable (when `readable`),
// writable (when `writable`), or the waker is set. The bits of what was seen
// (0 after the time-out or an interruption: the caller looks again), -1 on an
// error of the socket.
int SocketWaitEvents(SocketHandle s, bool readable, bool writable, const SocketWaker& waker,
                     int timeoutMs);

// Shuts both directions down: wakes a thread blocked on the socket and makes
// a listener's accept fail. The descriptor stays valid until SocketClose.
void SocketShutdown(SocketHandle s);
void SocketClose(SocketHandle s);

// A dotted IPv4 address, or else the first IPv4 address of a host name. The
// time a name look-up takes is bounded by the system resolver's own
// time-outs.
bool SocketResolveIpv4(const char* text, uint32_t* ip);
