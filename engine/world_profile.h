// WorldProfile: what the online and the offline program's worlds differ in —
// the number of slots of each world table, the built-in weapon and human
// tables, the article rows and the few rules by which the shared world steps
// behave differently. A program picks its profile once at start-up; the
// world code reads the sizes and rules from it and never from a build switch.
#pragma once

#include <cstdint>

#include "data/article_table.h"
#include "data/game_tables.h"

// Room for the larger of the two programs' tables.
constexpr int MaxHumans = 24;
constexpr int MaxNoiseEvents = 30;
constexpr int MaxEffects = 75;
constexpr int MaxBullets = 40;
constexpr int MaxGrenades = 18;

// The rules of the shared steps that differ between the programs.
struct WorldRules {
    // The weapon steps draw the ids of shots, throws and drops and the
    // shotgun's pellet seed, which tie the peers' copies together; a world
    // without peers draws none of them.
    bool drawsNetworkIds;
    // A bullet's blood mark on the wall behind its victim needs blood on.
    bool bloodMarkNeedsBlood;
    // The fly-by sound needs a viewed human (of another team): without one,
    // no bullet whizzes by.
    bool flyByNeedsFocus;
    // A weapon taken from the ground does not dip the arms.
    bool pickUpKeepsArms;
    // A shot sets the arm pose (4 degrees for a sniper rifle, half a degree
    // per point of errorPerShot for any other weapon).
    bool recoilSetsArmPose;
    // The volume of a bullet's hit on an article that still stands, and on
    // one that the hit destroyed.
    int8_t articleHitVolume;
    int8_t articleDestroyedVolume;
    // The viewed human seen in first person is left out of the drawing also
    // once it is dead (online a dead one is drawn lying there).
    bool firstPersonHidesTheDead;
};

struct WorldProfile {
    int humanCount;       // 13 online, 24 offline
    int noiseEventCount;  // 1 online, 30 offline
    int effectCount;      // 65 online, 75 offline
    int articleCount;     // 16 online, 25 offline
    int bulletCount;      // 38 online, 40 offline
    int grenadeCount;     // 18 online, 8 offline
    const GameTables* tables;
    const ArticleTable* articles;  // 12 rows online, 13 offline
    WorldRules rules;
};

WorldProfile OnlineWorldProfile();
WorldProfile OfflineWorldProfile();
