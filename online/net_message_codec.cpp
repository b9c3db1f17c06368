// Field-by-field layouts of every message. Each layout is written once, as a
// generic callable over the writer and the reader, so that encoding and decoding can
// never disagree on an offset.
#include "online/net_message_codec.h"

#include <cstring>

#include "online/net_wire.h"

namespace {

// Translates message structs to frame bytes and back. A layout visits the fields in wire order:
// Encode runs it over a WireWriter and takes the frame length from the bytes written, while Decode
// first passes the bytes through CheckMessage and then runs the layout over a WireReader. Changing
// a field's order, width or padding therefore changes the protocol for both directions at once.
// Chat and empty messages are built by hand, and ToMessage and ToRecord convert between the
// engine's records and the message structs.
constexpr auto RecordLayout = [](auto& io, auto& r) {
    // The 21-byte name and 3 bytes of padding put ping at offset 24. Three 4-byte and four 2-byte
    // fields follow, 44 bytes in all, and DecodePlayerTable relies on PlayerRecordWireSize being
    // that same size.
    io.Text(r.name, 21);
    io.Pad(3);
    io.I32(r.ping);
    io.I32(r.joined);
    io.U32(r.colour);
    io.I16(r.score);
    io.I16(r.kills);
    io.I16(r.deaths);
    io.I16(r.human);
};

// Uses the wire's Position encoding, while PointLayout writes the same three members as plain
// floats. The two are not interchangeable: swapping one for the other changes the message's
// format.
constexpr auto PositionLayout = [](auto& io, auto& m) {
    io.Position(m.x);
    io.Position(m.y);
    io.Position(m.z);
};

constexpr auto PointLayout = [](auto& io, auto& m) {
    io.F32(m.x);
    io.F32(m.y);
    io.F32(m.z);
};

// The common head of bullet, shotgun and grenade messages: five floats, 20 bytes. It has to stand
// below PointLayout, which it names, and above the layouts that use it.
constexpr auto ShotLayout = [](auto& io, auto& m) {
    PointLayout(io, m);
    io.F32(m.yaw);
    io.F32(m.pitch);
};

constexpr auto JoinRequestLayout = [](auto& io, auto& m) {
    io.Text(m.version, 31);
    io.Text(m.name, 21);
    io.Pad(2);
    io.Bytes(m.envId, 3);
    io.Pad(1);
};

constexpr auto JoinAcceptLayout = [](auto& io, auto& m) {
    io.I32(m.slot);
    io.I32(m.maxPlayers);
};

constexpr auto TextLayout = [](auto& io, auto& m) {
    io.Text(m.text, 100);
    io.U32(m.colour);
};

constexpr auto HumanStateLayout = [](auto& io, auto& m) {
    PositionLayout(io, m);
    io.Angle(m.yaw);
    // The reloading flag has no field of its own; it changes the second argument for the pitch
    // from 0 to 11. The expression is evaluated when reading too, which is why DecodeHumanState
    // sets the flag beforehand.
    io.Angle(m.pitch, m.reloading ? 11 : 0);
    io.Angle(m.legYaw);
    io.U8(m.motion);
    io.I8(m.legStep);
    io.I8(m.steps);
    io.I8(m.player);
};

constexpr auto WeaponChangeLayout = [](auto& io, auto& m) {
    io.U8(m.weapon);
    io.U8(m.human);
};

constexpr auto WeaponDropLayout = [](auto& io, auto& m) {
    PositionLayout(io, m);
    io.Angle(m.yaw);
    io.U8(m.weapon);
    io.U8(m.loaded);
    io.U8(m.reserve);
    // Fills up the group of three single bytes to four. Padding is part of the wire format, so
    // removing it would shift each field behind it.
    io.Pad(1);
    io.Angle(m.direction);
    io.DropSpeed(m.horizontalSpeed);
    io.DropSpeed(m.verticalSpeed);
    io.Pad(2);
    io.U32(m.itemId);
};

constexpr auto WeaponPickupLayout = [](auto& io, auto& m) {
    io.I32(m.human);
    io.U32(m.itemId);
};

// After the 20-byte head come six single bytes and two of padding, which puts shotId at offset 28
// and makes the message 32 bytes long.
constexpr auto BulletShotLayout = [](auto& io, auto& m) {
    ShotLayout(io, m);
    io.U8(m.speed);
    io.U8(m.penetration);
    io.U8(m.team);
    io.U8(m.life);
    io.U8(m.damage);
    io.I8(m.shooter);
    io.Pad(2);
    io.U32(m.shotId);
};

constexpr auto HumanHitLayout = [](auto& io, auto& m) {
    PositionLayout(io, m);
    io.I16(m.damage);
    io.U32(m.shotId);
    io.U8(m.victim);
    io.U8(m.remove);
    io.Pad(2);
};

// Speed is a full float here, unlike the bullet's single byte. With the head it fills 24 bytes,
// the next four end at 28, and grenadeId completes 32.
constexpr auto GrenadeThrowLayout = [](auto& io, auto& m) {
    ShotLayout(io, m);
    io.F32(m.speed);
    io.U8(m.fuse);
    io.U8(m.active);
    io.I8(m.thrower);
    io.Pad(1);
    io.U32(m.grenadeId);
};

constexpr auto GrenadeExplodeLayout = [](auto& io, auto& m) {
    PointLayout(io, m);
    io.U32(m.grenadeId);
};

constexpr auto HumanDeathLayout = [](auto& io, auto& m) {
    io.I16(m.human);
    io.I16(m.direction);
};

// One seed travels in place of separate pellet directions, so the message has a fixed 28 bytes: 20
// for the head, 4 for the seed, 1 for the shooter and 3 of padding.
constexpr auto ShotgunShotLayout = [](auto& io, auto& m) {
    ShotLayout(io, m);
    io.U32(m.seed);
    io.I8(m.shooter);
    io.Pad(3);
};

// No dimensions are sent. Both peers must be built with the same array shape, because a different
// one changes the message length and the meaning of each position.
constexpr auto ModelExtentsLayout = [](auto& io, auto& m) {
    for (auto& e : m.extents) {
        for (auto& v : e)
            io.F32(v);
    }
};

constexpr auto WallMarkLayout = [](auto& io, auto& m) {
    PointLayout(io, m);
    io.F32(m.normalX);
    io.F32(m.normalY);
    io.F32(m.normalZ);
};

// Here m is const, so a layout's auto& binds to const fields; in Decode the same layout gets
// writable ones. The layout's bytes must fit the frame's payload.
template <class M, class LayoutFn>
void Encode(MsgType type, const M& m, MsgFrame& f, LayoutFn layout) {
    WireWriter w(f.payload);
    layout(w, m);
    f.type = type;
    f.length = static_cast<uint16_t>(w.position);
}

// If CheckMessage refuses the bytes, m is left untouched. If the reader fails later, m may already
// be partly filled, so callers may use it only after a true result.
template <class M, class LayoutFn>
bool Decode(MsgType type, const uint8_t* p, uint16_t length, M& m, LayoutFn layout) {
    if (CheckMessage(type, p, length) != MsgCheck::Ok) return false;
    WireReader r(p, length);
    layout(r, m);
    return r.Ok();
}

}  // namespace

