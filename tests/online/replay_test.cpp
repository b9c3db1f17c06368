// Replays: the bytes a recording writes, its flushes, its ends, and the
// playback of good, empty and damaged files into connection 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "online/console.h"
#include "online/net_game.h"
#include "online/replay.h"
#include "tests/online/net_game_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both recorder and player read this instead of the real clock. SetUp puts it back to 1000, and
// record times count from the start of the recording, so a message sent at 1250 is stored with
// time 250.
uint32_t fakeNow = 0;
uint32_t FakeClock() {
    return fakeNow;
}

// tm_year counts from 1900 and tm_mon from 0, so these fields read as 2026-12/09-07:05 in the
// start and end markers. A fixed date is what lets the tests compare marker bytes and lengths
// exactly.
bool FixedLocalTime(std::tm& t) {
    t = std::tm{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 9;
    t.tm_hour = 7;
    t.tm_min = 5;
    return true;
}

// The terminating zero is part of the payload unless nul is false, so Text("hi") is 3 bytes long.
// Record lengths in the tests count that byte.
Bytes Text(const char* s, bool nul = true) {
    Bytes b(s, s + std::strlen(s));
    if (nul) b.push_back(0);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One record: time, length and type as given, then the payload.
Bytes Record(uint32_t time, uint8_t type, const Bytes& payload) {
    // The header stores this length in two bytes, low byte first: 3000 becomes 0xB8, 0x0B. With
    // the four time bytes and the type, a header is 7 bytes.
    const size_t n = payload.size();
    Bytes r = {static_cast<uint8_t>(time),
               static_cast<uint8_t>(time >> 8),
               static_cast<uint8_t>(time >> 16),
               static_cast<uint8_t>(time >> 24),
               static_cast<uint8_t>(n),
               static_cast<uint8_t>(n >> 8),
               type};
    r.insert(r.end(), payload.begin(), payload.end());
    return r;
}

class ReplayTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::string path;
    std::vector<MapEntry> rows;

    void SetUp() override {
        char name[] = "/tmp/kestrane_replay_XXXXXX";
        // mkdtemp replaces the six X characters in place, so the name has to be a writable array
        // and not a string literal. Each test gets a folder of its own.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        path = (dir / "replay.dat").string();
        fakeNow = 1000;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A file that does not exist also reads as an empty vector, so a size of 0 means that nothing
    // has been written, not that the file is there.
    Bytes FileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // a test starts playback.
    void WriteFile(const Bytes& b) const {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // The player limit fixes the size of the closing table: each slot takes 44 bytes, so a limit
    // of 2 gives an 88-byte payload. Clock and local time are replaced before StartRecording,
    // since the start marker already uses both.
    std::unique_ptr<netgame::Peer> Recorder(int maxPlayers) {
        auto p = std::make_unique<netgame::Peer>(NetRoleServer, "", rows);
        p->players.maxPlayers = maxPlayers;
        p->net->clock = FakeClock;
        p->net->replay.path = path.c_str();
        p->net->replay.localTime = FixedLocalTime;
        return p;
    }
    // A program in replay mode as start-up leaves it.
    std::unique_ptr<netgame::Peer> Player() {
        auto p = std::make_unique<netgame::Peer>(NetRoleClient, "", rows);
        // Played records arrive through connection 0, so its slot is reset before the states are
        // set.
        NetResetSlot(*p->transport, 0);
        p->transport->netState = NetStateFailed;
        p->net->lastNetState = NetStateFailed;
        p->shell.replayMode = true;
        p->shell.screenState = ScreenStateMenu;
        p->players.maxPlayers = 12;
        p->net->clock = FakeClock;
        p->net->replay.path = path.c_str();
        return p;
    }
    static void Broadcast(netgame::Peer& p, const Bytes& payload, uint8_t type) {
        NetBroadcast(*p.transport, payload.data(), static_cast<uint16_t>(payload.size()), type, -1);
    }
    // Everything the tick put into connection 0's queue, oldest first.
    static std::vector<Bytes> Drain(netgame::Peer& p) {
        // Each entry is the type byte followed by the payload, so one vector comparison checks
        // type, length, content and order together. Draining also empties the queue, which makes
        // room for the next tick.
        std::vector<Bytes> got;
        uint8_t buffer[NetMaxPayload];
        uint16_t length = 0;
        uint8_t type = 0;
        while (NetReceive(*p.transport, buffer, &length, &type, 0))
            got.push_back(Cat({Bytes{type}, Bytes(buffer, buffer + length)}));
        return got;
    }
    // The log has a fixed number of lines, and unused ones are empty strings that are skipped
    // here. The newest message is therefore always the last element.
    static std::vector<std::string> Lines(const netgame::Peer& p) {
        std::vector<std::string> lines;
        for (int i = 0; i < MessageLogLines; ++i) {
            const char* line = LogLineOldestFirst(p.log, i);
            if (line[0]) lines.push_back(line);
        }
        return lines;
    }
};

// Two free player records as the table carries them.
Bytes FreeRecords(int count) {
    // A record is a 24-byte name field, zero-padded after the six characters of the name, plus the
    // 20 bytes below: 44 in all.
    Bytes one = Text("<none>", false);
    one.resize(24, 0);
    for (uint8_t b :
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x3C, 0, 0, 0, 0, 0, 0, 12, 0})
        one.push_back(b);
    Bytes all;
    for (int i = 0; i < count; ++i)
        all.insert(all.end(), one.begin(), one.end());
    return all;
}

TEST_F(ReplayTest, RecordingWritesMarkersBroadcastsAndTheClosingTable) {
    auto server = Recorder(2);
    ASSERT_TRUE(StartRecording(*server->net));
    EXPECT_EQ(server->shell.replayState, ReplayRecording);
    // The recording began at 1000, so this message must carry 250, stored as 0xFA, 0, 0, 0.
    fakeNow = 1250;
    // Nobody is connected: the message is recorded all the same.
    Broadcast(*server, Text("hi"), MsgChat);
    fakeNow = 1300;
    StopRecording(*server->net);
    EXPECT_EQ(server->shell.replayState, ReplayNone);
    EXPECT_EQ(server->transport->recorder, nullptr);

    // The headers are spelled out byte by byte instead of through Record, so the file layout is
    // checked independently of that helper. The order matters too: the closing table comes before
    // the end marker, and both carry 300 ms, 0x012C with the low byte first.
    const Bytes expected = Cat({
        // 0 ms, 35 bytes, chat: the start marker.
        Bytes{0x00, 0x00, 0x00, 0x00, 0x23, 0x00, 0x05},
        Text("<2026-12/09-07:05 start of record>"),
        // 250 ms, 3 bytes, chat.
        Bytes{0xFA, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05},
        Text("hi"),
        // 300 ms, two records of 44 bytes, player table.
        Bytes{0x2C, 0x01, 0x00, 0x00, 0x58, 0x00, 0x04},
        FreeRecords(2),
        Bytes{0x2C, 0x01, 0x00, 0x00, 0x21, 0x00, 0x05},
        Text("<2026-12/09-07:05 end of record>"),
    });
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ReplayTest, TheBufferIsWrittenOnlyWhenTheNextRecordWouldNotFit) {
    auto server = Recorder(2);
    ASSERT_TRUE(StartRecording(*server->net));
    // The 42-byte marker, seven whole records and one of 1953 bytes: 16380.
    for (int i = 0; i < 7; ++i)
        Broadcast(*server, Bytes(NetMaxPayload, 0x11), MsgChat);
    // The marker and seven full records make 42 + 7 * 2055 = 14427 bytes. This payload with its
    // 7-byte header adds 1953 and brings the buffer to 16380.
    Broadcast(*server, Bytes(1946, 0x22), MsgChat);
    EXPECT_EQ(server->net->replay.position, 16380);
    EXPECT_EQ(FileBytes().size(), 0u);
    // Another 2055 bytes no longer fit, so the 16380 waiting bytes go to the file first and the
    // new record then starts the emptied buffer. A record is not split between two flushes here.
    Broadcast(*server, Bytes(NetMaxPayload, 0x33), MsgChat);
    EXPECT_EQ(FileBytes().size(), 16380u);
    EXPECT_EQ(server->net->replay.position, ReplayLargestRecord);
    StopRecording(*server->net);
    // Stopping adds the last message, the table (7 + 88) and the end marker (7 + 33), then flushes
    // them all behind the first block.
    EXPECT_EQ(FileBytes().size(), 16380u + 2055u + 7u + 88u + 7u + 33u);
}

TEST_F(ReplayTest, RecAgainStopsAndAThirdRecLeavesOnlyTheNewRecording) {
    auto server = Recorder(2);
    int32_t bot = 0;
    Console console{*server->net, bot};
    // Enters the command as a player would and returns the newest log line, which sits at the
    // highest index. The same command starts or stops, depending on whether a recording is
    // running.
    auto rec = [&] {
        SetCommandLine(server->log, "rec");
        ExecuteCommand(console);
        return std::string(LogLineOldestFirst(server->log, MessageLogLines - 1));
    };
    EXPECT_EQ(rec(), "record start");
    Broadcast(*server, Text("first"), MsgChat);
    EXPECT_EQ(rec(), "record end");
    EXPECT_EQ(rec(), "record start");
    Broadcast(*server, Text("second"), MsgChat);
    EXPECT_EQ(rec(), "record end");

    const std::string marker = "<2026-12/09-07:05 start of record>";
    const Bytes file = FileBytes();
    const Bytes head =
        Cat({Record(0, MsgChat, Text(marker.c_str())), Record(0, MsgChat, Text("second"))});
    // This has to be an ASSERT: with a shorter file, the iterator range on the next line would run
    // past the end.
    ASSERT_GE(file.size(), head.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<long>(head.size())), head);
    const std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find("first"), std::string::npos);
    // Equal first and last positions mean that the marker does not occur twice, so the third
    // command replaced the old file instead of appending to it.
    EXPECT_EQ(text.find("start of record"), text.rfind("start of record"));
}

