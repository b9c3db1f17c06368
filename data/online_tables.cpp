// The online program's weapon and human-type tables.
#include "data/game_tables.h"

namespace {

// clang-format off
const WeaponSpec Weapons[WeaponCount] = {
    // damage, penetration, fireInterval, bulletSpeed, magazine, reloadFrames,
    // errorPerShot, errorMin, errorMax;
    // modelOffset x y z, muzzle x y z, eject x y z;
    // armsMesh, semiAuto, scope, texture, mesh, scalePercent, ejectSpeedY, ejectSpeedX,
    // fireSound, fireVolume, silenced
    // 0 WeaponNone
    {  0,   0,   0,   0,   0,   0,   0,   0,   0,
       0,   0,   0,    0,   0,   0,    0,   0,   0,
      27,   0,   0,   0,   0,  90,   0,   0,   0,   0,   0},
    // 1 WeaponMp5
    { 44,   0,   4,  10,  30,  50,   6,   2,  21,
       8,   9,  35,    8,  15,  68,    8,  12,  35,
       8,   0,   0,  16,  11,  75,   5,   7,   0,  92,   0},
    // 2 WeaponPsg1
    { 70,   2,   7,  14,   5,  58,  15,   0,  19,
       8,   8,  44,    8,  13, 108,    8,  13,  38,
       8,   1,   2,  11,  10,  80,   6,   6,   1,  98,   0},
    // 3 WeaponM92f
    { 41,   0,   5,   9,  15,  40,  10,   4,  26,
       2,   7,  57,    2,  15,  73,    2,  15,  56,
       9,   1,   0,  19,  13,  70,   4,   4,   1,  90,   0},
    // 4 WeaponGlock18Semi
    { 38,   0,   5,   9,  19,  38,   9,   4,  26,
       2,   8,  56,    2,  13,  70,    2,  14,  54,
       9,   1,   0,  17,  16,  50,   4,   4,   0,  90,   0},
    // 5 WeaponDesertEagle
    { 68,   1,   5,  10,   7,  41,  13,   4,  26,
       2,  11,  59,    2,  14,  75,    2,  15,  56,
       9,   1,   0,  50,  21, 110,   5,   4,   2,  96,   0},
    // 6 WeaponMac10
    { 47,   0,   3,  10,  30,  45,   9,   4,  25,
       2,   4,  54,    2,  15,  73,    2,  16,  52,
       9,   0,   0,  40,  14,  55,   2,   5,   3,  90,   0},
    // 7 WeaponUmp
    { 50,   0,   5,  10,  25,  50,   7,   2,  19,
       8,   6,  28,    8,  13,  64,    8,  11,  41,
       8,   0,   0,  39,  30,  60,   4,   4,  13,  94,   0},
    // 8 WeaponP90
    { 42,   1,   4,  11,  50,  68,   6,   3,  18,
       8,  10,  30,    8,  12,  59,    8,   4,  18,
       8,   0,   0,  36,  15,  65,  -1,   0,   3,  92,   0},
    // 9 WeaponM4
    { 61,   1,   4,  11,  30,  54,   8,   3,  19,
       9,   6,  37,    9,  13,  91,   10,  12,  40,
       8,   0,   0,  38,  29,  68,   4,   6,   3,  96,   0},
    // 10 WeaponAk47
    { 65,   1,   4,  11,  30,  52,   9,   3,  20,
       9,  11,  39,    9,   9,  86,    9,  12,  41,
       8,   0,   0,  33,  24,  60,   5,   5,   1,  96,   0},
    // 11 WeaponAug
    { 60,   1,   5,  11,  30,  56,   7,   2,  18,
       8,  10,  37,    8,  12,  77,    8,  11,  15,
       8,   0,   1,  51,  22,  78,   3,   5,  13,  98,   0},
    // 12 WeaponM249
    { 59,   1,   4,  11, 100,  85,   7,   4,  22,
       8,  12,  44,    9,  13, 102,    9,  11,  45,
       8,   0,   0,  37,  28,  75,   5,   4,   3,  98,   0},
    // 13 WeaponGrenade
    {  0,   0,  35,   0,   1,   0,   0,   6,  20,
       1,   6,  57,    1,   6,  57,    0,   0,   0,
       9,   1,   0,  32,  23,  80,   0,   0,   0,   0,   0},
    // 14 WeaponMp5sd
    { 37,   0,   4,   9,  30,  50,   6,   2,  21,
       7,   8,  35,    8,  12,  84,    8,  12,  35,
       8,   0,   0,  34,  25,  75,   5,   6,   9,  84,   1},
    // 15 WeaponCase
    {  0,   0,   0,   0,   0,   0,   0,   0,   0,
      15,  -2,  35,    0,   0,   0,    0,   0,   0,
      27,   0,   0,  44,  32,  50,   0,   0,   0,   0,   0},
    // 16 WeaponGlock18Full
    { 38,   0,   3,   9,  19,  38,   9,   4,  26,
       2,   8,  56,    2,  13,  70,    2,  14,  54,
       9,   0,   0,  17,  16,  50,   4,   4,   0,  90,   0},
    // 17 WeaponM1911
    { 46,   0,   5,   9,   7,  35,  11,   5,  26,
       2,   7,  61,    2,  14,  74,    2,  16,  57,
       9,   1,   0,  45,  34,  68,   4,   3,   3,  94,   0},
    // 18 WeaponGlock17
    { 38,   0,   5,   9,  17,  37,   9,   4,  26,
       2,   8,  56,    2,  13,  70,    2,  14,  54,
       9,   1,   0,  48,  16,  50,   4,   4,   0,  90,   0},
    // 19 WeaponM1
    { 90,   0,   8,   9,   7, 100,  18,   5,  23,
       8,   7,  45,    8,  11,  94,    8,  11,  42,
       8,   1,   0,  54,  57,  77,   2,   4,   2,  98,   0},
    // 20 WeaponFamas
    { 55,   1,   3,  11,  25,  55,   7,   3,  19,
       9,  10,  32,    9,  12,  70,    9,  11,  14,
       8,   0,   0,  55,  58,  80,   3,   5,  13,  96,   0},
    // 21 WeaponMk23
    { 48,   0,   5,   9,  12,  42,  10,   2,  26,
       2,  11,  60,    2,  15,  74,    1,  16,  60,
       9,   1,   0,  56,  59,  50,   5,   4,  13,  92,   0},
    // 22 WeaponMk23Sd
    { 39,   0,   5,   9,  12,  43,   9,   3,  26,
       2,  11,  60,    2,  15,  96,    1,  16,  60,
       9,   1,   0,  56,  60,  50,   5,   4,   9,  86,   1},
};

// Padded with blanks to 12 characters.
const char* const WeaponNameTexts[WeaponCount] = {
    "NONE        ",  // 0
    "MP5         ",  // 1
    "PSG1        ",  // 2
    "M92F        ",  // 3
    "GLOCK18 SEMI",  // 4
    "DESERT EAGLE",  // 5
    "MAC10       ",  // 6
    "UMP         ",  // 7
    "P90         ",  // 8
    "M4          ",  // 9
    "AK47        ",  // 10
    "AUG         ",  // 11
    "M249        ",  // 12
    "GRENADE     ",  // 13
    "MP5SD       ",  // 14
    "CASE        ",  // 15
    "GLOCK18 FULL",  // 16
    "M1911       ",  // 17
    "GLOCK17     ",  // 18
    "M1          ",  // 19
    "FAMAS       ",  // 20
    "MK23        ",  // 21
    "MK23 SD     ",  // 22
};

// The row index is the human type, so rows must keep their places. The skin is a separate number:
// type 13 wears skin 23, and types 0 and 1 share skin 0 and differ only in weaponB. As weaponB is
// the weapon held at spawn, type 7 starts with empty hands and a WeaponGlock18Semi in slot 0,
// while type 0 starts holding a WeaponP90 with a WeaponMk23 in slot 0. The four zombie rows, 29 to
// 32, have no weapon in either slot. Weapon, skin and mesh numbers index other tables directly, so
// a new value must exist there.
const HumanSpec Humans[HumanTypeCount] = {
    // skin, bodyMesh, hp, botLevel, weaponA, weaponB, kind
    {   0,   38,  120,    4,   21,    8,    0},  // 0
    {   0,   38,  120,    4,   21,    2,    0},  // 1
    {   1,    0,  110,    3,    3,    6,    0},  // 2
    {   1,    0,  110,    3,    3,   10,    0},  // 3
    {   1,    0,  110,    3,    3,    2,    0},  // 4
    {   2,    0,  110,    3,    4,    7,    0},  // 5
    {   2,    0,  110,    3,    4,    2,    0},  // 6
    {   3,    0,  100,    4,    4,    0,    0},  // 7
    {   4,    0,  110,    4,   22,   14,    0},  // 8
    {   5,   38,  120,    3,    3,    1,    0},  // 9
    {   6,    0, 2500,    5,    6,   12,    1},  // 10
    {   7,   31,  100,    2,   18,    0,    0},  // 11
    {   7,    0,  100,    2,    5,    0,    0},  // 12
    {  23,    0,  100,    1,    0,    0,    0},  // 13
    {   9,   33,  100,    2,    3,    0,    0},  // 14
    {  10,    0,  100,    1,    0,    0,    0},  // 15
    {  11,    0,  100,    1,   17,    0,    0},  // 16
    {  12,    0,  100,    2,   17,   10,    0},  // 17
    {  13,   35,   90,    1,    0,    0,    0},  // 18
    {  14,    0,  100,    1,    0,    0,    0},  // 19
    {  15,    0,  100,    1,    0,    0,    0},  // 20
    {  16,    0,  100,    1,    0,    0,    0},  // 21
    {  11,   31,  100,    1,    0,    0,    0},  // 22
    {  14,   31,  100,    1,    0,    0,    0},  // 23
    {  15,   31,  100,    1,    0,    0,    0},  // 24
    {  16,   31,  100,    1,    0,    0,    0},  // 25
    {   8,   36,  115,    3,    5,    9,    0},  // 26
    {  17,   36,  115,    3,    5,   12,    0},  // 27
    {  18,   36,  115,    3,   13,   10,    0},  // 28
    {  19,    0, 1000,    1,    0,    0,    2},  // 29
    {  20,    0, 1000,    1,    0,    0,    2},  // 30
    {  21,    0, 1000,    1,    0,    0,    2},  // 31
    {  22,   35,  950,    1,    0,    0,    2},  // 32
    {  24,    0,  100,    1,    0,    0,    0},  // 33
    {  24,   31,  100,    2,   17,    0,    0},  // 34
    {  25,    0,   95,    2,   17,    0,    0},  // 35
    {  26,    0,  100,    1,    0,    0,    0},  // 36
    {  26,   31,  100,    2,   18,    0,    0},  // 37
    {  27,   31,  100,    2,    6,    0,    0},  // 38
    {  28,    0,  105,    4,    5,   20,    0},  // 39
    {  28,   31,  105,    4,   21,    0,    0},  // 40
    {  29,    0,  100,    1,    0,    0,    0},  // 41
    {  29,   31,  100,    5,   22,    0,    0},  // 42
};

// Indexed by HumanSpec.botLevel, normally through BotLevelRow, which limits the level to 0 to 5:
// level 6 would get the last row and -1 the first. The human rows above use levels 1 to 5, so row
// 0 serves none of them. Human type 0 has level 4 and so gets turnOdds 4, fireOdds 12 and 5
// probes. From row to row probes grows by one and fireOdds falls. The first three columns equal
// those of the offline set, so a change here makes the two programs' bots differ in more than
// aimBonus.
const BotLevel BotLevels[BotLevelCount] = {
    // turnOdds, fireOdds, probes (no aimBonus online)
    { 1, 99,  1,  0},  // 0
    { 1, 18,  2,  0},  // 1
    { 2, 16,  3,  0},  // 2
    { 3, 14,  4,  0},  // 3
    { 4, 12,  5,  0},  // 4
    { 5, 10,  6,  0},  // 5
};
// clang-format on

const char* const Skins[SkinCount] = {
    "./data/model/soldier_black.bmp",  "./data/model/soldier_green.bmp",
    "./data/model/soldier_white.bmp",  "./data/model/hage.bmp",
    "./data/model/soldier_violet.bmp", "./data/model/soldier_blue.bmp",
    "./data/model/robot.bmp",          "./data/model/gs.bmp",
    "./data/model/soldier0.bmp",       "./data/model/police.bmp",
    "./data/model/riiman.bmp",         "./data/model/syatu.bmp",
    "./data/model/islam.bmp",          "./data/model/woman.bmp",
    "./data/model/civ1.bmp",           "./data/model/civ2.bmp",
    "./data/model/civ3.bmp",           "./data/model/soldier1.bmp",
    "./data/model/soldier2.bmp",       "./data/model/zombie1.bmp",
    "./data/model/zombie2.bmp",        "./data/model/zombie3.bmp",
    "./data/model/zombie4.bmp",        "./data/model/riiman_g.bmp",
    "./data/model/riiman_k.bmp",       "./data/model/islam2.bmp",
    "./data/model/riiman_b.bmp",       "./data/model/syatu2.bmp",
    "./data/model/soldier3.bmp",       "./data/model/ferrow.bmp",
};

// Filled by position, in the member order of GameTables. Swapping the weapon names and the skin
// paths would still compile, because both have the same pointer type, and skin 23 would then read
// past the 23 names. The pointers carry no row counts, so an index from outside has to pass
// IsWeaponId, IsHumanType or IsSkin before use. A lookup runs from row to row: human type 8 has
// weaponB 14, which selects weaponSpec[14] and the name "MP5SD", and skin 4, which selects
// soldier_violet.bmp.
const GameTables Tables = {Weapons, WeaponNameTexts, Humans, BotLevels, Skins};

}  // namespace

// Gives access to the online set, whose arrays cannot be named from other source files because
// they sit in an unnamed namespace. Row numbers have a meaning only together with the set they
// came from: weapon 10 is the AK47 with damage 65 here, but "SIG-556" with damage 37 in
// OfflineTables. Code should therefore carry one GameTables reference along, as BotLevelRow does
// with its parameter, and not mix rows of the two sets.
const GameTables& OnlineTables() {
    // Tables is this file's own object; the offline file has another of the same name, kept apart
    // by its unnamed namespace. It has static storage and is built from constant addresses, so the
    // reference stays valid for the whole run, needs no release and can be used even while other
    // globals are being initialised. Each call returns the same object.
    return Tables;
}
