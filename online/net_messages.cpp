// The catalogue's table and the checks made against it.
#include "online/net_messages.h"

#include <cmath>
#include <cstring>

#include "online/net_limits.h"
#include "online/net_wire.h"

namespace {

// Maps a type byte to its catalogue row, then holds the payload's length against that row and,
// only if it fits, the contents. The order matters, because the content checks index the payload
// at offsets that the length check has already covered. NetReceiveChecked pulls messages from the
// transport's queue through these checks and tallies the failures by reason, so its caller sees
// only messages that pass. The table is constant and the type index is filled once, so the checks
// share no changing state.
constexpr MsgLayout Fixed = MsgLayout::Fixed;
constexpr MsgLayout Text = MsgLayout::Text;
constexpr MsgLayout Records = MsgLayout::Records;
constexpr uint16_t RecordBytes = PlayerRecordWireSize;
// With 12 player slots this is 12 * 44 = 528 bytes, the longest table a Records row accepts.
constexpr uint16_t TableBytes = NetPlayerSlots * PlayerRecordWireSize;
// MsgRange bounds are inclusive, hence the last index and not the count.
constexpr int HumanLast = NetHumanSlots - 1;

// The minimum of 0 means a signed field holding -1 is refused, so "no human" cannot travel in such
// a field.
constexpr MsgRange HumanField(uint16_t offset, MsgField kind, const char* name) {
    return MsgRange{offset, kind, 0, HumanLast, name};
}

}  // namespace