TEST_F(ReplayTest, ThePeriodicTableIsRecordedOnlyWhileARoundIsPlayed) {
    auto server = Recorder(3);
    nettest::StartServer(*server->transport, 3);
    server->Step();
    ASSERT_TRUE(StartRecording(*server->net));
    // Taken after the start marker is in the buffer, so the checks below see only what the table
    // adds.
    const size_t start = server->net->replay.position;
    server->shell.screenState = ScreenStateMenu;
    // The three calls separate the two conditions. Frame 167 on the menu and frame 168 in play
    // record nothing; frame 334, again a multiple of 167 but in play, records the table.
    server->shell.frameCounter = 167;
    ProcessServerMessages(*server->net);
    EXPECT_EQ(server->net->replay.position, start);
    server->shell.screenState = ScreenStatePlaying;
    server->shell.frameCounter = 168;
    ProcessServerMessages(*server->net);
    EXPECT_EQ(server->net->replay.position, start);
    server->shell.frameCounter = 334;
    ProcessServerMessages(*server->net);
    // One record with a 7-byte header and three 44-byte slots, 139 bytes, as the limit is 3
    // players.
    EXPECT_EQ(server->net->replay.position, start + 7 + 3 * 44);
}

TEST_F(ReplayTest, ARecordingEndsAtItsSizeCapWithALogLine) {
    auto server = Recorder(2);
    server->net->replay.sizeCap = 8000;
    ASSERT_TRUE(StartRecording(*server->net));
    // Five full messages would need 10275 bytes, above the cap of 8000. The recording ends itself
    // inside one of these broadcasts, without a call to StopRecording, and the later ones find no
    // recorder.
    for (int i = 0; i < 5; ++i)
        Broadcast(*server, Bytes(NetMaxPayload, 0x44), MsgChat);
    EXPECT_EQ(server->shell.replayState, ReplayNone);
    EXPECT_EQ(server->transport->recorder, nullptr);
    EXPECT_EQ(Lines(*server).back(), "replay file too large");
    const Bytes file = FileBytes();
    EXPECT_LE(file.size(), 8000u);
    // The marker, one message, the table and the end marker.
    EXPECT_EQ(file.size(), 42u + 2055u + 95u + 40u);
}

