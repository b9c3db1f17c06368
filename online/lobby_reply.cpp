// The lobby list reply, line by line.
#include "online/lobby_reply.h"

#include <cstring>
#include <string>

#include "platform/system_font.h"

namespace {

// Turns the bytes of a lobby's list reply into a message, a wait and server entries, and makes
// lobby texts fit to show. StartLobbyListReader comes first; each FeedLobbyListReply then passes
// its chunk through the line buffer and hands every finished line to TakeLine, which reads it
// according to the phase and moves the phase forward, never back. All that lasts between chunks is
// in the reader. The splitting and parsing of a single line keep no state, so the loader of the
// saved list can share the splitter.
bool Contains(const char* line, int32_t length, const char* word) {
    const int32_t n = static_cast<int32_t>(std::strlen(word));
    for (int32_t i = 0; i + n <= length; ++i)
        if (std::memcmp(line + i, word, static_cast<size_t>(n)) == 0) return true;
    return false;
}

// The byte is unsigned because CP932 bytes from 0x80 up are negative in a signed char and would
// pass as below 0x20.
bool IsControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

bool CopyField(char* out, int32_t size, const char* from, int32_t length) {
    // One byte is kept for the terminator: a slot of 6 takes 5 characters and refuses 6. An empty
    // field is accepted.
    if (length > size - 1) return false;
    std::memcpy(out, from, static_cast<size_t>(length));
    out[length] = '\0';
    return true;
}

void TakeLine(LobbyListReader& r, const char* line, int32_t length) {
    LobbyListReply& reply = r.reply;
    switch (r.phase) {
        case LobbyReplyPhase::Header:
            // The first digit of the status is enough: "HTTP/1.1 404" holds "HTTP/1.1 4".
            if (Contains(line, length, "HTTP/1.0 4") || Contains(line, length, "HTTP/1.0 5") ||
                Contains(line, length, "HTTP/1.1 4") || Contains(line, length, "HTTP/1.1 5")) {
                reply.lobbyError = true;
                r.phase = LobbyReplyPhase::Done;
            } else if (length == 0) {
                // The body's lines end with a bare LF; a CR before it stays.
                LineBufferSetDelimiter(r.lines, "\n");
                r.phase = LobbyReplyPhase::Message;
            }
            break;
        case LobbyReplyPhase::Message: {
            int32_t kept = 0;
            // This also drops the CR that a body line ended by CR LF still carries.
            for (int32_t i = 0; i < length && kept < LobbyLineSize - 1; ++i)
                if (!IsControl(static_cast<uint8_t>(line[i]))) reply.message[kept++] = line[i];
            reply.message[kept] = '\0';
            reply.hasMessage = true;
            r.phase = LobbyReplyPhase::Wait;
            break;
        }
        case LobbyReplyPhase::Wait:
            reply.wait = ParseLobbyWait(line, length);
            reply.hasWait = true;
            r.phase = LobbyReplyPhase::Servers;
            break;
        case LobbyReplyPhase::Servers: {
            // The index stays in range because the phase turns to Done as soon as the count
            // reaches LobbyServerMax.
            LobbyServerEntry& entry = reply.servers[reply.serverCount];
            // A line cut at the line buffer is longer than any three fields
            // can be: refused like a field that does not fit.
            LobbyLineSplit split = length >= LobbyLineSize - 1
                                       ? LobbyLineSplit::FieldTooLong
                                       : SplitLobbyServerLine(line, length, entry);
            // A line without two '&' ends the whole list, while one with an oversized field is
            // only skipped and reading goes on.
            if (split == LobbyLineSplit::NoAmpersand) {
                entry = LobbyServerEntry{};
                r.phase = LobbyReplyPhase::Done;
            } else if (split == LobbyLineSplit::FieldTooLong) {
                entry = LobbyServerEntry{};
            } else if (++reply.serverCount == LobbyServerMax) {
                r.phase = LobbyReplyPhase::Done;
            }
            break;
        }
        case LobbyReplyPhase::Done:
            break;
    }
}

}  // namespace

