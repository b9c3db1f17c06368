// The weapon and human-type tables: sample rows against the written tables,
// the counts, and the rules that other code relies on.
#include "data/game_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Pins the online and offline game tables, so that an accidental edit to a weapon, human type, bot
// level or skin fails a test. Sample rows are written out as WeaponPlay and HumanRow values, and
// ExpectPlay and ExpectHuman compare them with the table row that their first field selects. Other
// tests walk whole tables for rules that must hold in each row, such as valid weapon and skin
// numbers. The tests only read the tables and can run in any order.
struct WeaponPlay {
    int id, damage, penetration, fireInterval, bulletSpeed, magazine, reloadFrames, errorPerShot,
        errorMin, errorMax, semiAuto, scope;
};

// The id indexes the table without a check, so it must be a valid weapon. The trace adds the
// weapon number to each failure below, which would otherwise name only the field.
void ExpectPlay(const GameTables& tables, const WeaponPlay& w) {
    const WeaponSpec& s = tables.weaponSpec[w.id];
    SCOPED_TRACE("weapon " + std::to_string(w.id));
    EXPECT_EQ(s.damage, w.damage);
    EXPECT_EQ(s.penetration, w.penetration);
    EXPECT_EQ(s.fireInterval, w.fireInterval);
    EXPECT_EQ(s.bulletSpeed, w.bulletSpeed);
    EXPECT_EQ(s.magazine, w.magazine);
    EXPECT_EQ(s.reloadFrames, w.reloadFrames);
    EXPECT_EQ(s.errorPerShot, w.errorPerShot);
    EXPECT_EQ(s.errorMin, w.errorMin);
    EXPECT_EQ(s.errorMax, w.errorMax);
    EXPECT_EQ(s.semiAuto, w.semiAuto);
    EXPECT_EQ(s.scope, w.scope);
}

// The first field selects the row and the rest are the values expected there; weaponA and weaponB
// are weapon ids, with 0 for none.
struct HumanRow {
    int type, skin, bodyMesh, hp, botLevel, weaponA, weaponB, kind;
};

// Works as ExpectPlay does, with the human type as the unchecked index and as the label of each
// failure.
void ExpectHuman(const GameTables& tables, const HumanRow& h) {
    const HumanSpec& s = tables.humanSpec[h.type];
    SCOPED_TRACE("human type " + std::to_string(h.type));
    EXPECT_EQ(s.skin, h.skin);
    EXPECT_EQ(s.bodyMesh, h.bodyMesh);
    EXPECT_EQ(s.hp, h.hp);
    EXPECT_EQ(s.botLevel, h.botLevel);
    EXPECT_EQ(s.weaponA, h.weaponA);
    EXPECT_EQ(s.weaponB, h.weaponB);
    EXPECT_EQ(s.kind, h.kind);
}

