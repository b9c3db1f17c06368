// Encoders and decoders of every message of the catalogue, field by field and
// little-endian, with the fixed-point encodings of positions, angles and
// dropped-weapon speeds. Positions, angles and speeds are held decoded (world
// units, radians); the encoders quantise them.
//
// A decoder first checks the payload against the catalogue (size, index
// ranges, finite floats, texts) and returns false, filling nothing, when it
// fails. Fixed-width text fields come out NUL-terminated whatever their bytes.
#pragma once

#include <cstdint>

#include "engine/world_actions.h"
#include "online/net_limits.h"
#include "online/net_messages.h"
#include "online/net_transport.h"

// An encoded message, ready for NetSend(payload, length, type).
struct MsgFrame {
    uint8_t type = 0;
    uint16_t length = 0;
    uint8_t payload[NetMaxPayload];
};

struct JoinRequestMessage {
    char version[31] = {};
    char name[21] = {};
    uint8_t envId[3] = {};
};

struct JoinAcceptMessage {
    int32_t slot = 0;
    int32_t maxPlayers = 0;
};

struct TextMessage {
    char text[100] = {};
    uint32_t colour = 0;
};

// One PlayerRecord as it travels (44 bytes).
struct WirePlayerRecord {
    char name[21] = {};
    int32_t ping = -1;
    int32_t joined = 0;
    uint32_t colour = 0;
    int16_t score = 0;
    int16_t kills = 0;
    int16_t deaths = 0;
    int16_t human = NetHumanNone;
};

// MsgPlayerTable and MsgPing: the first `count` records (1 to 12).
struct PlayerTableMessage {
    int32_t count = 0;
    WirePlayerRecord records[NetPlayerSlots];
};

// MsgChat and MsgTeamChat. `length` counts the terminating NUL.
struct ChatMessage {
    char text[NetMaxPayload] = {};
    uint16_t length = 0;
};

struct RoundStartMessage {
    int32_t mapIndex = 0;
};

struct HumanStateMessage {
    float x = 0, y = 0, z = 0;
    float yaw = 0, pitch = 0, legYaw = 0;
    uint8_t motion = 0;
    int8_t legStep = 0;
    int8_t steps = 6;
    int8_t player = 0;
    // Encoding only: the encoded pitch is lowered by 11 while the human
    // reloads. Decoding leaves it false (the pitch arrives lowered).
    bool reloading = false;
};

struct FallDamageMessage {
    int32_t damage = 0;
};

struct WeaponChangeMessage {
    uint8_t weapon = 0;
    uint8_t human = 0;
};

struct WeaponDropMessage {
    float x = 0, y = 0, z = 0;
    float yaw = 0;
    uint8_t weapon = 0;
    uint8_t loaded = 0;
    uint8_t reserve = 0;
    float direction = 0;
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
    uint32_t itemId = 0;
};

struct WeaponPickupMessage {
    int32_t human = 0;
    uint32_t itemId = 0;
};

struct BulletShotMessage {
    float x = 0, y = 0, z = 0;
    float yaw = 0, pitch = 0;
    uint8_t speed = 0;
    uint8_t penetration = 0;
    uint8_t team = 0;
    uint8_t life = 0;
    uint8_t damage = 0;
    int8_t shooter = 0;
    uint32_t shotId = 0;
};

struct HumanHitMessage {
    float x = 0, y = 0, z = 0;
    int16_t damage = 0;
    uint32_t shotId = 0;
    uint8_t victim = 0;
    uint8_t remove = 0;
};

struct GrenadeThrowMessage {
    float x = 0, y = 0, z = 0;
    float yaw = 0, pitch = 0;
    float speed = 0;
    uint8_t fuse = 0;
    uint8_t active = 0;
    int8_t thrower = 0;
    uint32_t grenadeId = 0;
};

struct GrenadeExplodeMessage {
    float x = 0, y = 0, z = 0;
    uint32_t grenadeId = 0;
};

struct HumanDeathMessage {
    int16_t human = 0;
    int16_t direction = 0;  // degrees
};

struct ArticleDestroyedMessage {
    int32_t article = 0;
};

struct HumanRemoveMessage {
    int16_t human = 0;
};

struct MapTokenMessage {
    uint16_t token = 0;
};

// MsgTeamWish (1 red, 2 blue) and MsgEnvIdQuery (a player number, which the
// server itself checks): one i32.
struct ValueMessage {
    int32_t value = 0;
};

struct ShotgunShotMessage {
    float x = 0, y = 0, z = 0;
    float yaw = 0, pitch = 0;
    uint32_t seed = 0;
    int8_t shooter = 0;
};

struct ModelExtentsMessage {
    float extents[NetMeshSlots][3] = {};
};

struct WallMarkMessage {
    float x = 0, y = 0, z = 0;
    float normalX = 0, normalY = 0, normalZ = 0;
};

