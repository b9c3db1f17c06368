// Spawning humans and the questions about them.
#include "engine/world/humans.h"

#include <cassert>

#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"

namespace {

constexpr float RadiansToDegrees = 57.29579f;

// Loaded rounds are the low byte of the magazine; the reserve is twice that,
// kept to 8 bits.
void ArmSlot(Human& h, int slot, const GameTables& tables, int8_t weapon) {
    h.weapon[slot] = weapon;
    const uint8_t magazine = static_cast<uint8_t>(tables.weaponSpec[weapon].magazine & 0xFF);
    h.loaded[slot] = magazine;
    // The product wraps at 256: a magazine of 30 gives 60, but one of 200 would give 400 - 256 =
    // 144.
    h.reserve[slot] = static_cast<uint8_t>(magazine * 2);
}

}  // namespace

// Takes the lowest free slot and returns its index, or -1 for a bad type or weapon or a full
// table. Everything is checked before a slot is written, so a failed call leaves the table
// unchanged.
int32_t AddHuman(World& world, float x, float y, float z, float yaw, int8_t type, int8_t team,
                 int8_t weaponA, int8_t weaponB, int16_t pathPoint) {
    const GameTables& tables = world.Tables();
    if (!IsHumanType(type)) return -1;
    const HumanSpec& entry = tables.humanSpec[type];
    // A weapon of -1 asks for the type's own weapon from the table, which then passes the same id
    // check as a given one.
    if (weaponA == -1) weaponA = static_cast<int8_t>(entry.weaponA);
    if (weaponB == -1) weaponB = static_cast<int8_t>(entry.weaponB);
    if (!IsWeaponId(weaponA) || !IsWeaponId(weaponB)) return -1;

    for (int i = 0; i < world.profile.humanCount; ++i) {
        Human& h = world.humans[i];
        // Dead humans still hold their slots; only HumanFree ones are reused.
        if (h.state != HumanFree) continue;
        h.x = x;
        h.y = y;
        h.z = z;
        h.yaw = yaw;
        // DyingStep takes a tilt of exactly 0 as the first frame of the fall and picks the side
        // then, so a reused slot must not keep its old tilt.
        h.tilt = 0.0f;
        h.pitch = Degrees(-30);
        h.legYaw = yaw;
        h.vx = h.vy = h.vz = 0.0f;
        h.yawSpeed = h.pitchSpeed = 0.0f;
        h.legFrame = 0;
        h.legSubFrame = 0;
        h.motion = MotionStand;
        h.state = HumanAlive;
        h.stateFrames = 0;
        h.type = type;
        h.team = team;
        h.hp = entry.hp;
        // The human starts with weaponB in hand; weaponA waits in slot 0.
        h.slot = 1;
        h.fireCooldown = 0;
        h.aimError = 0;
        h.moveError = 0;
        ArmSlot(h, 0, tables, weaponA);
        ArmSlot(h, 1, tables, weaponB);
        h.controlBits = 0;
        h.botLevel = static_cast<int8_t>(entry.botLevel);
        h.pathPoint = pathPoint;
        h.hitDirection = HitDirectionNone;
        return i;
    }
    return -1;
}

bool IsHumanSlot(const World& world, int slot) {
    return slot >= 0 && slot < world.profile.humanCount;
}

// Null only when the view's index is outside the table. The state isn't tested, so the human
// returned may be free or dead.
Human* ViewedHuman(World& world, const ShellState& shell) {
    const int slot = shell.view.viewHuman;
    return IsHumanSlot(world, slot) ? &world.humans[slot] : nullptr;
}

const Human* ViewedHuman(const World& world, const ShellState& shell) {
    const int slot = shell.view.viewHuman;
    return IsHumanSlot(world, slot) ? &world.humans[slot] : nullptr;
}

// An index outside the table counts as free, so callers needn't check it first.
bool HumanFreeOrDead(const World& world, int slot) {
    if (!IsHumanSlot(world, slot)) return true;
    const uint8_t state = world.humans[slot].state;
    return state == HumanFree || state == HumanDead;
}

// The reference points into the world's tables, not into the human, so it keeps describing the old
// weapon if the hand changes. Callers fetch it again after a change.
const WeaponSpec& WeaponInHand(const World& world, const Human& human) {
    const int weapon = human.weapon[human.slot & 1];
    // Weapon ids are checked where they enter the world.
    assert(IsWeaponId(weapon));
    return world.Tables().weaponSpec[weapon];
}

const HumanSpec& SpecOf(const World& world, const Human& human) {
    assert(IsHumanType(human.type));
    return world.Tables().humanSpec[human.type];
}

bool ViewedHumanCanZoom(const World& world, const ShellState& shell) {
    const Human* h = ViewedHuman(world, shell);
    if (!h) return false;
    return WeaponInHand(world, *h).scope != ScopeNone && h->state != HumanReloading;
}

// Stores the direction in whole degrees, cut toward zero: 1.57 radians is 89.95 degrees and
// becomes 89. DyingStep turns it back into radians to choose the side of the fall.
void SetHitDirection(Human& human, float from) {
    WrapAngle(from);
    int direction = static_cast<int>(static_cast<double>(from) * RadiansToDegrees);
    // Values at or below HitDirectionNone become 180, so a recorded hit can't be mistaken for no
    // hit.
    if (direction <= HitDirectionNone) direction = 180;
    human.hitDirection = static_cast<int16_t>(direction);
}