TEST(OnlineTables, WeaponRows) {
    const GameTables& t = OnlineTables();
    // Values follow the field order of WeaponPlay: the PSG1 has damage 70, penetration 2, fire
    // interval 7, bullet speed 14, a magazine of 5 and a reload of 58 frames.
    const WeaponPlay rows[] = {
        {WeaponNone, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ScopeNone},
        {WeaponPsg1, 70, 2, 7, 14, 5, 58, 15, 0, 19, 1, ScopeSniper},
        {WeaponAug, 60, 1, 5, 11, 30, 56, 7, 2, 18, 0, ScopeZoom},
        {WeaponGrenade, 0, 0, 35, 0, 1, 0, 0, 6, 20, 1, ScopeNone},
        {WeaponGlock18Full, 38, 0, 3, 9, 19, 38, 9, 4, 26, 0, ScopeNone},
        {WeaponMk23Sd, 39, 0, 5, 9, 12, 43, 9, 3, 26, 1, ScopeNone},
    };
    for (const WeaponPlay& row : rows)
        ExpectPlay(t, row);

    // Presentation columns of two rows, in field order.
    const WeaponSpec& p90 = t.weaponSpec[WeaponP90];
    // Position alone ties a wanted value to its field, so both arrays must change together.
    // Texture (36) comes before mesh (15), and ejectSpeedY (-1) before ejectSpeedX (0).
    const int p90Want[] = {8, 10, 30, 8, 12, 59, 8, 4, 18, 8, 36, 15, 65, -1, 0, 3, 92, 0};
    const int p90Got[] = {p90.modelOffsetX, p90.modelOffsetY, p90.modelOffsetZ, p90.muzzleX,
                          p90.muzzleY,      p90.muzzleZ,      p90.ejectX,       p90.ejectY,
                          p90.ejectZ,       p90.armsMesh,     p90.texture,      p90.mesh,
                          p90.scalePercent, p90.ejectSpeedY,  p90.ejectSpeedX,  p90.fireSound,
                          p90.fireVolume,   p90.silenced};
    // 18 is the length of both arrays; a column added to them is checked only if this bound grows
    // too.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(p90Got[i], p90Want[i]) << "P90 column " << i;
    const WeaponSpec& mp5sd = t.weaponSpec[WeaponMp5sd];
    EXPECT_EQ(mp5sd.modelOffsetX, 7);
    EXPECT_EQ(mp5sd.muzzleZ, 84);
    EXPECT_EQ(mp5sd.fireSound, 9);
    EXPECT_EQ(mp5sd.fireVolume, 84);
    EXPECT_EQ(mp5sd.silenced, 1);
    EXPECT_EQ(t.weaponSpec[WeaponCase].modelOffsetY, -2);
}

// The longest name checked here, GLOCK18 SEMI, fills the twelve characters exactly; shorter ones
// end in spaces, so MK23 SD carries five. The offline names do not keep this rule.
TEST(OnlineTables, WeaponNamesArePaddedToTwelve) {
    const GameTables& t = OnlineTables();
    EXPECT_STREQ(t.weaponNames[WeaponNone], "NONE        ");
    EXPECT_STREQ(t.weaponNames[WeaponGlock18Semi], "GLOCK18 SEMI");
    EXPECT_STREQ(t.weaponNames[WeaponMk23Sd], "MK23 SD     ");
    for (int w = 0; w < WeaponCount; ++w)
        EXPECT_EQ(std::strlen(t.weaponNames[w]), 12u) << w;
}

TEST(OnlineTables, NewHumanRoundsComeFromTheMagazinesLowByte) {
    // Loaded = low byte of magazine, reserve = twice that, kept to 8 bits.
    struct Case {
        int weapon, loaded, reserve;
    };
    // The M249 has the largest magazine here, and its reserve of 200 still fits 8 bits. A magazine
    // of 128 would give 256, which wraps to a reserve of 0.
    const Case cases[] = {{WeaponMp5, 30, 60},
                          {WeaponM249, 100, 200},
                          {WeaponGrenade, 1, 2},
                          {WeaponNone, 0, 0},
                          {WeaponCase, 0, 0}};
    for (const Case& c : cases) {
        // The rule is worked out here from the table alone, so this guards the magazine values and
        // not the code that hands out the rounds.
        int magazine = OnlineTables().weaponSpec[c.weapon].magazine;
        EXPECT_EQ(magazine & 0xFF, c.loaded) << c.weapon;
        EXPECT_EQ((2 * (magazine & 0xFF)) & 0xFF, c.reserve) << c.weapon;
    }
}

