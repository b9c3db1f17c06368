// The lobby threads against a scripted lobby on a free port of 127.0.0.1:
// the list fetch and what it posts to the dialog, list.dat, the cooldown, a
// fetch that outlives the dialog, a lobby that never answers, and the
// registration period through a test clock.
#include "online/lobby_client.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/net_transport.h"
#include "platform/socket.h"

namespace {

// Answers each connection with `reply` (read once the request's empty line
// has come) and closes it, or holds it open when `hold` is set.
class ScriptedLobby {
  public:
    ScriptedLobby(std::string reply, bool hold) : reply_(std::move(reply)), hold_(hold) {
        listener_ = SocketCreateTcp();
        EXPECT_TRUE(SocketBindListen(listener_, 0, 8));
        port_ = SocketLocalPort(listener_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedLobby() {
        stop_ = true;
        SocketShutdown(listener_);
        thread_.join();
        for (SocketHandle s : held_)
            SocketClose(s);
        SocketClose(listener_);
    }
    std::string Port() const { return std::to_string(port_); }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

  private:
    void Serve() {
        while (!stop_) {
            if (SocketWaitReadableUs(listener_, 20000) <= 0) continue;
            SocketAddress peer;
            bool transient = false;
            SocketHandle s = SocketAccept(listener_, &peer, &transient);
            if (s == InvalidSocket) continue;
            std::string request;
            uint8_t buffer[512];
            while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
                if (SocketWaitReadableUs(s, 20000) <= 0) continue;
                int n = SocketReceive(s, buffer, sizeof buffer);
                if (n < 0) break;
                request.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> hold(lock_);
                requests_.push_back(request);
            }
            for (size_t sent = 0; sent < reply_.size();) {
                int n = SocketSend(s, reinterpret_cast<const uint8_t*>(reply_.data()) + sent,
                                   static_cast<int>(reply_.size() - sent));
                if (n < 0) break;
                sent += static_cast<size_t>(n);
            }
            if (hold_) {
                held_.push_back(s);
            } else {
                SocketShutdown(s);
                SocketClose(s);
            }
        }
    }

    std::string reply_;
    bool hold_;
    SocketHandle listener_ = InvalidSocket;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::vector<std::string> requests_;
    std::vector<SocketHandle> held_;
};

// Time passes only by sleeping, at once; each step is recorded.
class StepClock : public LobbyClock {
  public:
    uint32_t NowMs() override { return now; }
    bool Sleep(int32_t ms) override {
        now += static_cast<uint32_t>(ms);
        ++sleeps;
        return true;
    }
    uint32_t now = 1000;
    int sleeps = 0;
};

class LobbyThreads : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/kestrane_lobby_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        listFile = dir + "/list.dat";
        lobby = std::make_unique<LobbyShared>();
        lobby->listFile = listFile.c_str();
        std::snprintf(lobby->lobbyHost, sizeof lobby->lobbyHost, "127.0.0.1");
        lobby->clock = &clock;
    }
    void TearDown() override {
        EndLobbyThreads(*lobby);
        std::system(("rm -rf " + dir).c_str());
    }
    void PointAt(const ScriptedLobby& server) {
        std::snprintf(lobby->lobbyPort, sizeof lobby->lobbyPort, "%s", server.Port().c_str());
    }
    std::string ListFile() {
        std::ifstream f(listFile, std::ios::binary);
        return f ? std::string(std::istreambuf_iterator<char>(f), {}) : "<missing>";
    }
    std::string dir, listFile;
    StepClock clock;
    std::unique_ptr<LobbyShared> lobby;
};

TEST_F(LobbyThreads, FetchPostsTheMessageAndTheListAndCountsTheWaitDown) {
    ScriptedLobby server(
        "HTTP/1.0 200 OK\r\n\r\nWelcome\n3\ns1&1092&my server (E/10)\n"
        "s2&27015&\x82\xa0 [JP] (H/12)\n",
        false);
    PointAt(server);
    OpenLobbyMailbox(*lobby);
    LobbyMailbox mail;
    RunServerListFetch(*lobby);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /~tallowby/kstnolt/slsv.cgi HTTP/1.0\r\n\r\n");
    ASSERT_TRUE(TakeLobbyMail(*lobby, mail));
    EXPECT_STREQ(mail.status, "Welcome");
    // The wait of 3 was shown as 2, 1, 0, one step per 980 ms, and the button
    // came back with its caption; the wait ends at -1.
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_EQ(clock.now, 1000u + 3 * 980u);
    EXPECT_TRUE(mail.buttonEnabled);
    EXPECT_EQ(mail.buttonCount, -1);
    EXPECT_EQ(lobby->lobbyWait.load(), -1);
    ASSERT_EQ(lobby->serverCount.load(), 2);
    EXPECT_STREQ(lobby->displayText[1], "\xe3\x81\x82 [JP] (H/12)");  // CP932 shown as UTF-8
    LobbyServerEntry entry;
    ASSERT_TRUE(CopyLobbyServer(*lobby, 1, entry));
    EXPECT_STREQ(entry.port, "27015");
    EXPECT_FALSE(CopyLobbyServer(*lobby, 2, entry));  // past the count
    EXPECT_EQ(ListFile(), "s1&1092&my server (E/10)\ns2&27015&\x82\xa0 [JP] (H/12)\n");
}

