// The lobby's reply reader over every way a reply can be split into reads,
// the line buffer's cut, the exact request lines and the two lobby files.
#include "online/lobby_reply.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "online/lobby_client.h"
#include "online/lobby_files.h"

namespace {

// Feeds scripted byte strings to the reply reader and line buffer, and compares what they extract
// with hand-written expectations. Cases pairs each reply with the values it should yield; Check
// compares those with the reader's reply struct after each way of cutting the bytes. A reader must
// be restarted before each run because it carries partial lines and parsed fields between feeds.
// Later tests build request lines in a caller's buffer and round-trip the list, wait and host
// files through a temporary folder made and removed per test. Ok10 ends in the empty line, so
// whatever is appended to it is body.
const std::string Ok10 = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

// One reply and what the reader should hold after its last byte. The servers are kept as joined
// strings so that one vector comparison covers their count, order and all three fields.
struct ReplyCase {
    const char* why;
    std::string bytes;
    bool error;
    std::string message;               // "" when none was read
    int wait;                          // -1 when none was read
    std::vector<std::string> servers;  // "address|port|text"
};

// Line i has address "s" + i, port 1000 + i and text "name " + i, so Servers(1) is "s0&1000&name
// 0" and a line feed. ServerNames must follow the same pattern, as it gives the expected result.
std::string Servers(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "s" + std::to_string(i) + "&" + std::to_string(1000 + i) + "&name " +
             std::to_string(i) + "\n";
    return s;
}

std::vector<std::string> ServerNames(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("s" + std::to_string(i) + "|" + std::to_string(1000 + i) + "|name " +
                    std::to_string(i));
    return v;
}

std::vector<ReplyCase> Cases() {
    std::vector<ReplyCase> c;
    c.push_back({"the normal reply",
                 Ok10 + "Welcome\n30\ns1&1092&my server (E/10)\n",
                 false,
                 "Welcome",
                 30,
                 {"s1|1092|my server (E/10)"}});
    // List lines are split at the line feed alone, so the CR counts as text; in the message it is
    // dropped like other control bytes. The second & ends the port, so a later one belongs to the
    // text.
    c.push_back({"CR LF body lines: the CR stays in a list text, not in the message",
                 Ok10 + "Welcome\r\n30\r\ns1&1092&x&y\r\n",
                 false,
                 "Welcome",
                 30,
                 {"s1|1092|x&y\r"}});
    c.push_back({"twelve servers list the first ten", Ok10 + "m\n5\n" + Servers(12), false, "m", 5,
                 ServerNames(10)});
    // A line counts only once its line feed has come. The last line here is well formed, yet it
    // may be half of a longer one, so it is left out.
    c.push_back({"no final LF: the last line is not listed",
                 Ok10 + "m\n5\n" + Servers(2) + "s9&9&last", false, "m", 5, ServerNames(2)});
    // A missing separator is treated as the end of the list, not as one bad line: "s7" after it is
    // well formed and still isn't listed. An oversized field, in contrast, costs only its own
    // line.
    c.push_back({"a line without its second & ends the list",
                 Ok10 + "m\n5\n" + Servers(1) + "bad&line\n" + "s7&7&after\n", false, "m", 5,
                 ServerNames(1)});
    c.push_back({"a 2000-byte server line is refused, the next one listed",
                 Ok10 + "m\n5\n" + "a&1&" + std::string(2000, 'x') + "\n" + Servers(1), false, "m",
                 5, ServerNames(1)});
    // The cut keeps 1023 bytes and drops the rest up to the line feed. Without that drop, the
    // leftover 977 bytes would be taken for the wait line and the 7 would be lost.
    c.push_back({"a 2000-byte message is cut at the line buffer",
                 Ok10 + std::string(2000, 'w') + "\n7\n",
                 false,
                 std::string(1023, 'w'),
                 7,
                 {}});
    // Each of the three lines breaks one limit by a single character: 128 for the address, 6 for
    // the port, 256 for the text. The good line after them shows that reading goes on.
    c.push_back({"fields over their size refuse the line",
                 Ok10 + "m\n5\n" + std::string(128, 'a') + "&1&t\n" + "a&123456&t\n" + "a&1&" +
                     std::string(256, 't') + "\n" + Servers(1),
                 false, "m", 5, ServerNames(1)});
    c.push_back({"fields at their size fit",
                 Ok10 + "m\n5\n" + std::string(127, 'a') + "&65535&" + std::string(255, 't') + "\n",
                 false,
                 "m",
                 5,
                 {std::string(127, 'a') + "|65535|" + std::string(255, 't')}});
    // Twenty nines exceed even a 64-bit integer, so the digits can't simply be converted and then
    // compared with 3600; the conversion itself has to cope with overflow.
    c.push_back(
        {"a huge wait is clamped", Ok10 + "m\n99999999999999999999\n", false, "m", 3600, {}});
    c.push_back({"a negative wait is 0", Ok10 + "m\n  -5\n", false, "m", 0, {}});
    c.push_back({"a wait without digits is 0", Ok10 + "m\nsoon\n", false, "m", 0, {}});
    // The literal is split because a hex escape takes as many hex digits as follow, and "b" is
    // one. The escape byte goes but its printable "[2J" stays, and "%s%n" must come through as
    // plain text.
    c.push_back({"control bytes leave the message",
                 Ok10 + "a\x01"
                        "b\x1b[2Jc%s%n\n1\n",
                 false,
                 "ab[2Jc%s%n",
                 1,
                 {}});
    // An error status ends the reading of the body: the message and the wait that follow are well
    // formed, yet neither may be reported.
    c.push_back(
        {"404 from HTTP/1.0", "HTTP/1.0 404 Not Found\r\n\r\nWelcome\n30\n", true, "", -1, {}});
    c.push_back(
        {"404 from HTTP/1.1", "HTTP/1.1 404 Not Found\r\n\r\nWelcome\n30\n", true, "", -1, {}});
    c.push_back({"503 from HTTP/1.1", "HTTP/1.1 503 Busy\r\nX: y\r\n\r\n", true, "", -1, {}});
    // A reply that stops early isn't a lobby error. What was read is kept, and the missing wait
    // shows through hasWait, not through a value.
    c.push_back({"an early close after the message", Ok10 + "only\n", false, "only", -1, {}});
    return c;
}

// Turns the reader's has-flags into the table's "" and -1, so a field that was not read can't pass
// with a leftover value. The trace adds the case and the split to each failure.
void Check(const ReplyCase& c, const LobbyListReader& r, const std::string& how) {
    SCOPED_TRACE(std::string(c.why) + " / " + how);
    EXPECT_EQ(r.reply.lobbyError, c.error);
    EXPECT_EQ(r.reply.hasMessage ? std::string(r.reply.message) : "", c.message);
    EXPECT_EQ(r.reply.hasWait ? r.reply.wait : -1, c.wait);
    std::vector<std::string> got;
    for (int i = 0; i < r.reply.serverCount; ++i)
        got.push_back(std::string(r.reply.servers[i].address) + "|" + r.reply.servers[i].port +
                      "|" + r.reply.servers[i].text);
    EXPECT_EQ(got, c.servers);
}

TEST(LobbyReplyHostile, EveryReplyReadsTheSameInEveryTwoAndThreeChunkSplit) {
    auto reader = std::make_unique<LobbyListReader>();
    for (const ReplyCase& c : Cases()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.bytes.data());
        const int32_t n = static_cast<int32_t>(c.bytes.size());
        // Every split point, and (on the short replies) every pair of them.
        for (int32_t i = 0; i <= n; ++i) {
            // Long replies would need millions of pairs, so a step of n leaves j = i, an empty
            // middle chunk. Only i = 0 gets a second round, with j = n.
            const int32_t step = n > 200 ? n : 1;
            for (int32_t j = i; j <= n; j += step) {
                StartLobbyListReader(*reader);
                // A false result means the reader wants no more bytes, so the remaining chunks are
                // withheld, as a caller would stop receiving. Chunks may be empty: i = 0 feeds
                // nothing first.
                if (FeedLobbyListReply(*reader, bytes, i) &&
                    FeedLobbyListReply(*reader, bytes + i, j - i))
                    FeedLobbyListReply(*reader, bytes + j, n - j);
                // Check's expectations don't stop the test, so a failure is caught here on the
                // next round; otherwise one broken case would report at every split.
                if (testing::Test::HasFailure()) return;
                Check(c, *reader, "split at " + std::to_string(i) + "," + std::to_string(j));
            }
        }
        StartLobbyListReader(*reader);
        // The feeding happens in the loop condition, which also stops at the first false result.
        for (int32_t i = 0; i < n && FeedLobbyListReply(*reader, bytes + i, 1); ++i) {
        }
        Check(c, *reader, "one byte at a time");
    }
}

