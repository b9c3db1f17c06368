// The offline render pass variant: its 59 texture slots with their ".jpg"
// names, all of which the sample data holds and the loader decodes; the
// nearer near plane and the wall marks' alpha test; and the zoomed field of
// view following the player's human rather than the viewed one.
#include "offline/screens/offline_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/world/humans.h"
#include "tests/engine/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// The expected names are built from the online table instead of listed, so a name added or changed
// there must get its offline counterpart too.
TEST(OfflineRenderTest, TextureNamesAreTheOnlineOnesWithJpgPicturesAndAnAddonSlot) {
    EXPECT_EQ(OfflineTextureNames()[TexAddon], nullptr);
    int jpg = 0;
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const char* online = TextureNames[slot];
        const char* offline = OfflineTextureNames()[slot];
        // Both tables must leave the same slots empty. This is an ASSERT because the string below
        // cannot be built from a null name.
        ASSERT_EQ(online == nullptr, offline == nullptr);
        if (!online) continue;
        std::string expected = online;
        // rfind with position 0 matches at the very start, so this is a prefix test. Names outside
        // these two folders, such as the title's, must be the same in both tables.
        if (expected.rfind("./data/model/", 0) == 0 || expected.rfind("./data/article/", 0) == 0) {
            expected.replace(expected.size() - 4, 4, ".jpg");
            ++jpg;
        }
        EXPECT_EQ(offline, expected);
    }
    // The count proves that the prefix branch ran: 20 + 1 + 7 = 28.
    EXPECT_EQ(jpg, 28);  // 20 weapons, the bullet and 7 articles
    EXPECT_STREQ(OfflineTextureNames()[11], "./data/model/weapon/psg1.jpg");
    EXPECT_STREQ(OfflineTextureNames()[41], "./data/article/can.jpg");
    EXPECT_STREQ(OfflineTextureNames()[TexTitle], "./data/title.dds");
}

TEST(OfflineRenderTest, StartUpLoadsEveryOfflinePictureOfTheSampleData) {
    // The picture names are relative ("./data/..."), so the run folder has to be the current one
    // while the device starts up and loads them.
    const fs::path previous = fs::current_path();
    fs::current_path(KESTRANE_RUN_DIR);
    Direct3DState state;
    state.backend = NullGraphicsBackend();
    state.profile = OfflineRenderProfile();
    ConfigData config;
    SetDefaultConfig(config);
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    // A slot must hold a texture exactly where the table has a name. The font slot is expected
    // filled whatever the table holds for it.
    for (int slot = 0; slot < OfflineTextureSlotCount; ++slot)
        EXPECT_EQ(state.textures.slot[slot] != nullptr,
                  OfflineTextureNames()[slot] != nullptr || slot == TexFont)
            << slot << " " << (OfflineTextureNames()[slot] ? OfflineTextureNames()[slot] : "");
    ReleaseDirect3D(state);
    fs::current_path(previous);

    const RenderProfile p = OfflineRenderProfile();
    EXPECT_EQ(p.textureSlotCount, 59);
    EXPECT_EQ(p.nearPlane, 0.1f);
    EXPECT_TRUE(p.alphaTestGreaterThanOne);
}

struct OfflineSceneInputsTest : ::testing::Test, WorldFixture {};

TEST_F(OfflineSceneInputsTest, ZoomFollowsThePlayersScope) {
    // The indices are asserted because H(0), H(1) and the player numbers in the cases below rely
    // on them.
    ASSERT_EQ(Spawn(0, 0, 0), 0);
    ASSERT_EQ(Spawn(3, 0, 0), 1);
    H(0).weapon[0] = WeaponMp5;
    H(0).slot = 0;
    H(1).weapon[0] = WeaponPsg1;
    H(1).slot = 0;
    shell.zoom = 1;
    shell.view.firstPerson = 1;
    // The viewed human stays 0, with the MP5, in all the cases. Player 1's 15 degrees can
    // therefore come from nowhere but the player argument; -1 and 99 name no spawned human and get
    // the unzoomed 65.
    shell.view.viewHuman = 0;
    struct Case {
        int32_t player;
        int fov;
    };
    for (const Case& c : {Case{1, 15}, Case{0, 65}, Case{-1, 65}, Case{99, 65}}) {
        const SceneInputs in = OfflineSceneInputs(shell, *world, c.player);
        EXPECT_EQ(FieldOfViewDegrees(in.zoom, in.firstPerson, in.viewScope), c.fov) << c.player;
    }
}

}  // namespace
