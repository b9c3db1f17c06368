// Replays: a server records what it broadcasts into replay.dat, and the
// program started with the letter `r` plays that file back into connection 0
// as if the recording server were sending it.
//
// replay.dat is a plain run of records, no header, little-endian:
//   u32 milliseconds since the recording started, u16 payload length
//   (0 to 2048), u8 message type, the payload.
// Besides every broadcast message a recording holds a "start of record"
// marker, the player table every 167th frame while a round is played, and at
// its end the player table and an "end of record" marker. A marker is a chat
// message "<YYYY-MM/DD-hh:mm word>" with its NUL, so playback shows it in the
// message log.
//
// Recording collects records in a 16384-byte buffer and appends it to the file
// when the next record would not fit; playback reads the file in pieces of up
// to 16384 bytes. The file is opened and closed for every flush and refill.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "online/net_transport.h"

struct NetGame;

constexpr int32_t ReplayBufferSize = 16384;
constexpr int32_t ReplayRecordHeaderSize = 7;
constexpr int32_t ReplayLargestRecord = ReplayRecordHeaderSize + NetMaxPayload;
constexpr const char* ReplayFilePath = "./replay.dat";
// A recording ends by itself before the file would grow past this size.
constexpr int64_t ReplayFileSizeCap = int64_t{64} * 1024 * 1024;
// Frames between the periodic player tables of a recording.
constexpr int32_t ReplayTableInterval = 167;

// Fills `out` with the local date and time; false when it cannot.
using LocalTimeSource = bool (*)(std::tm& out);
bool SystemLocalTime(std::tm& out);

// What NetBroadcast calls while a replay is being recorded.
struct ReplayRecorder final : NetRecorder {
    NetGame* game = nullptr;
    void RecordMessage(const uint8_t* payload, uint16_t length, uint8_t type) override;
};

// The working data of a recording or a playback; valid while the shell's
// replayState is not ReplayNone.
struct Replay {
    // Where the file lies and how large a recording may grow; tests change
    // them.
    const char* path = ReplayFilePath;
    int64_t sizeCap = ReplayFileSizeCap;
    LocalTimeSource localTime = SystemLocalTime;

    std::unique_ptr<uint8_t[]> buffer;
    // Recording: bytes used in the buffer. Playback: the next record.
    int32_t position = 0;
    // Playback: valid bytes in the buffer, how far the file has been read,
    // and its size measured at the start.
    int32_t fill = 0;
    int64_t fileOffset = 0;
    int64_t fileSize = 0;
    uint32_t startTime = 0;
    // Recording: bytes already appended to the file.
    int64_t written = 0;
    // Set while StopRecording adds the closing records, which the size cap
    // leaves room for.
    bool closing = false;
    ReplayRecorder recorder;
};

// The console's "rec": empties the file, then records. False when the file
// cannot be created or the buffer obtained.
bool StartRecording(NetGame& g);
// Adds the player table and the end marker, writes what is buffered and ends
// the recording. Nothing while not recording.
void StopRecording(NetGame& g);
// One record with the time since the recording started.
void RecordMessage(NetGame& g, const uint8_t* payload, uint16_t length, uint8_t type);
void RecordMarker(NetGame& g, const char* word);
// The first maxPlayers player records as MsgPlayerTable.
void RecordPlayerTable(NetGame& g);
// Appends the buffer to the file; on failure the recording ends. False then.
bool FlushRecording(NetGame& g);

// Replay mode's start: "replay start", then playback from the first record;
// on any failure replayState stays ReplayNone.
void StartReplay(NetGame& g);
// Moves the unread bytes to the buffer's start and reads on from the file.
// False when playback has ended.
bool RefillReplayBuffer(NetGame& g);
// Once a frame while playing: hands every record that is due to connection
// 0's incoming queue. When the queue is full it stops and goes on next frame.
// A damaged or cut record ends playback.
void ReplayTick(NetGame& g);
// "replay end"; the program stays in replay mode.
void EndReplay(NetGame& g);
