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
    void SendWeaponDrop(float x, float y, float z, float yaw, int8_t weapon, uint8_t loaded,
                        uint8_t reserve, float direction, float horizontalSpeed,
                        float verticalSpeed, uint32_t itemId) override;
    void SendWeaponChange(int32_t human, int8_t weapon) override;
    void SendBulletShot(float x, float y, float z, float yaw, float pitch, int8_t speed,
                        int8_t penetration, int8_t team, uint8_t life, uint8_t damage,
                        int32_t shooter, uint32_t shotId) override;
    void SendShotgunShot(float x, float y, float z, float yaw, float pitch, uint32_t seed,
                         int32_t shooter) override;
    void SendGrenadeThrow(float x, float y, float z, float yaw, float pitch, float speed,
                          uint8_t fuse, uint8_t active, int32_t thrower,
                          uint32_t grenadeId) override;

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
