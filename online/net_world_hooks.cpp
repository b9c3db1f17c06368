// The world's sends as network messages.
#include "online/net_world_hooks.h"

#include "online/net_game.h"

void NetWorldHooks::SendOrBroadcast(const MsgFrame& f) {
    if (IsServer(game_))
        BroadcastFrame(game_, f, -1);
    else
        SendFrame(game_, f, 0);
}

void NetWorldHooks::Broadcast(const MsgFrame& f) {
    if (IsServer(game_)) BroadcastFrame(game_, f, -1);
}

void NetWorldHooks::SendFallDamage(int32_t damage) {
    FallDamageMessage m;
    m.damage = damage;
    MsgFrame f;
    EncodeFallDamage(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendWeaponDrop(float x, float y, float z, float yaw, int8_t weapon,
                                   uint8_t loaded, uint8_t reserve, float direction,
                                   float horizontalSpeed, float verticalSpeed, uint32_t itemId) {
    WeaponDropMessage m;
    m.x = x, m.y = y, m.z = z, m.yaw = yaw;
    m.weapon = static_cast<uint8_t>(weapon);
    m.loaded = loaded;
    m.reserve = reserve;
    m.direction = direction;
    m.horizontalSpeed = horizontalSpeed;
    m.verticalSpeed = verticalSpeed;
    m.itemId = itemId;
    MsgFrame f;
    EncodeWeaponDrop(m, f);
    SendOrBroadcast(f);
}

void NetWorldHooks::SendWeaponChange(int32_t human, int8_t weapon) {
    WeaponChangeMessage m;
    m.weapon = static_cast<uint8_t>(weapon);
    m.human = static_cast<uint8_t>(human);
    MsgFrame f;
    EncodeWeaponChange(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendBulletShot(float x, float y, float z, float yaw, float pitch, int8_t speed,
                                   int8_t penetration, int8_t team, uint8_t life, uint8_t damage,
                                   int32_t shooter, uint32_t shotId) {
    BulletShotMessage m;
    m.x = x, m.y = y, m.z = z, m.yaw = yaw, m.pitch = pitch;
    m.speed = static_cast<uint8_t>(speed);
    m.penetration = static_cast<uint8_t>(penetration);
    m.team = static_cast<uint8_t>(team);
    m.life = life;
    m.damage = damage;
    m.shooter = static_cast<int8_t>(shooter);
    m.shotId = shotId;
    MsgFrame f;
    EncodeBulletShot(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendShotgunShot(float x, float y, float z, float yaw, float pitch,
                                    uint32_t seed, int32_t shooter) {
    ShotgunShotMessage m;
    m.x = x, m.y = y, m.z = z, m.yaw = yaw, m.pitch = pitch;
    m.seed = seed;
    m.shooter = static_cast<int8_t>(shooter);
    MsgFrame f;
    EncodeShotgunShot(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendGrenadeThrow(float x, float y, float z, float yaw, float pitch, float speed,
                                     uint8_t fuse, uint8_t active, int32_t thrower,
                                     uint32_t grenadeId) {
    GrenadeThrowMessage m;
    m.x = x, m.y = y, m.z = z, m.yaw = yaw, m.pitch = pitch, m.speed = speed;
    m.fuse = fuse;
    m.active = active;
    m.thrower = static_cast<int8_t>(thrower);
    m.grenadeId = grenadeId;
    MsgFrame f;
    EncodeGrenadeThrow(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::BroadcastWeaponPickup(int32_t human, int32_t itemId) {
    WeaponPickupMessage m;
    m.human = human;
    m.itemId = static_cast<uint32_t>(itemId);
    MsgFrame f;
    EncodeWeaponPickup(m, f);
    Broadcast(f);
}

void NetWorldHooks::BroadcastArticleDestroyed(int32_t article) {
    ArticleDestroyedMessage m;
    m.article = article;
    MsgFrame f;
    EncodeArticleDestroyed(m, f);
    Broadcast(f);
}

void NetWorldHooks::BroadcastWallMark(const float position[3], const float normal[3]) {
    WallMarkMessage m;
    m.x = position[0], m.y = position[1], m.z = position[2];
    m.normalX = normal[0], m.normalY = normal[1], m.normalZ = normal[2];
    MsgFrame f;
    EncodeWallMark(m, f);
    Broadcast(f);
}

void NetWorldHooks::BroadcastHumanHit(float x, float y, float z, int16_t damage, uint32_t shotId,
                                      int32_t victim, bool remove) {
    HumanHitMessage m;
    m.x = x, m.y = y, m.z = z;
    m.damage = damage;
    m.shotId = shotId;
    m.victim = static_cast<uint8_t>(victim);
    m.remove = remove ? 1 : 0;
    MsgFrame f;
    EncodeHumanHit(m, f);
    Broadcast(f);
}

void NetWorldHooks::BroadcastGrenadeExplode(float x, float y, float z, uint32_t grenadeId) {
    GrenadeExplodeMessage m;
    m.x = x, m.y = y, m.z = z;
    m.grenadeId = grenadeId;
    MsgFrame f;
    EncodeGrenadeExplode(m, f);
    Broadcast(f);
}