// The player number of MsgEnvIdQuery is not a range of this table: the server
// answers an unknown player with "no such player" rather than dropping the
// question. MsgTeamWish's value, MsgHumanState's motion and a shot's team are
// compared, never used as indexes. MsgFallDamage's range is of the low 16 bits
// the server subtracts from the health: a negative value would heal.
//
// Columns: type, name, direction, layout, minimum and maximum length, record
// size, finite f32 fields from offset 0, index ranges.
// clang-format off
const MsgSpec MsgCatalogue[MsgTypeCount] = {
    {MsgJoinRequest,      "JoinRequest",      MsgToServer, Fixed,   58,  58,  0, 0, 0, {}},
    {MsgJoinAccept,       "JoinAccept",       MsgToClient, Fixed,    8,   8,  0, 0, 2,
        {{0, MsgField::I32, 0, NetPlayerSlots - 1, "slot"},
         {4, MsgField::I32, 1, NetPlayerSlots, "maxPlayers"}}},
    {MsgText,             "Text",             MsgToClient, Fixed,  104, 104,  0, 0, 0, {}},
    {MsgPlayerTable,      "PlayerTable",      MsgToClient, Records, RecordBytes, TableBytes, RecordBytes, 0, 1,
        {{42, MsgField::I16, 0, NetHumanNone, "human"}}},
    {MsgChat,             "Chat",             MsgBothWays, Text,     1, NetMaxPayload, 0, 0, 0, {}},
    {MsgPing,             "Ping",             MsgToClient, Records, RecordBytes, TableBytes, RecordBytes, 0, 1,
        {{42, MsgField::I16, 0, NetHumanNone, "human"}}},
    {MsgPong,             "Pong",             MsgToServer, Fixed,    0,   0,  0, 0, 0, {}},
    {MsgKeepAlive,        "KeepAlive",        MsgToServer, Fixed,    0,   0,  0, 0, 0, {}},
    {MsgRoundStart,       "RoundStart",       MsgToClient, Fixed,    4,   4,  0, 0, 1,
        {{0, MsgField::I32, 0, NetMapRows - 1, "mapIndex"}}},
    {MsgRoundEnd,         "RoundEnd",         MsgToClient, Fixed,    0,   0,  0, 0, 0, {}},
    {MsgHumanState,       "HumanState",       MsgBothWays, Fixed,   16,  16,  0, 0, 1,
        {{15, MsgField::I8, 0, NetPlayerSlots - 1, "player"}}},
    {MsgFallDamage,       "FallDamage",       MsgToServer, Fixed,    4,   4,  0, 0, 1,
        {{0, MsgField::I16, 0, 32767, "damage"}}},
    {MsgWeaponChange,     "WeaponChange",     MsgBothWays, Fixed,    2,   2,  0, 0, 2,
        {{0, MsgField::U8, 0, NetWeaponIds - 1, "weapon"}, HumanField(1, MsgField::U8, "human")}},
    {MsgWeaponDrop,       "WeaponDrop",       MsgBothWays, Fixed,   24,  24,  0, 0, 1,
        {{8, MsgField::U8, 1, NetWeaponIds - 1, "weapon"}}},
    {MsgWeaponPickup,     "WeaponPickup",     MsgToClient, Fixed,    8,   8,  0, 0, 1,
        {HumanField(0, MsgField::I32, "human")}},
    {MsgBulletShot,       "BulletShot",       MsgBothWays, Fixed,   32,  32,  0, 5, 1,
        {HumanField(25, MsgField::I8, "shooter")}},
    {MsgHumanHit,         "HumanHit",         MsgToClient, Fixed,   16,  16,  0, 0, 1,
        {HumanField(12, MsgField::U8, "victim")}},
    {MsgGrenadeThrow,     "GrenadeThrow",     MsgBothWays, Fixed,   32,  32,  0, 6, 1,
        {HumanField(26, MsgField::I8, "thrower")}},
    {MsgGrenadeExplode,   "GrenadeExplode",   MsgToClient, Fixed,   16,  16,  0, 3, 0, {}},
    {MsgHumanDeath,       "HumanDeath",       MsgToClient, Fixed,    4,   4,  0, 0, 1,
        {HumanField(0, MsgField::I16, "human")}},
    {MsgArticleDestroyed, "ArticleDestroyed", MsgToClient, Fixed,    4,   4,  0, 0, 1,
        {{0, MsgField::I32, 0, NetArticleSlots - 1, "article"}}},
    {MsgHumanRemove,      "HumanRemove",      MsgToClient, Fixed,    2,   2,  0, 0, 1,
        {HumanField(0, MsgField::I16, "human")}},
    {MsgMapToken,         "MapToken",         MsgToServer, Fixed,    2,   2,  0, 0, 0, {}},
    {MsgTeamChat,         "TeamChat",         MsgBothWays, Text,     1, NetMaxPayload, 0, 0, 0, {}},
    {MsgTeamWish,         "TeamWish",         MsgToServer, Fixed,    4,   4,  0, 0, 0, {}},
    {MsgEnvIdQuery,       "EnvIdQuery",       MsgToServer, Fixed,    4,   4,  0, 0, 0, {}},
    {MsgShotgunShot,      "ShotgunShot",      MsgBothWays, Fixed,   28,  28,  0, 5, 1,
        {HumanField(24, MsgField::I8, "shooter")}},
    {MsgModelExtents,     "ModelExtents",     MsgToServer, Fixed,  744, 744,  0, NetMeshSlots * 3, 0, {}},
    {MsgWallMark,         "WallMark",         MsgToClient, Fixed,   24,  24,  0, 6, 0, {}},
    {MsgDebugQuery,       "DebugQuery",       MsgToServer, Fixed,    4,   4,  0, 0, 0, {}},
};
// clang-format on

