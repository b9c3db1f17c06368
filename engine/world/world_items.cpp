// Weapons on the ground and articles.
#include "engine/world/world_items.h"

#include <cmath>

#include "engine/map/block_collision.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

// Taken off once per half step, so twice a frame: a weapon starting at rest reaches the fall limit
// after about 12 half steps, or six frames.
constexpr double WeaponGravity = 0.015;
constexpr float WeaponFallLimit = -0.18f;
constexpr double WeaponDrag = 0.98;
// How far below a falling weapon a block stops it.
constexpr double WeaponRestDepth = 0.08;

constexpr double PickUpReach = 0.38;
constexpr float PickUpBelow = -0.1f;
constexpr float PickUpAbove = 2.0f;
// The arms dip 20 degrees as the weapon comes into the hand.
constexpr float PickUpArmPose = -0.34906578f;

constexpr float LyingRoll = 1.570796f;
constexpr float ArticleScale = 0.5f;
constexpr double DropDepth = 100.0;

// One half step of a falling weapon; true when it has come to rest.
bool FallHalfStep(const BlockMap& map, WorldWeapon& w) {
    // Velocities are per frame, so each half step moves by half of them. The shorter moves make it
    // harder to skip past a thin block.
    w.x = static_cast<float>(w.x + w.vx * 0.5);
    w.y = static_cast<float>(w.y + w.vy * 0.5);
    w.z = static_cast<float>(w.z + w.vz * 0.5);
    // Into a wall: only the horizontal move is taken back, so the weapon
    // slides down along it.
    if (IsPointInBlock(map, w.x, w.y, w.z)) {
        // The velocity itself is kept, so the next half step tries the wall again with a little
        // less speed.
        w.x = static_cast<float>(w.x - w.vx * 0.5);
        w.z = static_cast<float>(w.z - w.vz * 0.5);
    }
    // Tested after the wall correction, so the block looked for is the one under the final x and
    // z.
    if (IsPointInBlock(map, w.x, static_cast<float>(w.y - WeaponRestDepth), w.z)) {
        w.moving = 0;
        return true;
    }
    // Gravity and drag come after the move and so act from the next half step on.
    w.vy = static_cast<float>(w.vy - WeaponGravity);
    if (w.vy < WeaponFallLimit) w.vy = WeaponFallLimit;
    w.vx = static_cast<float>(w.vx * WeaponDrag);
    w.vz = static_cast<float>(w.vz * WeaponDrag);
    return false;
}

bool CanPickUp(const World& world, const Human& h, const WorldWeapon& w) {
    if (h.state != HumanAlive) return false;
    // Only the slot in hand must be empty; a weapon in the other slot does not matter. The mask
    // keeps the index at 0 or 1.
    if (h.weapon[h.slot & 1] != WeaponNone) return false;
    const double dx = static_cast<double>(w.x) - h.x;
    const double dz = static_cast<double>(w.z) - h.z;
    // Written as a negated "less than" so that a NaN distance is refused as well.
    if (!(std::sqrt(dx * dx + dz * dz) < PickUpReach)) return false;
    const float dy = w.y - h.y;
    if (!(dy > PickUpBelow && dy < PickUpAbove)) return false;
    // Must come before the next line, which uses the type as an index.
    if (!IsHumanType(h.type)) return false;
    return world.Tables().humanSpec[h.type].kind != HumanKindZombie;
}

// The first human in slot order who may take the weapon gets it.
void PickUp(World& world, WorldWeapon& w) {
    for (int i = 0; i < world.profile.humanCount; ++i) {
        Human& h = world.humans[i];
        if (!CanPickUp(world, h, w)) continue;
        // Must come before the item is emptied below. The loopback hook answers with
        // TakeWorldWeapon, which looks for an item that still holds a weapon and copies its
        // rounds; in the other order it would find none.
        world.hooks->BroadcastWeaponPickup(i, w.itemId);
        h.weapon[h.slot & 1] = w.weapon;
        // This also frees the item's slot for AddWorldWeapon.
        w.weapon = WeaponNone;
        if (!world.profile.rules.pickUpKeepsArms) h.armPose = PickUpArmPose;
        return;
    }
}

}  // namespace

