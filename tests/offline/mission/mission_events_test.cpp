// The mission's events on small in-memory missions placed and validated as
// the game does: the defeat and win tests, every event kind, the order of a
// frame's steps, the banners; and hostile references, which stop their chain
// and write nothing.
#include "offline/mission/mission_events.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "offline/mission/mission_start.h"
#include "tests/engine/point_fixtures.h"

namespace {

struct Banner {
    std::string text;
    int r, g, b;
};

struct BannerHooks : OfflineFrameHooks {
    std::vector<Banner> banners;
    void AddFloatingText(float, float, float, float, const char* text, int r, int g,
                         int b) override {
        banners.push_back({text, r, g, b});
    }
};

// Ids: 1 info of the player's side, 2 an enemy info, 3 a waypoint (mode
// Wait), 20 the player's spawn (id 0 makes it the player), 21 the enemy's
// spawn, 22 an ally, 5 an article point. Events are added per test.
class MissionEvents : public ::testing::Test {
  public:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PointTable> table = std::make_unique<PointTable>();
    PointRefs refs;
    EventChains chains;
    MissionMessages messages;
    OfflineState game;
    BannerHooks hooks;
    PointBytes file = BaseFile();
    int player = -1, enemy = -1, ally = -1;

    static PointBytes BaseFile() {
        PointBytes f;
        f.Add(0, 0, 0, 0, 4, 3, 0, 1);
        f.Add(0, 0, 0, 0, 4, 5, 1, 2);
        f.Add(0, 0, 0, 0, 3, 2, 3, 3);
        f.Add(0, 0, 0, 0, 1, 1, 3, 0);     // 3: the player at the origin
        f.Add(100, 0, 0, 0, 1, 2, 3, 21);  // 4: the enemy, 10 away
        f.Add(0, 0, -50, 0, 1, 1, 3, 22);  // 5: an ally
        f.Add(0, 0, -90, 0, 5, 8, 0, 5);   // 6: a box
        return f;
    }
    void Reset() {
        world = std::make_unique<World>();
        game = OfflineState{};
        hooks.banners.clear();
        messages = MissionMessages{};
        file = BaseFile();
    }
    // The points of the mission: index 7 on are the events.
    void Event(int8_t kind, int8_t p1, int8_t p2, int8_t id, float x = 0, float z = 0) {
        file.Add(x, 0, z, 0, kind, p1, p2, id);
    }
    void Start() {
        world->profile = OfflineWorldProfile();
        world->random.Seed(1);
        ASSERT_TRUE(DecodeOfflinePointData(file.bytes.data(), file.bytes.size(), *table, chains));
        PlaceMissionPoints(*world, *table, game);
        ValidatePointRefs(*world, *table, refs);
        player = game.playerHuman;
        enemy = table->points[4].id;
        ally = table->points[5].id;
        ASSERT_GE(player, 0);
        ASSERT_GE(enemy, 0);
        messages.lines[2][0] = 'M';
        game.missionResult = MissionRunning;
        MissionEventContext c = Context();
        CheckMissionEvents(c, 1);
    }
    MissionEventContext Context() {
        return MissionEventContext{*world, game, *table, refs, chains, messages, hooks};
    }
    // Runs frames as the frame does: while running, one call each; returns
    // the call that decided (1-based), 0 when none did within `limit`.
    int RunUntilDecided(int limit, const std::function<void(int)>& before = nullptr) {
        for (int call = 1; call <= limit; ++call) {
            if (before) before(call);
            MissionEventContext c = Context();
            CheckMissionEvents(c, 0);
            if (game.missionResult != MissionRunning) return call;
        }
        return 0;
    }
    Human& H(int slot) { return world->humans[slot]; }
};

TEST_F(MissionEvents, ChainsTestsAndBanners) {
    struct Case {
        const char* what;
        std::function<void(MissionEvents&)> setUp;
        int limit;
        int decidedAt;  // 0: not within the limit
        MissionResult result;
        int bannerBlue;  // -1: the defeat banner
    };
    const Case cases[] = {
        {"timer of 3 s then defeat: trunc(3 x 33.33) = 99 frames, lost on call 100",
         [](MissionEvents& t) {
             t.Event(17, 3, 40, -100);
             t.Event(11, 0, 0, 40);
         },
         200, 100, MissionDefeat, -1},
        {"timer of 0 s passes in the first frame",
         [](MissionEvents& t) {
             t.Event(17, 0, 40, -100);
             t.Event(11, 0, 0, 40);
         },
         5, 2, MissionDefeat, -1},
        {"arrival of the player (enemy alive) on call 10, the win one call later",
         [](MissionEvents& t) {
             t.Event(13, 0, 40, -100, 0, 50);  // 5 ahead of the player
             t.Event(10, 0, 0, 40);
         },
         40, 11, MissionWin, 10},
        {"plain win once the last enemy is dead", [](MissionEvents& t) { (void)t; }, 40, 15,
         MissionWin, 0},
        {"no chain heads, nobody dies: undecided", [](MissionEvents& t) { (void)t; }, 30, 0,
         MissionRunning, 0},
        {"turn friendly: won on the next call", [](MissionEvents& t) { t.Event(19, 21, 0, -110); },
         5, 2, MissionWin, 0},
        {"wait for the ally's death: defeat chain",
         [](MissionEvents& t) {
             t.Event(12, 22, 40, -120);
             t.Event(11, 0, 0, 40);
         },
         40, 21, MissionDefeat, -1},
        {"article destroyed, then win",
         [](MissionEvents& t) {
             t.Event(15, 5, 40, -100);
             t.Event(10, 0, 0, 40);
         },
         60, 27, MissionWin, 10},
        {"delivery needs the case in hand",
         [](MissionEvents& t) {
             t.Event(16, 0, 40, -100, 0, 10);
             t.Event(10, 0, 0, 40);
         },
         60, 32, MissionWin, 10},
        {"a chain that loops on a release stays undecided and never hangs",
         [](MissionEvents& t) { t.Event(14, 3, -100, -100); }, 50, 0, MissionRunning, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        c.setUp(*this);
        Start();
        const std::string what = c.what;
        const int decided = RunUntilDecided(c.limit, [&](int call) {
            // The player walks 0.3 a frame along +z from call 2 on: 2.4 after
            // call 9 (2.6 away), 2.7 after call 10.
            if (what.rfind("arrival", 0) == 0 && call >= 2) H(player).z += 0.3f;
            if (what.rfind("plain win", 0) == 0 && call == 15) H(enemy).state = HumanDead;
            if (what.rfind("wait for", 0) == 0 && call == 20) H(ally).state = HumanDead;
            // The article's debris is over 25 frames after it broke.
            if (what.rfind("article", 0) == 0 && call == 26)
                world->articles[table->points[6].id].hp = 0;
            if (what.rfind("delivery", 0) == 0 && call == 1) H(player).z = 1.0f;
            if (what.rfind("delivery", 0) == 0 && call == 31) H(player).weapon[0] = WeaponCase;
        });
        EXPECT_EQ(decided, c.decidedAt);
        EXPECT_EQ(game.missionResult, c.result);
        if (c.result == MissionRunning) {
            EXPECT_TRUE(hooks.banners.empty());
            continue;
        }
        ASSERT_EQ(hooks.banners.size(), 1u);
        const Banner& b = hooks.banners[0];
        if (c.bannerBlue < 0) {
            EXPECT_EQ(b.text, DefeatBanner);
            EXPECT_EQ(b.r * 65536 + b.g * 256 + b.b, 255 * 65536 + 20 * 256 + 20);
        } else {
            EXPECT_EQ(b.text, WinBanner);
            EXPECT_EQ(b.r * 65536 + b.g * 256 + b.b, 255 * 65536 + 120 * 256 + c.bannerBlue);
        }
    }
}

TEST_F(MissionEvents, DefeatComesBeforeASameFrameWin) {
    Event(10, 0, 0, -100);
    Start();
    H(player).state = HumanDead;
    H(enemy).state = HumanDead;
    EXPECT_EQ(RunUntilDecided(1), 1);
    EXPECT_EQ(game.missionResult, MissionDefeat);
    EXPECT_EQ(hooks.banners.size(), 1u);
}

TEST_F(MissionEvents, ADyingEnemyStillCounts) {
    Start();
    H(enemy).state = HumanDying;
    EXPECT_EQ(RunUntilDecided(3), 0);
    H(enemy).state = HumanDead;
    EXPECT_EQ(RunUntilDecided(1), 1);
}

TEST_F(MissionEvents, ReleaseThenMessageInOneFrameMessageThenReleaseInTwo) {
    Event(14, 3, 41, -100);  // 7: release the waypoint -> 8
    Event(18, 2, 45, 41);    // 8: message line 2 -> 11
    Event(18, 2, 43, -110);  // 9: message -> 10
    Event(14, 3, 45, 43);    // 10: release -> 11
    Event(17, 100, 0, 45);   // 11: a long wait
    Start();
    EXPECT_EQ(table->points[2].param1, 2);  // Wait
    RunUntilDecided(1);
    EXPECT_EQ(table->points[2].param1, 0);  // Walk: released
    EXPECT_EQ(chains.current[0], 11);       // over both events in one frame
    EXPECT_EQ(chains.current[1], 10);       // the message came first: one step
    EXPECT_EQ(messages.index, 2);
    int32_t frames = -1;
    EXPECT_STREQ(MissionMessageOnShow(messages, frames), "M");
    EXPECT_EQ(frames, 0);
    RunUntilDecided(1);
    EXPECT_EQ(chains.current[1], 11);
}

TEST_F(MissionEvents, HostileReferencesStopTheirChainAndWriteNothing) {
    struct Case {
        const char* what;
        int8_t kind, p1, p2;
    };
    // Each case is the head of chain 0, with an arrival for the player at
    // the origin as its next point (id 50) so a wrong move on shows.
    const Case cases[] = {
        {"subject names no id", 12, 99, 50},
        {"subject is the info point", 13, 1, 50},
        {"turn friendly of a waypoint", 19, 3, 50},
        {"release of a spawn point", 14, 21, 50},
        {"article event on a spawn", 15, 21, 50},
        {"delivery of an article point", 16, 5, 50},
        {"message line 16", 18, 16, 50},
        {"message line -1", 18, -1, 50},
        {"win-free timer whose next names nothing", 17, 0, 120},
        {"release whose next names nothing", 14, 3, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Event(c.kind, c.p1, c.p2, -100);
        Event(13, 0, 51, 50);
        Event(10, 0, 0, 51);
        Start();
        const int8_t teams[3] = {H(player).team, H(enemy).team, H(ally).team};
        const int16_t mode = table->points[2].param1;
        EXPECT_EQ(RunUntilDecided(5), 0);
        EXPECT_EQ(chains.current[0], -1);
        EXPECT_EQ(messages.index, -1);
        EXPECT_EQ(H(player).team, teams[0]);
        EXPECT_EQ(H(enemy).team, teams[1]);
        EXPECT_EQ(H(ally).team, teams[2]);
        if (c.kind != 14) {
            EXPECT_EQ(table->points[2].param1, mode);
        }
    }
}

}  // namespace
