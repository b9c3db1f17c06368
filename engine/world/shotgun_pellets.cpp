// Shotgun pellets. The draws come in exactly this order: the seeding, the
// first radius and angle, the first id (two draws), then per further pellet
// its angle step and its id (two draws).
#include "engine/world/shotgun_pellets.h"

#include <cmath>

#include "data/game_tables.h"
#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/humans.h"

namespace {

constexpr int PelletCount = 6;
constexpr uint8_t PelletLife = 40;
constexpr float PelletDamageFactor = 0.26666668f;
constexpr float RadiusUnit = 0.00017453288f;  // a hundredth of a degree
constexpr float AngleUnit = 0.017453289f;     // a degree
constexpr float RadiusStep = 0.012217302f;    // 0.7 degree, less 0.08 per pellet
constexpr float RadiusStepDecrease = 0.0013962631f;
constexpr float AngleStep = 1.3962631f;  // 80 degrees

// The pellet generator's draws: the seeded spread sequence, and an id of two
// draws per pellet.
struct SpreadDraws final : PelletDraws {
    explicit SpreadDraws(SpreadRandomState& s) : spread(s) {}
    int32_t Draw(int32_t n) override { return SpreadRandom(spread, -1) % n; }
    uint32_t Id() override {
        const uint32_t high = static_cast<uint32_t>(SpreadRandom(spread, -1));
        const uint32_t low = static_cast<uint32_t>(SpreadRandom(spread, -1));
        return (high << 16) | low;
    }
    SpreadRandomState& spread;
};

}  // namespace

void AddShotgunPellets(World& world, const ShotgunShot& shot, PelletDraws& draws, int32_t shooter,
                       uint8_t statsKind) {
    if (!IsHumanSlot(world, shot.shooter)) return;
    const WeaponSpec& w = world.Tables().weaponSpec[WeaponM1];
    const uint8_t damage =
        static_cast<uint8_t>(static_cast<int>(w.damage * static_cast<double>(PelletDamageFactor)));
    const int8_t penetration = static_cast<int8_t>(w.penetration);
    const int8_t team = world.humans[shot.shooter].team;

    float radius = static_cast<float>(draws.Draw(10) * static_cast<double>(RadiusUnit));
    float angle = static_cast<float>(draws.Draw(360) * static_cast<double>(AngleUnit));
    for (int pellet = 0; pellet < PelletCount; ++pellet) {
        if (pellet > 0) {
            const int k = pellet - 1;
            radius = static_cast<float>(radius + static_cast<double>(RadiusStep) -
                                        k * static_cast<double>(RadiusStepDecrease));
            angle = static_cast<float>(angle + draws.Draw(80) * static_cast<double>(AngleUnit) +
                                       AngleStep);
        }
        // The last three pellets are one step slower.
        const int8_t speed = static_cast<int8_t>(pellet < 3 ? w.bulletSpeed : w.bulletSpeed - 1);
        const float yaw =
            static_cast<float>(shot.yaw + std::cos(static_cast<double>(angle)) * radius);
        const float pitch =
            static_cast<float>(shot.pitch + std::sin(static_cast<double>(angle)) * radius);
        // The id is drawn whether or not the table has room, so every peer
        // keeps the same sequence.
        const uint32_t shotId = draws.Id();
        const int32_t slot =
            AddShotBullet(world, BulletShot{shot.x, shot.y, shot.z, yaw, pitch, speed, penetration,
                                            team, PelletLife, damage, shooter, shotId});
        if (slot != -1) world.bullets[slot].statsKind = statsKind;
    }
}

void FireShotgunPellets(World& world, SpreadRandomState& spread, const ShotgunShot& shot) {
    if (!IsHumanSlot(world, shot.shooter)) return;
    SpreadRandom(spread, static_cast<int32_t>(shot.seed));
    SpreadDraws draws(spread);
    AddShotgunPellets(world, shot, draws, shot.shooter, BulletStatsNone);
}
