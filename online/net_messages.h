// The message catalogue: every message type of the online game in one table,
// with its direction, its payload size (exact, or the bounds of a variable
// one), the f32 fields that must be finite and the range of every field that
// indexes a table. A message is checked against its row when it arrives,
// before any handler runs and before the server relays it; one that fails is
// dropped and counted. Honest peers never send such a message.
#pragma once

#include <cstdint>

#include "online/net_transport.h"

enum MsgType : uint8_t {
    MsgJoinRequest = 1,
    MsgJoinAccept = 2,
    MsgText = 3,
    MsgPlayerTable = 4,
    MsgChat = 5,
    MsgPing = 6,
    MsgPong = 7,
    MsgKeepAlive = 8,
    MsgRoundStart = 10,
    MsgRoundEnd = 11,
    MsgHumanState = 12,
    MsgFallDamage = 13,
    MsgWeaponChange = 14,
    MsgWeaponDrop = 15,
    MsgWeaponPickup = 16,
    MsgBulletShot = 17,
    MsgHumanHit = 18,
    MsgGrenadeThrow = 19,
    MsgGrenadeExplode = 20,
    MsgHumanDeath = 21,
    MsgArticleDestroyed = 22,
    MsgHumanRemove = 23,
    MsgMapToken = 24,
    MsgTeamChat = 27,
    MsgTeamWish = 28,
    MsgEnvIdQuery = 29,
    MsgShotgunShot = 30,
    MsgModelExtents = 32,
    MsgWallMark = 33,
    MsgDebugQuery = 40,
};

enum MsgDirection : uint8_t {
    MsgToServer = 1,
    MsgToClient = 2,
    MsgBothWays = MsgToServer | MsgToClient,
};

enum class MsgLayout : uint8_t {
    Fixed,    // exactly minLength bytes
    Text,     // 1 to maxLength bytes, the last one the text's NUL
    Records,  // a whole number (at least one) of recordSize-byte records
};

enum class MsgField : uint8_t { U8, I8, I16, I32 };

// A field that indexes a table; in a Records message it is checked in every
// record (offset within the record).
struct MsgRange {
    uint16_t offset;
    MsgField kind;
    int32_t min;
    int32_t max;
    const char* name;
};

struct MsgSpec {
    MsgType type;
    const char* name;
    MsgDirection direction;
    MsgLayout layout;
    uint16_t minLength;
    uint16_t maxLength;
    uint16_t recordSize;    // Records only
    uint16_t finiteFloats;  // f32 fields from offset 0 that must be finite numbers
    uint8_t rangeCount;
    MsgRange ranges[2];
};

constexpr int MsgTypeCount = 30;
constexpr int PlayerRecordWireSize = 44;
constexpr int MsgLongestPayload = 744;

extern const MsgSpec MsgCatalogue[MsgTypeCount];

// The row of a type, or null for a type the game does not use.
const MsgSpec* FindMsgSpec(uint8_t type);

enum class MsgCheck : uint8_t {
    Ok,
    UnknownType,     // ignored, as by every peer
    WrongDirection,  // a type that never travels towards this side
    BadLength,
    BadField,  // an index out of its table, a non-finite float, a text without NUL
};

// Length and fields of a payload against its type's row.
MsgCheck CheckMessage(uint8_t type, const uint8_t* payload, uint16_t length);
// The same, and the direction: a server takes only messages that travel to
// the server, a client only those that travel to clients.
MsgCheck CheckArrivingMessage(uint8_t type, const uint8_t* payload, uint16_t length,
                              NetRole receiver);

// Messages taken but not handed on, per slot, by reason.
struct MsgDropCounts {
    uint32_t unknownType = 0;
    uint32_t wrongDirection = 0;
    uint32_t badLength = 0;
    uint32_t badField = 0;

    uint32_t Malformed() const { return wrongDirection + badLength + badField; }
};

// NetReceive that hands on only messages that pass CheckArrivingMessage for
// the transport's role; the others are taken, counted in `drops` and skipped.
// 1 a message was taken, 0 the queue is empty. `buffer` holds 2048 bytes.
int NetReceiveChecked(NetTransport& t, int slot, uint8_t* buffer, uint16_t* length, uint8_t* type,
                      MsgDropCounts& drops);