// The weapon is unsigned on the wire and signed in the record. Values from 0 to 127 come back
// unchanged through ToRecord.
WeaponDropMessage ToMessage(const WeaponDrop& drop) {
    WeaponDropMessage m;
    m.x = drop.x, m.y = drop.y, m.z = drop.z, m.yaw = drop.yaw;
    m.weapon = static_cast<uint8_t>(drop.weapon);
    m.loaded = drop.loaded;
    m.reserve = drop.reserve;
    m.direction = drop.direction;
    m.horizontalSpeed = drop.horizontalSpeed;
    m.verticalSpeed = drop.verticalSpeed;
    m.itemId = drop.itemId;
    return m;
}

// Speed, penetration, team and shooter are narrowed to one byte each, so a value outside that
// range would not survive the trip.
BulletShotMessage ToMessage(const BulletShot& shot) {
    BulletShotMessage m;
    m.x = shot.x, m.y = shot.y, m.z = shot.z, m.yaw = shot.yaw, m.pitch = shot.pitch;
    m.speed = static_cast<uint8_t>(shot.speed);
    m.penetration = static_cast<uint8_t>(shot.penetration);
    m.team = static_cast<uint8_t>(shot.team);
    m.life = shot.life;
    m.damage = shot.damage;
    m.shooter = static_cast<int8_t>(shot.shooter);
    m.shotId = shot.shotId;
    return m;
}

ShotgunShotMessage ToMessage(const ShotgunShot& shot) {
    ShotgunShotMessage m;
    m.x = shot.x, m.y = shot.y, m.z = shot.z, m.yaw = shot.yaw, m.pitch = shot.pitch;
    m.seed = shot.seed;
    m.shooter = static_cast<int8_t>(shot.shooter);
    return m;
}

