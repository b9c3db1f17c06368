// The built-in weapon and human-type tables: WeaponSpec, WeaponNames,
// HumanSpec, BotLevel and SkinNames, with the online program's values and the
// offline program's own set, offered through one GameTables record that a
// program's profile selects. Humans, weapons on the ground and messages store
// only row numbers into these tables; the tables are never written.
#pragma once

#include <cstdint>

constexpr int WeaponCount = 23;
constexpr int HumanTypeCount = 43;
constexpr int BotLevelCount = 6;
constexpr int SkinCount = 30;

// A row of WeaponSpec and WeaponNames (stored as a signed 8-bit value).
enum WeaponId : int8_t {
    WeaponNone = 0,  // empty slot; a weapon on the ground with weapon 0 is a free slot
    WeaponMp5 = 1,
    WeaponPsg1 = 2,
    WeaponM92f = 3,
    WeaponGlock18Semi = 4,  // fire-mode pair with WeaponGlock18Full
    WeaponDesertEagle = 5,
    WeaponMac10 = 6,
    WeaponUmp = 7,
    WeaponP90 = 8,
    WeaponM4 = 9,
    WeaponAk47 = 10,
    WeaponAug = 11,
    WeaponM249 = 12,
    WeaponGrenade = 13,  // thrown, not fired
    WeaponMp5sd = 14,
    WeaponCase = 15,  // the carried item of the delivery event
    WeaponGlock18Full = 16,
    WeaponM1911 = 17,
    WeaponGlock17 = 18,
    WeaponM1 = 19,  // shotgun: one shot fires six pellets
    WeaponFamas = 20,
    WeaponMk23 = 21,
    WeaponMk23Sd = 22,
};

// WeaponSpec.scope.
enum ScopeKind : int16_t {
    ScopeNone = 0,
    ScopeZoom = 1,    // zoomed field of view 30 degrees
    ScopeSniper = 2,  // zoomed field of view 15 degrees
};

// HumanSpec.kind.
enum HumanKind : int16_t {
    HumanKindNormal = 0,
    HumanKindRobot = 1,   // armoured: bullets stop, no blood
    HumanKindZombie = 2,  // picks up no weapons
};

// One weapon. Offsets are hundredths of a world unit relative to the shoulder
// point; aim errors are steps of 0.15 degree.
struct WeaponSpec {
    int16_t damage;        // hit points a bullet carries; scales flash, smoke, shell
    int16_t penetration;   // further humans or walls a bullet may pass
    int16_t fireInterval;  // frames, put into Human.fireCooldown by a shot
    int16_t bulletSpeed;   // steps of 0.25 unit per frame
    int16_t magazine;      // rounds per magazine (a new human's low byte counts)
    int16_t reloadFrames;
    int16_t errorPerShot;  // added to Human.aimError per shot
    int16_t errorMin;
    int16_t errorMax;
    int16_t modelOffsetX, modelOffsetY, modelOffsetZ;
    int16_t muzzleX, muzzleY, muzzleZ;
    int16_t ejectX, ejectY, ejectZ;
    int16_t armsMesh;  // MeshSlot: 8 or 9 for the two arm poses, 27 for empty hands
    int16_t semiAuto;  // 1: one shot per press of the fire control
    int16_t scope;     // ScopeKind
    int16_t texture;   // TextureSlot of the model
    int16_t mesh;      // MeshSlot of the model
    int16_t scalePercent;
    int16_t ejectSpeedY;  // 0.012 unit per frame
    int16_t ejectSpeedX;
    int16_t fireSound;   // SoundId
    int16_t fireVolume;  // percent
    int16_t silenced;    // 1: small flash and a noise radius of 3 instead of 12
};

// One human type.
struct HumanSpec {
    int16_t skin;      // entry of SkinNames
    int16_t bodyMesh;  // MeshSlot of the upper body: 0, 31, 33, 35, 36 or 38
    int16_t hp;        // hit points at spawn
    int16_t botLevel;  // row of BotLevel; 0: not driven by the bot AI
    int16_t weaponA;   // WeaponId of slot 0
    int16_t weaponB;   // WeaponId of slot 1, held at spawn
    int16_t kind;      // HumanKind
};

// One bot skill level. The online program has the first three columns; only
// the offline bot AI reads aimBonus, which the online rows leave 0.
struct BotLevel {
    int8_t turnOdds;
    int8_t fireOdds;
    int8_t probes;    // sight probes per frame
    int8_t aimBonus;  // widening (+) or narrowing (-) of the firing tolerance
};

struct GameTables {
    const WeaponSpec* weaponSpec;    // WeaponCount rows
    const char* const* weaponNames;  // WeaponCount display names, padded as stored
    const HumanSpec* humanSpec;      // HumanTypeCount rows
    const BotLevel* botLevel;        // BotLevelCount rows
    const char* const* skinNames;    // SkinCount texture paths
};

const GameTables& OnlineTables();
const GameTables& OfflineTables();

// Range checks for row numbers that arrive from files and peers.
inline bool IsWeaponId(int id) {
    return id >= 0 && id < WeaponCount;
}
inline bool IsHumanType(int type) {
    return type >= 0 && type < HumanTypeCount;
}
inline bool IsSkin(int skin) {
    return skin >= 0 && skin < SkinCount;
}

// The BotLevel row a human of `level` uses. Four offline human types name
// level 6, one past the table; they, and anything higher, get the highest row.
// A negative level is row 0 (not driven).
const BotLevel& BotLevelRow(const GameTables& tables, int level);