TEST(LobbyReplyHostile, FortyKilobytesWithoutLineFeedNeverFillTheReader) {
    auto reader = std::make_unique<LobbyListReader>();
    // The endless line strikes in two states: as the message, which is cut and kept, and as a
    // server line, which must leave the one server already listed.
    for (const std::string& head : {Ok10, Ok10 + "m\n5\n" + Servers(1)}) {
        StartLobbyListReader(*reader);
        const std::string bytes = head + std::string(40 * 1024, 'x');
        // Fed as a socket delivers it: 4 KB reads, the connection held open.
        for (size_t at = 0; at < bytes.size(); at += 4096) {
            const size_t n = std::min<size_t>(4096, bytes.size() - at);
            FeedLobbyListReply(*reader, reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                               static_cast<int32_t>(n));
            // Checked after each read, not just at the end, since the unread bytes must stay
            // within one line's size however much arrives.
            ASSERT_LE(reader->lines.receiveLength, LobbyLineSize);
        }
        if (head == Ok10) {
            EXPECT_EQ(std::string(reader->reply.message), std::string(1023, 'x'));
        } else {
            EXPECT_EQ(reader->reply.serverCount, 1);
        }
        // The rest of the long line is dropped; the next line is read again.
        const std::string next = "\n9\n";
        // The first line feed only ends the dropped line. In the message case the 9 is then the
        // next line, hence the wait.
        FeedLobbyListReply(*reader, reinterpret_cast<const uint8_t*>(next.data()), 3);
        if (head == Ok10) {
            EXPECT_EQ(reader->reply.wait, 9);
        }
    }
}

