// WorldHooks: the calls through which the world's own code reaches the network
// game. The online program sends messages from them, the offline program
// passes hooks of its own, and tests record them (or relay them at once, as a
// server would). Every call has a do-nothing default, so a world without a
// network game needs none; the world never includes a socket header.
#pragma once

#include <cstdint>

#include "engine/world_actions.h"

struct Bullet;
struct Grenade;

struct WorldHooks {
    virtual ~WorldHooks() = default;

    // True when no server stands behind these hooks and the world's own frame
    // decides what a server decides: hits on humans, article damage and grenade
    // fuses (one-process play, where the hooks relay every send at once).
    virtual bool ActsAsServer() const { return false; }

    // The own human landed hard and lost `damage` hit points (the client tells
    // the server with MsgFallDamage).
    virtual void SendFallDamage(int32_t damage) { (void)damage; }

    // The own client's actions. The bullet, pellets, grenade or dropped weapon
    // appear in the world only when the server's relay of the message arrives.
    virtual void SendWeaponDrop(const WeaponDrop& drop) { (void)drop; }
    // The weapon now in the human's hand (0 for none).
    virtual void SendWeaponChange(int32_t human, int8_t weapon) { (void)human, (void)weapon; }
    virtual void SendBulletShot(const BulletShot& shot) { (void)shot; }
    virtual void SendShotgunShot(const ShotgunShot& shot) { (void)shot; }
    virtual void SendGrenadeThrow(const GrenadeThrow& grenade) { (void)grenade; }

    // A bullet hit human `victim` in `zone` (0 legs, 1 body, 2 head), whose
    // hit points were `hpBefore` and are now lowered: for statistics.
    virtual void BulletHitHuman(const Bullet& bullet, int32_t victim, int zone, int16_t hpBefore) {
        (void)bullet, (void)victim, (void)zone, (void)hpBefore;
    }
    // An explosion has struck human `victim` with both of its points.
    virtual void BlastHitHuman(const Grenade& grenade, int32_t victim, int16_t hpBefore) {
        (void)grenade, (void)victim, (void)hpBefore;
    }

    // The server's decisions, told to every client.
    virtual void BroadcastWeaponPickup(int32_t human, int32_t itemId) { (void)human, (void)itemId; }
    virtual void BroadcastArticleDestroyed(int32_t article) { (void)article; }
    virtual void BroadcastWallMark(const float position[3], const float normal[3]) {
        (void)position, (void)normal;
    }
    // A bullet hit a human at (x, y, z); `remove` tells the clients to drop
    // their copy of the bullet.
    virtual void BroadcastHumanHit(float x, float y, float z, int16_t damage, uint32_t shotId,
                                   int32_t victim, bool remove) {
        (void)x, (void)y, (void)z, (void)damage, (void)shotId, (void)victim, (void)remove;
    }
    virtual void BroadcastGrenadeExplode(float x, float y, float z, uint32_t grenadeId) {
        (void)x, (void)y, (void)z, (void)grenadeId;
    }
};

// Hooks that do nothing: what a world starts with.
WorldHooks& NoWorldHooks();

struct World;
struct ShellState;

// The peer that decides hits, deaths, pick-ups, article hit points and
// grenade fuses: the server, or a world whose hooks stand for a server in the
// same process.
bool DecidesAsServer(const World& world, const ShellState& shell);
