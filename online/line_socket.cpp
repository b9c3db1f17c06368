// The lobby's line socket over the platform's sockets.
#include "online/line_socket.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/util/buffer_text.h"

namespace {

constexpr int PollWaitUs = 100;
// A connect in progress looks at the cancel flag this often.
constexpr int ConnectStepMs = 50;

// What the look-up helper and its abandoning caller share; whoever ends last
// frees it.
struct Lookup {
    // Guards finished, found and ip. The host text is set before the helper starts and is not
    // changed afterwards, so the helper reads it without the lock.
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool found = false;
    uint32_t ip = 0;
    std::string host;
};

// The first position at which the whole delimiter lies in the received
// bytes, or -1.
int32_t FindDelimiter(const LineBuffer& b) {
    // The bound demands room for the whole delimiter, so half of one is no match: "ab" and a CR
    // make 3 bytes, p stops at 1, and the result is -1 until the LF arrives.
    for (int32_t p = 0; p + b.delimiterLength <= b.receiveLength; ++p) {
        if (b.receiveBuffer[p] == b.delimiter[0] &&
            (b.delimiterLength == 1 || b.receiveBuffer[p + 1] == b.delimiter[1]))
            return p;
    }
    return -1;
}

// Removes n bytes from the front and moves the rest down, so the first untaken byte is at index 0
// again. An n at or past the length simply empties the buffer.
void Drop(LineBuffer& b, int32_t n) {
    if (n >= b.receiveLength) {
        b.receiveLength = 0;
        return;
    }
    b.receiveLength = ShiftBufferLeft(b.receiveBuffer, b.receiveLength, n);
}

// Drops what has arrived of a cut line, through its delimiter.
void SkipCutRest(LineBuffer& b) {
    // Does nothing unless a line was cut before, so LineBufferReadLine can call it on each read.
    if (!b.skippingLine || b.receiveLength == 0) return;
    int32_t p = FindDelimiter(b);
    if (p >= 0) {
        Drop(b, p + b.delimiterLength);
        b.skippingLine = false;
        return;
    }
    // Keep a last byte that may begin a two-byte delimiter.
    const bool keepLast =
        b.delimiterLength == 2 && b.receiveBuffer[b.receiveLength - 1] == b.delimiter[0];
    // Without the kept byte, a CR at the end of one receive and its LF in the next would not be
    // seen as a delimiter, and the following line would be dropped too. From "xyz" CR only the CR
    // stays; when LF "ab" follows, the delimiter is found at 0 and "ab" remains.
    Drop(b, b.receiveLength - (keepLast ? 1 : 0));
}

bool Cancelled(const LineSocket& s) {
    return s.cancel && s.cancel->load();
}

}  // namespace