GrenadeThrowMessage ToMessage(const GrenadeThrow& grenade) {
    GrenadeThrowMessage m;
    m.x = grenade.x, m.y = grenade.y, m.z = grenade.z;
    m.yaw = grenade.yaw, m.pitch = grenade.pitch, m.speed = grenade.speed;
    m.fuse = grenade.fuse;
    m.active = grenade.active;
    m.thrower = static_cast<int8_t>(grenade.thrower);
    m.grenadeId = grenade.grenadeId;
    return m;
}

// The values are matched to the record's members by position, so their order must follow its
// declaration; two swapped neighbours of the same type would still compile. The weapon needs its
// cast because braces reject a narrowing conversion.
WeaponDrop ToRecord(const WeaponDropMessage& m) {
    return WeaponDrop{m.x,
                      m.y,
                      m.z,
                      m.yaw,
                      static_cast<int8_t>(m.weapon),
                      m.loaded,
                      m.reserve,
                      m.direction,
                      m.horizontalSpeed,
                      m.verticalSpeed,
                      m.itemId};
}

// The three casts turn unsigned wire bytes into the record's signed ones, which the braces would
// not do implicitly. The shooter is already signed in the message.
BulletShot ToRecord(const BulletShotMessage& m) {
    return BulletShot{m.x,
                      m.y,
                      m.z,
                      m.yaw,
                      m.pitch,
                      static_cast<int8_t>(m.speed),
                      static_cast<int8_t>(m.penetration),
                      static_cast<int8_t>(m.team),
                      m.life,
                      m.damage,
                      m.shooter,
                      m.shotId};
}

ShotgunShot ToRecord(const ShotgunShotMessage& m) {
    return ShotgunShot{m.x, m.y, m.z, m.yaw, m.pitch, m.seed, m.shooter};
}

GrenadeThrow ToRecord(const GrenadeThrowMessage& m) {
    return GrenadeThrow{m.x,     m.y,    m.z,      m.yaw,     m.pitch,
                        m.speed, m.fuse, m.active, m.thrower, m.grenadeId};
}

// In the pairs from here on, encoder and decoder must name the same message type and the same
// layout; sharing a layout keeps offsets equal only while both use it.
void EncodeJoinRequest(const JoinRequestMessage& m, MsgFrame& f) {
    Encode(MsgJoinRequest, m, f, JoinRequestLayout);
}
bool DecodeJoinRequest(const uint8_t* p, uint16_t length, JoinRequestMessage& m) {
    return Decode(MsgJoinRequest, p, length, m, JoinRequestLayout);
}

void EncodeJoinAccept(const JoinAcceptMessage& m, MsgFrame& f) {
    Encode(MsgJoinAccept, m, f, JoinAcceptLayout);
}
bool DecodeJoinAccept(const uint8_t* p, uint16_t length, JoinAcceptMessage& m) {
    return Decode(MsgJoinAccept, p, length, m, JoinAcceptLayout);
}

void EncodeText(const TextMessage& m, MsgFrame& f) {
    Encode(MsgText, m, f, TextLayout);
}
bool DecodeText(const uint8_t* p, uint16_t length, TextMessage& m) {
    return Decode(MsgText, p, length, m, TextLayout);
}

// The count itself is not sent; the receiver derives it from the length. Three records make 132
// bytes, and 132 / 44 gives 3 again. A count outside the table is clamped first, so the loop stays
// within the records.
void EncodePlayerTable(MsgType type, const PlayerTableMessage& m, MsgFrame& f) {
    int count = m.count < 0 ? 0 : (m.count > NetPlayerSlots ? NetPlayerSlots : m.count);
    Encode(type, m, f, [count](WireWriter& w, const PlayerTableMessage& t) {
        for (int i = 0; i < count; ++i)
            RecordLayout(w, t.records[i]);
    });
}
bool DecodePlayerTable(MsgType type, const uint8_t* p, uint16_t length, PlayerTableMessage& m) {
    // The table travels under two types. Any other type could pass CheckMessage by its own rules
    // and then be read with the wrong layout.
    if (type != MsgPlayerTable && type != MsgPing) return false;
    return Decode(type, p, length, m, [length](WireReader& r, PlayerTableMessage& t) {
        // Reading needs the length to find the count, so this direction has its own lambda. The
        // loop takes the count as it is, which depends on Decode having had the length accepted by
        // CheckMessage first.
        t.count = length / PlayerRecordWireSize;
        for (int i = 0; i < t.count; ++i)
            RecordLayout(r, t.records[i]);
    });
}

