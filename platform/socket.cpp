// POSIX sockets behind the small socket interface of the platform layer.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// Copies the ip as it is, since it is already in network byte order, and converts only the port:
// on a little-endian machine 80 (0x0050) is stored as 0x5000.
sockaddr_in ToSockaddr(SocketAddress a) {
    sockaddr_in sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = a.ip;
    sa.sin_port = htons(a.port);
    return sa;
}

// Reads the flags first and changes only O_NONBLOCK, because F_SETFL replaces the whole set of
// status flags.
bool SetBlocking(SocketHandle s, bool blocking) {
    int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0) return false;
    flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(s, F_SETFL, flags) == 0;
}

}  // namespace

uint32_t SocketLoopbackIp() {
    return htonl(INADDR_LOOPBACK);
}

SocketHandle SocketCreateTcp() {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return s < 0 ? InvalidSocket : s;
}

bool SocketSetNoDelay(SocketHandle s) {
    int one = 1;
    return setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
}

bool SocketSetReceiveBuffer(SocketHandle s, int bytes) {
    return setsockopt(s, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

bool SocketBindListen(SocketHandle s, uint16_t port, int backlog) {
    int one = 1;
    // Has to be set before bind, which is where it takes effect. A failure here or below leaves
    // the socket open for the caller to close.
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) return false;
    SocketAddress any;
    any.ip = htonl(INADDR_ANY);
    any.port = port;
    sockaddr_in sa = ToSockaddr(any);
    if (bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) return false;
    return listen(s, backlog) == 0;
}

uint16_t SocketLocalPort(SocketHandle s) {
    sockaddr_in sa;
    socklen_t len = sizeof sa;
    if (getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

SocketHandle SocketAccept(SocketHandle listener, SocketAddress* peer, bool* transient) {
    sockaddr_in sa;
    socklen_t len = sizeof sa;
    // accept4 sets close-on-exec as the socket is made, leaving no gap for another thread's fork
    // and exec; the flag is not inherited from the listener.
    int s = accept4(listener, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_CLOEXEC);
    if (s < 0) {
        // A peer that reset before it was taken, a signal, or nothing left to
        // take (the listener is polled first): the listener itself is fine.
        *transient = errno == ECONNABORTED || errno == EINTR || errno == EAGAIN ||
                     errno == EWOULDBLOCK || errno == EPROTO;
        return InvalidSocket;
    }
    *transient = false;
    peer->ip = sa.sin_addr.s_addr;
    peer->port = ntohs(sa.sin_port);
    return s;
}

// In non-blocking mode connect returns with EINPROGRESS while the handshake still runs. Only a
// Connected result means that blocking mode is back; a Failed socket stays open until the caller
// closes it.
SocketConnectResult SocketConnectBegin(SocketHandle s, SocketAddress address) {
    if (!SetBlocking(s, false)) return SocketConnectResult::Failed;
    sockaddr_in sa = ToSockaddr(address);
    if (connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
        return SetBlocking(s, true) ? SocketConnectResult::Connected : SocketConnectResult::Failed;
    }
    return errno == EINPROGRESS ? SocketConnectResult::Pending : SocketConnectResult::Failed;
}

// Can be called again after Pending. A signal also gives Pending, so the wait may end before the
// time-out.
SocketConnectResult SocketConnectWait(SocketHandle s, int timeoutMs) {
    pollfd p{s, POLLOUT, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r == 0 || (r < 0 && errno == EINTR)) return SocketConnectResult::Pending;
    if (r < 0) return SocketConnectResult::Failed;
    // The socket turns writable when the connect fails as well as when it succeeds; SO_ERROR tells
    // the two apart.
    int error = 0;
    socklen_t len = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
        return SocketConnectResult::Failed;
    }
    return SetBlocking(s, true) ? SocketConnectResult::Connected : SocketConnectResult::Failed;
}

int SocketSend(SocketHandle s, const uint8_t* data, int length) {
    // MSG_DONTWAIT applies to this call alone, so the socket itself can stay in blocking mode. The
    // count may be less than `length`; the caller then has to send the rest.
    ssize_t n = send(s, data, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) return static_cast<int>(n);
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

// `length` must be above 0: a zero-length recv returns 0, which is taken here as the peer's close.
int SocketReceive(SocketHandle s, uint8_t* data, int length) {
    ssize_t n = recv(s, data, static_cast<size_t>(length), MSG_DONTWAIT);
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return -1;  // the peer closed its end
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

int SocketWaitReadableUs(SocketHandle s, int timeoutUs) {
    pollfd p{s, POLLIN, 0};
    // Split into whole seconds and nanoseconds: 1500000 us becomes 1 s and 500000000 ns.
    timespec t{timeoutUs / 1000000, static_cast<long>(timeoutUs % 1000000) * 1000};
    int r = ppoll(&p, 1, &t, nullptr);
    if (r < 0) return errno == EINTR ? 0 : -1;
    if (r == 0) return 0;
    // poll reports hang-ups and errors unasked, and they count as ready; a descriptor that is not
    // open is an error instead.
    if (p.revents & POLLNVAL) return -1;
    return 1;
}

bool SocketWakerOpen(SocketWaker& waker) {
    // A waker that is already open keeps its descriptor; the call then only resets the flag.
    if (waker.fd < 0) waker.fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    waker.set.store(false);
    return waker.fd >= 0;
}

void SocketWakerClose(SocketWaker& waker) {
    if (waker.fd >= 0) close(waker.fd);
    waker.fd = -1;
    waker.set.store(false);
}

void SocketWake(const SocketWaker& waker) {
    if (waker.fd < 0) return;
    // The exchange tests and sets in one step, so of several threads waking at once just one goes
    // on to write.
    if (waker.set.exchange(true)) return;
    const uint64_t one = 1;
    // A full counter is still set; nothing else can go wrong here.
    [[maybe_unused]] ssize_t n = write(waker.fd, &one, sizeof one);
}

void SocketWakerClear(const SocketWaker& waker) {
    if (waker.fd < 0) return;
    // One read takes the whole eventfd count and sets it to 0; EFD_NONBLOCK keeps the read from
    // waiting when the count is already 0.
    uint64_t count;
    [[maybe_unused]] ssize_t n = read(waker.fd, &count, sizeof count);
    // Drained first, then the flag: a wake that finds the flag still set has
    // queued its work before this store, so the caller's look that follows
    // sees it; a wake after the store writes again.
    waker.set.store(false);
}

int SocketWaitEvents(SocketHandle s, bool readable, bool writable, const SocketWaker& waker,
                     int timeoutMs) {
    // With neither `readable` nor `writable` the event mask is 0, yet a hang-up or error of the
    // socket still ends the wait.
    pollfd p[2] = {{s, static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0)), 0},
                   {waker.fd, POLLIN, 0}};
    const int r = poll(p, waker.fd >= 0 ? 2 : 1, timeoutMs);
    if (r < 0) return errno == EINTR ? 0 : -1;
    if (p[0].revents & POLLNVAL) return -1;
    int seen = 0;
    if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) seen |= SocketReadable;
    if (p[0].revents & POLLOUT) seen |= SocketWritable;
    if (waker.fd >= 0 && (p[1].revents & POLLIN)) seen |= SocketWoken;
    return seen;
}

void SocketShutdown(SocketHandle s) {
    if (s != InvalidSocket) shutdown(s, SHUT_RDWR);
}

void SocketClose(SocketHandle s) {
    if (s != InvalidSocket) close(s);
}

bool SocketResolveIpv4(const char* text, uint32_t* ip) {
    in_addr a;
    if (inet_aton(text, &a) != 0) {
        *ip = a.s_addr;
        return true;
    }
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The AF_INET hint makes the result a sockaddr_in, which the cast below relies on. The ip is
    // copied out before the list is freed; on failure `*ip` is left as it was.
    if (getaddrinfo(text, nullptr, &hints, &found) != 0 || found == nullptr) return false;
    *ip = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}