// The helper's lambda holds its own shared pointer, so the Lookup outlives this call when the wait
// runs out. On a time-out *ip is left as it was.
bool ResolveHostWithin(const char* host, uint32_t* ip, int timeoutMs) {
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    std::thread([lookup] {
        uint32_t found = 0;
        bool ok = SocketResolveIpv4(lookup->host.c_str(), &found);
        std::lock_guard<std::mutex> hold(lookup->lock);
        lookup->found = ok;
        lookup->ip = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(lookup->lock);
    // The condition is tested before the first wait, so a helper that has already finished is
    // noticed, and a spurious wake-up does not count as an answer.
    if (!lookup->done.wait_for(hold, std::chrono::milliseconds(timeoutMs),
                               [&] { return lookup->finished; }))
        return false;
    *ip = lookup->ip;
    return lookup->found;
}

void LineBufferReset(LineBuffer& b) {
    b.receiveLength = 0;
    b.delimiter[0] = '\r';
    b.delimiter[1] = '\n';
    b.delimiterLength = 2;
    b.skippingLine = false;
}

void LineBufferSetDelimiter(LineBuffer& b, const char* text) {
    b.delimiter[0] = static_cast<uint8_t>(text[0]);
    b.delimiterLength = 1;
    if (text[0] && text[1]) {
        b.delimiter[1] = static_cast<uint8_t>(text[1]);
        b.delimiterLength = 2;
    }
}

// Takes less than n when the buffer is nearly full, so the caller must compare the result with n
// and offer the rest again after reading.
int32_t LineBufferAppend(LineBuffer& b, const uint8_t* bytes, int32_t n) {
    const int32_t room = LineSocketBufferSize - b.receiveLength;
    if (n > room) n = room;
    if (n <= 0) return 0;
    std::memcpy(b.receiveBuffer + b.receiveLength, bytes, static_cast<size_t>(n));
    b.receiveLength += n;
    return n;
}

// A result of 0 is an empty line and differs from -1, which means that no line is ready. With size
// 5 and "abcdefg" CR LF waiting, room is 4 and p is 7: the caller gets "abcd", and "efg" goes with
// its delimiter.
int32_t LineBufferReadLine(LineBuffer& b, uint8_t* buffer, int32_t size) {
    SkipCutRest(b);
    if (b.skippingLine || b.receiveLength == 0 || size <= 0) return -1;
    int32_t p = FindDelimiter(b);
    const int32_t room = size - 1;
    if (p >= 0 && p <= room) {
        std::memcpy(buffer, b.receiveBuffer, static_cast<size_t>(p));
        Drop(b, p + b.delimiterLength);
        return p;
    }
    // Without a delimiter, waiting makes sense only while the line could still fit. With room 4,
    // "abcd" and a CR are 5 bytes and pass this test: "abcd" is returned whole, and the CR is kept
    // until its LF can be skipped.
    if (p < 0 && b.receiveLength <= room) return -1;
    // Longer than the buffer: the cut line now, the rest dropped up to its
    // delimiter.
    std::memcpy(buffer, b.receiveBuffer, static_cast<size_t>(room));
    Drop(b, room);
    b.skippingLine = true;
    SkipCutRest(b);
    return room;
}

// Raw bytes are taken without regard to the delimiter or to skippingLine.
int32_t LineBufferRead(LineBuffer& b, uint8_t* buffer, int32_t size) {
    int32_t n = size < b.receiveLength ? size : b.receiveLength;
    if (n <= 0) return 0;
    std::memcpy(buffer, b.receiveBuffer, static_cast<size_t>(n));
    Drop(b, n);
    return n;
}

void LineSocketInit(LineSocket& s) {
    s.socket = InvalidSocket;
    s.state = LineSocketIdle;
    s.sendLength = 0;
    LineBufferReset(s.receive);
}

int LineSocketConnect(LineSocket& s, const char* host, const char* port) {
    if (s.state != LineSocketIdle) return 0;
    s.state = LineSocketConnecting;
    s.socket = SocketCreateTcp();
    // The port text's leading decimal digits, as a number must be.
    int32_t portValue = 0;
    // Stopping once the value exceeds 65535 keeps the product far from overflow: the largest value
    // reached is 655359, which the range check below refuses. A text such as "80a" gives 80.
    for (const char* c = port; *c >= '0' && *c <= '9' && portValue <= 65535; ++c)
        portValue = portValue * 10 + (*c - '0');
    uint32_t ip = 0;
    // The tests run from left to right, so no look-up is started without a socket and a valid
    // port.
    bool ok = s.socket != InvalidSocket && portValue > 0 && portValue <= 65535 &&
              ResolveHostWithin(host, &ip, LineSocketResolveTimeoutMs);
    if (ok) {
        s.peer.ip = ip;
        s.peer.port = static_cast<uint16_t>(portValue);
        SocketConnectResult r = SocketConnectBegin(s.socket, s.peer);
        // Waits in steps of 50 ms, so the 3000 ms limit is at most 60 waits, and a cancel is
        // noticed within about one step.
        for (int waited = 0; r == SocketConnectResult::Pending; waited += ConnectStepMs) {
            if (waited >= LineSocketConnectTimeoutMs || Cancelled(s)) {
                r = SocketConnectResult::Failed;
                break;
            }
            r = SocketConnectWait(s.socket, ConnectStepMs);
        }
        ok = r == SocketConnectResult::Connected;
    }
    // The socket is not closed here. The caller must call LineSocketClose, which also brings back
    // the idle state that another connect requires.
    if (!ok) {
        s.state = LineSocketFailed;
        return 0;
    }
    // Bytes queued before the connect are discarded, so a request must be written after it. The
    // line delimiter stays as it was set.
    s.sendLength = 0;
    s.receive.receiveLength = 0;
    s.receive.skippingLine = false;
    s.state = LineSocketConnected;
    return 1;
}

void LineSocketClose(LineSocket& s) {
    if (s.state == LineSocketIdle) return;
    SocketShutdown(s.socket);
    SocketClose(s.socket);
    s.socket = InvalidSocket;
    s.state = LineSocketIdle;
}

void LineSocketSetDelimiter(LineSocket& s, const char* text) {
    LineBufferSetDelimiter(s.receive, text);
}

LineSocketState LineSocketGetState(const LineSocket& s) {
    return static_cast<LineSocketState>(s.state);
}

int32_t LineSocketGetReceivedLength(const LineSocket& s) {
    return s.receive.receiveLength;
}

// Sends before it receives. A failure or a close changes only the state: bytes received earlier
// stay in the buffer and can still be read.
void LineSocketPoll(LineSocket& s) {
    if (s.state != LineSocketConnected) return;
    if (s.sendLength > 0) {
        int sent = SocketSend(s.socket, s.sendBuffer, s.sendLength);
        if (sent < 0) {
            s.state = LineSocketFailed;
            return;
        }
        // After a partial send the unsent bytes move to the front, where the next poll sends from
        // and LineSocketWrite appends behind them.
        s.sendLength = sent >= s.sendLength ? 0 : ShiftBufferLeft(s.sendBuffer, s.sendLength, sent);
    }
    int ready = SocketWaitReadableUs(s.socket, PollWaitUs);
    if (ready < 0) {
        s.state = LineSocketFailed;
        return;
    }
    LineBuffer& in = s.receive;
    // A full buffer receives nothing more until the caller has taken some bytes.
    if (ready == 0 || in.receiveLength >= LineSocketBufferSize) return;
    int got = SocketReceive(s.socket, in.receiveBuffer + in.receiveLength,
                            LineSocketBufferSize - in.receiveLength);
    if (got < 0) {
        // The platform's receive reports a closed peer and a reset alike;
        // either way nothing more will come, and the reading ends.
        s.state = LineSocketClosed;
        return;
    }
    in.receiveLength += got;
}

int LineSocketWrite(LineSocket& s, const uint8_t* bytes, int32_t n) {
    // Comparing n with the free space, and not sendLength + n with the size, avoids an overflow
    // for a large n.
    if (n < 0 || n > LineSocketBufferSize - s.sendLength) return 0;
    std::memcpy(s.sendBuffer + s.sendLength, bytes, static_cast<size_t>(n));
    s.sendLength += n;
    return 1;
}

int32_t LineSocketReadLine(LineSocket& s, uint8_t* buffer, int32_t size) {
    return LineBufferReadLine(s.receive, buffer, size);
}

int32_t LineSocketRead(LineSocket& s, uint8_t* buffer, int32_t size) {
    return LineBufferRead(s.receive, buffer, size);
}