// The world's shot, throw and drop records as their messages carry them, and
// back: one conversion each, so the fields travel in one place. The message
// holds the wire's unsigned bytes and 8-bit human index.
WeaponDropMessage ToMessage(const WeaponDrop& drop);
BulletShotMessage ToMessage(const BulletShot& shot);
ShotgunShotMessage ToMessage(const ShotgunShot& shot);
GrenadeThrowMessage ToMessage(const GrenadeThrow& grenade);
WeaponDrop ToRecord(const WeaponDropMessage& m);
BulletShot ToRecord(const BulletShotMessage& m);
ShotgunShot ToRecord(const ShotgunShotMessage& m);
GrenadeThrow ToRecord(const GrenadeThrowMessage& m);

void EncodeJoinRequest(const JoinRequestMessage& m, MsgFrame& f);
void EncodeJoinAccept(const JoinAcceptMessage& m, MsgFrame& f);
void EncodeText(const TextMessage& m, MsgFrame& f);
// `type` is MsgPlayerTable or MsgPing; the first m.count records go out.
void EncodePlayerTable(MsgType type, const PlayerTableMessage& m, MsgFrame& f);
// `type` is MsgChat or MsgTeamChat; the text is cut to 2047 bytes.
void EncodeChat(MsgType type, const char* text, MsgFrame& f);
// MsgPong, MsgKeepAlive, MsgRoundEnd (no payload), MsgDebugQuery (four zero
// bytes).
void EncodeEmpty(MsgType type, MsgFrame& f);
void EncodeRoundStart(const RoundStartMessage& m, MsgFrame& f);
void EncodeHumanState(const HumanStateMessage& m, MsgFrame& f);
void EncodeFallDamage(const FallDamageMessage& m, MsgFrame& f);
void EncodeWeaponChange(const WeaponChangeMessage& m, MsgFrame& f);
void EncodeWeaponDrop(const WeaponDropMessage& m, MsgFrame& f);
void EncodeWeaponPickup(const WeaponPickupMessage& m, MsgFrame& f);
void EncodeBulletShot(const BulletShotMessage& m, MsgFrame& f);
void EncodeHumanHit(const HumanHitMessage& m, MsgFrame& f);
void EncodeGrenadeThrow(const GrenadeThrowMessage& m, MsgFrame& f);
void EncodeGrenadeExplode(const GrenadeExplodeMessage& m, MsgFrame& f);
void EncodeHumanDeath(const HumanDeathMessage& m, MsgFrame& f);
void EncodeArticleDestroyed(const ArticleDestroyedMessage& m, MsgFrame& f);
void EncodeHumanRemove(const HumanRemoveMessage& m, MsgFrame& f);
void EncodeMapToken(const MapTokenMessage& m, MsgFrame& f);
// `type` is MsgTeamWish or MsgEnvIdQuery.
void EncodeValue(MsgType type, const ValueMessage& m, MsgFrame& f);
void EncodeShotgunShot(const ShotgunShotMessage& m, MsgFrame& f);
void EncodeModelExtents(const ModelExtentsMessage& m, MsgFrame& f);
void EncodeWallMark(const WallMarkMessage& m, MsgFrame& f);

bool DecodeJoinRequest(const uint8_t* p, uint16_t length, JoinRequestMessage& m);
bool DecodeJoinAccept(const uint8_t* p, uint16_t length, JoinAcceptMessage& m);
bool DecodeText(const uint8_t* p, uint16_t length, TextMessage& m);
bool DecodePlayerTable(MsgType type, const uint8_t* p, uint16_t length, PlayerTableMessage& m);
bool DecodeChat(MsgType type, const uint8_t* p, uint16_t length, ChatMessage& m);
bool DecodeRoundStart(const uint8_t* p, uint16_t length, RoundStartMessage& m);
bool DecodeHumanState(const uint8_t* p, uint16_t length, HumanStateMessage& m);
bool DecodeFallDamage(const uint8_t* p, uint16_t length, FallDamageMessage& m);
bool DecodeWeaponChange(const uint8_t* p, uint16_t length, WeaponChangeMessage& m);
bool DecodeWeaponDrop(const uint8_t* p, uint16_t length, WeaponDropMessage& m);
bool DecodeWeaponPickup(const uint8_t* p, uint16_t length, WeaponPickupMessage& m);
bool DecodeBulletShot(const uint8_t* p, uint16_t length, BulletShotMessage& m);
bool DecodeHumanHit(const uint8_t* p, uint16_t length, HumanHitMessage& m);
bool DecodeGrenadeThrow(const uint8_t* p, uint16_t length, GrenadeThrowMessage& m);
bool DecodeGrenadeExplode(const uint8_t* p, uint16_t length, GrenadeExplodeMessage& m);
bool DecodeHumanDeath(const uint8_t* p, uint16_t length, HumanDeathMessage& m);
bool DecodeArticleDestroyed(const uint8_t* p, uint16_t length, ArticleDestroyedMessage& m);
bool DecodeHumanRemove(const uint8_t* p, uint16_t length, HumanRemoveMessage& m);
bool DecodeMapToken(const uint8_t* p, uint16_t length, MapTokenMessage& m);
bool DecodeValue(MsgType type, const uint8_t* p, uint16_t length, ValueMessage& m);
bool DecodeShotgunShot(const uint8_t* p, uint16_t length, ShotgunShotMessage& m);
bool DecodeModelExtents(const uint8_t* p, uint16_t length, ModelExtentsMessage& m);
bool DecodeWallMark(const uint8_t* p, uint16_t length, WallMarkMessage& m);
