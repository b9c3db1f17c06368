// Recording and playback of replay.dat.
#include "online/replay.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/util/buffer_text.h"
#include "online/net_game.h"
#include "platform/byte_reader.h"

namespace {

// Writes broadcast messages to a record file and later feeds them back into a connection's
// incoming queue at the pace they were recorded. Both directions share g.replay with its one
// buffer and `position`, and replayState decides which of them may use it. While recording,
// StartRecording hooks the recorder into the transport, RecordMessage gathers records and
// FlushRecording appends them; StopRecording adds the closing records and releases the buffer. For
// playback, StartReplay measures the file and fills the buffer, then ReplayTick hands over due
// records and calls RefillReplayBuffer before one could be cut off.
constexpr uint32_t ReplayWhite = 0xFFFFFFFFu;

void PutLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Ends a recording once: the buffer goes, NetBroadcast stops recording.
void EndRecording(NetGame& g) {
    g.replay.buffer.reset();
    g.replay.position = 0;
    g.replay.closing = false;
    if (g.transport.recorder == &g.replay.recorder) g.transport.recorder = nullptr;
    g.shell.replayState = ReplayNone;
}

void ReleasePlayback(NetGame& g) {
    g.replay.buffer.reset();
    g.replay.position = g.replay.fill = 0;
    g.shell.replayState = ReplayNone;
}

bool FileHasUnreadBytes(const Replay& r) {
    return r.fileOffset < r.fileSize;
}

}  // namespace

bool SystemLocalTime(std::tm& out) {
    const std::time_t now = std::time(nullptr);
    return localtime_r(&now, &out) != nullptr;
}

void ReplayRecorder::RecordMessage(const uint8_t* payload, uint16_t length, uint8_t type) {
    if (game) ::RecordMessage(*game, payload, length, type);
}

bool StartRecording(NetGame& g) {
    Replay& r = g.replay;
    // Opening with "wb" empties an old file, which matters because every later flush only appends;
    // it also shows at once whether the path can be written.
    std::FILE* file = std::fopen(r.path, "wb");
    if (!file) return false;
    std::fclose(file);
    r.buffer.reset(new (std::nothrow) uint8_t[ReplayBufferSize]);
    if (!r.buffer) return false;
    r.position = 0;
    r.written = 0;
    r.closing = false;
    r.startTime = NetNow(g);
    g.shell.replayState = ReplayRecording;
    r.recorder.game = &g;
    g.transport.recorder = &r.recorder;
    // The marker goes through RecordMessage, which drops everything until the state and the buffer
    // are set, so it has to come last.
    RecordMarker(g, "start of record");
    return true;
}

bool FlushRecording(NetGame& g) {
    Replay& r = g.replay;
    std::FILE* file = std::fopen(r.path, "ab");
    if (!file) {
        AddLogLineColored(g.log, "replay file open error", ReplayWhite);
        EndRecording(g);
        return false;
    }
    const size_t want = static_cast<size_t>(r.position);
    const bool whole = std::fwrite(r.buffer.get(), 1, want, file) == want;
    // Buffered bytes may reach the file only at fclose, so its result counts as much as that of
    // fwrite.
    const bool closed = std::fclose(file) == 0;
    if (!whole || !closed) {
        AddLogLineColored(g.log, "replay file write error", ReplayWhite);
        EndRecording(g);
        return false;
    }
    r.written += r.position;
    r.position = 0;
    return true;
}

void RecordMessage(NetGame& g, const uint8_t* payload, uint16_t length, uint8_t type) {
    Replay& r = g.replay;
    if (g.shell.replayState != ReplayRecording || !r.buffer || length > NetMaxPayload) return;
    const int32_t size = ReplayRecordHeaderSize + length;
    // The closing table and marker always fit in the room kept below the cap.
    if (!r.closing && r.written + r.position + size + 2 * ReplayLargestRecord > r.sizeCap) {
        // StopRecording calls back into RecordMessage for its closing records; `closing` then
        // skips this check, so the nesting ends there. The record that hit the cap is dropped.
        // With payloads of up to 2048 bytes the reserve is 2 * 2055 = 4110 bytes.
        AddLogLineColored(g.log, "replay file too large", ReplayWhite);
        StopRecording(g);
        return;
    }
    // A flush moves `position` back to 0, so `at` is worked out after it. A record of 100 bytes
    // with 16300 already buffered would make 16400 and forces one.
    if (r.position + size > ReplayBufferSize && !FlushRecording(g)) return;
    uint8_t* at = r.buffer.get() + r.position;
    // Unsigned subtraction keeps the time right even if the clock wraps during the recording.
    PutLe(at, NetNow(g) - r.startTime, 4);
    PutLe(at + 4, length, 2);
    at[6] = type;
    if (length > 0) std::memcpy(at + ReplayRecordHeaderSize, payload, length);
    r.position += size;
}

void RecordMarker(NetGame& g, const char* word) {
    std::tm t{};
    // Without a usable time source the marker is still written, with the fields of a zeroed tm:
    // year 1900, month 01, day 00.
    if (!g.replay.localTime || !g.replay.localTime(t)) t = std::tm{};
    char text[96];
    const int n = std::snprintf(text, sizeof text, "<%d-%02d/%02d-%02d:%02d %s>", t.tm_year + 1900,
                                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, word);
    if (n < 0) return;
    const size_t length = std::strlen(text) + 1;
    RecordMessage(g, reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(length),
                  MsgChat);
}