namespace {

// Row of every type, filled from the table on first use.
struct TypeIndex {
    // 256 entries let any uint8_t index the array without a bounds check, and int8_t is wide
    // enough for the 30 row numbers.
    int8_t row[256];
    TypeIndex() {
        // Filling with 0xFF bytes makes each int8_t entry -1, which marks an unused type; gaps in
        // the numbering such as 9 or 25 keep it.
        std::memset(row, -1, sizeof row);
        for (int i = 0; i < MsgTypeCount; ++i)
            row[MsgCatalogue[i].type] = static_cast<int8_t>(i);
    }
};

// A field of a record; 0 when the record ends before it (the catalogue's
// lengths make that impossible, the reader checks all the same).
int32_t ReadField(const uint8_t* p, size_t size, MsgField kind) {
    // The kind decides the widening to 32 bits: a byte 0xFF becomes 255 as U8 but -1 as I8, which
    // then fails a minimum of 0.
    WireReader r(p, size);
    switch (kind) {
        case MsgField::U8:
            return r.U8();
        case MsgField::I8:
            return r.I8();
        case MsgField::I16:
            return r.I16();
        case MsgField::I32:
            return r.I32();
    }
    return 0;
}

bool LengthFits(const MsgSpec& entry, uint16_t length) {
    // For Fixed rows both bounds are equal, so this is an exact match. For Records it also refuses
    // an empty payload, which the remainder test below would let through, as 0 % 44 is 0.
    if (length < entry.minLength || length > entry.maxLength) return false;
    // With 44-byte records, 132 bytes pass as three records, while 100 leave a remainder of 12 and
    // fail.
    if (entry.layout == MsgLayout::Records) return length % entry.recordSize == 0;
    return true;
}

bool FieldsFit(const MsgSpec& entry, const uint8_t* payload, uint16_t length) {
    // Needs at least one byte, or the index would be -1. The Text rows have a minimum length of 1,
    // so LengthFits must have passed first.
    if (entry.layout == MsgLayout::Text && payload[length - 1] != '\0') return false;
    WireReader floats(payload, length);
    // The reader advances four bytes per float from offset 0, so the 5 of MsgBulletShot covers
    // bytes 0 to 19.
    for (int i = 0; i < entry.finiteFloats; ++i) {
        if (!std::isfinite(floats.F32())) return false;
    }
    if (!floats.Ok()) return false;
    // Fixed and Text payloads count as one block of their whole length, so their ranges are
    // checked once; Records payloads are checked record by record.
    int stride = entry.layout == MsgLayout::Records ? entry.recordSize : length;
    // The stride test ends the loop for empty messages such as MsgPong, where a stride of 0 would
    // never advance base.
    for (int base = 0; base + stride <= length && stride > 0; base += stride) {
        for (int i = 0; i < entry.rangeCount; ++i) {
            const MsgRange& f = entry.ranges[i];
            // In a player table the human of the second record lies at 44 + 42 = 86.
            const size_t at = static_cast<size_t>(base + f.offset);
            // The remaining size is worked out only when the offset lies inside the payload;
            // otherwise the unsigned subtraction would wrap to a huge size.
            int32_t v = ReadField(payload + at, at < length ? length - at : 0, f.kind);
            if (v < f.min || v > f.max) return false;
        }
    }
    return true;
}

}  // namespace

const MsgSpec* FindMsgSpec(uint8_t type) {
    // Built on the first call and kept for the life of the program; the language makes that first
    // construction thread-safe.
    static const TypeIndex index;
    int row = index.row[type];
    return row < 0 ? nullptr : &MsgCatalogue[row];
}

MsgCheck CheckMessage(uint8_t type, const uint8_t* payload, uint16_t length) {
    const MsgSpec* entry = FindMsgSpec(type);
    if (entry == nullptr) return MsgCheck::UnknownType;
    if (!LengthFits(*entry, length)) return MsgCheck::BadLength;
    if (!FieldsFit(*entry, payload, length)) return MsgCheck::BadField;
    return MsgCheck::Ok;
}

MsgCheck CheckArrivingMessage(uint8_t type, const uint8_t* payload, uint16_t length,
                              NetRole receiver) {
    const MsgSpec* entry = FindMsgSpec(type);
    if (entry == nullptr) return MsgCheck::UnknownType;
    MsgDirection wanted = receiver == NetRoleServer ? MsgToServer : MsgToClient;
    // MsgBothWays carries both bits and so passes for either receiver. This comes before the
    // length check, so a message that fails both is counted as wrongDirection.
    if ((entry->direction & wanted) == 0) return MsgCheck::WrongDirection;
    return CheckMessage(type, payload, length);
}

int NetReceiveChecked(NetTransport& t, int slot, uint8_t* buffer, uint16_t* length, uint8_t* type,
                      MsgDropCounts& drops) {
    // A rejected message is overwritten by the next one taken. The outputs are meaningful only
    // when 1 is returned.
    while (NetReceive(t, buffer, length, type, slot)) {
        switch (CheckArrivingMessage(*type, buffer, *length, t.netRole)) {
            case MsgCheck::Ok:
                return 1;
            case MsgCheck::UnknownType:
                // The break leaves only the switch, so the loop goes on to the next queued
                // message.
                ++drops.unknownType;
                break;
            case MsgCheck::WrongDirection:
                ++drops.wrongDirection;
                break;
            case MsgCheck::BadLength:
                ++drops.badLength;
                break;
            case MsgCheck::BadField:
                ++drops.badField;
                break;
        }
    }
    return 0;
}