TEST(LineBuffer, TakesLinesAtTheirDelimiterAndCutsLongOnes) {
    auto b = std::make_unique<LineBuffer>();
    LineBufferReset(*b);
    uint8_t line[8];
    auto feed = [&](const std::string& s) {
        LineBufferAppend(*b, reinterpret_cast<const uint8_t*>(s.data()),
                         static_cast<int32_t>(s.size()));
    };
    auto take = [&]() -> std::string {
        int32_t n = LineBufferReadLine(*b, line, sizeof line);
        return n < 0 ? "<none>"
                     : std::string(reinterpret_cast<char*>(line), static_cast<size_t>(n));
    };
    feed("ab\r");
    EXPECT_EQ(take(), "<none>");  // CR LF is not whole yet
    EXPECT_EQ(b->receiveLength, 3);
    feed("\n\r\n");
    EXPECT_EQ(take(), "ab");
    EXPECT_EQ(take(), "");
    // Seven characters fit beside the terminator; a longer line is cut and
    // its rest dropped, even when its CR and LF arrive in two reads.
    feed("0123456789abc\r");
    // The cut line is handed out before its delimiter arrives, because a full line buffer must not
    // wait for it. The buffer then has to remember that it is still dropping.
    EXPECT_EQ(take(), "0123456");
    EXPECT_EQ(take(), "<none>");
    feed("\nnext\r\n");
    EXPECT_EQ(take(), "next");
    LineBufferSetDelimiter(*b, "\n");
    feed("x\r\n");
    // With a lone line feed as the delimiter, the CR is ordinary data. This is how it ends up in a
    // list text.
    EXPECT_EQ(take(), "x\r");
}