void RecordPlayerTable(NetGame& g) {
    MsgFrame f;
    EncodePlayers(g, MsgPlayerTable, PlayerLimit(g), f);
    RecordMessage(g, f.payload, f.length, f.type);
}

void StopRecording(NetGame& g) {
    Replay& r = g.replay;
    if (g.shell.replayState != ReplayRecording) return;
    r.closing = true;
    RecordPlayerTable(g);
    RecordMarker(g, "end of record");
    // A flush that fails has ended the recording already.
    if (g.shell.replayState != ReplayRecording) return;
    if (r.position > 0 && !FlushRecording(g)) return;
    EndRecording(g);
}

void StartReplay(NetGame& g) {
    Replay& r = g.replay;
    g.shell.replayState = ReplayNone;
    AddLogLineColored(g.log, "replay start", ReplayWhite);
    std::FILE* file = std::fopen(r.path, "rb");
    if (!file) {
        AddLogLineColored(g.log, "replay file open error", ReplayWhite);
        return;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::fclose(file);
    if (size < 0) {
        AddLogLineColored(g.log, "replay file open error", ReplayWhite);
        return;
    }
    r.fileSize = size;
    r.buffer.reset(new (std::nothrow) uint8_t[ReplayBufferSize]);
    if (!r.buffer) {
        AddLogLineColored(g.log, "replay start error", ReplayWhite);
        return;
    }
    r.position = r.fill = 0;
    r.fileOffset = 0;
    g.shell.replayState = ReplayPlaying;
    if (!RefillReplayBuffer(g)) return;
    // Taken after the first read, so the time spent loading does not count as elapsed.
    r.startTime = NetNow(g);
}

bool RefillReplayBuffer(NetGame& g) {
    Replay& r = g.replay;
    if (r.position > 0) {
        r.fill = ShiftBufferLeft(r.buffer.get(), r.fill, r.position);
        if (r.fill < 0) r.fill = 0;
        r.position = 0;
    }
    std::FILE* file = std::fopen(r.path, "rb");
    if (!file) {
        AddLogLineColored(g.log, "replay file open error", ReplayWhite);
        ReleasePlayback(g);
        return false;
    }
    const size_t room = static_cast<size_t>(ReplayBufferSize - r.fill);
    size_t got = 0;
    if (std::fseek(file, static_cast<long>(r.fileOffset), SEEK_SET) == 0)
        got = std::fread(r.buffer.get() + r.fill, 1, room, file);
    std::fclose(file);
    const int64_t left = r.fileSize - r.fileOffset;
    // A read is short only when measured against what the file should still hold: with 500 bytes
    // left and room for 9000, 500 is a full read.
    const size_t expected = left < static_cast<int64_t>(room) ? static_cast<size_t>(left) : room;
    r.fill += static_cast<int32_t>(got);
    r.fileOffset += static_cast<int64_t>(got);
    // The file shrank since it was measured: it ends here, and what the
    // buffer holds is still played.
    if (got < expected) r.fileSize = r.fileOffset;
    return true;
}

void ReplayTick(NetGame& g) {
    Replay& r = g.replay;
    if (g.shell.replayState != ReplayPlaying || !r.buffer) return;
    if (!FileHasUnreadBytes(r) && r.position >= r.fill) {
        EndReplay(g);
        return;
    }
    const uint32_t elapsed = NetNow(g) - r.startTime;
    for (;;) {
        ByteReader record(r.buffer.get() + r.position, static_cast<size_t>(r.fill - r.position));
        const uint32_t time = record.U32();
        const uint16_t length = record.U16();
        const uint8_t type = record.U8();
        const bool whole = record.Ok() && length <= NetMaxPayload && record.Has(length);
        if (!whole) {
            // Part of a record may still be in the file.
            if (FileHasUnreadBytes(r) && r.position > 0) {
                // Refilling sets `position` to 0, so the same record is tried at most once more; a
                // bad length cannot keep this loop going.
                if (!RefillReplayBuffer(g)) return;
                continue;
            }
            // Reached when a refill found the file shorter than measured and nothing is left. That
            // is an end, not damage, and the check at the top of the next tick ends playback.
            if (r.position >= r.fill && !FileHasUnreadBytes(r)) return;
            AddLogLineColored(g.log, "replay file damaged", ReplayWhite);
            EndReplay(g);
            return;
        }
        // The first record not yet due ends the tick; those behind it were recorded no earlier.
        if (time > elapsed) return;
        // A full queue keeps the record for the next frame.
        if (!NetPlaceReceived(g.transport, 0, record.Here(), length, type)) return;
        r.position += ReplayRecordHeaderSize + length;
        // Refills while the rest could still be shorter than one largest record, so the next
        // record normally lies whole in the buffer.
        if (FileHasUnreadBytes(r) && r.fill - r.position < ReplayLargestRecord + 1) {
            if (!RefillReplayBuffer(g)) return;
        } else if (r.position >= r.fill) {
            return;
        }
    }
}

void EndReplay(NetGame& g) {
    if (g.shell.replayState != ReplayPlaying) return;
    AddLogLineColored(g.log, "replay end", ReplayWhite);
    ReleasePlayback(g);
}
