// Field-by-field layouts of every message.
#include "online/net_message_codec.h"

#include <cstring>
#include <initializer_list>

#include "online/net_wire.h"

namespace {

void Finish(MsgFrame& f, MsgType type, const WireWriter& w) {
    f.type = type;
    f.length = static_cast<uint16_t>(w.position);
}

bool Valid(MsgType type, const uint8_t* p, uint16_t length) {
    return CheckMessage(type, p, length) == MsgCheck::Ok;
}

void WriteRecord(WireWriter& w, const WirePlayerRecord& r) {
    w.Text(r.name, 21);
    w.Zeros(3);
    w.I32(r.ping);
    w.I32(r.joined);
    w.U32(r.colour);
    w.I16(r.score);
    w.I16(r.kills);
    w.I16(r.deaths);
    w.I16(r.human);
}

void ReadRecord(WireReader& r, WirePlayerRecord& out) {
    r.Text(out.name, 21);
    r.Skip(3);
    out.ping = r.I32();
    out.joined = r.I32();
    out.colour = r.U32();
    out.score = r.I16();
    out.kills = r.I16();
    out.deaths = r.I16();
    out.human = r.I16();
}

void WritePositions(WireWriter& w, float x, float y, float z) {
    w.I16(EncodePosition(x));
    w.I16(EncodePosition(y));
    w.I16(EncodePosition(z));
}

void ReadPositions(WireReader& r, float& x, float& y, float& z) {
    x = DecodePosition(r.I16());
    y = DecodePosition(r.I16());
    z = DecodePosition(r.I16());
}

void WriteFloats(WireWriter& w, std::initializer_list<float> values) {
    for (float v : values)
        w.F32(v);
}

}  // namespace

void EncodeJoinRequest(const JoinRequestMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.Text(m.version, 31);
    w.Text(m.name, 21);
    w.Zeros(2);
    w.Bytes(m.envId, 3);
    w.Zeros(1);
    Finish(f, MsgJoinRequest, w);
}

bool DecodeJoinRequest(const uint8_t* p, uint16_t length, JoinRequestMessage& m) {
    if (!Valid(MsgJoinRequest, p, length)) return false;
    WireReader r(p);
    r.Text(m.version, 31);
    r.Text(m.name, 21);
    r.Skip(2);
    r.Bytes(m.envId, 3);
    return true;
}

void EncodeJoinAccept(const JoinAcceptMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.slot);
    w.I32(m.maxPlayers);
    Finish(f, MsgJoinAccept, w);
}

bool DecodeJoinAccept(const uint8_t* p, uint16_t length, JoinAcceptMessage& m) {
    if (!Valid(MsgJoinAccept, p, length)) return false;
    WireReader r(p);
    m.slot = r.I32();
    m.maxPlayers = r.I32();
    return true;
}

void EncodeText(const TextMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.Text(m.text, 100);
    w.U32(m.colour);
    Finish(f, MsgText, w);
}

bool DecodeText(const uint8_t* p, uint16_t length, TextMessage& m) {
    if (!Valid(MsgText, p, length)) return false;
    WireReader r(p);
    r.Text(m.text, 100);
    m.colour = r.U32();
    return true;
}

void EncodePlayerTable(MsgType type, const PlayerTableMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    int count = m.count < 0 ? 0 : (m.count > NetPlayerSlots ? NetPlayerSlots : m.count);
    for (int i = 0; i < count; ++i)
        WriteRecord(w, m.records[i]);
    Finish(f, type, w);
}

bool DecodePlayerTable(MsgType type, const uint8_t* p, uint16_t length, PlayerTableMessage& m) {
    if ((type != MsgPlayerTable && type != MsgPing) || !Valid(type, p, length)) return false;
    WireReader r(p);
    m.count = length / PlayerRecordWireSize;
    for (int i = 0; i < m.count; ++i)
        ReadRecord(r, m.records[i]);
    return true;
}

