// A network game in one test process: a server peer and client peers, each
// with its own transport on 127.0.0.1, world, player table, message log and
// map start on the null device, run frame by frame. The fixture map offers
// six red and six blue humans to players and has one that no player takes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/startup_seed.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"
#include "online/net_game.h"
#include "online/net_world_hooks.h"
#include "tests/engine/block_fixtures.h"
#include "tests/engine/point_fixtures.h"
#include "tests/online/net_test_support.h"
#include "tests/scratch_folder.h"

namespace netgame {

struct FakeCursor : CursorControl {
    void CursorClientPos(int* x, int* y) override { *x = 0, *y = 0; }
    void SetCursorClientPos(int, int) override {}
};

// One peer: everything a NetGame works on.
struct Peer {
    std::unique_ptr<NetTransport> transport = nettest::MakeTransport();
    ShellState shell;
    ConfigData config;
    GameRandom random;
    std::unique_ptr<World> world = std::make_unique<World>();
    PlayerTable players;
    MessageLog log;
    std::unique_ptr<BlockMap> blocks = NewBlockMap();
    GfxDevice* device = CreateNullDevice();
    TextureTable textures;
    FakeCursor cursor;
    std::unique_ptr<MapState> map = std::make_unique<MapState>();
    std::unique_ptr<MapStartContext> start;
    std::unique_ptr<NetGame> net;
    std::unique_ptr<NetWorldHooks> hooks;

    Peer(NetRole role, const char* name, const std::vector<MapEntry>& rows) {
        SetDefaultConfig(config);
        config.sound = 0;
        std::snprintf(config.name, sizeof config.name, "%s", name);
        // As the program starts: no test may rely on peers seeded apart.
        SeedAtStartup(random, world->random);
        world->blocks = blocks.get();
        world->config = &config;
        shell.netRole = role;
        shell.running = 1;
        shell.speedRatio = 1.0f;
        shell.screenState = ScreenStateConnecting;
        start = std::make_unique<MapStartContext>(
            MapStartContext{shell, config, *world, *blocks, *device, textures, cursor, *map});
        start->maps = rows.data();
        start->mapCount = static_cast<int>(rows.size());
        net = std::make_unique<NetGame>(*transport, shell, *world, players, log, config, random);
        net->mapStart = start.get();
        hooks = std::make_unique<NetWorldHooks>(*net);
        world->hooks = hooks.get();
        InitNetworkGame(*net);
    }
    ~Peer() {
        NetShutdown(*transport);
        ReleaseBlockResources(*blocks, *device, textures);
        for (int s = 0; s < TextureSlotCapacity; ++s)
            ReleaseTextureSlot(textures, *device, s);
        DestroyDevice(device);
    }

    // One frame of the network driver.
    void Step() {
        UpdateNetwork(*net);
        shell.frameCounter += 1;
    }
    bool Logged(const std::string& text) const {
        for (int i = 0; i < MessageLogLines; ++i)
            if (text == LogLineOldestFirst(log, i)) return true;
        return false;
    }
    int OwnHuman() const { return ::OwnHuman(*net); }
    int LiveBullets() const {
        int n = 0;
        for (const Bullet& b : world->bullets)
            n += b.life != 0;
        return n;
    }
};

class NetGameTest : public ::testing::Test, protected ScratchFiles {
  protected:
    NetGameTest() : ScratchFiles("kestrane_netgame_") {}

    std::string scoreFile;
    std::vector<MapEntry> rows;
    std::unique_ptr<Peer> server;
    std::vector<std::unique_ptr<Peer>> clients;
    uint16_t port = 0;

    void SetUp() override {
        setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
        scoreFile = dirText + "score.txt";
        rows = {{dirText.c_str(), "arena", "0", "0", "ARENA", "Fixture arena"}};
        // Every map's block file has this one name.
        Write("temp.bd1", UnitBoxFile());
        Write("arena.txt", std::string("p\r\n!\r\n0\r\nFight.\r\n"));
        PointBytes points;
        points
            .Add(0, 0, 0, 0, PointHumanInfo, 3, 0, 11)  // red, type 3
            .Add(0, 0, 0, 0, PointHumanInfo, 9, 1, 12)  // blue, type 9
            .Add(0, 0, 0, 0, PointWaypoint, 0, 13, 13)
            .Add(0, 0, 300, 0, PointHumanSpawn, 12, 13, 7);  // no player's
        // Six red and six blue humans for the players, in two rows.
        for (int i = 0; i < 6; ++i) {
            points.Add(100.0f + 40.0f * i, 0, 0, 0, PointHumanSpawn, 11, 13, 0);
            points.Add(-100.0f - 40.0f * i, 0, 0, 0, PointHumanSpawn, 12, 13, 0);
        }
        Write("arena.pd1", points.bytes);
    }
    void TearDown() override {
        clients.clear();
        server.reset();
    }

    void StartServer(int maxPlayers) {
        server = std::make_unique<Peer>(NetRoleServer, "", rows);
        server->players.maxPlayers = maxPlayers;
        port = nettest::StartServer(*server->transport, maxPlayers);
        server->Step();
    }
    Peer& AddClient(const char* name) {
        clients.push_back(std::make_unique<Peer>(NetRoleClient, name, rows));
        Peer& c = *clients.back();
        c.net->scoreFile = scoreFile.c_str();
        nettest::StartClient(*c.transport, "127.0.0.1", port);
        return c;
    }
    // Steps every peer until `done`, for at most 10 s of real time (the
    // sanitizer builds are slow).
    bool RunUntil(const std::function<bool()>& done, int limitMs = 10000) {
        return nettest::WaitUntil(
            [&] {
                StepAll();
                return done();
            },
            limitMs);
    }
    void StepAll() {
        if (server) server->Step();
        for (auto& c : clients)
            c->Step();
    }
    // Steps for a while so that whatever is under way arrives.
    void Settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            StepAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Peer& Join(const char* name) {
        Peer& c = AddClient(name);
        EXPECT_TRUE(RunUntil([&] {
            const int s = c.players.ownPlayerSlot;
            return s >= 0 && c.players.records[s].joined == 1;
        })) << name;
        return c;
    }
    // A raw client in the server's slot `slot` that has sent its join
    // request as `name` and been taken in, and is then the test's to drive;
    // null, with the failure recorded, when it did not get that far.
    std::unique_ptr<NetTransport> JoinRaw(const char* name, int slot) {
        auto raw = nettest::ConnectClient(*server->transport, port, slot);
        if (!raw) return nullptr;
        JoinRequestMessage join;
        std::snprintf(join.version, sizeof join.version, "1.8");
        std::snprintf(join.name, sizeof join.name, "%s", name);
        MsgFrame f;
        EncodeJoinRequest(join, f);
        NetSend(*raw, f.payload, f.length, f.type, 0);
        if (!RunUntil([&] { return server->players.records[slot].joined == 1; })) {
            ADD_FAILURE() << name << " did not join";
            return nullptr;
        }
        return raw;
    }
    void StartRoundOnServer() {
        server->shell.mapIndex = 0;
        StartRound(*server->net);
        EXPECT_TRUE(RunUntil([&] {
            for (auto& c : clients)
                if (c->shell.screenState != ScreenStatePlaying) return false;
            return true;
        }));
    }
};

}  // namespace netgame
