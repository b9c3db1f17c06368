// Drawing the humans into a recording device: which meshes each human shows,
// where, turned how and in which texture, and what the own human shows of
// itself in first person.
#include "engine/render/human_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "tests/engine/recorded_tables.h"
#include "tests/engine/world_fixture.h"

namespace {

// Every mesh slot holds a one-triangle mesh with its own vertex buffer, so a
// recorded draw names its slot.
struct HumanDrawTest : ::testing::Test, WorldFixture, RecordedMeshes {
    HumanDrawTest() {
        MakeTextures({20, 16, 36});
        world->skinTextureSlot[0] = 20;  // the plain type's skin
        shell.view.viewHuman = 0;
        shell.view.firstPerson = 1;
    }

    struct Drawn {
        int slot;
        const GfxTexture* texture;
        Matrix world;
    };
    std::vector<Drawn> Draw() {
        device.draws.clear();
        DrawHumans(*world, shell, device, meshes, textures);
        std::vector<Drawn> out;
        for (const RecordedDraw& d : device.draws)
            out.push_back({slotOf.at(d.vertexBuffer), d.texture, d.world});
        return out;
    }
    static std::vector<int> Slots(const std::vector<Drawn>& drawn) {
        std::vector<int> s;
        for (const Drawn& d : drawn)
            s.push_back(d.slot);
        return s;
    }
};

void ExpectAt(const Matrix& m, float x, float y, float z) {
    EXPECT_NEAR(m.m[3][0], x, 1e-5);
    EXPECT_NEAR(m.m[3][1], y, 1e-5);
    EXPECT_NEAR(m.m[3][2], z, 1e-5);
}

// Another human: body, legs of its leg frame, arms and the weapon in hand
// (P90 in slot 1: mesh 15, texture 36), body and arms in the skin.
TEST_F(HumanDrawTest, AnotherHumanShowsBodyLegsArmsAndWeapon) {
    Spawn(0, 0, 0);
    const int other = Spawn(2.0f, 1.0f, 3.0f, Degrees(90));
    H(other).legFrame = 5;
    H(other).pitch = 0.0f;
    const std::vector<Drawn> drawn = Draw();
    const WeaponSpec& p90 = world->Tables().weaponSpec[WeaponP90];
    ASSERT_EQ(Slots(drawn), (std::vector<int>{38, LegFrameTable[5], p90.armsMesh, p90.mesh}));
    EXPECT_EQ(drawn[0].texture, textures.slot[20]);
    EXPECT_EQ(drawn[2].texture, textures.slot[20]);
    EXPECT_EQ(drawn[3].texture, textures.slot[36]);
    ExpectAt(drawn[0].world, 2.0f, 0.98f, 3.0f);
    ExpectAt(drawn[1].world, 2.0f, 1.0f, 3.0f);
    ExpectAt(drawn[2].world, 2.0f, 2.6f, 3.0f);
    // The model offset (8, 10, 30) hundredths, turned by yaw 90 degrees: +z
    // becomes +x.
    ExpectAt(drawn[3].world, 2.0f + 0.30f, 1.0f + 1.6f + 0.10f, 3.0f - 0.08f);
    // Scale 0.9 on the body, the weapon's own scale on it (65 percent).
    const float bodyScale = std::sqrt(drawn[0].world.m[0][0] * drawn[0].world.m[0][0] +
                                      drawn[0].world.m[0][2] * drawn[0].world.m[0][2]);
    EXPECT_NEAR(bodyScale, 0.9f, 1e-5);
    const float weaponScale = std::sqrt(drawn[3].world.m[0][0] * drawn[3].world.m[0][0] +
                                        drawn[3].world.m[0][2] * drawn[3].world.m[0][2]);
    EXPECT_NEAR(weaponScale, 0.65f, 1e-5);
}

TEST_F(HumanDrawTest, TheOwnHumanInFirstPersonShowsArmsOnlyWithTheOwnBodyView) {
    Spawn(0, 0, 0);
    EXPECT_TRUE(Draw().empty());
    shell.view.ownBodyView = 1;
    const WeaponSpec& p90 = world->Tables().weaponSpec[WeaponP90];
    EXPECT_EQ(Slots(Draw()), (std::vector<int>{p90.armsMesh, p90.mesh}));
    shell.view.firstPerson = 0;
    EXPECT_EQ(Draw().size(), 4u);
    shell.view.firstPerson = 1;
    shell.view.ownBodyView = 0;
    H().state = HumanDead;
    EXPECT_EQ(Draw().size(), 4u);

    // The offline rule: seen from its own eyes the player stays hidden when
    // dead too, and with the own body view shows only its arms and weapon.
    world->profile.rules = OfflineWorldProfile().rules;
    EXPECT_TRUE(Draw().empty());
    shell.view.ownBodyView = 1;
    EXPECT_EQ(Slots(Draw()), (std::vector<int>{p90.armsMesh, p90.mesh}));
    shell.view.firstPerson = 0;
    EXPECT_EQ(Draw().size(), 4u);
}

TEST_F(HumanDrawTest, EmptyHandsShowNoWeaponAndAMissingSkinKeepsTheLastTexture) {
    shell.view.viewHuman = 5;
    const int a = Spawn(0, 0, 0);
    H(a).weapon[1] = WeaponNone;
    const std::vector<Drawn> empty = Draw();
    ASSERT_EQ(Slots(empty), (std::vector<int>{38, LegFrameTable[0], 27}));

    world->skinTextureSlot[0] = -1;
    device.SetTexture(textures.slot[16]);
    const std::vector<Drawn> unskinned = Draw();
    ASSERT_FALSE(unskinned.empty());
    EXPECT_EQ(unskinned[0].texture, textures.slot[16]);
}

}  // namespace
