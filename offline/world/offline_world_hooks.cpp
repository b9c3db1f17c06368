// The offline world's direct creation of shots, throws and drops.
#include "offline/world/offline_world_hooks.h"

#include "engine/world.h"
#include "engine/world/bullets.h"
#include "engine/world/grenades.h"
#include "engine/world/humans.h"
#include "engine/world/shotgun_pellets.h"
#include "engine/world/world_items.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_statistics.h"

namespace {

// The pellets' numbers from the world's generator; offline pellets have no
// ids.
struct WorldDraws final : PelletDraws {
    // The reference ties the draws to the world's own generator: each pellet number moves the
    // sequence on for whatever draws next, which a copy would not do.
    explicit WorldDraws(GameRandom& r) : random(r) {}
    int32_t Draw(int32_t n) override { return random.Next() % n; }
    uint32_t Id() override { return 0; }
    GameRandom& random;
};

}  // namespace

// The sign test matters because -1 marks a shot without a shooter: should playerHuman itself be
// negative, such a shot would otherwise count as the player's.
bool OfflineWorldHooks::ByPlayer(int32_t human) const {
    return human >= 0 && human == game_.playerHuman;
}

void OfflineWorldHooks::SendWeaponDrop(const WeaponDrop& drop) {
    AddWorldWeapon(world_, drop.x, drop.y, drop.z, drop.yaw, drop.weapon, drop.loaded, drop.reserve,
                   drop.direction, drop.horizontalSpeed, drop.verticalSpeed);
}

// The shooter is cleared only in the copy, so ByPlayer can still read it from `shot` after the
// bullet has been added.
void OfflineWorldHooks::SendBulletShot(const BulletShot& shot) {
    BulletShot bullet = shot;
    bullet.shooter = -1;
    const int32_t slot = AddShotBullet(world_, bullet);
    if (!ByPlayer(shot.shooter)) return;
    // A round counts as fired even when no bullet slot was found (-1); only the statistics mark
    // needs a slot.
    game_.statistics.roundsFired += 1;
    if (slot != -1) world_.bullets[slot].statsKind = BulletStatsSingle;
}

void OfflineWorldHooks::SendShotgunShot(const ShotgunShot& shot) {
    const bool player = ByPlayer(shot.shooter);
    WorldDraws draws(world_.random);
    AddShotgunPellets(world_, shot, draws, -1, player ? BulletStatsPellet : BulletStatsNone);
    // One shot is one round, however many pellets it adds.
    if (player) game_.statistics.roundsFired += 1;
}

void OfflineWorldHooks::SendGrenadeThrow(const GrenadeThrow& grenade) {
    GrenadeThrow g = grenade;
    g.thrower = -1;
    const int32_t slot = AddThrownGrenade(world_, g);
    // The stored grenade has lost its thrower, so this mark is what still tells the player's
    // grenades apart when a blast is counted.
    if (slot != -1 && ByPlayer(grenade.thrower)) world_.grenades[slot].byPlayer = 1;
}

void OfflineWorldHooks::BroadcastWeaponPickup(int32_t human, int32_t itemId) {
    TakeWorldWeapon(world_, human, itemId);
}

void OfflineWorldHooks::BulletHitHuman(const Bullet& bullet, int32_t victim, int zone,
                                       int16_t hpBefore) {
    // The slot is checked before it is used as an index. The victim's current hit points go in
    // beside hpBefore, so the hook has to run after the damage was taken off.
    if (!IsHumanSlot(world_, victim)) return;
    CountBulletHit(game_.statistics, bullet, zone, hpBefore, world_.humans[victim].hp);
}

void OfflineWorldHooks::BlastHitHuman(const Grenade& grenade, int32_t victim, int16_t hpBefore) {
    if (!IsHumanSlot(world_, victim)) return;
    CountBlastHit(game_.statistics, grenade, hpBefore, world_.humans[victim].hp);
}
