// OfflineWorldHooks: the offline program's world hooks, in place of the
// network game's (varies engine/world/loopback_hooks.cpp). There is no server
// and there are no peers: the world decides hits, article damage, fuses and
// pick-ups itself, and every shot, throw and drop of a human is created at
// once, with the values as computed (nothing is quantised as a wire would).
// Bullets and grenades carry no shooter, thrower or id. The player's shots
// are counted (rounds fired, the bullets' statistics kind, the grenades'
// player mark) and the hits of its bullets and grenades go to the mission's
// statistics.
#pragma once

#include <cstdint>

#include "engine/world_hooks.h"

struct World;
struct OfflineState;

class OfflineWorldHooks : public WorldHooks {
  public:
    OfflineWorldHooks(World& world, OfflineState& game) : world_(world), game_(game) {}

    bool ActsAsServer() const override { return true; }

    void SendWeaponDrop(const WeaponDrop& drop) override;
    void SendBulletShot(const BulletShot& shot) override;
    // The pellet spiral draws from the world's one generator, right after
    // the shot's spread; the seed is not used.
    void SendShotgunShot(const ShotgunShot& shot) override;
    void SendGrenadeThrow(const GrenadeThrow& grenade) override;
    // The whole weapon goes into the hand: rounds, then the weapon-change
    // motion before it can fire.
    void BroadcastWeaponPickup(int32_t human, int32_t itemId) override;

    void BulletHitHuman(const Bullet& bullet, int32_t victim, int zone, int16_t hpBefore) override;
    void BlastHitHuman(const Grenade& grenade, int32_t victim, int16_t hpBefore) override;

  private:
    bool ByPlayer(int32_t human) const;

    World& world_;
    OfflineState& game_;
};