void EncodeChat(MsgType type, const char* text, MsgFrame& f) {
    WireWriter w(f.payload);
    int n = 0;
    while (n < NetMaxPayload - 1 && text[n] != '\0')
        ++n;
    w.Bytes(text, n);
    w.U8(0);
    Finish(f, type, w);
}

bool DecodeChat(MsgType type, const uint8_t* p, uint16_t length, ChatMessage& m) {
    if ((type != MsgChat && type != MsgTeamChat) || !Valid(type, p, length)) return false;
    std::memcpy(m.text, p, length);
    m.length = length;
    return true;
}

void EncodeEmpty(MsgType type, MsgFrame& f) {
    WireWriter w(f.payload);
    if (type == MsgDebugQuery) w.Zeros(4);
    Finish(f, type, w);
}

void EncodeRoundStart(const RoundStartMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.mapIndex);
    Finish(f, MsgRoundStart, w);
}

bool DecodeRoundStart(const uint8_t* p, uint16_t length, RoundStartMessage& m) {
    if (!Valid(MsgRoundStart, p, length)) return false;
    m.mapIndex = WireReader(p).I32();
    return true;
}

void EncodeHumanState(const HumanStateMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WritePositions(w, m.x, m.y, m.z);
    w.I16(EncodeAngle(m.yaw));
    int16_t pitch = EncodeAngle(m.pitch);
    if (m.reloading) pitch = pitch < -32768 + 11 ? -32768 : static_cast<int16_t>(pitch - 11);
    w.I16(pitch);
    w.I16(EncodeAngle(m.legYaw));
    w.U8(m.motion);
    w.I8(m.legStep);
    w.I8(m.steps);
    w.I8(m.player);
    Finish(f, MsgHumanState, w);
}

bool DecodeHumanState(const uint8_t* p, uint16_t length, HumanStateMessage& m) {
    if (!Valid(MsgHumanState, p, length)) return false;
    WireReader r(p);
    ReadPositions(r, m.x, m.y, m.z);
    m.yaw = DecodeAngle(r.I16());
    m.pitch = DecodeAngle(r.I16());
    m.legYaw = DecodeAngle(r.I16());
    m.motion = r.U8();
    m.legStep = r.I8();
    m.steps = r.I8();
    m.player = r.I8();
    m.reloading = false;
    return true;
}

void EncodeFallDamage(const FallDamageMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.damage);
    Finish(f, MsgFallDamage, w);
}

bool DecodeFallDamage(const uint8_t* p, uint16_t length, FallDamageMessage& m) {
    if (!Valid(MsgFallDamage, p, length)) return false;
    m.damage = WireReader(p).I32();
    return true;
}

void EncodeWeaponChange(const WeaponChangeMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.U8(m.weapon);
    w.U8(m.human);
    Finish(f, MsgWeaponChange, w);
}

bool DecodeWeaponChange(const uint8_t* p, uint16_t length, WeaponChangeMessage& m) {
    if (!Valid(MsgWeaponChange, p, length)) return false;
    WireReader r(p);
    m.weapon = r.U8();
    m.human = r.U8();
    return true;
}

void EncodeWeaponDrop(const WeaponDropMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WritePositions(w, m.x, m.y, m.z);
    w.I16(EncodeAngle(m.yaw));
    w.U8(m.weapon);
    w.U8(m.loaded);
    w.U8(m.reserve);
    w.Zeros(1);
    w.I16(EncodeAngle(m.direction));
    w.I16(EncodeDropSpeed(m.horizontalSpeed));
    w.I16(EncodeDropSpeed(m.verticalSpeed));
    w.Zeros(2);
    w.U32(m.itemId);
    Finish(f, MsgWeaponDrop, w);
}

