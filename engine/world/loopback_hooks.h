// LoopbackWorldHooks: a server in the same process. Every send of the own
// client comes straight back into the world as the server's relay would: the
// bullet, the shotgun's pellets, the grenade and the dropped weapon appear at
// once (the shooter's fire effects are not repeated). The world then also
// decides what a server decides (hits, article damage, fuses), and the
// server's broadcasts need no receiver: the world already holds the result.
#pragma once

#include <cstdint>

#include "engine/util/spread_random.h"
#include "engine/world_hooks.h"

struct World;

class LoopbackWorldHooks : public WorldHooks {
  public:
    explicit LoopbackWorldHooks(World& world) : world_(world) {}

    bool ActsAsServer() const override { return true; }

    // The weapon is placed from the message's values as the wire carries them
    // (positions to 0.02, angles to 0.0314, speeds to 0.0025), as every peer,
    // the dropper included, places it.
    void SendWeaponDrop(const WeaponDrop& drop) override;
    void SendBulletShot(const BulletShot& shot) override;
    void SendShotgunShot(const ShotgunShot& shot) override;
    void SendGrenadeThrow(const GrenadeThrow& grenade) override;
    // What the picking human's own client does with the pick-up: the
    // weapon's rounds go into its hand and it takes the weapon up.
    void BroadcastWeaponPickup(int32_t human, int32_t itemId) override;

  private:
    World& world_;
    SpreadRandomState spread_;
};
