// The message catalogue: every message against a hand-written byte fixture
// both ways, the table's sizes and directions, and the rejection of every
// out-of-range field, wrong length and non-finite float.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/shell/shell.h"
#include "engine/util/game_random.h"
#include "online/net_message_codec.h"
#include "online/net_messages.h"
#include "tests/mutation_harness.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes go in exactly as given, so a caller spells out multi-byte numbers low byte first and
// writes padding zeros itself.
void Append(Bytes& b, std::initializer_list<uint8_t> more) {
    b.insert(b.end(), more);
}

// Lays down a fixed-width text field: the characters, then zeros up to `width`. "bob" in a field
// of 21 gives 3 characters and 18 zeros. The text must not be longer than the field, since `width
// - n` is unsigned and would wrap to a huge count. A text of exactly `width` characters gets no
// terminator.
void AppendText(Bytes& b, const char* text, size_t width) {
    size_t n = std::strlen(text);
    b.insert(b.end(), text, text + n);
    b.insert(b.end(), width - n, 0);
}

// 1.0, 2.0, -1.0, 0.5, -0.25 as little-endian f32.
const Bytes ShotFloats = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00,
                          0x80, 0xBF, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0xBE};

// "bob", ping 35, joined, red, score -1, kills 4, deaths 2, the given human.
Bytes RecordFixture(uint8_t human) {
    // The record is 44 bytes long. The name fills bytes 0 to 20 and three padding zeros bring ping
    // to offset 24. Joined follows at 28, colour at 32, score at 36, kills at 38, deaths at 40 and
    // human at 42. The offsets `+ 42` used for bad human values further down rest on this layout.
    Bytes b;
    AppendText(b, "bob", 21);
    // Three padding zeros, ping and joined as 32-bit numbers, then the colour 0xFFFF3C3C low byte
    // first.
    Append(b, {0, 0, 0, 35, 0, 0, 0, 1, 0, 0, 0, 0x3C, 0x3C, 0xFF, 0xFF});
    // Four 16-bit numbers close the record: score -1 as FF FF, kills, deaths and the human. The
    // human's high byte is fixed at zero, so this helper can only build humans from 0 to 255.
    Append(b, {0xFF, 0xFF, 4, 0, 2, 0, human, 0});
    return b;
}

// The same record as RecordFixture, as the struct the encoder takes. The two and ExpectRecord have
// to be changed together, since the byte comparison and the decode check both rest on the three
// agreeing.
WirePlayerRecord RecordValue(int16_t human) {
    WirePlayerRecord r;
    std::strcpy(r.name, "bob");
    r.ping = 35;
    r.joined = 1;
    r.colour = 0xFFFF3C3C;
    r.score = -1;
    r.kills = 4;
    r.deaths = 2;
    r.human = human;
    return r;
}

// The human is the one value that differs between records, so a table decoded in the wrong order
// or with a wrong stride shows up here.
void ExpectRecord(const WirePlayerRecord& r, int16_t human) {
    EXPECT_STREQ(r.name, "bob");
    EXPECT_EQ(r.ping, 35);
    EXPECT_EQ(r.joined, 1);
    EXPECT_EQ(r.colour, 0xFFFF3C3Cu);
    EXPECT_EQ(r.score, -1);
    EXPECT_EQ(r.kills, 4);
    EXPECT_EQ(r.deaths, 2);
    EXPECT_EQ(r.human, human);
}

// One message type seen from both sides. `encode` fills a frame from hand-set values and must
// yield `bytes`; `decode` reads those bytes back and checks the values itself. Neither direction
// is tested against the other's output, so an error made alike in encoder and decoder is still
// found.
struct Fixture {
    MsgType type;
    Bytes bytes;
    // Receives a frame whose payload the caller has filled with a pattern, so the encoder has to
    // write its padding bytes as well.
    std::function<void(MsgFrame&)> encode;
    // Decodes the fixture's bytes and checks the values; returns the decoder's
    // result.
    std::function<bool(const uint8_t*, uint16_t)> decode;
};