bool DecodeWeaponDrop(const uint8_t* p, uint16_t length, WeaponDropMessage& m) {
    if (!Valid(MsgWeaponDrop, p, length)) return false;
    WireReader r(p);
    ReadPositions(r, m.x, m.y, m.z);
    m.yaw = DecodeAngle(r.I16());
    m.weapon = r.U8();
    m.loaded = r.U8();
    m.reserve = r.U8();
    r.Skip(1);
    m.direction = DecodeAngle(r.I16());
    m.horizontalSpeed = DecodeDropSpeed(r.I16());
    m.verticalSpeed = DecodeDropSpeed(r.I16());
    r.Skip(2);
    m.itemId = r.U32();
    return true;
}

void EncodeWeaponPickup(const WeaponPickupMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.human);
    w.U32(m.itemId);
    Finish(f, MsgWeaponPickup, w);
}

bool DecodeWeaponPickup(const uint8_t* p, uint16_t length, WeaponPickupMessage& m) {
    if (!Valid(MsgWeaponPickup, p, length)) return false;
    WireReader r(p);
    m.human = r.I32();
    m.itemId = r.U32();
    return true;
}

void EncodeBulletShot(const BulletShotMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WriteFloats(w, {m.x, m.y, m.z, m.yaw, m.pitch});
    w.U8(m.speed);
    w.U8(m.penetration);
    w.U8(m.team);
    w.U8(m.life);
    w.U8(m.damage);
    w.I8(m.shooter);
    w.Zeros(2);
    w.U32(m.shotId);
    Finish(f, MsgBulletShot, w);
}

bool DecodeBulletShot(const uint8_t* p, uint16_t length, BulletShotMessage& m) {
    if (!Valid(MsgBulletShot, p, length)) return false;
    WireReader r(p);
    m.x = r.F32();
    m.y = r.F32();
    m.z = r.F32();
    m.yaw = r.F32();
    m.pitch = r.F32();
    m.speed = r.U8();
    m.penetration = r.U8();
    m.team = r.U8();
    m.life = r.U8();
    m.damage = r.U8();
    m.shooter = r.I8();
    r.Skip(2);
    m.shotId = r.U32();
    return true;
}

void EncodeHumanHit(const HumanHitMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WritePositions(w, m.x, m.y, m.z);
    w.I16(m.damage);
    w.U32(m.shotId);
    w.U8(m.victim);
    w.U8(m.remove);
    w.Zeros(2);
    Finish(f, MsgHumanHit, w);
}

bool DecodeHumanHit(const uint8_t* p, uint16_t length, HumanHitMessage& m) {
    if (!Valid(MsgHumanHit, p, length)) return false;
    WireReader r(p);
    ReadPositions(r, m.x, m.y, m.z);
    m.damage = r.I16();
    m.shotId = r.U32();
    m.victim = r.U8();
    m.remove = r.U8();
    return true;
}

void EncodeGrenadeThrow(const GrenadeThrowMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WriteFloats(w, {m.x, m.y, m.z, m.yaw, m.pitch, m.speed});
    w.U8(m.fuse);
    w.U8(m.active);
    w.I8(m.thrower);
    w.Zeros(1);
    w.U32(m.grenadeId);
    Finish(f, MsgGrenadeThrow, w);
}

bool DecodeGrenadeThrow(const uint8_t* p, uint16_t length, GrenadeThrowMessage& m) {
    if (!Valid(MsgGrenadeThrow, p, length)) return false;
    WireReader r(p);
    m.x = r.F32();
    m.y = r.F32();
    m.z = r.F32();
    m.yaw = r.F32();
    m.pitch = r.F32();
    m.speed = r.F32();
    m.fuse = r.U8();
    m.active = r.U8();
    m.thrower = r.I8();
    r.Skip(1);
    m.grenadeId = r.U32();
    return true;
}

void EncodeGrenadeExplode(const GrenadeExplodeMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WriteFloats(w, {m.x, m.y, m.z});
    w.U32(m.grenadeId);
    Finish(f, MsgGrenadeExplode, w);
}

bool DecodeGrenadeExplode(const uint8_t* p, uint16_t length, GrenadeExplodeMessage& m) {
    if (!Valid(MsgGrenadeExplode, p, length)) return false;
    WireReader r(p);
    m.x = r.F32();
    m.y = r.F32();
    m.z = r.F32();
    m.grenadeId = r.U32();
    return true;
}