TEST(OnlineTables, WeaponRoles) {
    const WeaponSpec* w = OnlineTables().weaponSpec;
    // The case is carried, never fired, and held with empty hands.
    EXPECT_EQ(w[WeaponCase].magazine, 0);
    // Arms mesh 27 is the empty-handed one, shared by the case and by no weapon at all.
    EXPECT_EQ(w[WeaponCase].armsMesh, 27);
    EXPECT_EQ(w[WeaponNone].armsMesh, 27);
    // Only the PSG1 and the AUG have scopes.
    for (int id = 0; id < WeaponCount; ++id) {
        // Every id gets an expected scope, so a scope added to another weapon fails as surely as
        // one lost from these two.
        int want = id == WeaponPsg1 ? ScopeSniper : id == WeaponAug ? ScopeZoom : ScopeNone;
        EXPECT_EQ(w[id].scope, want) << id;
    }
    // The fire-mode pair differs only in the fire control and its interval.
    EXPECT_EQ(w[WeaponGlock18Semi].semiAuto, 1);
    EXPECT_EQ(w[WeaponGlock18Full].semiAuto, 0);
    // WeaponRows writes out damage 38 and magazine 19 for the full-auto row; these two lines tie
    // the semi-auto row to the same numbers.
    EXPECT_EQ(w[WeaponGlock18Semi].damage, w[WeaponGlock18Full].damage);
    EXPECT_EQ(w[WeaponGlock18Semi].magazine, w[WeaponGlock18Full].magazine);
    // The silenced weapons.
    std::set<int> silenced;
    for (int id = 0; id < WeaponCount; ++id)
        if (w[id].silenced) silenced.insert(id);
    // Comparing whole sets catches an extra silenced weapon as well as a missing one.
    EXPECT_EQ(silenced, (std::set<int>{WeaponMp5sd, WeaponMk23Sd}));
}

TEST(OnlineTables, HumanRows) {
    const GameTables& t = OnlineTables();
    // Read in the field order of HumanRow: type 10 has skin 6, body mesh 0, 2500 hp, bot level 5,
    // weapons 6 and 12, and is the robot.
    const HumanRow rows[] = {
        {0, 0, 38, 120, 4, 21, 8, HumanKindNormal},   {10, 6, 0, 2500, 5, 6, 12, HumanKindRobot},
        {13, 23, 0, 100, 1, 0, 0, HumanKindNormal},   {28, 18, 36, 115, 3, 13, 10, HumanKindNormal},
        {32, 22, 35, 950, 1, 0, 0, HumanKindZombie},  {35, 25, 0, 95, 2, 17, 0, HumanKindNormal},
        {42, 29, 31, 100, 5, 22, 0, HumanKindNormal},
    };
    for (const HumanRow& row : rows)
        ExpectHuman(t, row);
    // One robot (type 10) and the zombies 29-32.
    for (int type = 0; type < HumanTypeCount; ++type) {
        int want = type == 10                 ? HumanKindRobot
                   : type >= 29 && type <= 32 ? HumanKindZombie
                                              : HumanKindNormal;
        EXPECT_EQ(t.humanSpec[type].kind, want) << type;
    }
}

TEST(OnlineTables, BotLevelsAndSkins) {
    const GameTables& t = OnlineTables();
    // Columns are turnOdds, fireOdds and probes. From level 0 to 5 fireOdds falls from 99 to 10
    // while probes rises from 1 to 6. The offline test compares its own levels with these columns.
    const int want[BotLevelCount][3] = {{1, 99, 1}, {1, 18, 2}, {2, 16, 3},
                                        {3, 14, 4}, {4, 12, 5}, {5, 10, 6}};
    for (int l = 0; l < BotLevelCount; ++l) {
        EXPECT_EQ(t.botLevel[l].turnOdds, want[l][0]) << l;
        EXPECT_EQ(t.botLevel[l].fireOdds, want[l][1]) << l;
        EXPECT_EQ(t.botLevel[l].probes, want[l][2]) << l;
    }
    // The index is the skin number that a human row holds: the robot, type 10, has skin 6. Skin 29
    // is the last one.
    EXPECT_STREQ(t.skinNames[0], "./data/model/soldier_black.bmp");
    EXPECT_STREQ(t.skinNames[6], "./data/model/robot.bmp");
    EXPECT_STREQ(t.skinNames[23], "./data/model/riiman_g.bmp");
    EXPECT_STREQ(t.skinNames[29], "./data/model/ferrow.bmp");
}