LobbyLineSplit SplitLobbyServerLine(const char* line, int32_t length, LobbyServerEntry& entry) {
    const char* first =
        static_cast<const char*>(std::memchr(line, '&', static_cast<size_t>(length)));
    if (!first) return LobbyLineSplit::NoAmpersand;
    const char* rest = first + 1;
    // In "host&8000&Hi", 12 characters long, the first '&' is at 4, so 7 remain; the second is at
    // 9, which leaves 2 for the text.
    const int32_t restLength = length - static_cast<int32_t>(rest - line);
    const char* second =
        static_cast<const char*>(std::memchr(rest, '&', static_cast<size_t>(restLength)));
    if (!second) return LobbyLineSplit::NoAmpersand;
    const char* text = second + 1;
    const int32_t textLength = length - static_cast<int32_t>(text - line);
    // Filled apart from `entry`, so a refused line leaves the caller's entry as it was.
    LobbyServerEntry parsed;
    if (!CopyField(parsed.address, LobbyAddressSize, line, static_cast<int32_t>(first - line)) ||
        !CopyField(parsed.port, LobbyPortSize, rest, static_cast<int32_t>(second - rest)) ||
        !CopyField(parsed.text, LobbyTextSize, text, textLength))
        return LobbyLineSplit::FieldTooLong;
    entry = parsed;
    return LobbyLineSplit::Ok;
}

int32_t ParseLobbyWait(const char* text, int32_t length) {
    int32_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int32_t value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the product small: "99999" goes 9, 99, 999, then 3600
        // and again 3600.
        if (value > LobbyWaitMax) value = LobbyWaitMax;  // never overflows
    }
    return negative ? 0 : value;
}

void LobbyDisplayText(const char* text, int32_t length, char* out, int32_t size) {
    if (size <= 0) return;
    char kept[LobbyLineSize];
    int32_t n = 0;
    // Dropping bytes before the conversion cannot split a CP932 pair, since no second byte of a
    // pair is a control byte.
    for (int32_t i = 0; i < length && n < LobbyLineSize - 1; ++i)
        if (!IsControl(static_cast<uint8_t>(text[i]))) kept[n++] = text[i];
    const std::string utf8 = Cp932ToUtf8(kept, static_cast<size_t>(n));
    int32_t end = static_cast<int32_t>(utf8.size());
    if (end > size - 1) {
        // utf8[end] is the first byte left out. With size 6 and "abc" plus a three-byte character,
        // end goes from 5 back to 3 and "abc" remains.
        end = size - 1;
        // Back to the start of a UTF-8 sequence so no character is halved.
        while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80)
            --end;
    }
    std::memcpy(out, utf8.data(), static_cast<size_t>(end));
    out[end] = '\0';
}

void StartLobbyListReader(LobbyListReader& reader) {
    LineBufferReset(reader.lines);
    reader.phase = LobbyReplyPhase::Header;
    reader.reply = LobbyListReply{};
}

bool FeedLobbyListReply(LobbyListReader& reader, const uint8_t* bytes, int32_t n) {
    char line[LobbyLineSize];
    while (reader.phase != LobbyReplyPhase::Done) {
        // The buffer may take only part of the chunk, so the loop takes turns between filling it
        // and emptying it of lines.
        const int32_t taken = LineBufferAppend(reader.lines, bytes, n);
        bytes += taken;
        n -= taken;
        bool gotLine = false;
        int32_t length;
        while (reader.phase != LobbyReplyPhase::Done &&
               (length = LineBufferReadLine(reader.lines, reinterpret_cast<uint8_t*>(line),
                                            LobbyLineSize)) >= 0) {
            TakeLine(reader, line, length);
            gotLine = true;
        }
        // An unfinished line stays in the buffer and is completed by the next call.
        if (n == 0) break;
        // Full and no line to take: nothing more can be read.
        if (!gotLine && taken == 0) reader.phase = LobbyReplyPhase::Done;
    }
    return reader.phase != LobbyReplyPhase::Done;
}