TEST(LobbyRequests, AreTheExactLinesTheLobbyReads) {
    char r[LobbyRequestSize];
    LobbyListRequest(r, sizeof r);
    EXPECT_STREQ(r, "GET /~tallowby/kstnolt/slsv.cgi HTTP/1.0\r\n\r\n");
    LobbyUnregisterRequest(r, sizeof r);
    EXPECT_STREQ(r, "GET /~tallowby/kstnolt/slsv.cgi?del HTTP/1.0\r\n\r\n");
    // "a&b" as START stores it, 4 of 10 players.
    LobbyRegisterRequest(r, sizeof r, "a b", 10, 4, "1092");
    // The escaped bytes spell "a b (H/10)": the name, a space, the fill letter and the maximum. 4
    // of 10 is 0.4, between the two thresholds, hence H (48). Each byte is escaped, letters too,
    // so no name can add a separator to the query.
    EXPECT_STREQ(
        r, "GET /~tallowby/kstnolt/slsv.cgi?%61%20%62%20%28%48%2f%31%30%29&1092 HTTP/1.0\r\n\r\n");
    // Only the port's digits reach the query.
    LobbyRegisterRequest(r, sizeof r, "", 2, 0, "1&%2");
    EXPECT_STREQ(r, "GET /~tallowby/kstnolt/slsv.cgi?%20%28%45%2f%32%29&12 HTTP/1.0\r\n\r\n");
}

TEST(LobbyRequests, FillLetterAtItsThresholds) {
    struct {
        int maxPlayers, connected;
        char letter;
    } table[] = {
        {10, 0, 'E'}, {10, 3, 'E'},               // 0.3 is below a third
        {3, 1, 'H'},                              // 1/3 in floats lies just above 0.3333
        {12, 4, 'H'}, {10, 6, 'H'}, {3, 2, 'F'},  // 2/3 in floats lies just above 0.6666
        {10, 7, 'F'}, {2, 2, 'F'},
    };
    // E holds below a third, H from there to below two thirds, and F from two thirds up. The exact
    // thirds, 1 of 3 and 2 of 3, already count as the higher letter.
    for (const auto& t : table)
        EXPECT_EQ(LobbyFillLetter(t.maxPlayers, t.connected), t.letter)
            << t.connected << "/" << t.maxPlayers;
}