TEST_F(ReplayTest, AFailedFlushEndsTheRecordingOnce) {
    for (bool byStop : {false, true}) {
        SCOPED_TRACE(byStop ? "flush inside StopRecording" : "flush for a full buffer");
        auto server = Recorder(2);
        ASSERT_TRUE(StartRecording(*server->net));
        // The folder goes away after a successful start, so the failure comes only when a flush
        // tries to open the file.
        std::filesystem::remove_all(dir);
        if (byStop) {
            StopRecording(*server->net);
        } else {
            // The marker and nine full records need 18537 bytes. The buffer test above shows that
            // 18435 do not fit, so a flush is certain to happen inside this loop.
            for (int i = 0; i < 9; ++i)
                Broadcast(*server, Bytes(NetMaxPayload, 0x55), MsgChat);
            // The recording is already over at this point, and a second stop must leave the
            // cleared state and the last log line alone.
            StopRecording(*server->net);
        }
        EXPECT_EQ(server->shell.replayState, ReplayNone);
        EXPECT_EQ(server->net->replay.buffer, nullptr);
        EXPECT_EQ(server->transport->recorder, nullptr);
        EXPECT_EQ(Lines(*server).back(), "replay file open error");
        // The next pass needs the folder again, as Recorder reuses the same path.
        std::filesystem::create_directories(dir);
    }
}

