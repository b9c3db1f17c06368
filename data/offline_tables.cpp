// The offline program's own weapon and human-type tables: the same layouts
// and row roles as online, with values of their own. The model, muzzle and
// ejection columns follow the models this build shares with online, each row
// drawn with the model nearest its name: the AK47 Black with the AK47, the
// two sniper rifles with the scoped PSG1 and AUG, the G36K with the UMP. The
// punch and the two knives have no model: empty hands (a scale of 0 draws
// nothing), no muzzle flash point and no case to eject.
#include "data/game_tables.h"

namespace {

// clang-format off
const WeaponSpec Weapons[WeaponCount] = {
    // damage, penetration, fireInterval, bulletSpeed, magazine, reloadFrames,
    // errorPerShot, errorMin, errorMax;
    // modelOffset x y z, muzzle x y z, eject x y z;
    // armsMesh, semiAuto, scope, texture, mesh, scalePercent, ejectSpeedY, ejectSpeedX,
    // fireSound, fireVolume, silenced
    // 0 "NO WEAPON      "
    {  0,   0,   0,   0,   0,   0,   0,   0,   0,
       0,   0,   0,    0,   0,   0,    0,   0,   0,
      27,   0,   0,   0,   0,  90,   0,   0,   0,   0,   0},
    // 1 "SCAR SANDSTOM"
    { 34,   0,   5,  40,  30,  50,   7,   0,  25,
       8,   9,  35,    8,  15,  68,    8,  12,  35,
       8,   0,   0,  16,  11,  75,   5,   7,   0,  90,   0},
    // 2 "TRG-21 "
    {100,   2,  55,  60,   5,  75,  30,   0,   5,
       8,   8,  44,    8,  13, 108,    8,  13,  38,
       8,   1,   2,  11,  10,  80,   6,   6,   1, 100,   0},
    // 3 "AK47 Black"
    { 72,   1,   4,  45,  30,  55,   7,   1,  28,
       9,  11,  39,    9,   9,  86,    9,  12,  41,
       8,   0,   0,  33,  24,  60,   5,   5,  10, 100,   0},
    // 4 "B.93R"
    { 22,   0,   3,  35,  15,  45,   5,   0,  25,
       2,   8,  56,    2,  13,  70,    2,  14,  54,
       9,   0,   0,  17,  16,  50,   4,   4,  10,  90,   0},
    // 5 "D.EAGLE"
    { 50,   1,   9,  33,   7,  40,  11,   0,  25,
       2,  11,  59,    2,  14,  75,    2,  15,  56,
       9,   1,   0,  50,  21, 110,   5,   4,   6, 100,   0},
    // 6 "DRAGONOF       "
    { 99,   2,  11,  55,   5,  58,  15,   0,  25,
       8,   8,  44,    8,  13, 108,    8,  13,  38,
       8,   1,   2,  11,  10,  80,   6,   6,  10,  90,   0},
    // 7 "SOCOM K    "
    { 99,   1,  20,  57,   5,  62,  10,   0,  15,
       8,  10,  37,    8,  12,  77,    8,  11,  15,
       8,   1,   2,  51,  22,  78,   3,   5,  10,  85,   0},
    // 8 "P90         "
    { 22,   0,   3,  59,  50,  59,   5,   0,  25,
       8,  10,  30,    8,  12,  59,    8,   4,  18,
       8,   0,   0,  36,  15,  65,  -1,   0,   2, 100,   0},
    // 9 "M4A1 CARBIN   "
    { 52,   1,   4,  56,  30,  55,   5,   0,  25,
       9,   6,  37,    9,  13,  91,   10,  12,  40,
       8,   0,   0,  38,  29,  68,   4,   6,   3, 100,   0},
    // 10 "SIG-556     "
    { 37,   0,   4,  49,  25,  59,   6,   0,  25,
       9,  11,  39,    9,   9,  86,    9,  12,  41,
       8,   0,   0,  33,  24,  60,   5,   5,   2,  90,   0},
    // 11 "UAR"
    { 32,   2,   5,  58,  30,  56,   7,   0,  25,
       8,  10,  37,    8,  12,  77,    8,  11,  15,
       8,   0,   1,  51,  22,  78,   3,   5,   0, 100,   0},
    // 12 "MG43"
    { 40,   1,   4,  50, 100,  65,   6,   1,  30,
       8,  12,  44,    9,  13, 102,    9,  11,  45,
       8,   0,   0,  37,  28,  75,   5,   4,  13, 100,   0},
    // 13 "G.400  "
    {100,   0,  40,   0,   1,   0,  50,   0,   1,
       1,   6,  57,    1,   6,  57,    0,   0,   0,
       9,   1,   0,  32,  23,  85,   0,   0,  11, 100,   0},
    // 14 "G36K"
    { 31,   2,   5,  58,  30,  54,   7,   0,  25,
       8,   6,  28,    8,  13,  64,    8,  11,  41,
       8,   0,   1,  39,  30,  60,   4,   4,   0,  90,   0},
    // 15 "C4             "
    {120,   0,  50,  10,   1, 250, 100,  99, 100,
      15,  -2,  35,    0,   0,   0,    0,   0,   0,
      27,   0,   0,  44,  32,  50,   0,   0,   4,  10,   0},
    // 16 "B.93R SD"
    { 20,   0,   3,  55,  15,  40,   4,   0,  25,
       2,   8,  56,    2,  13,  70,    2,  14,  54,
       9,   0,   0,  17,  16,  50,   4,   4,  10,  85,   1},
    // 17 "C.ANACONDA"
    { 45,   0,   9,  44,   6,  40,  13,   0,  25,
       2,   7,  61,    2,  14,  74,    2,  16,  57,
       9,   1,   0,  45,  34,  68,   4,   3,  10,  85,   0},
    // 18 "Punch          "
    { 40,   2,  20, 100, 127,   1,  80,  99, 100,
       0,   0,   0,    0,   0,   0,    0,   0,   0,
      27,   0,   0,   0,   0,   0,   0,   0,   8,  50,   0},
    // 19 "SG-870"
    {100,   0,  50,  45,   8,  65,  20,   0,  25,
       8,   7,  45,    8,  11,  94,    8,  11,  42,
       8,   0,   0,  54,  57,  77,   2,   4,   9, 100,   0},
    // 20 "FAMAS F3       "
    { 32,   1,   3,  57,  25,  55,   5,   0,  25,
       9,  10,  32,    9,  12,  70,    9,  11,  14,
       8,   0,   0,  55,  58,  80,   3,   5,  12, 100,   0},
    // 21 "Axe knife      "
    { 80,   0,  20, 100, 127,   1,  40,  99, 100,
       2,  11,  60,    0,   0,   0,    0,   0,   0,
       9,   0,   0,   0,   0,   0,   0,   0,   8,  50,   0},
    // 22 "Gurkha knife   "
    { 78,   0,  15,  32, 127,  44,  20,  99, 100,
       2,  11,  60,    0,   0,   0,    0,   0,   0,
       9,   0,   0,   0,   0,   0,   0,   0,   8,  55,   0},
};

// Padded as the offline build stores them (not to one width).
const char* const WeaponNameTexts[WeaponCount] = {
    "NO WEAPON      ",  // 0
    "SCAR SANDSTOM",  // 1
    "TRG-21 ",  // 2
    "AK47 Black",  // 3
    "B.93R",  // 4
    "D.EAGLE",  // 5
    "DRAGONOF       ",  // 6
    "SOCOM K    ",  // 7
    "P90         ",  // 8
    "M4A1 CARBIN   ",  // 9
    "SIG-556     ",  // 10
    "UAR",  // 11
    "MG43",  // 12
    "G.400  ",  // 13
    "G36K",  // 14
    "C4             ",  // 15
    "B.93R SD",  // 16
    "C.ANACONDA",  // 17
    "Punch          ",  // 18
    "SG-870",  // 19
    "FAMAS F3       ",  // 20
    "Axe knife      ",  // 21
    "Gurkha knife   ",  // 22
};

// Types 9, 23, 38 and 42 name level 6, one past BotLevel (see BotLevelRow).
const HumanSpec Humans[HumanTypeCount] = {
    // skin, bodyMesh, hp, botLevel, weaponA, weaponB, kind
    {   0,   38,  100,    4,   10,    3,    0},  // 0
    {   0,   38,  110,    3,    2,    5,    0},  // 1
    {   1,   38,  100,    4,    6,   16,    0},  // 2
    {   1,   35,   90,    5,   16,   10,    0},  // 3
    {   1,   35,  110,    3,    2,   15,    0},  // 4
    {   2,   35,  120,    2,    7,    5,    0},  // 5
    {   2,   35,   90,    5,    1,   22,    0},  // 6
    {   3,    0,  100,    4,   12,    4,    0},  // 7
    {   4,   38,  110,    3,   22,    8,    0},  // 8
    {   5,   38,   80,    6,   21,   14,    0},  // 9
    {   6,   38, 2500,    5,   17,   12,    1},  // 10
    {   7,   31,   90,    5,   18,   14,    0},  // 11
    {   7,    0,  100,    4,    5,    8,    0},  // 12
    {  23,    0,  100,    4,    1,   19,    0},  // 13
    {   9,   35,  110,    3,    3,   21,    0},  // 14
    {  10,    0,  120,    2,    2,   18,    0},  // 15
    {  11,    0,  130,    1,   17,   22,    0},  // 16
    {  12,   38,  100,    4,   17,   10,    0},  // 17
    {  13,   35,  130,    1,    8,    1,    0},  // 18
    {  14,    0,  110,    3,    3,   16,    0},  // 19
    {  15,    0,  100,    4,    9,   18,    0},  // 20
    {  16,    0,   90,    5,    1,   18,    0},  // 21
    {  11,   31,  110,    3,    5,    3,    0},  // 22
    {  14,   31,   80,    6,    7,    4,    0},  // 23
    {  15,   31,   90,    5,    6,   17,    0},  // 24
    {  16,   31,  100,    3,   14,   13,    0},  // 25
    {   8,   38,  110,    3,    5,    9,    0},  // 26
    {  17,   38,  110,    3,    5,   12,    0},  // 27
    {  18,   38,  110,    3,   13,   10,    0},  // 28
    {  19,    0, 1250,    1,    0,    0,    2},  // 29
    {  20,    0, 1250,    1,    0,    0,    2},  // 30
    {  21,    0, 1250,    1,    0,    0,    2},  // 31
    {  22,    0, 1200,    1,    0,    0,    2},  // 32
    {  24,   35,  100,    4,    8,   15,    0},  // 33
    {  24,   35,  110,    3,   17,   15,    0},  // 34
    {  25,   38,   90,    5,   17,    2,    0},  // 35
    {  26,    0,  120,    2,   17,   20,    0},  // 36
    {  26,   31,   90,    5,   18,   20,    0},  // 37
    {  27,   31,   80,    6,    6,   18,    0},  // 38
    {  28,   38,  110,    3,    5,   20,    0},  // 39
    {  28,   31,   95,    5,   21,   11,    0},  // 40
    {  29,    0,  100,    4,    7,    8,    0},  // 41
    {  29,   31,   80,    6,    8,   19,    0},  // 42
};

const BotLevel BotLevels[BotLevelCount] = {
    // turnOdds, fireOdds, probes, aimBonus
    { 1, 99,  1,  0},  // 0
    { 1, 18,  2,  2},  // 1
    { 2, 16,  3,  0},  // 2
    { 3, 14,  4, -1},  // 3
    { 4, 12,  5, -2},  // 4
    { 5, 10,  6, -3},  // 5
};
// clang-format on

const char* const Skins[SkinCount] = {
    "./data/model/soldier_black.jpg",  "./data/model/soldier_green.jpg",
    "./data/model/soldier_white.jpg",  "./data/model/hage.jpg",
    "./data/model/soldier_violet.jpg", "./data/model/soldier_blue.jpg",
    "./data/model/robot.jpg",          "./data/model/gs.jpg",
    "./data/model/soldier0.jpg",       "./data/model/police.jpg",
    "./data/model/riiman.jpg",         "./data/model/syatu.jpg",
    "./data/model/islam.jpg",          "./data/model/woman.jpg",
    "./data/model/civ1.jpg",           "./data/model/civ2.jpg",
    "./data/model/civ3.jpg",           "./data/model/soldier1.jpg",
    "./data/model/soldier2.jpg",       "./data/model/zombie1.jpg",
    "./data/model/zombie2.jpg",        "./data/model/zombie3.jpg",
    "./data/model/zombie4.jpg",        "./data/model/riiman_g.jpg",
    "./data/model/riiman_k.jpg",       "./data/model/islam2.jpg",
    "./data/model/riiman_b.jpg",       "./data/model/syatu2.jpg",
    "./data/model/soldier3.jpg",       "./data/model/ferrow.jpg",
};

const GameTables Tables = {Weapons, WeaponNameTexts, Humans, BotLevels, Skins};

}  // namespace

const GameTables& OfflineTables() {
    return Tables;
}
