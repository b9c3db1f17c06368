// Every row of the mission table started from the generated sample data in
// the run folder, as the game starts it: no box, exactly one player spawn
// placed on open floor, at least one living enemy; and the training yard's
// layout that the whole-program tests rely on (the marker straight ahead,
// the enemy in a pen it cannot leave but that a shot at eye height reaches).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/util/file_prefix.h"
#include "engine/world.h"
#include "engine/world/local_controls.h"
#include "offline/mission/mission_messages.h"
#include "offline/mission/mission_start.h"
#include "tests/offline/mission_fixture.h"

namespace {

class SampleMissions : public ::testing::Test, protected SampleMissionStart {
  protected:
    SampleMissions() : SampleMissionStart(3) {}

    // Starts row `r` as the game does; the boxes it showed.
    std::string Start(int r) {
        game.missionRefused = 0;
        ::testing::internal::CaptureStderr();
        StartRow(r);
        return ::testing::internal::GetCapturedStderr();
    }
    // The spawn points with id 0 in the file itself.
    int PlayerSpawnsInFile(int r) {
        std::vector<uint8_t> bytes;
        const std::string path = directories[r] + rows[r].baseName + ".pd1";
        EXPECT_TRUE(ReadFilePrefix(path.c_str(), 1 << 16, bytes));
        auto table = std::make_unique<PointTable>();
        EventChains chains;
        EXPECT_TRUE(DecodeOfflinePointData(bytes.data(), bytes.size(), *table, chains));
        int n = 0;
        for (int i = 0; i < table->pointCount; ++i) {
            const MapPoint& p = table->points[i];
            n += (p.kind == PointHumanSpawn || p.kind == PointHumanSpawnOneWeapon) && p.id == 0;
        }
        return n;
    }
    bool OnOpenFloor(const Human& h) const {
        Vector3 hit;
        const int face = SegmentNearestBlockHit(*blocks, Vector3{h.x, h.y + 0.1f, h.z},
                                                Vector3{h.x, h.y - 0.5f, h.z}, &hit);
        if (face < 0) return false;
        for (float up : {0.1f, 0.9f, 1.3f, 2.0f})
            if (IsPointInBlock(*blocks, h.x, h.y + up, h.z)) return false;
        return true;
    }
};

TEST_F(SampleMissions, EveryRowStartsWithOnePlayerOnOpenFloorAndAnEnemy) {
    int zombieRows = 0, randomWeaponRows = 0;
    for (int r = 0; r < MissionCount; ++r) {
        SCOPED_TRACE(rows[r].listName);
        EXPECT_EQ(Start(r), "");
        EXPECT_EQ(shell.running, 1);
        EXPECT_EQ(game.missionRefused, 0);
        EXPECT_EQ(PlayerSpawnsInFile(r), 1);
        ASSERT_GE(game.playerHuman, 0);
        const Human& player = world->humans[game.playerHuman];
        EXPECT_EQ(player.team, 0);
        EXPECT_TRUE(OnOpenFloor(player));
        int enemies = 0, armed = 0;
        bool zombie = false;
        for (int i = 0; i < world->profile.humanCount; ++i) {
            const Human& h = world->humans[i];
            if (h.state != HumanAlive || h.team == player.team) continue;
            ++enemies;
            const bool isZombie = world->Tables().humanSpec[h.type].kind == HumanKindZombie;
            zombie = zombie || isZombie;
            armed += !isZombie && (h.weapon[0] != WeaponNone || h.weapon[1] != WeaponNone);
        }
        EXPECT_GE(enemies, 1);
        EXPECT_GE(armed + (zombie ? 1 : 0), 1);
        zombieRows += zombie;
        if (r < MissionListCount) {
            // Scripted: chains whose every reference resolves, and messages
            // with a Japanese line.
            EXPECT_GE(mission->chains.head[r == 0 ? 1 : 2], 0);
            for (int i = 0; i < mission->points.pointCount; ++i) {
                const int kind = mission->points.points[i].kind;
                const PointRef& ref = mission->refs.At(i);
                const bool subject = (kind >= PointEventWaitDeath && kind <= PointEventDelivery) ||
                                     kind == PointEventTurnFriendly;
                EXPECT_TRUE(kind != PointEventMessage || ref.messageLine >= 0) << i;
                EXPECT_TRUE(!subject || ref.subject >= 0) << i;
            }
            MissionMessages m;
            LoadMissionMessages(m, mission->messagePath.c_str());
            EXPECT_NE(m.lines[0][0], 0);
            bool japanese = false;
            for (const auto& line : m.lines)
                for (const char* c = line; *c; ++c)
                    japanese = japanese || static_cast<unsigned char>(*c) >= 0x81;
            EXPECT_TRUE(japanese);
        }
        int randomWeapons = 0;
        for (int i = 0; i < mission->points.pointCount; ++i)
            randomWeapons += mission->points.points[i].kind == PointRandomWeapon;
        randomWeaponRows += randomWeapons > 0;
    }
    EXPECT_GE(zombieRows, 10);
    EXPECT_GE(randomWeaponRows, MissionCount - 1);
}

TEST_F(SampleMissions, TrainingYardEnemyStandsPennedInTheLineOfFire) {
    ASSERT_EQ(Start(0), "");
    ASSERT_GE(game.playerHuman, 0);
    const Human& player = world->humans[game.playerHuman];
    int others = 0;
    const Human* enemy = nullptr;
    for (int i = 0; i < world->profile.humanCount; ++i)
        if (world->humans[i].state != HumanFree && i != game.playerHuman) {
            ++others;
            enemy = &world->humans[i];
        }
    ASSERT_EQ(others, 1);
    EXPECT_NE(enemy->team, player.team);
    // Straight ahead of the player, whose first view looks along +z.
    EXPECT_NEAR(player.yaw, 0.0f, 0.02f);
    EXPECT_NEAR(enemy->x, player.x, 0.05f);
    EXPECT_GT(enemy->z - player.z, 5.0f);
    // A shot from eye height reaches it; at waist height the pen's wall is
    // in the way, and on every side the wall is there to stop it walking out.
    EXPECT_FALSE(SegmentHitsBlock(*blocks, Vector3{player.x, player.y + 1.9f, player.z},
                                  Vector3{enemy->x, enemy->y + 1.9f, enemy->z}));
    EXPECT_TRUE(SegmentHitsBlock(*blocks, Vector3{player.x, player.y + 1.0f, player.z},
                                 Vector3{enemy->x, enemy->y + 1.0f, enemy->z}));
    for (float a = 0; a < 6.28f; a += 0.3f) {
        const Vector3 from{enemy->x, enemy->y + 1.0f, enemy->z};
        const Vector3 to{enemy->x + 6.0f * std::sin(a), enemy->y + 1.0f,
                         enemy->z + 6.0f * std::cos(a)};
        EXPECT_TRUE(SegmentHitsBlock(*blocks, from, to)) << a;
        // Too high to jump: a jump lifts the feet about 1.2.
        const Vector3 high{from.x, enemy->y + 1.3f, from.z};
        const Vector3 highTo{to.x, enemy->y + 1.3f, to.z};
        EXPECT_TRUE(SegmentHitsBlock(*blocks, high, highTo)) << a;
    }
    // Chain 0 waits for the player at a marker on the way, short of the pen.
    const int head = mission->chains.head[0];
    ASSERT_GE(head, 0);
    const int arrival = mission->refs.At(head).next;
    ASSERT_GE(arrival, 0);
    const MapPoint& marker = mission->points.points[arrival];
    EXPECT_EQ(marker.kind, PointEventArrival);
    EXPECT_EQ(mission->refs.At(arrival).subject, game.playerHuman);
    EXPECT_NEAR(marker.x, player.x, 0.05f);
    EXPECT_GT(marker.z, player.z + 2.5f);
    EXPECT_LT(marker.z, enemy->z - 4.0f);
    EXPECT_FALSE(SegmentHitsBlock(*blocks, Vector3{player.x, player.y + 1.0f, player.z},
                                  Vector3{marker.x, player.y + 1.0f, marker.z}));
    EXPECT_GE(mission->chains.head[1], 0);  // the timer that loses
}

TEST_F(SampleMissions, TheSampleAddonsAreListedAndStart) {
    // Add-on paths are relative to the working folder: the run folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(KESTRANE_RUN_DIR);
    auto list = std::make_unique<AddonList>();
    ::testing::internal::CaptureStderr();
    ScanAddonMissions(*list, "./addon");
    SortAddonMissions(*list);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(list->count, 2);
    EXPECT_STREQ(list->names[0], "CRATE DEPOT");
    EXPECT_STREQ(list->names[1], "NIGHT YARD");

    auto meshes = std::make_unique<MeshTable>();
    meshes->slotCount = MeshSlotCountOffline;
    SoundLibrary sound;
    config.sound = 0;
    AddonArticleRows articles;
    world->profile.articles = &articles.table;
    AddonAssets assets{*device, textures, *meshes, sound, config, articles};
    for (int i = 0; i < list->count; ++i) {
        SCOPED_TRACE(list->names[i]);
        MissionStartContext c = Context(frameHooks);
        c.addons = list.get();
        c.addonAssets = &assets;
        game.addonListShown = 1;
        game.missionRow = i;
        shell.running = 1;
        ::testing::internal::CaptureStderr();
        LoadBriefing(c);
        LoadMapWorld(c, 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shell.running, 1);
        EXPECT_EQ(game.missionRefused, 0);
        EXPECT_GE(game.playerHuman, 0);
        EXPECT_GT(blocks->blockCount, 0);
        EXPECT_GE(mission->chains.head[0], 0);
        if (i == 0) {
            int crates = 0;
            for (int a = 0; a < world->profile.articleCount; ++a)
                crates += world->articles[a].kind == ArticleAddon && world->articles[a].hp == 60;
            EXPECT_GE(crates, 1);
        }
    }
    // The crate depot's own article: its model, texture and hit points.
    EXPECT_GT(meshes->subsetCount[AddonMeshSlot], 0u);
    EXPECT_NE(textures.slot[AddonTextureSlot], nullptr);
    EXPECT_EQ(articles.rows[ArticleAddon].hp, 60);
    // The night yard was started last: its flags.
    EXPECT_EQ(mission->missionNight, 1);
    EXPECT_STREQ(mission->addonTitle, "Training yard at night");
    ReleaseMeshes(*device, *meshes);
    std::filesystem::current_path(before);
}

}  // namespace