TEST_F(ReplayTest, PlaybackDeliversRecordsAtTheirTimes) {
    WriteFile(Cat({Record(0, MsgChat, Text("one")), Record(100, MsgChat, Text("two")),
                   Record(100, MsgChat, Text("three")), Record(250, MsgChat, Text("four"))}));
    auto p = Player();
    StartReplay(*p->net);
    EXPECT_EQ(p->shell.replayState, ReplayPlaying);
    struct Step {
        uint32_t elapsed;
        std::vector<std::string> lines;
    };
    // 99 ms is one short of the next record, equal times arrive together in file order, and the
    // record for 250 is delivered late at 300. The end is reported only in the frame after the
    // last record.
    const Step steps[] = {
        {0, {"one"}}, {99, {}}, {100, {"two", "three"}}, {300, {"four"}}, {400, {"replay end"}}};
    // Skips what StartReplay has logged already. The offsets stay valid only while the log does
    // not wrap, which holds for the few lines of this test.
    size_t seen = Lines(*p).size();
    for (const Step& s : steps) {
        fakeNow = 1000 + s.elapsed;
        p->Step();
        const std::vector<std::string> all = Lines(*p);
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(seen), all.end()),
                  s.lines)
            << s.elapsed;
        seen = all.size();
    }
    EXPECT_EQ(p->shell.replayState, ReplayNone);
    // Only the playback ends; the program itself stays in replay mode.
    EXPECT_TRUE(p->shell.replayMode);
}

TEST_F(ReplayTest, AnEmptyFileStartsAndEndsInTheFirstFrame) {
    WriteFile({});
    auto p = Player();
    StartReplay(*p->net);
    EXPECT_EQ(p->shell.replayState, ReplayPlaying);
    p->Step();
    EXPECT_EQ(Lines(*p), (std::vector<std::string>{"replay start", "replay end"}));
    EXPECT_EQ(p->shell.replayState, ReplayNone);
    // A further frame must not log the end a second time.
    p->Step();
    EXPECT_EQ(Lines(*p).size(), 2u);
}

TEST_F(ReplayTest, AMissingFileLeavesReplayOff) {
    auto p = Player();
    StartReplay(*p->net);
    // The start line is logged before the file is opened, so it appears even though the opening
    // fails.
    EXPECT_EQ(Lines(*p), (std::vector<std::string>{"replay start", "replay file open error"}));
    EXPECT_EQ(p->shell.replayState, ReplayNone);
    EXPECT_EQ(p->net->replay.buffer, nullptr);
    p->Step();
    EXPECT_EQ(Lines(*p).size(), 2u);
}

TEST_F(ReplayTest, FiftyRecordsAtTimeZeroAllArriveOverTwoFrames) {
    std::vector<Bytes> records;
    Bytes file;
    for (int i = 0; i < 50; ++i) {
        records.push_back(Cat({Bytes{MsgChat}, Text(("m" + std::to_string(i)).c_str())}));
        file = Cat({file, Record(0, MsgChat, Text(("m" + std::to_string(i)).c_str()))});
    }
    WriteFile(file);
    auto p = Player();
    StartReplay(*p->net);
    ReplayTick(*p->net);
    std::vector<Bytes> got = Drain(*p);
    // All 50 records are due at once, but the queue takes only NetQueueCapacity of them. The rest
    // must wait for the next tick and not be dropped.
    EXPECT_EQ(got.size(), static_cast<size_t>(NetQueueCapacity));
    ReplayTick(*p->net);
    for (Bytes& b : Drain(*p))
        got.push_back(b);
    EXPECT_EQ(got, records);
    EXPECT_EQ(p->shell.replayState, ReplayPlaying);
    // The last records left the player in its playing state, so it takes one more tick to find the
    // file exhausted.
    ReplayTick(*p->net);
    EXPECT_EQ(p->shell.replayState, ReplayNone);
}

