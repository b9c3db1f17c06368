// LineSocket: the small buffered TCP client of the lobby exchanges. Each
// exchange keeps one on its own thread's stack: connect (name look-up and
// connect bounded in time), queue bytes, poll (send what the socket takes,
// receive what waits), and take lines or raw bytes from the front.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/socket.h"

enum LineSocketState : int32_t {
    LineSocketIdle = 0,
    LineSocketConnecting = 1,
    LineSocketConnected = 2,
    LineSocketClosed = 3,  // the peer closed the connection
    LineSocketFailed = 4,
};

constexpr int32_t LineSocketBufferSize = 32768;
// How long a name look-up and a connect may take; a lobby that does not
// answer in that time counts as unreachable.
constexpr int LineSocketResolveTimeoutMs = 3000;
constexpr int LineSocketConnectTimeoutMs = 3000;

// Received bytes not yet taken, and how lines are cut from them. The line
// socket receives into one; the lobby reply's reader is fed one from chunks.
struct LineBuffer {
    uint8_t receiveBuffer[LineSocketBufferSize];
    int32_t receiveLength = 0;
    uint8_t delimiter[2] = {'\r', '\n'};
    int32_t delimiterLength = 2;
    // Set after a line was cut at the caller's buffer: the rest of it, up to
    // its delimiter, is dropped by the following reads.
    bool skippingLine = false;
};

// Empties the buffer; the delimiter becomes CR LF.
void LineBufferReset(LineBuffer& b);
void LineBufferSetDelimiter(LineBuffer& b, const char* text);
// Appends as many of `n` bytes as fit; their number.
int32_t LineBufferAppend(LineBuffer& b, const uint8_t* bytes, int32_t n);
// Takes the first line (without its delimiter, no terminator added) into
// `buffer`: its length, or -1 when no line can be taken yet. A line that does
// not fit in `size` - 1 bytes is cut there, and the rest of it up to its
// delimiter is dropped as it arrives, so a long line can never block the
// reading.
int32_t LineBufferReadLine(LineBuffer& b, uint8_t* buffer, int32_t size);
// Takes up to `size` raw bytes from the front; their number.
int32_t LineBufferRead(LineBuffer& b, uint8_t* buffer, int32_t size);

struct LineSocket {
    SocketHandle socket = InvalidSocket;
    SocketAddress peer;
    int32_t state = LineSocketIdle;
    uint8_t sendBuffer[LineSocketBufferSize];
    int32_t sendLength = 0;
    LineBuffer receive;
    // When set and true, a connect in progress gives up (the program ends).
    const std::atomic<bool>* cancel = nullptr;
};

void LineSocketInit(LineSocket& s);
// Only from the idle state. The host is a dotted IPv4 address or a name (the
// first IPv4 address is used); the port a decimal text. 1 when connected,
// else 0 with the state failed.
int LineSocketConnect(LineSocket& s, const char* host, const char* port);
// Shuts the connection down and closes it; the state goes back to idle.
void LineSocketClose(LineSocket& s);
// The first one or two bytes of `text` become the line delimiter.
void LineSocketSetDelimiter(LineSocket& s, const char* text);
LineSocketState LineSocketGetState(const LineSocket& s);
int32_t LineSocketGetReceivedLength(const LineSocket& s);
// Sends what the socket takes of the queued bytes, then waits at most 100
// microseconds for bytes to receive and takes what fits.
void LineSocketPoll(LineSocket& s);
// Queues `n` bytes; 0 (and nothing queued) when they would not fit.
int LineSocketWrite(LineSocket& s, const uint8_t* bytes, int32_t n);
// LineBufferReadLine and LineBufferRead on the received bytes.
int32_t LineSocketReadLine(LineSocket& s, uint8_t* buffer, int32_t size);
int32_t LineSocketRead(LineSocket& s, uint8_t* buffer, int32_t size);

// Resolves a host text within `timeoutMs`. The look-up runs on a helper that
// is abandoned when it takes longer (the system resolver has no time-out of
// its own), so the caller is never held past the bound.
bool ResolveHostWithin(const char* host, uint32_t* ip, int timeoutMs);