// The text goes out at its own length with the closing zero counted: "hi" gives n = 2 and a length
// of 3. Text beyond NetMaxPayload - 1 characters is cut, which leaves room for the zero.
void EncodeChat(MsgType type, const char* text, MsgFrame& f) {
    int n = 0;
    while (n < NetMaxPayload - 1 && text[n] != '\0')
        ++n;
    std::memcpy(f.payload, text, static_cast<size_t>(n));
    f.payload[n] = 0;
    f.type = type;
    f.length = static_cast<uint16_t>(n + 1);
}
// There is no layout to run, so the check that Decode would do is made here. The bytes are copied
// as they came, and m.length includes the closing zero that EncodeChat adds. On a false result m
// is unchanged.
bool DecodeChat(MsgType type, const uint8_t* p, uint16_t length, ChatMessage& m) {
    if ((type != MsgChat && type != MsgTeamChat) || CheckMessage(type, p, length) != MsgCheck::Ok) {
        return false;
    }
    std::memcpy(m.text, p, length);
    m.length = length;
    return true;
}

void EncodeEmpty(MsgType type, MsgFrame& f) {
    f.type = type;
    // MsgDebugQuery carries four zero bytes and other types none. The length is set first because
    // the memset below clears just that many bytes.
    f.length = type == MsgDebugQuery ? 4 : 0;
    std::memset(f.payload, 0, f.length);
}

// Messages with a single field have their layout written inline in both functions, so the two
// lambdas must be changed together.
void EncodeRoundStart(const RoundStartMessage& m, MsgFrame& f) {
    Encode(MsgRoundStart, m, f, [](auto& io, auto& v) { io.I32(v.mapIndex); });
}
bool DecodeRoundStart(const uint8_t* p, uint16_t length, RoundStartMessage& m) {
    return Decode(MsgRoundStart, p, length, m, [](auto& io, auto& v) { io.I32(v.mapIndex); });
}

void EncodeHumanState(const HumanStateMessage& m, MsgFrame& f) {
    Encode(MsgHumanState, m, f, HumanStateLayout);
}
bool DecodeHumanState(const uint8_t* p, uint16_t length, HumanStateMessage& m) {
    // Makes the layout's extra pitch argument 0 when reading, whatever the caller left in m. The
    // flag is cleared even when decoding then fails.
    m.reloading = false;
    return Decode(MsgHumanState, p, length, m, HumanStateLayout);
}

void EncodeFallDamage(const FallDamageMessage& m, MsgFrame& f) {
    Encode(MsgFallDamage, m, f, [](auto& io, auto& v) { io.I32(v.damage); });
}
bool DecodeFallDamage(const uint8_t* p, uint16_t length, FallDamageMessage& m) {
    return Decode(MsgFallDamage, p, length, m, [](auto& io, auto& v) { io.I32(v.damage); });
}

void EncodeWeaponChange(const WeaponChangeMessage& m, MsgFrame& f) {
    Encode(MsgWeaponChange, m, f, WeaponChangeLayout);
}
bool DecodeWeaponChange(const uint8_t* p, uint16_t length, WeaponChangeMessage& m) {
    return Decode(MsgWeaponChange, p, length, m, WeaponChangeLayout);
}

void EncodeWeaponDrop(const WeaponDropMessage& m, MsgFrame& f) {
    Encode(MsgWeaponDrop, m, f, WeaponDropLayout);
}
bool DecodeWeaponDrop(const uint8_t* p, uint16_t length, WeaponDropMessage& m) {
    return Decode(MsgWeaponDrop, p, length, m, WeaponDropLayout);
}

void EncodeWeaponPickup(const WeaponPickupMessage& m, MsgFrame& f) {
    Encode(MsgWeaponPickup, m, f, WeaponPickupLayout);
}
bool DecodeWeaponPickup(const uint8_t* p, uint16_t length, WeaponPickupMessage& m) {
    return Decode(MsgWeaponPickup, p, length, m, WeaponPickupLayout);
}

void EncodeBulletShot(const BulletShotMessage& m, MsgFrame& f) {
    Encode(MsgBulletShot, m, f, BulletShotLayout);
}
bool DecodeBulletShot(const uint8_t* p, uint16_t length, BulletShotMessage& m) {
    return Decode(MsgBulletShot, p, length, m, BulletShotLayout);
}

void EncodeHumanHit(const HumanHitMessage& m, MsgFrame& f) {
    Encode(MsgHumanHit, m, f, HumanHitLayout);
}
bool DecodeHumanHit(const uint8_t* p, uint16_t length, HumanHitMessage& m) {
    return Decode(MsgHumanHit, p, length, m, HumanHitLayout);
}