TEST_F(ReplayTest, LargeFilesArriveWholeAcrossRefills) {
    std::vector<Bytes> records;
    Bytes file;
    for (int i = 0; i < 30; ++i) {
        // Each payload is one byte shorter than the one before, so record boundaries fall at
        // shifting offsets, and the fill byte tells which record arrived. The file is 61215 bytes,
        // several buffers long.
        Bytes payload(static_cast<size_t>(NetMaxPayload - i), static_cast<uint8_t>(i));
        records.push_back(Cat({Bytes{MsgText}, payload}));
        file = Cat({file, Record(static_cast<uint32_t>(i), MsgText, payload)});
    }
    WriteFile(file);
    auto p = Player();
    StartReplay(*p->net);
    // The record times run from 0 to 29, so after this every record is due and only queue and
    // buffer limits spread them over frames.
    fakeNow += 100;
    std::vector<Bytes> got;
    for (int frame = 0; frame < 4 && p->shell.replayState == ReplayPlaying; ++frame) {
        ReplayTick(*p->net);
        for (Bytes& b : Drain(*p))
            got.push_back(b);
    }
    EXPECT_EQ(got, records);
    EXPECT_EQ(p->shell.replayState, ReplayNone);
}

TEST_F(ReplayTest, MalformedReplayFilesEndPlaybackCleanly) {
    const Bytes good = Record(0, MsgChat, Text("good"));
    // The payload is complete here; what is invalid is the length itself, as 3000 is above the
    // 2048 of NetMaxPayload.
    Bytes overlong = Record(0, MsgChat, Bytes(3000, 'x'));
    Bytes cut = Record(0, MsgChat, Bytes(100, 'y'));
    // Leaves the header, which still promises 100 bytes, and only 40 bytes of payload.
    cut.resize(7 + 40);
    // Records up to 3 bytes before the first buffer's end, then one cut short
    // that the refill has to complete.
    Bytes filler;
    for (int i = 0; i < 7; ++i)
        filler = Cat({filler, Record(0, MsgText, Bytes(NetMaxPayload, 'f'))});
    // The good record takes 12 bytes, seven full ones 14385 and this one 1984, 16381 together. The
    // header of the next record is therefore split by the end of the buffer.
    filler = Cat({filler, Record(0, MsgText, Bytes(1977, 'g'))});
    Bytes bigCut = Record(0, MsgText, Bytes(NetMaxPayload, 'z'));
    bigCut.resize(1000);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"length 3000", Cat({good, overlong})},
        {"5-byte tail", Cat({good, Bytes{0, 0, 0, 0, 3}})},
        {"cut payload", Cat({good, cut})},
        {"cut after a refill", Cat({good, filler, bigCut})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.file);
        auto p = Player();
        StartReplay(*p->net);
        std::vector<Bytes> got;
        for (int frame = 0; frame < 3; ++frame) {
            ReplayTick(*p->net);
            for (Bytes& b : Drain(*p))
                got.push_back(b);
        }
        ASSERT_FALSE(got.empty());
        // A damaged record must not cost the valid ones in front of it.
        EXPECT_EQ(got.front(), Cat({Bytes{MsgChat}, Text("good")}));
        EXPECT_EQ(p->shell.replayState, ReplayNone);
        EXPECT_EQ(p->net->replay.buffer, nullptr);
        const std::vector<std::string> lines = Lines(*p);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "replay file damaged");
        EXPECT_EQ(lines.back(), "replay end");
    }
}

TEST_F(ReplayTest, MalformedFileThatShrinksDuringPlaybackEndsCleanly) {
    Bytes file;
    for (int i = 0; i < 30; ++i)
        file = Cat({file, Record(0, MsgText, Bytes(NetMaxPayload, static_cast<uint8_t>(i)))});
    WriteFile(file);
    auto p = Player();
    StartReplay(*p->net);
    // Cuts the file from 61650 to 20000 bytes after playback has begun, so a size taken at the
    // start no longer holds. Nine whole records end at 18495, and the remaining 1505 bytes are
    // part of a tenth.
    std::filesystem::resize_file(path, 20000);
    size_t got = 0;
    for (int frame = 0; frame < 4; ++frame) {
        ReplayTick(*p->net);
        got += Drain(*p).size();
    }
    // Every whole record before the cut arrives.
    EXPECT_EQ(got, 20000u / 2055u);
    EXPECT_EQ(p->shell.replayState, ReplayNone);
    EXPECT_EQ(Lines(*p).back(), "replay end");
}

}  // namespace