TEST_F(LobbyThreads, LobbyErrorEmptiesTheListAndItsFile) {
    std::ofstream(listFile) << "old&1&kept until the lobby answers\n";
    ScriptedLobby server("HTTP/1.1 404 Not Found\r\n\r\nnope\n", false);
    PointAt(server);
    OpenLobbyMailbox(*lobby);
    RunServerListFetch(*lobby);
    LobbyMailbox mail;
    ASSERT_TRUE(TakeLobbyMail(*lobby, mail));
    EXPECT_STREQ(mail.status, "<ERROR>");
    EXPECT_EQ(clock.sleeps, 20);  // a 20-second wait
    EXPECT_EQ(ListFile(), "");
}

TEST_F(LobbyThreads, UnreachableLobbyKeepsListFile) {
    std::ofstream(listFile) << "old&1&kept\n";
    lobby->lobbyHost[0] = '\0';  // no lobby host set
    OpenLobbyMailbox(*lobby);
    RunServerListFetch(*lobby);
    LobbyMailbox mail;
    ASSERT_TRUE(TakeLobbyMail(*lobby, mail));
    EXPECT_STREQ(mail.status, "<ERROR>");
    EXPECT_EQ(clock.sleeps, 20);
    EXPECT_EQ(lobby->serverCount.load(), 0);
    EXPECT_EQ(ListFile(), "old&1&kept\n");
}

TEST_F(LobbyThreads, FetchEndingAfterTheDialogClosedOnlyWritesTheList) {
    ScriptedLobby server("HTTP/1.0 200 OK\r\n\r\nWelcome\n30\ns1&1092&late\n", false);
    PointAt(server);
    OpenLobbyMailbox(*lobby);
    CloseLobbyMailbox(*lobby, true);  // START before the reply came
    RunServerListFetch(*lobby);
    LobbyMailbox mail;
    EXPECT_FALSE(TakeLobbyMail(*lobby, mail));
    EXPECT_EQ(lobby->lobbyWait.load(), 0);  // START's 0 stays for rwt.dat
    EXPECT_EQ(clock.sleeps, 0);             // no cooldown
    EXPECT_EQ(ListFile(), "s1&1092&late\n");
}

TEST_F(LobbyThreads, SilentLobbyEndsTheFetchWithinItsBoundAndAtTheProgramsEnd) {
    ScriptedLobby server("", true);
    PointAt(server);
    OpenLobbyMailbox(*lobby);
    // Bounded on its own: the reply time-out ends it with what was read.
    RunServerListFetch(*lobby);
    EXPECT_EQ(lobby->serverCount.load(), 0);
    EXPECT_EQ(ListFile(), "");
    // And the program's end cuts a running one short.
    StartServerListFetch(*lobby);
    EndLobbyThreads(*lobby);
    EXPECT_FALSE(lobby->dialogThread.joinable());
}

std::vector<uint32_t>* registrationTimes = nullptr;
StepClock* registrationClock = nullptr;

bool RecordRegistration(LobbyShared& lobby) {
    registrationTimes->push_back(registrationClock->now);
    if (registrationTimes->size() == 3) lobby.publicServer.store(0);
    return true;
}

TEST_F(LobbyThreads, RegistersEvery290SecondsWhilePublic) {
    std::vector<uint32_t> times;
    registrationTimes = &times;
    registrationClock = &clock;
    lobby->registerOnce = RecordRegistration;
    lobby->publicServer.store(1);
    RunLobbyRegister(*lobby);
    ASSERT_EQ(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) {
        // 900 ms steps until 290 s have passed.
        EXPECT_GE(times[i] - times[i - 1], 290000u);
        EXPECT_LT(times[i] - times[i - 1], 290000u + 900u);
    }
    // A failed transport ends it after the current wait; one that failed
    // before it started registers nothing.
    times.clear();
    lobby->publicServer.store(1);
    lobby->lastNetState.store(NetStateFailed);
    RunLobbyRegister(*lobby);
    EXPECT_TRUE(times.empty());
}

TEST_F(LobbyThreads, UnregisterStopsTheRegistrationBeforeDel) {
    ScriptedLobby server("HTTP/1.0 200 OK\r\n\r\nok\n", false);
    PointAt(server);
    lobby->clock = nullptr;  // the real clock: the thread sleeps its 290 s
    std::snprintf(lobby->serverName, sizeof lobby->serverName, "a b");
    std::snprintf(lobby->portText, sizeof lobby->portText, "27015");
    lobby->maxPlayers.store(10);
    lobby->publicServer.store(1);
    StartLobbyRegister(*lobby);
    for (int i = 0; i < 500 && server.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    LobbyUnregister(*lobby);
    EXPECT_FALSE(lobby->registerThread.joinable());
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(
        requests[0],
        "GET /~tallowby/kstnolt/slsv.cgi?%61%20%62%20%28%45%2f%31%30%29&27015 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(requests[1], "GET /~tallowby/kstnolt/slsv.cgi?del HTTP/1.0\r\n\r\n");
}

}  // namespace
