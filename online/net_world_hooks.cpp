// The world's sends as network messages.
#include "online/net_world_hooks.h"

#include "online/net_game.h"

// A client's one connection is slot 0, while -1 excludes no slot from the broadcast.
void NetWorldHooks::SendOrBroadcast(const MsgFrame& f) {
    if (IsServer(game_))
        BroadcastFrame(game_, f, -1);
    else
        SendFrame(game_, f, 0);
}

// On a client the frame is dropped here, so world code shared by both roles may call the Broadcast
// hooks without asking which side it runs on.
void NetWorldHooks::Broadcast(const MsgFrame& f) {
    if (IsServer(game_)) BroadcastFrame(game_, f, -1);
}

// No role is checked here, nor in the weapon change, bullet, shotgun and grenade sends. The frame
// goes to slot 0 whichever side calls, and that is the server only when the caller is a client.
void NetWorldHooks::SendFallDamage(int32_t damage) {
    FallDamageMessage m;
    m.damage = damage;
    MsgFrame f;
    EncodeFallDamage(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendWeaponDrop(const WeaponDrop& drop) {
    MsgFrame f;
    EncodeWeaponDrop(ToMessage(drop), f);
    SendOrBroadcast(f);
}

// Both values travel as one byte: a weapon of -1 goes out as 255, and a human index keeps only its
// low 8 bits.
void NetWorldHooks::SendWeaponChange(int32_t human, int8_t weapon) {
    WeaponChangeMessage m;
    m.weapon = static_cast<uint8_t>(weapon);
    m.human = static_cast<uint8_t>(human);
    MsgFrame f;
    EncodeWeaponChange(m, f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendBulletShot(const BulletShot& shot) {
    MsgFrame f;
    EncodeBulletShot(ToMessage(shot), f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendShotgunShot(const ShotgunShot& shot) {
    MsgFrame f;
    EncodeShotgunShot(ToMessage(shot), f);
    SendFrame(game_, f, 0);
}

void NetWorldHooks::SendGrenadeThrow(const GrenadeThrow& grenade) {
    MsgFrame f;
    EncodeGrenadeThrow(ToMessage(grenade), f);
    SendFrame(game_, f, 0);
}

// The cast to unsigned keeps all 32 bits of the item id, so a negative id can be recovered by
// casting back.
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

// Both arrays must hold three floats, which are copied into the message before it is encoded.
void NetWorldHooks::BroadcastWallMark(const float position[3], const float normal[3]) {
    WallMarkMessage m;
    m.x = position[0], m.y = position[1], m.z = position[2];
    m.normalX = normal[0], m.normalY = normal[1], m.normalZ = normal[2];
    MsgFrame f;
    EncodeWallMark(m, f);
    Broadcast(f);
}

// The victim is cut to one byte, so -1 would arrive as 255, while the damage keeps its sign in 16
// bits.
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
