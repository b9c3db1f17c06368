// The human table's operations outside the frame update: spawning a human into
// the first free slot, and the questions the frame and the screens ask about a
// human (is the slot free or dead, what is in its hand, may the view zoom).
#pragma once

#include <cstdint>

#include "data/game_tables.h"
#include "engine/world/human.h"

struct World;
struct ShellState;

// Adds a human and returns its slot, or -1 when every slot of the profile's
// table is in use (nothing is added then). A weapon of -1 takes the type's
// default for that slot. The human spawns alive, looking 30 degrees down,
// with slot 1 in hand and full magazines plus twice that in reserve.
// armPose, legStep, ownerPlayer and lastAttacker are left as the slot has them.
// A type or weapon outside the built-in tables is refused with -1: those
// numbers come from map files.
int32_t AddHuman(World& world, float x, float y, float z, float yaw, int8_t type, int8_t team,
                 int8_t weaponA, int8_t weaponB, int16_t pathPoint);

// The slot exists in the profile's table.
bool IsHumanSlot(const World& world, int slot);
// The viewed human, or null when viewHuman is no slot of the table.
Human* ViewedHuman(World& world, const ShellState& shell);
const Human* ViewedHuman(const World& world, const ShellState& shell);

// True for a free or dead human, and for a slot outside the table.
bool HumanFreeOrDead(const World& world, int slot);

// Records on hitDirection where a hit came from: `from` in radians, wrapped,
// in whole degrees truncated towards zero. -180 would read as no hit
// (HitDirectionNone), so a hit from there counts as 180.
void SetHitDirection(Human& human, float from);

// The WeaponSpec row of the weapon in the human's hand.
const WeaponSpec& WeaponInHand(const World& world, const Human& human);
const HumanSpec& SpecOf(const World& world, const Human& human);

// The zoom may stay on: the viewed human's weapon in hand has a scope and the
// human is not reloading.
bool ViewedHumanCanZoom(const World& world, const ShellState& shell);