void ClearWorldItems(World& world) {
    for (WorldWeapon& w : world.worldWeapons)
        w = WorldWeapon{};
    for (Article& a : world.articles)
        a = Article{};
    // A default event has tag 0, which AddNoiseEvent takes as a free slot.
    for (NoiseEvent& n : world.noiseEvents)
        n = NoiseEvent{};
}

int32_t AddWorldWeapon(World& world, float x, float y, float z, float yaw, int8_t weapon,
                       uint8_t loaded, uint8_t reserve, float throwAngle, float throwSpeed,
                       float vy) {
    for (int32_t i = 0; i < MaxWorldWeapons; ++i) {
        WorldWeapon& w = world.worldWeapons[i];
        if (w.weapon != WeaponNone) continue;
        w.x = x;
        w.y = y;
        w.z = z;
        w.yaw = yaw;
        // The throw angle is measured from +z towards +x: 0 throws along +z, a quarter turn along
        // +x.
        w.vx = static_cast<float>(std::sin(static_cast<double>(throwAngle)) * throwSpeed);
        w.vz = static_cast<float>(std::cos(static_cast<double>(throwAngle)) * throwSpeed);
        w.vy = vy;
        w.weapon = weapon;
        w.loaded = loaded;
        w.reserve = reserve;
        w.moving = 1;
        // The slot number is the default id; AddDroppedWeapon replaces it with the id from the
        // message.
        w.itemId = i;
        return i;
    }
    return -1;
}

void UpdateWorldWeapons(World& world, const ShellState& shell) {
    for (WorldWeapon& w : world.worldWeapons) {
        if (w.weapon == WeaponNone) continue;
        // A weapon that comes to rest in the first half step skips the second. One already lying
        // still goes straight to the pick-up test.
        for (int half = 0; half < 2 && w.moving == 1; ++half)
            if (FallHalfStep(*world.blocks, w)) break;
        // Only the server decides who takes a weapon; clients learn it from
        // its message. An id from outside the table never reaches a hand.
        if (DecidesAsServer(world, shell) && IsWeaponId(w.weapon)) PickUp(world, w);
    }
}

void DrawWorldWeapons(const World& world, GfxDevice& device, const MeshTable& meshes,
                      const TextureTable& textures) {
    for (const WorldWeapon& w : world.worldWeapons) {
        // AddWorldWeapon stores whatever id it is given, so the id is checked before it indexes
        // the weapon table.
        if (w.weapon == WeaponNone || !IsWeaponId(w.weapon)) continue;
        const WeaponSpec& entry = world.Tables().weaponSpec[w.weapon];
        DrawMeshTextured(device, meshes, textures, w.x, w.y, w.z, 0.0f, w.yaw, LyingRoll,
                         static_cast<float>(entry.scalePercent * 0.01), entry.texture, entry.mesh);
    }
}

const ArticleSpec* ArticleSpecOf(const World& world, int kind) {
    const ArticleTable& table = *world.profile.articles;
    return table.Has(kind) ? &table.rows[kind] : nullptr;
}