TEST(OfflineTables, WeaponRows) {
    const GameTables& t = OfflineTables();
    // Weapons 18 and 22, the punch and a knife, have a magazine of 127, the largest whose double
    // (254) still fits 8 bits.
    const WeaponPlay rows[] = {
        {1, 34, 0, 5, 40, 30, 50, 7, 0, 25, 0, ScopeNone},
        {2, 100, 2, 55, 60, 5, 75, 30, 0, 5, 1, ScopeSniper},
        {14, 31, 2, 5, 58, 30, 54, 7, 0, 25, 0, ScopeZoom},
        {15, 120, 0, 50, 10, 1, 250, 100, 99, 100, 0, ScopeNone},
        {18, 40, 2, 20, 100, 127, 1, 80, 99, 100, 0, ScopeNone},
        {22, 78, 0, 15, 32, 127, 44, 20, 99, 100, 0, ScopeNone},
    };
    for (const WeaponPlay& row : rows)
        ExpectPlay(t, row);
    EXPECT_EQ(t.weaponSpec[16].silenced, 1);
    EXPECT_EQ(t.weaponSpec[16].fireSound, 10);
    EXPECT_EQ(t.weaponSpec[16].fireVolume, 85);
    EXPECT_EQ(t.weaponSpec[15].fireSound, 4);
    EXPECT_EQ(t.weaponSpec[15].fireVolume, 10);
    EXPECT_EQ(t.weaponSpec[WeaponGrenade].scalePercent, 85);  // the offline grenade model
    // Stored as written: not padded to one width.
    EXPECT_STREQ(t.weaponNames[0], "NO WEAPON      ");
    // Trailing spaces count in these comparisons: TRG-21 keeps one and UAR has none. The first and
    // last names checked are 15 characters long, so code that shows offline names cannot count on
    // a width of twelve.
    EXPECT_STREQ(t.weaponNames[1], "SCAR SANDSTOM");
    EXPECT_STREQ(t.weaponNames[2], "TRG-21 ");
    EXPECT_STREQ(t.weaponNames[11], "UAR");
    EXPECT_STREQ(t.weaponNames[22], "Gurkha knife   ");
}

// Some offline types ask for bot level 6, though the table ends at level 5. The rows keep the 6 as
// it stands, and BotLevelRow brings it into range when the level is looked up.
TEST(OfflineTables, HumanRowsAndTheMissingBotLevel) {
    const GameTables& t = OfflineTables();
    const HumanRow rows[] = {
        {0, 0, 38, 100, 4, 10, 3, HumanKindNormal},   {9, 5, 38, 80, 6, 21, 14, HumanKindNormal},
        {10, 6, 38, 2500, 5, 17, 12, HumanKindRobot}, {25, 16, 31, 100, 3, 14, 13, HumanKindNormal},
        {32, 22, 0, 1200, 1, 0, 0, HumanKindZombie},  {40, 28, 31, 95, 5, 21, 11, HumanKindNormal},
        {42, 29, 31, 80, 6, 8, 19, HumanKindNormal},
    };
    for (const HumanRow& row : rows)
        ExpectHuman(t, row);
    // Lists each type whose level lies past the table, so a new one, or one that was corrected,
    // shows up here.
    std::set<int> pastTheTable;
    for (int type = 0; type < HumanTypeCount; ++type)
        if (t.humanSpec[type].botLevel >= BotLevelCount) pastTheTable.insert(type);
    EXPECT_EQ(pastTheTable, (std::set<int>{9, 23, 38, 42}));
    // Addresses are compared to show which row was chosen: level 6 gives the last row, 3 its own
    // and -1 the first.
    EXPECT_EQ(&BotLevelRow(t, 6), &t.botLevel[5]);
    EXPECT_EQ(&BotLevelRow(t, 3), &t.botLevel[3]);
    EXPECT_EQ(&BotLevelRow(t, -1), &t.botLevel[0]);
}

TEST(OfflineTables, BotLevelsAddAimBonusOverTheOnlineColumns) {
    // One value per level, and not in steady steps: level 1 has the highest, 2, and level 5 the
    // lowest, -3.
    const int aimBonus[BotLevelCount] = {0, 2, 0, -1, -2, -3};
    for (int l = 0; l < BotLevelCount; ++l) {
        const BotLevel& on = OnlineTables().botLevel[l];
        const BotLevel& off = OfflineTables().botLevel[l];
        EXPECT_EQ(off.turnOdds, on.turnOdds) << l;
        EXPECT_EQ(off.fireOdds, on.fireOdds) << l;
        EXPECT_EQ(off.probes, on.probes) << l;
        EXPECT_EQ(off.aimBonus, aimBonus[l]) << l;
    }
}

