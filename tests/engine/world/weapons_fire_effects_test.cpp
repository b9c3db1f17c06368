// The fire effects of one shot: the report, the noise, the flash, the smoke,
// the shell case and the arm kick, with their sizes from the weapon's damage,
// the silenced variant, the muzzle point following pitch, tilt and yaw, and
// shooters that come from a peer.
#include "engine/world/fire_effects.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/game_tables.h"
#include "engine/assets/texture_table.h"
#include "tests/engine/weapons_fixture.h"

namespace {

struct WeaponsFireEffectsTest : ::testing::Test, WeaponsFixture {
    WeaponsFireEffectsTest() {
        shooter = Spawn(1.0f, 2.0f, 3.0f, 0.0f, 1);
        H(shooter).pitch = 0.0f;
    }
    int shooter = -1;

    const Effect* First(uint8_t texture) const {
        for (int i = 0; i < world->profile.effectCount; ++i)
            if (world->effects[i].life != 0 && world->effects[i].texture == texture)
                return &world->effects[i];
        return nullptr;
    }
};

TEST_F(WeaponsFireEffectsTest, AShotShowsFlashSmokeAndShellSizedByItsDamage) {
    Give(shooter, WeaponMp5, 30, 0);  // damage 44
    const GameRandom before = world->random;
    SpawnFireEffects(*world, shell, shooter);
    EXPECT_EQ(DrawsSince(before, world->random), 7);
    EXPECT_EQ(EffectCount(), 4);

    const Effect* flash = First(TexMuzzleFlash);
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->halfSize, 0.132f);
    EXPECT_EQ(flash->alpha, 160);
    EXPECT_EQ(flash->life, 1);
    EXPECT_EQ(EffectsWithTexture(TexSmoke), 2);
    const Effect* casing = First(TexShellCase);
    ASSERT_NE(casing, nullptr);
    EXPECT_FLOAT_EQ(casing->halfSize, 0.0264f);
    EXPECT_FLOAT_EQ(casing->gravity, -0.015f);
    EXPECT_EQ(casing->life, 25);
    EXPECT_LE(std::fabs(casing->rollSpeed), 30 * 0.017453289f + 1e-6f);

    const NoiseEvent& noise = world->noiseEvents[0];
    EXPECT_EQ(noise.radius, 12.0f);
    EXPECT_EQ(noise.tag, 2) << "the blue team's shot";
    EXPECT_EQ(Played(0), 1) << "the MP5's report";
    EXPECT_FLOAT_EQ(H(shooter).armPose, 6 * 0.008726644f);
}

TEST_F(WeaponsFireEffectsTest, ASilencedWeaponIsQuietAndFlashesSmall) {
    Give(shooter, WeaponMp5sd, 30, 0);
    SpawnFireEffects(*world, shell, shooter);
    EXPECT_EQ(world->noiseEvents[0].radius, 3.0f);
    const Effect* flash = First(TexMuzzleFlash);
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->halfSize, 0.06f);
    EXPECT_EQ(flash->alpha, 120);
}

// The muzzle of the MP5 is (0.08, 0.15, 0.68) from the shoulder, 1.6 above
// the feet; pitch and tilt turn (y, z), the yaw turns (x, z).
TEST_F(WeaponsFireEffectsTest, TheMuzzleFollowsPitchTiltAndYaw) {
    struct Case {
        float pitch, tilt, yaw;
    };
    for (const Case c :
         {Case{0, 0, 0}, Case{0.4f, 0, 0}, Case{0, 0.3f, 0}, Case{0.2f, 0.3f, 1.1f}}) {
        WeaponsFixture t;
        const int i = t.Spawn(1.0f, 2.0f, 3.0f);
        t.Give(i, WeaponMp5, 30, 0);
        Human& h = t.H(i);
        h.pitch = c.pitch;
        h.tilt = c.tilt;
        h.yaw = c.yaw;
        SpawnFireEffects(*t.world, t.shell, i);
        double x = 0.08, y = 0.15, z = 0.68;
        auto turn = [](double& a, double& b, double phi) {
            const double na = a * std::cos(phi) + b * std::sin(phi);
            b = b * std::cos(phi) - a * std::sin(phi);
            a = na;
        };
        turn(y, z, c.pitch);
        y += 1.6;
        turn(y, z, c.tilt);
        turn(x, z, c.yaw);
        const Effect& flash = t.world->effects[0];
        ASSERT_EQ(flash.texture, TexMuzzleFlash);
        EXPECT_NEAR(flash.x, 1.0 + x, 1e-5);
        EXPECT_NEAR(flash.y, 2.0 + y, 1e-5);
        EXPECT_NEAR(flash.z, 3.0 + z, 1e-5);
    }
}

// A shooter named by a peer may be no human of the table, a free slot or a
// human whose weapon is out of the table: nothing is shown, nothing drawn.
TEST_F(WeaponsFireEffectsTest, HostileShootersShowNothing) {
    H(shooter).weapon[H(shooter).slot] = 40;
    for (int bad : {-1, 13, 24, 200, 5, shooter}) {
        const GameRandom before = world->random;
        SpawnFireEffects(*world, shell, bad);
        EXPECT_EQ(DrawsSince(before, world->random), 0) << bad;
    }
    EXPECT_EQ(EffectCount(), 0);
    EXPECT_EQ(world->noiseEvents[0].tag, 0);
    EXPECT_TRUE(PlayedSamples().empty());
}

}  // namespace