void EncodeHumanDeath(const HumanDeathMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I16(m.human);
    w.I16(m.direction);
    Finish(f, MsgHumanDeath, w);
}

bool DecodeHumanDeath(const uint8_t* p, uint16_t length, HumanDeathMessage& m) {
    if (!Valid(MsgHumanDeath, p, length)) return false;
    WireReader r(p);
    m.human = r.I16();
    m.direction = r.I16();
    return true;
}

void EncodeArticleDestroyed(const ArticleDestroyedMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.article);
    Finish(f, MsgArticleDestroyed, w);
}

bool DecodeArticleDestroyed(const uint8_t* p, uint16_t length, ArticleDestroyedMessage& m) {
    if (!Valid(MsgArticleDestroyed, p, length)) return false;
    m.article = WireReader(p).I32();
    return true;
}

void EncodeHumanRemove(const HumanRemoveMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I16(m.human);
    Finish(f, MsgHumanRemove, w);
}

bool DecodeHumanRemove(const uint8_t* p, uint16_t length, HumanRemoveMessage& m) {
    if (!Valid(MsgHumanRemove, p, length)) return false;
    m.human = WireReader(p).I16();
    return true;
}

void EncodeMapToken(const MapTokenMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.U16(m.token);
    Finish(f, MsgMapToken, w);
}

bool DecodeMapToken(const uint8_t* p, uint16_t length, MapTokenMessage& m) {
    if (!Valid(MsgMapToken, p, length)) return false;
    m.token = WireReader(p).U16();
    return true;
}

void EncodeValue(MsgType type, const ValueMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    w.I32(m.value);
    Finish(f, type, w);
}

bool DecodeValue(MsgType type, const uint8_t* p, uint16_t length, ValueMessage& m) {
    if ((type != MsgTeamWish && type != MsgEnvIdQuery) || !Valid(type, p, length)) return false;
    m.value = WireReader(p).I32();
    return true;
}

void EncodeShotgunShot(const ShotgunShotMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WriteFloats(w, {m.x, m.y, m.z, m.yaw, m.pitch});
    w.U32(m.seed);
    w.I8(m.shooter);
    w.Zeros(3);
    Finish(f, MsgShotgunShot, w);
}

bool DecodeShotgunShot(const uint8_t* p, uint16_t length, ShotgunShotMessage& m) {
    if (!Valid(MsgShotgunShot, p, length)) return false;
    WireReader r(p);
    m.x = r.F32();
    m.y = r.F32();
    m.z = r.F32();
    m.yaw = r.F32();
    m.pitch = r.F32();
    m.seed = r.U32();
    m.shooter = r.I8();
    return true;
}

void EncodeModelExtents(const ModelExtentsMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    for (const auto& e : m.extents)
        WriteFloats(w, {e[0], e[1], e[2]});
    Finish(f, MsgModelExtents, w);
}

bool DecodeModelExtents(const uint8_t* p, uint16_t length, ModelExtentsMessage& m) {
    if (!Valid(MsgModelExtents, p, length)) return false;
    WireReader r(p);
    for (auto& e : m.extents) {
        for (float& v : e)
            v = r.F32();
    }
    return true;
}

void EncodeWallMark(const WallMarkMessage& m, MsgFrame& f) {
    WireWriter w(f.payload);
    WriteFloats(w, {m.x, m.y, m.z, m.normalX, m.normalY, m.normalZ});
    Finish(f, MsgWallMark, w);
}

bool DecodeWallMark(const uint8_t* p, uint16_t length, WallMarkMessage& m) {
    if (!Valid(MsgWallMark, p, length)) return false;
    WireReader r(p);
    m.x = r.F32();
    m.y = r.F32();
    m.z = r.F32();
    m.normalX = r.F32();
    m.normalY = r.F32();
    m.normalZ = r.F32();
    return true;
}