int32_t AddArticle(World& world, float x, float y, float z, float yaw, int8_t kind,
                   uint8_t dropToFloor) {
    const ArticleSpec* entry = ArticleSpecOf(world, kind);
    if (entry == nullptr) return -1;
    for (int32_t i = 0; i < world.profile.articleCount; ++i) {
        Article& a = world.articles[i];
        // hp tells the states apart: 0 is a free slot, above 0 a standing article, below 0 flying
        // debris.
        if (a.hp != 0) continue;
        a.x = x;
        a.y = y;
        a.z = z;
        if (dropToFloor != 0) {
            Vector3 hit;
            const Vector3 start{x, y, z};
            const Vector3 end{x, static_cast<float>(y - DropDepth), z};
            // With no block within 100 units below, the article keeps the position it was given.
            if (SegmentNearestBlockHit(*world.blocks, start, end, &hit) != -1) {
                a.x = hit.x;
                // Raised from the hit point by its size in hundredths of a unit: a sizeCm of 50
                // puts it 0.5 above the floor.
                a.y = static_cast<float>(hit.y + entry->sizeCm * 0.01);
                a.z = hit.z;
            }
        }
        a.pitch = 0.0f;
        a.yaw = yaw;
        a.kind = kind;
        a.hp = entry->hp;
        // The motion is drawn now but used only once hp is negative. Each article takes five draws
        // from the world's generator, so adding, dropping or reordering one shifts all later
        // results.
        GameRandom& r = world.random;
        a.spinPitch = static_cast<int8_t>(r.Next() % 41 - 20);
        a.spinYaw = static_cast<int8_t>(r.Next() % 21 - 10);
        a.vx = static_cast<int8_t>(r.Next() % 7 - 3);
        a.vy = static_cast<int8_t>(r.Next() % 3 + entry->lift);
        a.vz = static_cast<int8_t>(r.Next() % 7 - 3);
        return i;
    }
    return -1;
}

void UpdateArticles(World& world) {
    constexpr double SpinFactor = 0.017453289;
    for (int i = 0; i < world.profile.articleCount; ++i) {
        Article& a = world.articles[i];
        // Negative hp counts the frames of flight left: at -30 the debris moves for 30 frames,
        // then reaches 0 and its slot is free.
        if (a.hp >= 0) continue;
        // Debris passes through blocks.
        a.x = static_cast<float>(a.x + a.vx * 0.01);
        a.y = static_cast<float>(a.y + a.vy * 0.01);
        a.z = static_cast<float>(a.z + a.vz * 0.01);
        a.pitch = static_cast<float>(a.pitch + a.spinPitch * SpinFactor);
        a.yaw = static_cast<float>(a.yaw + a.spinYaw * SpinFactor);
        // Speeds are hundredths of a unit per frame. A vy of 2 rises 0.02, then 0.01, stands still
        // for a frame and then falls.
        a.vy = static_cast<int8_t>(a.vy - 1);
        a.hp = static_cast<int8_t>(a.hp + 1);
    }
}

void DrawArticles(const World& world, GfxDevice& device, const MeshTable& meshes,
                  const TextureTable& textures) {
    for (int i = 0; i < world.profile.articleCount; ++i) {
        const Article& a = world.articles[i];
        if (a.hp == 0) continue;
        const ArticleSpec* entry = ArticleSpecOf(world, a.kind);
        if (entry == nullptr) continue;
        DrawMeshTextured(device, meshes, textures, a.x, a.y, a.z, a.pitch, a.yaw, 0.0f,
                         ArticleScale, entry->texture, entry->mesh);
    }
}

void TakeWorldWeapon(World& world, int32_t human, int32_t itemId) {
    if (!IsHumanSlot(world, human)) return;
    for (const WorldWeapon& w : world.worldWeapons) {
        // Matched by id and not by slot, since a dropped weapon carries its message's id.
        if (w.weapon == WeaponNone || w.itemId != itemId) continue;
        Human& h = world.humans[human];
        const int slot = h.slot & 1;
        // Only the rounds are copied here; PickUp puts the weapon itself into the hand.
        h.loaded[slot] = w.loaded;
        h.reserve[slot] = w.reserve;
        // While switching, the human is not HumanAlive, so CanPickUp refuses it further weapons.
        h.state = HumanSwitching;
        h.stateFrames = 0;
        return;
    }
}

int32_t AddDroppedWeapon(World& world, const WeaponDrop& drop) {
    const WeaponDrop& d = drop;
    const int32_t slot = AddWorldWeapon(world, d.x, d.y, d.z, d.yaw, d.weapon, d.loaded, d.reserve,
                                        d.direction, d.horizontalSpeed, d.verticalSpeed);
    // Without the message's id, a later pick-up naming that id would not find this weapon.
    if (slot != -1) world.worldWeapons[slot].itemId = static_cast<int32_t>(d.itemId);
    return slot;
}