void EncodeGrenadeThrow(const GrenadeThrowMessage& m, MsgFrame& f) {
    Encode(MsgGrenadeThrow, m, f, GrenadeThrowLayout);
}
bool DecodeGrenadeThrow(const uint8_t* p, uint16_t length, GrenadeThrowMessage& m) {
    return Decode(MsgGrenadeThrow, p, length, m, GrenadeThrowLayout);
}

// The explosion names its grenade by grenadeId, the identifier also sent with the throw, and gives
// the point as plain floats: 16 bytes in all.
void EncodeGrenadeExplode(const GrenadeExplodeMessage& m, MsgFrame& f) {
    Encode(MsgGrenadeExplode, m, f, GrenadeExplodeLayout);
}
bool DecodeGrenadeExplode(const uint8_t* p, uint16_t length, GrenadeExplodeMessage& m) {
    return Decode(MsgGrenadeExplode, p, length, m, GrenadeExplodeLayout);
}

void EncodeHumanDeath(const HumanDeathMessage& m, MsgFrame& f) {
    Encode(MsgHumanDeath, m, f, HumanDeathLayout);
}
bool DecodeHumanDeath(const uint8_t* p, uint16_t length, HumanDeathMessage& m) {
    return Decode(MsgHumanDeath, p, length, m, HumanDeathLayout);
}

void EncodeArticleDestroyed(const ArticleDestroyedMessage& m, MsgFrame& f) {
    Encode(MsgArticleDestroyed, m, f, [](auto& io, auto& v) { io.I32(v.article); });
}
bool DecodeArticleDestroyed(const uint8_t* p, uint16_t length, ArticleDestroyedMessage& m) {
    return Decode(MsgArticleDestroyed, p, length, m, [](auto& io, auto& v) { io.I32(v.article); });
}

// The human takes 16 bits here and in the death message, but 32 in a pickup and 8 in a weapon
// change. The width belongs to each message and cannot be assumed from another.
void EncodeHumanRemove(const HumanRemoveMessage& m, MsgFrame& f) {
    Encode(MsgHumanRemove, m, f, [](auto& io, auto& v) { io.I16(v.human); });
}
bool DecodeHumanRemove(const uint8_t* p, uint16_t length, HumanRemoveMessage& m) {
    return Decode(MsgHumanRemove, p, length, m, [](auto& io, auto& v) { io.I16(v.human); });
}

void EncodeMapToken(const MapTokenMessage& m, MsgFrame& f) {
    Encode(MsgMapToken, m, f, [](auto& io, auto& v) { io.U16(v.token); });
}
bool DecodeMapToken(const uint8_t* p, uint16_t length, MapTokenMessage& m) {
    return Decode(MsgMapToken, p, length, m, [](auto& io, auto& v) { io.U16(v.token); });
}

// The type is taken as given, but DecodeValue accepts just MsgTeamWish and MsgEnvIdQuery, so a
// frame encoded under another type could not be read back with it.
void EncodeValue(MsgType type, const ValueMessage& m, MsgFrame& f) {
    Encode(type, m, f, [](auto& io, auto& v) { io.I32(v.value); });
}
bool DecodeValue(MsgType type, const uint8_t* p, uint16_t length, ValueMessage& m) {
    if (type != MsgTeamWish && type != MsgEnvIdQuery) return false;
    return Decode(type, p, length, m, [](auto& io, auto& v) { io.I32(v.value); });
}

void EncodeShotgunShot(const ShotgunShotMessage& m, MsgFrame& f) {
    Encode(MsgShotgunShot, m, f, ShotgunShotLayout);
}
bool DecodeShotgunShot(const uint8_t* p, uint16_t length, ShotgunShotMessage& m) {
    return Decode(MsgShotgunShot, p, length, m, ShotgunShotLayout);
}

void EncodeModelExtents(const ModelExtentsMessage& m, MsgFrame& f) {
    Encode(MsgModelExtents, m, f, ModelExtentsLayout);
}
bool DecodeModelExtents(const uint8_t* p, uint16_t length, ModelExtentsMessage& m) {
    return Decode(MsgModelExtents, p, length, m, ModelExtentsLayout);
}

// Six plain floats, first the point and then the surface normal, make 24 bytes without padding.
void EncodeWallMark(const WallMarkMessage& m, MsgFrame& f) {
    Encode(MsgWallMark, m, f, WallMarkLayout);
}
bool DecodeWallMark(const uint8_t* p, uint16_t length, WallMarkMessage& m) {
    return Decode(MsgWallMark, p, length, m, WallMarkLayout);
}