class LobbyFiles : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kestrane_lobby_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string Path(const char* name) { return dir + "/" + name; }
    void Write(const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the code under test opens the file.
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Read(const char* name) {
        std::ifstream f(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string dir;
};

TEST_F(LobbyFiles, ServerListIsWrittenAndReadBackLineByLine) {
    LobbyServerEntry servers[LobbyServerMax];
    ASSERT_EQ(SplitLobbyServerLine("s1&1092&my server (E/10)", 24, servers[0]), LobbyLineSplit::Ok);
    ASSERT_EQ(SplitLobbyServerLine("10.0.0.2&27015&a&b", 18, servers[1]), LobbyLineSplit::Ok);
    ASSERT_TRUE(SaveServerList(Path("list.dat").c_str(), servers, 2));
    EXPECT_EQ(Read("list.dat"), "s1&1092&my server (E/10)\n10.0.0.2&27015&a&b\n");
    LobbyServerEntry loaded[LobbyServerMax];
    ASSERT_EQ(LoadServerList(Path("list.dat").c_str(), loaded), 2);
    EXPECT_STREQ(loaded[1].address, "10.0.0.2");
    EXPECT_STREQ(loaded[1].port, "27015");
    EXPECT_STREQ(loaded[1].text, "a&b");
    ASSERT_TRUE(SaveServerList(Path("list.dat").c_str(), servers, 0));
    EXPECT_EQ(Read("list.dat"), "");
}

TEST_F(LobbyFiles, MalformedServerListLinesAreSkipped) {
    // Unlike the network reader, the file loader skips a line without separators and goes on. "ok"
    // takes the first of ten places and s0 to s8 the other nine, so the last entry is s8.
    Write("list.dat", "no ampersand\n" + std::string(600, 'a') + "&1&long\n" +
                          std::string(128, 'a') + "&1&address too long\n" + "ok&1&first\n" +
                          Servers(12) + "");
    LobbyServerEntry loaded[LobbyServerMax];
    ASSERT_EQ(LoadServerList(Path("list.dat").c_str(), loaded), 10);
    EXPECT_STREQ(loaded[0].text, "first");
    EXPECT_STREQ(loaded[9].address, "s8");
    Write("list.dat", "a&1&x\n\nb&2&y\n");  // an empty line ends the list
    EXPECT_EQ(LoadServerList(Path("list.dat").c_str(), loaded), 1);
    EXPECT_EQ(LoadServerList(Path("missing.dat").c_str(), loaded), 0);
}

TEST_F(LobbyFiles, MalformedLobbyWaitFiles) {
    // Saving stores the value as it is, four bytes with the lowest first, and the range is applied
    // on loading: -5 is written as fb ff ff ff but read as 0. 300 is 0x12c, hence 2c 01.
    ASSERT_TRUE(SaveLobbyWait(Path("rwt.dat").c_str(), -5));
    EXPECT_EQ(Read("rwt.dat"), std::string("\xfb\xff\xff\xff", 4));
    EXPECT_EQ(LoadLobbyWait(Path("rwt.dat").c_str()), 0);
    ASSERT_TRUE(SaveLobbyWait(Path("rwt.dat").c_str(), 300));
    EXPECT_EQ(Read("rwt.dat"), std::string("\x2c\x01\x00\x00", 4));
    EXPECT_EQ(LoadLobbyWait(Path("rwt.dat").c_str()), 300);
    struct {
        std::string bytes;
        int32_t wait;
    } table[] = {
        {"", 10},
        {"\x05", 10},
        {std::string("\x05\x00", 2), 10},
        {std::string("\x05\x00\x00", 3), 10},
        {std::string("\xff\xff\xff\x7f", 4), 3600},  // a wait of decades is clamped
        {std::string("\x07\x00\x00\x00\x09", 5), 7},
    };
    // Fewer than four bytes give the same 10 as a missing file, and bytes past the fourth are
    // ignored.
    for (const auto& t : table) {
        Write("rwt.dat", t.bytes);
        EXPECT_EQ(LoadLobbyWait(Path("rwt.dat").c_str()), t.wait) << t.bytes.size() << " bytes";
    }
    EXPECT_EQ(LoadLobbyWait(Path("none.dat").c_str()), 10);
}

TEST_F(LobbyFiles, LobbyHostSettingIsTheFirstLineTrimmed) {
    char host[LobbyHostSize];
    Write("lobby.txt", "  lobby.example  \r\nsecond\n");
    LoadLobbyHost(Path("lobby.txt").c_str(), host, sizeof host);
    EXPECT_STREQ(host, "lobby.example");
    // A host too long for the buffer gives an empty setting, not a shortened name that could point
    // to another host.
    Write("lobby.txt", std::string(200, 'h'));
    LoadLobbyHost(Path("lobby.txt").c_str(), host, sizeof host);
    EXPECT_STREQ(host, "");
    LoadLobbyHost(Path("missing.txt").c_str(), host, sizeof host);
    EXPECT_STREQ(host, "");
}

}  // namespace
