// The shotgun's pellets: the same seed gives the same pellets and shot ids on
// every peer, also on one whose bullet table is nearly or wholly full; the
// draws come in their fixed order; the pellets spiral outward.
#include "engine/world/shotgun_pellets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/engine/weapons_fixture.h"

namespace {

constexpr ShotgunShot Shot{1.0f, 1.9f, -2.0f, 0.3f, -0.1f, 12345u, 0};

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

struct Peer : WeaponsFixture {
    SpreadRandomState spread;
    explicit Peer(int busy) {
        Spawn(0.0f, 0.0f, 0.0f, 0.0f, 1);
        for (int i = 0; i < busy; ++i)
            AddBullet(*world, 0, -50, 0, 0, 0, 1, 200, 1, 0, 0);
    }
    std::vector<const Bullet*> Pellets() const {
        std::vector<const Bullet*> out;
        for (const Bullet& b : world->bullets)
            if (b.life == 40) out.push_back(&b);
        return out;
    }
};

TEST(WeaponsPelletsTest, EveryPeerComputesTheSamePelletsAndIds) {
    Peer empty(0), nearlyFull(35), full(OnlineWorldProfile().bulletCount);
    for (Peer* p : {&empty, &nearlyFull, &full})
        FireShotgunPellets(*p->world, p->spread, Shot);

    const std::vector<const Bullet*> all = empty.Pellets(), some = nearlyFull.Pellets();
    ASSERT_EQ(all.size(), 6u);
    ASSERT_EQ(some.size(), 3u);
    EXPECT_TRUE(full.Pellets().empty());
    const int8_t speeds[6] = {9, 9, 9, 8, 8, 8};
    for (size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k]->damage, 24) << "90 x 0.26666668";
        EXPECT_EQ(all[k]->speed, speeds[k]);
        EXPECT_EQ(all[k]->team, 1) << "the shooter's team";
        EXPECT_EQ(all[k]->shooter, 0);
        EXPECT_EQ(all[k]->penetration, 0);
        EXPECT_EQ(all[k]->x, Shot.x);
    }
    for (size_t k = 0; k < some.size(); ++k) {
        EXPECT_EQ(Bits(some[k]->yaw), Bits(all[k]->yaw)) << k;
        EXPECT_EQ(Bits(some[k]->pitch), Bits(all[k]->pitch)) << k;
        EXPECT_EQ(some[k]->shotId, all[k]->shotId) << k;
    }
    // Every draw happened on every peer, added or not.
    for (const Peer* p : {&nearlyFull, &full}) {
        EXPECT_EQ(p->spread.spreadStateA, empty.spread.spreadStateA);
        EXPECT_EQ(p->spread.spreadStateB, empty.spread.spreadStateB);
    }
}

// Seed, S(10), S(360), two id draws, then per pellet S(80) and two id draws.
// Seeded with 0 the generator gives 61852, 2355, 26286 first: radius 2
// hundredths of a degree, angle 195 degrees. The pellets' distances from the
// aim then grow by 0.7, 0.62, 0.54, 0.46 and 0.38 degrees.
TEST(WeaponsPelletsTest, TheDrawsComeInTheirFixedOrderAndThePelletsSpiralOut) {
    Peer peer(0);
    ShotgunShot shot = Shot;
    shot.seed = 0;
    FireShotgunPellets(*peer.world, peer.spread, shot);
    const std::vector<const Bullet*> pellets = peer.Pellets();
    ASSERT_EQ(pellets.size(), 6u);

    SpreadRandomState s;
    SpreadRandom(s, 0);
    ASSERT_EQ(SpreadRandom(s, -1), 61852);
    ASSERT_EQ(SpreadRandom(s, -1), 2355);
    std::vector<uint32_t> ids;
    for (int k = 0; k < 6; ++k) {
        if (k > 0) SpreadRandom(s, -1);  // the angle step
        const uint32_t high = static_cast<uint32_t>(SpreadRandom(s, -1));
        ids.push_back((high << 16) | static_cast<uint32_t>(SpreadRandom(s, -1)));
    }
    EXPECT_EQ(ids[0] >> 16, 26286u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(pellets[k]->shotId, ids[k]) << k;

    const double degree = 0.017453289;
    double radius = 2 * 0.00017453288;
    EXPECT_NEAR(pellets[0]->yaw - shot.yaw, std::cos(195 * degree) * radius, 1e-7);
    EXPECT_NEAR(pellets[0]->pitch - shot.pitch, std::sin(195 * degree) * radius, 1e-7);
    const double growth[5] = {0.7, 0.62, 0.54, 0.46, 0.38};
    for (int k = 0; k < 6; ++k) {
        if (k > 0) radius += growth[k - 1] * degree;
        const double off = std::hypot(pellets[k]->yaw - shot.yaw, pellets[k]->pitch - shot.pitch);
        EXPECT_NEAR(off, radius, 2e-7) << "pellet " << k;
    }
}

// A shooter that is no human of the table comes from a faulty peer: no
// pellet is added (every peer refuses it alike).
TEST(WeaponsPelletsTest, HostileShooterAddsNoPellets) {
    for (int32_t bad : {-1, 13, 127, 70000}) {
        Peer peer(0);
        ShotgunShot shot = Shot;
        shot.shooter = bad;
        FireShotgunPellets(*peer.world, peer.spread, shot);
        EXPECT_TRUE(peer.Pellets().empty()) << bad;
    }
}

}  // namespace
