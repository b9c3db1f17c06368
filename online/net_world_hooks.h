// NetWorldHooks: the world's sends in a network game, encoded as messages. A
// client sends its own human's actions to the server; the server tells every
// client what it decided (hits, pick-ups, destroyed articles, wall marks,
// grenade explosions).
#pragma once

#include "engine/world_hooks.h"

struct NetGame;

class NetWorldHooks : public WorldHooks {
  public:
    explicit NetWorldHooks(NetGame& game) : game_(game) {}

    void SendFallDamage(int32_t damage) override;
    // The server broadcasts a drop to every client, a client sends it to its
    // server.
    void SendWeaponDrop(const WeaponDrop& drop) override;
    void SendWeaponChange(int32_t human, int8_t weapon) override;
    void SendBulletShot(const BulletShot& shot) override;
    void SendShotgunShot(const ShotgunShot& shot) override;
    void SendGrenadeThrow(const GrenadeThrow& grenade) override;

    void BroadcastWeaponPickup(int32_t human, int32_t itemId) override;
    void BroadcastArticleDestroyed(int32_t article) override;
    void BroadcastWallMark(const float position[3], const float normal[3]) override;
    void BroadcastHumanHit(float x, float y, float z, int16_t damage, uint32_t shotId,
                           int32_t victim, bool remove) override;
    void BroadcastGrenadeExplode(float x, float y, float z, uint32_t grenadeId) override;

  private:
    // To the server on a client, to every client on the server.
    void SendOrBroadcast(const struct MsgFrame& f);
    void Broadcast(const struct MsgFrame& f);

    NetGame& game_;
};