// Builds the valid payload of each catalogue type. Besides the round-trip test, the length, field
// and mutation tests start from these bytes, so a changed fixture moves the offsets they patch. A
// type added to the catalogue needs an entry here, or the round-trip test reports it as having no
// fixture.
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> all;

    {
        // The version takes 31 bytes and the name 21, which ends at 52. Two zeros follow, the
        // three set envId bytes stand at 54 to 56, and a last zero makes the length 58.
        Bytes b;
        AppendText(b, "1.8", 31);
        AppendText(b, "ab", 21);
        Append(b, {0, 0, 0x12, 0x34, 0x56, 0});
        all.push_back({MsgJoinRequest, b,
                       [](MsgFrame& f) {
                           JoinRequestMessage m;
                           std::strcpy(m.version, "1.8");
                           std::strcpy(m.name, "ab");
                           m.envId[0] = 0x12, m.envId[1] = 0x34, m.envId[2] = 0x56;
                           EncodeJoinRequest(m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           JoinRequestMessage m;
                           bool ok = DecodeJoinRequest(p, n, m);
                           EXPECT_STREQ(m.version, "1.8");
                           EXPECT_STREQ(m.name, "ab");
                           EXPECT_EQ(m.envId[0], 0x12);
                           EXPECT_EQ(m.envId[2], 0x56);
                           return ok;
                       }});
    }
    all.push_back({MsgJoinAccept,
                   {3, 0, 0, 0, 10, 0, 0, 0},
                   [](MsgFrame& f) {
                       // Slot and player limit go out as two 32-bit numbers, at offsets 0 and 4.
                       EncodeJoinAccept({3, 10}, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       JoinAcceptMessage m;
                       bool ok = DecodeJoinAccept(p, n, m);
                       EXPECT_EQ(m.slot, 3);
                       EXPECT_EQ(m.maxPlayers, 10);
                       return ok;
                   }});
    {
        Bytes b;
        // 100 bytes of text and a 4-byte colour make 104. The "%s" has to arrive as it was sent:
        // the codec treats the text as plain characters and not as a format.
        AppendText(b, "%s join", 100);
        Append(b, {0x00, 0x80, 0xFF, 0xFF});
        all.push_back({MsgText, b,
                       [](MsgFrame& f) {
                           TextMessage m;
                           std::strcpy(m.text, "%s join");
                           m.colour = 0xFFFF8000;
                           EncodeText(m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           TextMessage m;
                           bool ok = DecodeText(p, n, m);
                           EXPECT_STREQ(m.text, "%s join");
                           EXPECT_EQ(m.colour, 0xFFFF8000u);
                           return ok;
                       }});
    }
    {
        Bytes b;
        // Twelve records of 44 bytes make 528, the longest table accepted. The payload carries no
        // count, so the decoder has to derive 12 from the length. Giving record i the human i ties
        // each record to its place.
        for (int i = 0; i < 12; ++i) {
            Bytes r = RecordFixture(static_cast<uint8_t>(i));
            b.insert(b.end(), r.begin(), r.end());
        }
        all.push_back({MsgPlayerTable, b,
                       [](MsgFrame& f) {
                           PlayerTableMessage m;
                           m.count = 12;
                           for (int i = 0; i < 12; ++i)
                               m.records[i] = RecordValue(int16_t(i));
                           EncodePlayerTable(MsgPlayerTable, m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           PlayerTableMessage m;
                           bool ok = DecodePlayerTable(MsgPlayerTable, p, n, m);
                           EXPECT_EQ(m.count, 12);
                           // The second condition keeps the checks to records that were really
                           // decoded when the count comes out too small.
                           for (int i = 0; i < 12 && i < m.count; ++i) {
                               ExpectRecord(m.records[i], int16_t(i));
                           }
                           return ok;
                       }});
    }
    {
        // A server with a limit of 2 pings 88 bytes: the first two records.
        Bytes b = RecordFixture(12);
        // A different human from the first record's, so that the same record decoded twice does
        // not pass.
        Bytes second = RecordFixture(5);
        b.insert(b.end(), second.begin(), second.end());
        all.push_back({MsgPing, b,
                       [](MsgFrame& f) {
                           PlayerTableMessage m;
                           m.count = 2;
                           m.records[0] = RecordValue(12);
                           m.records[1] = RecordValue(5);
                           m.records[2] = RecordValue(7);  // beyond the count: not sent
                           EncodePlayerTable(MsgPing, m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           PlayerTableMessage m;
                           // 88 bytes divided by 44 give the count of 2. Ping shares the player
                           // table's decoder, and the type passed in tells the two apart.
                           bool ok = DecodePlayerTable(MsgPing, p, n, m);
                           EXPECT_EQ(m.count, 2);
                           ExpectRecord(m.records[0], 12);
                           ExpectRecord(m.records[1], 5);
                           return ok;
                       }});
    }
    // The two chat types share one codec and differ in the type passed to it. "a:%n" checks that a
    // format sequence in a player's line travels as plain text.
    for (MsgType type : {MsgChat, MsgTeamChat}) {
        const char* text = type == MsgChat ? "a:%n" : "(a:b)";
        Bytes b;
        // The terminator is part of the payload: "a:%n" takes 5 bytes and "(a:b)" takes 6. The
        // bad-field cases overwrite that last byte at offsets 4 and 5.
        AppendText(b, text, std::strlen(text) + 1);
        // Type and text are captured by value, because the function runs after this loop and
        // Fixtures itself have ended.
        all.push_back({type, b, [type, text](MsgFrame& f) { EncodeChat(type, text, f); },
                       [type, text](const uint8_t* p, uint16_t n) {
                           ChatMessage m;
                           bool ok = DecodeChat(type, p, n, m);
                           EXPECT_STREQ(m.text, text);
                           // The decoded length counts the terminator too.
                           EXPECT_EQ(m.length, std::strlen(text) + 1);
                           return ok;
                       }});
    }
    // These types carry no values and have no decoder, so their `decode` asks the catalogue check
    // instead.
    for (MsgType type : {MsgPong, MsgKeepAlive, MsgRoundEnd, MsgDebugQuery}) {
        // Pong, keep-alive and round end are empty, while the debug query has four zero bytes.
        // EncodeEmpty must write those zeros, or the fill pattern would show through in the
        // comparison.
        Bytes b(type == MsgDebugQuery ? 4 : 0, 0);
        all.push_back({type, b, [type](MsgFrame& f) { EncodeEmpty(type, f); },
                       [type](const uint8_t* p, uint16_t n) {
                           return CheckMessage(type, p, n) == MsgCheck::Ok;
                       }});
    }
    all.push_back({MsgRoundStart,
                   {12, 0, 0, 0},
                   [](MsgFrame& f) { EncodeRoundStart({12}, f); },
                   [](const uint8_t* p, uint16_t n) {
                       // Map index 12 is the highest one accepted; 13 is refused in the field
                       // cases.
                       RoundStartMessage m;
                       bool ok = DecodeRoundStart(p, n, m);
                       EXPECT_EQ(m.mapIndex, 12);
                       return ok;
                   }});
    // 1.239 -> 61, -0.019 -> 0, -2 -> -100; yaw pi -> 100; pitch 0.5 -> 15,
    // lowered by 11 while reloading; legYaw -pi -> -100.
    all.push_back({MsgHumanState,
                   {61, 0, 0, 0, 0x9C, 0xFF, 100, 0, 4, 0, 0x9C, 0xFF, 1, 0xFE, 6, 3},
                   [](MsgFrame& f) {
                       // Positions travel in steps of 1/50 and are cut towards zero: 1.239 * 50 =
                       // 61.95 becomes 61, and -0.019 * 50 = -0.95 becomes 0, where rounding down
                       // would give -1. Angles use 100 steps for pi, so 0.5 / 0.0314159 = 15.9
                       // becomes 15.
                       HumanStateMessage m;
                       m.x = 1.239f, m.y = -0.019f, m.z = -2.0f;
                       m.yaw = 3.14159265f, m.pitch = 0.5f, m.legYaw = -3.14159265f;
                       m.motion = 1, m.legStep = -2, m.steps = 6, m.player = 3;
                       // Reloading has no byte of its own. It reaches the other side solely as the
                       // lowered pitch, 15 - 11 = 4, which is why the decoding half has nothing to
                       // compare it with.
                       m.reloading = true;
                       EncodeHumanState(m, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       // Decoding gives back the quantised values, not the ones put in: 61 / 50 =
                       // 1.22 and 4 * 0.031415917 for the pitch. Full turns come out as 3.1415917,
                       // slightly below pi, because the step is a shortened constant.
                       HumanStateMessage m;
                       bool ok = DecodeHumanState(p, n, m);
                       EXPECT_FLOAT_EQ(m.x, 1.22f);
                       EXPECT_EQ(m.y, 0.0f);
                       EXPECT_FLOAT_EQ(m.z, -2.0f);
                       EXPECT_EQ(m.yaw, 3.1415917f);
                       EXPECT_FLOAT_EQ(m.pitch, 4 * 0.031415917f);
                       EXPECT_EQ(m.legYaw, -3.1415917f);
                       EXPECT_EQ(m.motion, 1);
                       EXPECT_EQ(m.legStep, -2);
                       EXPECT_EQ(m.steps, 6);
                       EXPECT_EQ(m.player, 3);
                       return ok;
                   }});
    all.push_back({MsgFallDamage,
                   {45, 0, 0, 0},
                   [](MsgFrame& f) { EncodeFallDamage({45}, f); },
                   [](const uint8_t* p, uint16_t n) {
                       // The damage sits in a 32-bit field of which the low 16 bits count, as the
                       // field cases show with values that differ in the upper half.
                       FallDamageMessage m;
                       bool ok = DecodeFallDamage(p, n, m);
                       EXPECT_EQ(m.damage, 45);
                       return ok;
                   }});
    all.push_back({MsgWeaponChange,
                   {22, 12},
                   [](MsgFrame& f) {
                       // One byte each for weapon and human, both at the top of their ranges; 23
                       // and 13 are refused.
                       EncodeWeaponChange({22, 12}, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       WeaponChangeMessage m;
                       bool ok = DecodeWeaponChange(p, n, m);
                       EXPECT_EQ(m.weapon, 22);
                       EXPECT_EQ(m.human, 12);
                       return ok;
                   }});
    all.push_back({MsgWeaponDrop,
                   {50,   0,    75, 0, 0xE7, 0xFF, 100, 0, 19,   5,    30,   0,
                    0x9C, 0xFF, 12, 0, 76,   0,    0,   0, 0x78, 0x56, 0x34, 0x12},
                   [](MsgFrame& f) {
                       // Position and angles are packed as in the human state: 1.5 becomes 75 and
                       // -0.5 becomes -25, written E7 FF. Speeds use steps of 1/400, so 0.03
                       // becomes 12 and 0.19 becomes 76. Two zeros after the speeds bring the item
                       // id to offset 20.
                       WeaponDropMessage m;
                       m.x = 1.0f, m.y = 1.5f, m.z = -0.5f, m.yaw = 3.14159265f;
                       m.weapon = 19, m.loaded = 5, m.reserve = 30;
                       m.direction = -3.14159265f, m.horizontalSpeed = 0.03f;
                       m.verticalSpeed = 0.19f, m.itemId = 0x12345678;
                       EncodeWeaponDrop(m, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       WeaponDropMessage m;
                       bool ok = DecodeWeaponDrop(p, n, m);
                       EXPECT_FLOAT_EQ(m.x, 1.0f);
                       EXPECT_FLOAT_EQ(m.y, 1.5f);
                       EXPECT_FLOAT_EQ(m.z, -0.5f);
                       // Exact comparison works for the two angles because 100 steps give the same
                       // float each time. The positions and speeds are compared with a tolerance.
                       EXPECT_EQ(m.yaw, 3.1415917f);
                       EXPECT_EQ(m.weapon, 19);
                       EXPECT_EQ(m.loaded, 5);
                       EXPECT_EQ(m.reserve, 30);
                       EXPECT_EQ(m.direction, -3.1415917f);
                       EXPECT_FLOAT_EQ(m.horizontalSpeed, 0.03f);
                       EXPECT_FLOAT_EQ(m.verticalSpeed, 0.19f);
                       EXPECT_EQ(m.itemId, 0x12345678u);
                       return ok;
                   }});
    all.push_back({MsgWeaponPickup,
                   {4, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE},
                   [](MsgFrame& f) {
                       // The human takes a full 32-bit field here, unlike the single byte in a
                       // weapon change. The id uses all 32 bits, which catches a signed or
                       // narrowed read.
                       EncodeWeaponPickup({4, 0xDEADBEEF}, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       WeaponPickupMessage m;
                       bool ok = DecodeWeaponPickup(p, n, m);
                       EXPECT_EQ(m.human, 4);
                       EXPECT_EQ(m.itemId, 0xDEADBEEFu);
                       return ok;
                   }});
    {
        Bytes b = ShotFloats;
        // Speed, penetration, team, life and damage are single bytes at 20 to 24 and the shooter
        // is at 25. Two zeros then align the shot id to 28, for 32 bytes in all.
        Append(b, {12, 3, 1, 40, 100, 5, 0, 0, 4, 3, 2, 1});
        all.push_back({MsgBulletShot, b,
                       [](MsgFrame& f) {
                           BulletShotMessage m;
                           m.x = 1, m.y = 2, m.z = -1, m.yaw = 0.5f, m.pitch = -0.25f;
                           m.speed = 12, m.penetration = 3, m.team = 1, m.life = 40;
                           m.damage = 100, m.shooter = 5, m.shotId = 0x01020304;
                           EncodeBulletShot(m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           BulletShotMessage m;
                           bool ok = DecodeBulletShot(p, n, m);
                           // The five floats travel as raw bits, so they are compared exactly,
                           // unlike the quantised positions of a hit or a drop.
                           EXPECT_EQ(m.x, 1.0f);
                           EXPECT_EQ(m.y, 2.0f);
                           EXPECT_EQ(m.z, -1.0f);
                           EXPECT_EQ(m.yaw, 0.5f);
                           EXPECT_EQ(m.pitch, -0.25f);
                           EXPECT_EQ(m.speed, 12);
                           EXPECT_EQ(m.penetration, 3);
                           EXPECT_EQ(m.team, 1);
                           EXPECT_EQ(m.life, 40);
                           EXPECT_EQ(m.damage, 100);
                           EXPECT_EQ(m.shooter, 5);
                           EXPECT_EQ(m.shotId, 0x01020304u);
                           return ok;
                       }});
    }
    all.push_back({MsgHumanHit,
                   {50, 0, 75, 0, 0xE7, 0xFF, 34, 0, 4, 3, 2, 1, 7, 1, 0, 0},
                   [](MsgFrame& f) {
                       // The position is in steps of 1/50 and the damage is a 16-bit number at
                       // offset 6. The shot id at 8 is the same kind of number a bullet shot
                       // carries. Victim and remove are single bytes at 12 and 13, with two zeros
                       // behind them.
                       HumanHitMessage m;
                       m.x = 1.0f, m.y = 1.5f, m.z = -0.5f, m.damage = 34;
                       m.shotId = 0x01020304, m.victim = 7, m.remove = 1;
                       EncodeHumanHit(m, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       HumanHitMessage m;
                       bool ok = DecodeHumanHit(p, n, m);
                       EXPECT_FLOAT_EQ(m.x, 1.0f);
                       EXPECT_FLOAT_EQ(m.y, 1.5f);
                       EXPECT_FLOAT_EQ(m.z, -0.5f);
                       EXPECT_EQ(m.damage, 34);
                       EXPECT_EQ(m.shotId, 0x01020304u);
                       EXPECT_EQ(m.victim, 7);
                       EXPECT_EQ(m.remove, 1);
                       return ok;
                   }});
    {
        Bytes b = ShotFloats;
        // The first four bytes are 0.8 as a float, so six floats in a row have to be finite. Fuse,
        // active and thrower follow as bytes at 24, 25 and 26, and a zero aligns the id to 28.
        Append(b, {0xCD, 0xCC, 0x4C, 0x3F, 100, 1, 2, 0, 0xD4, 0xC3, 0xB2, 0xA1});
        all.push_back({MsgGrenadeThrow, b,
                       [](MsgFrame& f) {
                           GrenadeThrowMessage m;
                           m.x = 1, m.y = 2, m.z = -1, m.yaw = 0.5f, m.pitch = -0.25f;
                           m.speed = 0.8f, m.fuse = 100, m.active = 1, m.thrower = 2;
                           m.grenadeId = 0xA1B2C3D4;
                           EncodeGrenadeThrow(m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           GrenadeThrowMessage m;
                           bool ok = DecodeGrenadeThrow(p, n, m);
                           EXPECT_EQ(m.x, 1.0f);
                           EXPECT_EQ(m.pitch, -0.25f);
                           EXPECT_EQ(m.speed, 0.8f);
                           EXPECT_EQ(m.fuse, 100);
                           EXPECT_EQ(m.active, 1);
                           EXPECT_EQ(m.thrower, 2);
                           EXPECT_EQ(m.grenadeId, 0xA1B2C3D4u);
                           return ok;
                       }});
    }
    {
        // Only the first three of the shared floats are used, the position; the id follows at
        // offset 12.
        Bytes b(ShotFloats.begin(), ShotFloats.begin() + 12);
        Append(b, {16, 0, 0, 0});
        all.push_back({MsgGrenadeExplode, b,
                       [](MsgFrame& f) {
                           EncodeGrenadeExplode({1, 2, -1, 16}, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           GrenadeExplodeMessage m;
                           bool ok = DecodeGrenadeExplode(p, n, m);
                           EXPECT_EQ(m.x, 1.0f);
                           EXPECT_EQ(m.y, 2.0f);
                           EXPECT_EQ(m.z, -1.0f);
                           EXPECT_EQ(m.grenadeId, 16u);
                           return ok;
                       }});
    }
    all.push_back({MsgHumanDeath,
                   {9, 0, 0x56, 0xFF},
                   [](MsgFrame& f) {
                       // The direction is a signed 16-bit number: -170 is 0xFF56, sent as 56 FF.
                       // Its sign must survive the way back.
                       EncodeHumanDeath({9, -170}, f);
                   },
                   [](const uint8_t* p, uint16_t n) {
                       HumanDeathMessage m;
                       bool ok = DecodeHumanDeath(p, n, m);
                       EXPECT_EQ(m.human, 9);
                       EXPECT_EQ(m.direction, -170);
                       return ok;
                   }});
    all.push_back({MsgArticleDestroyed,
                   {15, 0, 0, 0},
                   [](MsgFrame& f) { EncodeArticleDestroyed({15}, f); },
                   [](const uint8_t* p, uint16_t n) {
                       // Articles run from 0 to 15, so this is the last valid one; 16 is refused
                       // in two other tests.
                       ArticleDestroyedMessage m;
                       bool ok = DecodeArticleDestroyed(p, n, m);
                       EXPECT_EQ(m.article, 15);
                       return ok;
                   }});
    all.push_back({MsgHumanRemove,
                   {12, 0},
                   [](MsgFrame& f) { EncodeHumanRemove({12}, f); },
                   [](const uint8_t* p, uint16_t n) {
                       // Human 12 is the highest index, sent here as a 16-bit number.
                       HumanRemoveMessage m;
                       bool ok = DecodeHumanRemove(p, n, m);
                       EXPECT_EQ(m.human, 12);
                       return ok;
                   }});
    all.push_back({MsgMapToken,
                   {0xEF, 0xBE},
                   [](MsgFrame& f) { EncodeMapToken({0xBEEF}, f); },
                   [](const uint8_t* p, uint16_t n) {
                       // A token above 32767 shows that the two bytes are read as unsigned.
                       MapTokenMessage m;
                       bool ok = DecodeMapToken(p, n, m);
                       EXPECT_EQ(m.token, 0xBEEF);
                       return ok;
                   }});
    // A player number outside the table passes: the server answers it.
    for (auto [type, value] : {std::pair{MsgTeamWish, 2}, std::pair{MsgEnvIdQuery, 40}}) {
        // Both types hold a single 32-bit value and share one codec. Writing the value as one byte
        // with three zeros is enough as long as the values listed stay below 256.
        all.push_back({type,
                       {static_cast<uint8_t>(value), 0, 0, 0},
                       [type, value](MsgFrame& f) { EncodeValue(type, {value}, f); },
                       [type, value](const uint8_t* p, uint16_t n) {
                           ValueMessage m;
                           bool ok = DecodeValue(type, p, n, m);
                           EXPECT_EQ(m.value, value);
                           return ok;
                       }});
    }
    {
        Bytes b = ShotFloats;
        // The seed 32767 stands at offset 20 and the shooter at 24, as 32-bit numbers, which makes
        // 28 bytes.
        Append(b, {0xFF, 0x7F, 0, 0, 12, 0, 0, 0});
        all.push_back({MsgShotgunShot, b,
                       [](MsgFrame& f) {
                           ShotgunShotMessage m;
                           m.x = 1, m.y = 2, m.z = -1, m.yaw = 0.5f, m.pitch = -0.25f;
                           m.seed = 32767, m.shooter = 12;
                           EncodeShotgunShot(m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           ShotgunShotMessage m;
                           bool ok = DecodeShotgunShot(p, n, m);
                           EXPECT_EQ(m.yaw, 0.5f);
                           EXPECT_EQ(m.seed, 32767u);
                           EXPECT_EQ(m.shooter, 12);
                           return ok;
                       }});
    }
    {
        // 62 slots of three floats make 744 bytes. A value's offset is slot * 12 + axis * 4, so
        // slot 1 starts at 12 and the z of slot 61 is at 61 * 12 + 8 = 740, the very last float.
        Bytes b(744, 0);
        const uint8_t one[4] = {0x00, 0x00, 0x80, 0x3F}, half[4] = {0x00, 0x00, 0x00, 0x3F};
        std::memcpy(&b[12], one, 4);   // slot 1 x
        std::memcpy(&b[16], half, 4);  // slot 1 y
        std::memcpy(&b[740], one, 4);  // slot 61 z
        all.push_back({MsgModelExtents, b,
                       [](MsgFrame& f) {
                           auto m = std::make_unique<ModelExtentsMessage>();
                           // Just three values are set. The rest must go out as zeros, because the
                           // byte comparison covers the whole payload.
                           m->extents[1][0] = 1.0f;
                           m->extents[1][1] = 0.5f;
                           m->extents[61][2] = 1.0f;
                           EncodeModelExtents(*m, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           ModelExtentsMessage m;
                           bool ok = DecodeModelExtents(p, n, m);
                           EXPECT_EQ(m.extents[1][0], 1.0f);
                           EXPECT_EQ(m.extents[1][1], 0.5f);
                           EXPECT_EQ(m.extents[61][2], 1.0f);
                           // A slot in the middle that was not set has to come out as zero.
                           EXPECT_EQ(m.extents[30][1], 0.0f);
                           return ok;
                       }});
    }
    {
        Bytes b(ShotFloats.begin(), ShotFloats.begin() + 12);
        // The wall's normal follows the position as three floats, here (0, 1, 0), for 24 bytes in
        // all.
        Append(b, {0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0});
        all.push_back({MsgWallMark, b,
                       [](MsgFrame& f) {
                           EncodeWallMark({1, 2, -1, 0, 1, 0}, f);
                       },
                       [](const uint8_t* p, uint16_t n) {
                           WallMarkMessage m;
                           bool ok = DecodeWallMark(p, n, m);
                           EXPECT_EQ(m.x, 1.0f);
                           EXPECT_EQ(m.z, -1.0f);
                           EXPECT_EQ(m.normalY, 1.0f);
                           return ok;
                       }});
    }
    return all;
}

// Falls back to the number for types the catalogue does not list, which the random payload test
// does reach.
std::string TypeName(uint8_t type) {
    const MsgSpec* s = FindMsgSpec(type);
    return s ? s->name : "type " + std::to_string(type);
}

// Compares the encoder's output with the fixture byte by byte, then has the check and the decoder
// take the fixture. The types met on the way are collected, so that the loop at the end can find a
// catalogue entry without a fixture.
TEST(MessageCatalogue, EveryTypeEncodesAndDecodesItsFixture) {
    std::set<int> covered;
    for (const Fixture& fx : Fixtures()) {
        SCOPED_TRACE(TypeName(fx.type));
        covered.insert(fx.type);
        auto frame = std::make_unique<MsgFrame>();
        // The pattern makes a padding byte the encoder forgot to write visible as 0xAA where the
        // fixture has 0.
        std::memset(frame->payload, 0xAA, sizeof frame->payload);
        fx.encode(*frame);
        EXPECT_EQ(frame->type, fx.type);
        // A wrong length ends the test here, as the comparison below builds its copy from the
        // frame's own length.
        ASSERT_EQ(frame->length, fx.bytes.size());
        EXPECT_EQ(Bytes(frame->payload, frame->payload + frame->length), fx.bytes);
        EXPECT_EQ(CheckMessage(fx.type, fx.bytes.data(), uint16_t(fx.bytes.size())), MsgCheck::Ok);
        EXPECT_TRUE(fx.decode(fx.bytes.data(), uint16_t(fx.bytes.size())));
    }
    for (const MsgSpec& entry : MsgCatalogue) {
        EXPECT_TRUE(covered.count(entry.type)) << entry.name << " has no fixture";
    }
}

// The catalogue's limits are the world's own table sizes.
static_assert(NetHumanSlots == OnlineHumanCount);
// Map indexes are checked against NetMapRows, so it has to follow the size of the map table.
static_assert(NetMapRows == OnlineMapCount);
// A mesh slot is three 4-byte floats. The model extents fixture holds 62 of them in its 744 bytes.
static_assert(NetMeshSlots * 3 * 4 == MsgLongestPayload);

// Checks the catalogue against itself, so that an entry cannot make CheckMessage read outside a
// payload whose length it has accepted.
TEST(MessageCatalogue, TableMatchesTheProtocol) {
    EXPECT_EQ(MsgTypeCount, 30);
    int longest = 0;
    std::set<int> types;
    for (const MsgSpec& s : MsgCatalogue) {
        // The insert reports false when the type is already in the set, which is how a duplicate
        // is found.
        EXPECT_TRUE(types.insert(s.type).second) << s.name << " listed twice";
        // The lookup must return this very table entry and not a copy, hence the comparison of
        // addresses.
        EXPECT_EQ(FindMsgSpec(s.type), &s);
        EXPECT_LE(s.maxLength, NetMaxPayload);
        // Each float checked for finiteness takes four bytes, and they must fit the shortest
        // payload that passes the length check.
        EXPECT_LE(s.finiteFloats * 4, s.minLength) << s.name;
        for (int i = 0; i < s.rangeCount; ++i) {
            // The bytes a ranged field reads: four, two or, for the remaining kinds, one.
            int width = s.ranges[i].kind == MsgField::I32   ? 4
                        : s.ranges[i].kind == MsgField::I16 ? 2
                                                            : 1;
            // In a table of records, field offsets count from the start of a record, so the record
            // size is the limit. The human at 42 with its 2 bytes just fits into 44. For other
            // layouts the shortest accepted payload is the limit.
            int unit = s.layout == MsgLayout::Records ? s.recordSize : s.minLength;
            EXPECT_LE(s.ranges[i].offset + width, unit) << s.name << " " << s.ranges[i].name;
        }
        // Text and record messages have variable lengths and are left out; the constant describes
        // the longest fixed one.
        if (s.layout == MsgLayout::Fixed && s.maxLength > longest) longest = s.maxLength;
    }
    EXPECT_EQ(longest, MsgLongestPayload);
    // Types the game does not use are ignored by both sides.
    for (int t : {0, 9, 25, 26, 31, 34, 39, 41, 200, 255}) {
        EXPECT_EQ(FindMsgSpec(uint8_t(t)), nullptr) << t;
        // A null payload is passed on purpose: an unknown type has to be refused before the
        // payload is looked at.
        EXPECT_EQ(CheckMessage(uint8_t(t), nullptr, 0), MsgCheck::UnknownType) << t;
    }
}

// The last argument is the role of the side that receives. A join accept is valid at a client, a
// pong at the server, and a weapon change at both. The payloads are valid throughout, so the
// direction alone decides the outcome.
TEST(MessageCatalogue, DirectionsAreCheckedForTheReceivingSide) {
    // Also serves as a valid weapon change when two bytes of it are passed: weapon 0 and human 0.
    const uint8_t empty[4] = {};
    const uint8_t accept[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    EXPECT_EQ(CheckArrivingMessage(MsgJoinAccept, accept, 8, NetRoleServer),
              MsgCheck::WrongDirection);
    EXPECT_EQ(CheckArrivingMessage(MsgJoinAccept, accept, 8, NetRoleClient), MsgCheck::Ok);
    EXPECT_EQ(CheckArrivingMessage(MsgPong, empty, 0, NetRoleClient), MsgCheck::WrongDirection);
    EXPECT_EQ(CheckArrivingMessage(MsgPong, empty, 0, NetRoleServer), MsgCheck::Ok);
    EXPECT_EQ(CheckArrivingMessage(MsgWeaponChange, empty, 2, NetRoleServer), MsgCheck::Ok);
    EXPECT_EQ(CheckArrivingMessage(MsgWeaponChange, empty, 2, NetRoleClient), MsgCheck::Ok);
}

// The expected answer is BadLength and not BadField, although a zeroed payload can break field
// rules too, such as weapon 0 in a drop. This pins the order: length first, fields after.
TEST(MessageCatalogue, WrongLengthsAreRejected) {
    for (const Fixture& fx : Fixtures()) {
        const MsgSpec& s = *FindMsgSpec(fx.type);
        SCOPED_TRACE(s.name);
        // One byte beyond the largest payload, so that minLength + 1 is still backed by memory for
        // a message of full size.
        Bytes big(NetMaxPayload + 1, 0);
        std::vector<int> bad;
        if (s.layout == MsgLayout::Fixed) bad = {s.minLength - 1, s.minLength + 1};
        // No record at all, one byte either side of a single record, one byte past two records,
        // and 13 * 44 = 572 bytes, one record more than the table holds.
        if (s.layout == MsgLayout::Records) bad = {0, 43, 45, 88 + 1, 13 * 44};
        if (s.layout == MsgLayout::Text) bad = {0};
        for (int n : bad) {
            // An empty message yields -1 here, which the cast to 16 bits would turn into 65535.
            if (n < 0) continue;
            EXPECT_EQ(CheckMessage(fx.type, big.data(), uint16_t(n)), MsgCheck::BadLength) << n;
        }
    }
    // A short message never reaches a decoder's reads.
    const uint8_t shot[31] = {};
    // 31 bytes is one short of a bullet shot's 32.
    BulletShotMessage m;
    EXPECT_FALSE(DecodeBulletShot(shot, 31, m));
}

// A change to one field of an otherwise valid message, with the verdict expected for it.
struct BadField {
    MsgType type;
    int offset;
    // May cover several neighbouring fields at once, and has to end within the fixture.
    Bytes value;  // written at offset over the type's valid fixture
    bool accepted;
};

// Patches one value into a valid fixture and compares the verdict, testing ranges just inside and
// just outside their ends. Length and type stay right, so a refusal has to come from the field.
TEST(MessageCatalogue, EveryIndexFieldIsRangeChecked) {
    const uint8_t nanBytes[4] = {0x00, 0x00, 0xC0, 0x7F};
    const Bytes nan(nanBytes, nanBytes + 4);
    const Bytes inf = {0x00, 0x00, 0x80, 0x7F};
    // The cases mark the ranges: player slots 0 to 11, player limits 1 to 12, humans and maps 0 to
    // 12, articles 0 to 15. Weapons reach 22, starting at 0 for a change and at 1 for a drop. In a
    // table the offset is record * 44 + 42, so record 5's human is at 262. The human bytes {0, 1}
    // mean 256: a check of the low byte alone would see 0 and let it through.
    const BadField cases[] = {
        {MsgJoinAccept, 0, {0xFF, 0xFF, 0xFF, 0xFF}, false},  // slot -1
        {MsgJoinAccept, 0, {12, 0, 0, 0}, false},
        {MsgJoinAccept, 0, {11, 0, 0, 0}, true},
        {MsgJoinAccept, 4, {0, 0, 0, 0}, false},  // maxPlayers 0
        {MsgJoinAccept, 4, {13, 0, 0, 0}, false},
        {MsgJoinAccept, 4, {1, 0, 0, 0}, true},
        {MsgJoinAccept, 4, {12, 0, 0, 0}, true},
        {MsgPlayerTable, 5 * 44 + 42, {13, 0}, false},  // a record's human
        {MsgPlayerTable, 11 * 44 + 42, {0xFF, 0xFF}, false},
        {MsgPlayerTable, 11 * 44 + 42, {12, 0}, true},
        {MsgPing, 44 + 42, {0, 1}, false},  // human 256
        {MsgRoundStart, 0, {13, 0, 0, 0}, false},
        {MsgRoundStart, 0, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {MsgRoundStart, 0, {0, 0, 0, 0}, true},
        {MsgHumanState, 15, {12}, false},  // player slot
        {MsgHumanState, 15, {0xFF}, false},
        {MsgHumanState, 15, {11}, true},
        {MsgWeaponChange, 0, {23}, false},
        {MsgWeaponChange, 0, {0}, true},  // weapon 0: empty hands
        {MsgWeaponChange, 1, {13}, false},
        {MsgWeaponDrop, 8, {0}, false},  // dropping "no weapon"
        {MsgWeaponDrop, 8, {23}, false},
        {MsgWeaponDrop, 8, {0x80}, false},
        {MsgWeaponDrop, 8, {1}, true},
        {MsgWeaponPickup, 0, {13, 0, 0, 0}, false},
        {MsgWeaponPickup, 0, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {MsgBulletShot, 25, {13}, false},
        {MsgBulletShot, 25, {0xFF}, false},
        {MsgBulletShot, 25, {12}, true},
        {MsgBulletShot, 0, nan, false},
        {MsgBulletShot, 16, inf, false},
        {MsgBulletShot, 20, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true},  // speed..damage: no index
        {MsgHumanHit, 12, {13}, false},
        {MsgHumanHit, 12, {0}, true},
        {MsgGrenadeThrow, 26, {13}, false},
        {MsgGrenadeThrow, 20, nan, false},
        {MsgGrenadeExplode, 8, inf, false},
        {MsgHumanDeath, 0, {13, 0}, false},
        {MsgHumanDeath, 0, {0xFF, 0xFF}, false},
        {MsgArticleDestroyed, 0, {16, 0, 0, 0}, false},
        {MsgArticleDestroyed, 0, {0xFF, 0xFF, 0xFF, 0xFF}, false},
        {MsgArticleDestroyed, 0, {0, 0, 0, 0}, true},
        {MsgHumanRemove, 0, {13, 0}, false},
        {MsgShotgunShot, 24, {13}, false},
        {MsgShotgunShot, 12, nan, false},
        {MsgModelExtents, 740, nan, false},
        {MsgWallMark, 20, inf, false},
        {MsgChat, 4, {'x'}, false},  // no NUL at the end
        {MsgTeamChat, 5, {'x'}, false},
        {MsgEnvIdQuery, 0, {0xFF, 0xFF, 0xFF, 0xFF}, true},  // the server answers it
        {MsgFallDamage, 0, {0x00, 0x00, 0x00, 0x80}, true},  // the low 16 bits count
        {MsgFallDamage, 0, {0xFF, 0x7F, 0x00, 0x00}, true},
        {MsgFallDamage, 0, {0xFF, 0xFF, 0x00, 0x00}, false},  // -1 would heal
        {MsgFallDamage, 0, {0x00, 0x80, 0xFF, 0xFF}, false},
    };
    std::vector<Fixture> fixtures = Fixtures();
    for (const BadField& c : cases) {
        // A fresh copy for each case, so that one case's bytes do not carry over into the next.
        Bytes payload;
        for (const Fixture& fx : fixtures) {
            if (fx.type == c.type) payload = fx.bytes;
        }
        SCOPED_TRACE(TypeName(c.type) + " at " + std::to_string(c.offset));
        // Also stops the test if no fixture matched, since the payload is then empty, and keeps
        // the copy below inside the buffer.
        ASSERT_LE(c.offset + c.value.size(), payload.size());
        std::copy(c.value.begin(), c.value.end(), payload.begin() + c.offset);
        MsgCheck result = CheckMessage(c.type, payload.data(), uint16_t(payload.size()));
        EXPECT_EQ(result, c.accepted ? MsgCheck::Ok : MsgCheck::BadField);
    }
}

// Article 16 is one past the last, so the decoder refuses. The 7 put in beforehand must still be
// there, because a caller may hold earlier values in the struct it passes.
TEST(MessageCatalogue, DecodersFailWithoutTouchingTheirOutput) {
    const uint8_t bytes[4] = {16, 0, 0, 0};
    ArticleDestroyedMessage m;
    m.article = 7;
    EXPECT_FALSE(DecodeArticleDestroyed(bytes, 4, m));
    EXPECT_EQ(m.article, 7);
    // The wrong type for a shared decoder.
    ValueMessage v;
    EXPECT_FALSE(DecodeValue(MsgRoundStart, bytes, 4, v));
    PlayerTableMessage table;
    EXPECT_FALSE(DecodePlayerTable(MsgText, bytes, 4, table));
}

TEST(MessageCatalogue, TextFieldsComeOutTerminated) {
    // 104 bytes without a single zero: the decoder has to end the text itself, keeping 99
    // characters of the 100-byte field. The colour accepts any bits, so the message is still
    // valid.
    Bytes b(104, 'x');
    TextMessage t;
    ASSERT_TRUE(DecodeText(b.data(), 104, t));
    EXPECT_EQ(std::strlen(t.text), 99u);

    Bytes join(58, 'y');
    JoinRequestMessage j;
    ASSERT_TRUE(DecodeJoinRequest(join.data(), 58, j));
    // The version's 31 bytes leave room for 30 characters and the name's 21 for 20, although the
    // payload has no zero between the two fields.
    EXPECT_EQ(std::strlen(j.version), 30u);
    EXPECT_EQ(std::strlen(j.name), 20u);

    Bytes record = RecordFixture(3);
    // Just the 21 name bytes are overwritten. The human behind them stays 3, or the range check
    // would refuse the record before the name mattered.
    std::fill(record.begin(), record.begin() + 21, 'z');
    PlayerTableMessage table;
    ASSERT_TRUE(DecodePlayerTable(MsgPing, record.data(), 44, table));
    EXPECT_EQ(std::strlen(table.records[0].name), 20u);

    // A sender's text longer than a field is cut, never run over.
    TextMessage longText;
    std::memset(longText.text, 'q', sizeof longText.text);  // no NUL at all
    MsgFrame f;
    EncodeText(longText, f);
    EXPECT_EQ(f.length, 104);
    // The last byte of the 100-byte text field must be zero even though the struct held no
    // terminator.
    EXPECT_EQ(f.payload[99], 0);
    JoinRequestMessage longName;
    std::memset(longName.name, 'n', sizeof longName.name);
    EncodeJoinRequest(longName, f);
    // The name starts at 31, after the version, so 31 + 20 = 51 is its last byte.
    EXPECT_EQ(f.payload[31 + 20], 0);
}

// Runs the type's decoder: 1 accepted, 0 refused, -1 no decoder.
int DecodeAny(uint8_t type, const uint8_t* p, uint16_t n) {
    // These three are reused between calls and keep what an earlier payload left in them. That
    // does no harm, as nothing but the decoder's result is used.
    static ModelExtentsMessage extents;
    static PlayerTableMessage table;
    static ChatMessage chat;
    switch (type) {
        case MsgJoinRequest: {
            JoinRequestMessage m;
            return DecodeJoinRequest(p, n, m);
        }
        case MsgJoinAccept: {
            JoinAcceptMessage m;
            return DecodeJoinAccept(p, n, m);
        }
        case MsgText: {
            TextMessage m;
            return DecodeText(p, n, m);
        }
        case MsgPlayerTable:
        case MsgPing:
            // The type is passed on because two message types share this decoder.
            return DecodePlayerTable(MsgType(type), p, n, table);
        case MsgChat:
        case MsgTeamChat:
            return DecodeChat(MsgType(type), p, n, chat);
        case MsgRoundStart: {
            RoundStartMessage m;
            return DecodeRoundStart(p, n, m);
        }
        case MsgHumanState: {
            HumanStateMessage m;
            return DecodeHumanState(p, n, m);
        }
        case MsgFallDamage: {
            FallDamageMessage m;
            return DecodeFallDamage(p, n, m);
        }
        case MsgWeaponChange: {
            WeaponChangeMessage m;
            return DecodeWeaponChange(p, n, m);
        }
        case MsgWeaponDrop: {
            WeaponDropMessage m;
            return DecodeWeaponDrop(p, n, m);
        }
        case MsgWeaponPickup: {
            WeaponPickupMessage m;
            return DecodeWeaponPickup(p, n, m);
        }
        case MsgBulletShot: {
            BulletShotMessage m;
            return DecodeBulletShot(p, n, m);
        }
        case MsgHumanHit: {
            HumanHitMessage m;
            return DecodeHumanHit(p, n, m);
        }
        case MsgGrenadeThrow: {
            GrenadeThrowMessage m;
            return DecodeGrenadeThrow(p, n, m);
        }
        case MsgGrenadeExplode: {
            GrenadeExplodeMessage m;
            return DecodeGrenadeExplode(p, n, m);
        }
        case MsgHumanDeath: {
            HumanDeathMessage m;
            return DecodeHumanDeath(p, n, m);
        }
        case MsgArticleDestroyed: {
            ArticleDestroyedMessage m;
            return DecodeArticleDestroyed(p, n, m);
        }
        case MsgHumanRemove: {
            HumanRemoveMessage m;
            return DecodeHumanRemove(p, n, m);
        }
        case MsgMapToken: {
            MapTokenMessage m;
            return DecodeMapToken(p, n, m);
        }
        case MsgTeamWish:
        case MsgEnvIdQuery: {
            ValueMessage m;
            return DecodeValue(MsgType(type), p, n, m);
        }
        case MsgShotgunShot: {
            ShotgunShotMessage m;
            return DecodeShotgunShot(p, n, m);
        }
        case MsgModelExtents:
            return DecodeModelExtents(p, n, extents);
        case MsgWallMark: {
            WallMarkMessage m;
            return DecodeWallMark(p, n, m);
        }
        default:
            return -1;  // no decoder: empty messages and unused types
    }
}

// Random payloads of every type and length: the check and every decoder
// agree and never read outside the payload (run under the sanitizers).
TEST(MessageCatalogue, RandomPayloadsNeverCrashAndDecodersAgreeWithTheCheck) {
    GameRandom rng;
    // A fixed seed gives the same payloads in each run, so a failure can be repeated.
    rng.Seed(20240611);
    std::vector<uint8_t> storage;
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        uint8_t type = uint8_t(rng.Next() & 0xFF);
        // Even rounds take a type from the catalogue. Odd rounds keep the random byte, which may
        // be a type nobody uses.
        if (round % 2 == 0) type = MsgCatalogue[rng.Next() % MsgTypeCount].type;
        const MsgSpec* entry = FindMsgSpec(type);
        // Half the time the length the type wants, so the field checks run.
        uint16_t length = uint16_t(rng.Next() % (NetMaxPayload + 1));
        if (entry != nullptr && rng.Next() % 2 == 0) {
            // Whole records, from 1 to 12 of them, or the shortest length accepted for the other
            // layouts. A length drawn at random would seldom match a fixed size.
            length = entry->layout == MsgLayout::Records ? uint16_t(44 * (1 + rng.Next() % 12))
                                                         : entry->minLength;
        }
        // Exactly sized storage, so a read past the payload is caught.
        storage.assign(length, 0);
        // Roughly a third of the bytes are forced to zero. An index in a 32-bit field needs its
        // upper three bytes to be zero, so purely random bytes would almost never pass the range
        // checks.
        for (uint8_t& b : storage)
            b = uint8_t(rng.Next() % 3 == 0 ? 0 : rng.Next());
        // An empty payload is passed as a null pointer, so check and decoders must not touch it
        // when the length is 0.
        const uint8_t* p = storage.empty() ? nullptr : storage.data();
        MsgCheck check = CheckMessage(type, p, length);
        int decoded = DecodeAny(type, p, length);
        if (decoded >= 0) {
            // Equality in both directions: a decoder may neither take what the check refuses nor
            // refuse what it takes.
            EXPECT_EQ(decoded == 1, check == MsgCheck::Ok) << TypeName(type);
        }
        accepted += check == MsgCheck::Ok;
    }
    // Without this the test could pass on refusals alone and say nothing about the decoding of
    // valid payloads.
    EXPECT_GT(accepted, 100);  // the valid path was exercised too
}

// Every type's fixture cut at every length, then with seeded byte changes:
// the check and the decoder agree, a fixed-size message cut short is refused,
// and nothing reads outside the payload (run under the sanitizers).
TEST(MalformedMessages, EveryPrefixAndSeededChangesOfEveryType) {
    for (const Fixture& fx : Fixtures()) {
        SCOPED_TRACE(TypeName(fx.type));
        const MsgSpec* entry = FindMsgSpec(fx.type);
        ASSERT_NE(entry, nullptr);
        // Adding the type to the seed gives each message its own changes, the same in each run.
        // The callback reports whether the payload passed the check, and the count of those comes
        // back.
        const int accepted = ForEveryPrefixAndMutation(
            fx.bytes, 2102u + fx.type,
            [&](const uint8_t* p, size_t n) {
                const uint16_t length = static_cast<uint16_t>(n);
                const MsgCheck check = CheckMessage(fx.type, p, length);
                const int decoded = DecodeAny(fx.type, p, length);
                if (decoded >= 0) {
                    EXPECT_EQ(decoded == 1, check == MsgCheck::Ok) << n << " bytes";
                }
                // This holds for texts and tables too: nothing below the catalogue's minimum
                // length may pass. Longer payloads are left to the comparison above, since a
                // changed byte can still be valid.
                if (n < entry->minLength) {
                    EXPECT_NE(check, MsgCheck::Ok) << n << " bytes";
                }
                return check == MsgCheck::Ok;
            },
            300);
        EXPECT_GE(accepted, 1);  // the whole fixture at least
    }
}

}  // namespace

// Every field of a shot, throw and drop record keeps its own value through the
// message and back: distinct values in every field catch two fields swapped.
TEST(MessageCatalogue, ActionRecordsKeepEveryFieldThroughTheirMessages) {
    const BulletShot shot{1.5f, 2.5f, 3.5f, 0.25f, -0.5f, 7, 3, 1, 40, 99, 11, 0x12345678u};
    const BulletShot s = ToRecord(ToMessage(shot));
    // Compares position, yaw and pitch bit by bit in one go. This relies on the five floats
    // standing next to each other in the record, as does the same comparison for grenades and
    // shotgun shots.
    EXPECT_EQ(std::memcmp(&s.x, &shot.x, 5 * sizeof(float)), 0);
    EXPECT_EQ(s.speed, 7);
    EXPECT_EQ(s.penetration, 3);
    EXPECT_EQ(s.team, 1);
    EXPECT_EQ(s.life, 40);
    EXPECT_EQ(s.damage, 99);
    EXPECT_EQ(s.shooter, 11);
    EXPECT_EQ(s.shotId, 0x12345678u);

    // The speed is a float here, where the bullet's is a whole number, so it is compared
    // separately from the five in front of it.
    const GrenadeThrow grenade{1, 2, 3, 0.1f, 0.2f, 0.8f, 100, 1, 5, 0xCAFEu};
    const GrenadeThrow t = ToRecord(ToMessage(grenade));
    EXPECT_EQ(std::memcmp(&t.x, &grenade.x, 5 * sizeof(float)), 0);
    EXPECT_EQ(t.speed, 0.8f);
    EXPECT_EQ(t.fuse, 100);
    EXPECT_EQ(t.active, 1);
    EXPECT_EQ(t.thrower, 5);
    EXPECT_EQ(t.grenadeId, 0xCAFEu);

    const WeaponDrop drop{1, 2, 3, 0.5f, 9, 12, 34, 1.25f, 0.15f, 0.05f, 0xBEEFu};
    const WeaponDrop d = ToRecord(ToMessage(drop));
    // A drop has no pitch, so just the three position floats are compared as a block and yaw has
    // its own check.
    EXPECT_EQ(std::memcmp(&d.x, &drop.x, 3 * sizeof(float)), 0);
    EXPECT_EQ(d.yaw, 0.5f);
    EXPECT_EQ(d.weapon, 9);
    EXPECT_EQ(d.loaded, 12);
    EXPECT_EQ(d.reserve, 34);
    // Direction and the two speeds are neighbouring floats, easily swapped without a type error,
    // hence three different values.
    EXPECT_EQ(d.direction, 1.25f);
    EXPECT_EQ(d.horizontalSpeed, 0.15f);
    EXPECT_EQ(d.verticalSpeed, 0.05f);
    EXPECT_EQ(d.itemId, 0xBEEFu);

    // The seed must come back unchanged along with the shooter; like the records above, this goes
    // through the structs and not through bytes.
    const ShotgunShot pellets{1, 2, 3, 0.1f, 0.2f, 32767, 4};
    const ShotgunShot p = ToRecord(ToMessage(pellets));
    EXPECT_EQ(std::memcmp(&p.x, &pellets.x, 5 * sizeof(float)), 0);
    EXPECT_EQ(p.seed, 32767u);
    EXPECT_EQ(p.shooter, 4);
}
