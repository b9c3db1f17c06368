// Sizes of the game tables that network messages index. The message catalogue
// checks every index field against them before a message is handled or
// relayed, so a peer can never name a slot outside its table.
#pragma once

#include "data/game_tables.h"
#include "data/mesh_files.h"

constexpr int NetPlayerSlots = 12;           // PlayerRecord table
constexpr int NetHumanSlots = 13;            // Human table
constexpr int NetHumanNone = 12;             // a PlayerRecord's human when it has none
constexpr int NetWeaponIds = WeaponCount;    // WeaponSpec rows; 0 is "no weapon"
constexpr int NetArticleSlots = 16;          // Article table
constexpr int NetMapRows = 13;               // MapTable rows
constexpr int NetMeshSlots = MeshSlotCount;  // MeshTable slots (one MeshExtents entry each)
constexpr int NetBulletSlots = 38;           // Bullet table (bullets travel by shot id, not slot)
constexpr int NetGrenadeSlots = 18;          // Grenade table (grenades travel by id, not slot)