TEST(OfflineTables, SkinsAreTheJpegNames) {
    for (int s = 0; s < SkinCount; ++s) {
        std::string online = OnlineTables().skinNames[s];
        // Swaps the four characters of the extension, so ./data/model/robot.bmp becomes
        // ./data/model/robot.jpg. A skin renamed in one table must be renamed in the other.
        EXPECT_EQ(OfflineTables().skinNames[s], online.substr(0, online.size() - 4) + ".jpg");
    }
}

TEST(GameTables, EveryRowNumberStaysInsideItsTable) {
    // The body mesh numbers that a human row may use; a row with a new body needs its number added
    // here.
    const std::set<int> bodies = {0, 31, 33, 35, 36, 38};
    for (const GameTables* t : {&OnlineTables(), &OfflineTables()}) {
        for (int type = 0; type < HumanTypeCount; ++type) {
            const HumanSpec& h = t->humanSpec[type];
            EXPECT_TRUE(IsSkin(h.skin)) << type;
            EXPECT_TRUE(IsWeaponId(h.weaponA)) << type;
            EXPECT_TRUE(IsWeaponId(h.weaponB)) << type;
            EXPECT_TRUE(bodies.count(h.bodyMesh)) << type;
            // Only the lower end is checked, because offline level 6 lies past the table on
            // purpose and BotLevelRow handles it.
            EXPECT_GE(h.botLevel, 0) << type;
            EXPECT_LE(h.kind, HumanKindZombie) << type;
        }
        for (int w = 0; w < WeaponCount; ++w) {
            const WeaponSpec& s = t->weaponSpec[w];
            EXPECT_TRUE(s.armsMesh == 8 || s.armsMesh == 9 || s.armsMesh == 27) << w;
            // Equal limits are allowed: the empty weapon has 0 for both.
            EXPECT_LE(s.errorMin, s.errorMax) << w;
            EXPECT_TRUE(s.semiAuto == 0 || s.semiAuto == 1) << w;
        }
    }
    // The edges of the ranges: weapon ids run from 0 to 22, human types end at 42 and skins at 29.
    EXPECT_TRUE(IsWeaponId(22));
    EXPECT_FALSE(IsWeaponId(23));
    EXPECT_FALSE(IsWeaponId(-1));
    EXPECT_FALSE(IsHumanType(43));
    EXPECT_FALSE(IsSkin(30));
}

}  // namespace

// Each offline weapon is drawn with the model its name stands for, and held
// with the arms that model needs: rifles with both hands forward (8), pistols
// and knives in one hand (9), the punch with empty hands (27); the scoped
// rifles are scoped models; nothing held is drawn for the punch and the
// knives.
TEST(GameTables, OfflineWeaponsAreDrawnWithTheirOwnModels) {
    const GameTables& t = OfflineTables();
    struct Model {
        int id;
        // Declared in the order of the rows below, which is mesh before texture, the reverse of
        // the P90 columns above.
        int16_t armsMesh, mesh, texture;
        bool drawn;
    };
    const Model rows[] = {
        {3, 8, 24, 33, true},   // AK47 Black: the AK47
        {6, 8, 10, 11, true},   // DRAGONOF: the scoped PSG1
        {7, 8, 22, 51, true},   // SOCOM K: the scoped AUG
        {14, 8, 30, 39, true},  // G36K: a rifle, not the silenced MP5SD
        {18, 27, 0, 0, false},  // Punch
        {21, 9, 0, 0, false},   // Axe knife
        {22, 9, 0, 0, false},   // Gurkha knife
        {19, 8, 57, 54, true},  // SG-870: the shotgun
    };
    for (const Model& m : rows) {
        const WeaponSpec& w = t.weaponSpec[m.id];
        EXPECT_EQ(w.armsMesh, m.armsMesh) << m.id;
        EXPECT_EQ(w.mesh, m.mesh) << m.id;
        EXPECT_EQ(w.texture, m.texture) << m.id;
        // A scale above 0 is what counts as drawn, so the punch and the knives must have a scale
        // of 0 or less.
        EXPECT_EQ(w.scalePercent > 0, m.drawn) << m.id;
    }
}
