// The weapon steps of the own human, in their fixed order: drop, cooldown,
// fire, grenade, reload start, reloading, switch, switching, fire mode, aim
// recovery. The weapon in hand is read again after every step that changes
// it. The random draws of a shot come in this order: the fire effects, the
// spread (yaw, then pitch), the shotgun seed or the shot id, the recoil
// (pitch, then yaw).
#include "engine/world/human_weapons.h"

#include <cmath>

#include "data/game_tables.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/world.h"
#include "engine/world/fire_effects.h"
#include "engine/world/humans.h"

namespace {

// DrawSpread multiplies this by a whole number of steps, so a total error of 20 reaches 3 degrees
// to either side.
constexpr float SpreadStep = 0.0026179934f;  // 0.15 degree
constexpr float ShotHeight = 1.9f;
constexpr float DropHeight = 1.6f;
constexpr float DropReach = 0.5f;
constexpr float DropSpeed = 0.15f;  // 60 in the message's units of 0.0025
constexpr float HalfTurn = 3.1415927f;
constexpr uint8_t BulletLife = 40;
constexpr float ThrowSpeed = 0.8f;
constexpr uint8_t GrenadeFuse = 100;
constexpr int SwitchFrames = 10;
constexpr int SniperAimError = 20;

bool Has(const Human& h, uint16_t bit) {
    return (h.controlBits & bit) != 0;
}

// The mask keeps the index at 0 or 1 whatever slot holds. The reference lets FireModeStep write
// the weapon in place.
int8_t& InHand(Human& h) {
    return h.weapon[h.slot & 1];
}

// The sum is made in double and rounded to float once; the result isn't wrapped.
float Plus(float angle, double delta) {
    return static_cast<float>(angle + delta);
}

// A draw of -n..n tenths of a degree.
int Tenths(GameRandom& r, int n) {
    return r.Next() % (2 * n + 1) - n;
}

// base + tenths / 10 degrees, in radians.
float KickDegrees(float base, int tenths) {
    // KickDegrees(3.0f, -6) gives 2.4 degrees, so a sniper's pitch kick lies between 2.4 and 3.6.
    return Degrees(base + tenths * static_cast<double>(0.1f));
}

// An id for a shot, throw or drop, drawn only where peers tie their copies
// together by it.
uint32_t NetworkId(World& world) {
    // With the rule off no number is drawn at all, so the draws that follow, such as the recoil's,
    // take earlier numbers of the sequence.
    return world.profile.rules.drawsNetworkIds ? DrawId(world.random) : 0;
}

}  // namespace

// Only HumanAlive may drop, so a drop can't interrupt a reload or a switch, which are states of
// their own. The item starts half a unit ahead of the human along its yaw.
void DropStep(World& world, Human& h, int i) {
    if (!Has(h, ControlDropWeapon) || InHand(h) == WeaponNone || h.state != HumanAlive) return;
    const int s = h.slot & 1;
    const double yaw = h.yaw;
    const float x = static_cast<float>(h.x + std::sin(yaw) * static_cast<double>(DropReach));
    const float y = h.y + DropHeight;
    const float z = static_cast<float>(h.z + std::cos(yaw) * static_cast<double>(DropReach));
    const uint32_t itemId = NetworkId(world);
    // The message carries the weapon and its rounds, so it has to go out before the slot is
    // cleared below.
    world.hooks->SendWeaponDrop(WeaponDrop{x, y, z, Plus(h.yaw, HalfTurn), h.weapon[s], h.loaded[s],
                                           h.reserve[s], h.yaw, DropSpeed, 0.0f, itemId});
    h.weapon[s] = WeaponNone;
    h.loaded[s] = 0;
    h.reserve[s] = 0;
    world.hooks->SendWeaponChange(i, WeaponNone);
}

namespace {

// Kicks either the view or the aim error. A sniper scope and a focused zoom shot turn pitch and
// yaw; any other shot leaves the view alone and widens later shots through aimError. Pitch and yaw
// are separate statements, which fixes the order of their draws.
void Recoil(World& world, const ShellState& shell, Human& h, const WeaponSpec& w, bool focus) {
    GameRandom& r = world.random;
    const bool armPose = world.profile.rules.recoilSetsArmPose;
    if (w.scope == ScopeSniper) {
        h.pitch = Plus(h.pitch, KickDegrees(3.0f, Tenths(r, 6)));
        h.yaw = Plus(h.yaw, KickDegrees(0.0f, Tenths(r, 6)));
        if (armPose) h.armPose = Degrees(4);
        return;
    }
    if (w.scope == ScopeZoom && focus && shell.zoom == 1) {
        h.pitch = Plus(h.pitch, KickDegrees(1.6f, Tenths(r, 4)));
        h.yaw = Plus(h.yaw, KickDegrees(0.0f, Tenths(r, 4)));
    } else {
        // The sum may pass the weapon's errorMax here; RecoverAimStep brings it back within the
        // limits at the end of the same RunWeaponSteps.
        h.aimError = static_cast<int8_t>(h.aimError + w.errorPerShot);
    }
    if (armPose) h.armPose = static_cast<float>(w.errorPerShot * static_cast<double>(Degrees(0.5)));
}

}  // namespace

// Fires one shot when the bit is set, the human is alive, a round is loaded and the cooldown has
// run out. Grenades are left to ThrowStep, which tests the same bit.
void FireStep(World& world, const ShellState& shell, Human& h, int i, bool focus) {
    const int8_t weapon = InHand(h);
    if (!Has(h, ControlFire) || weapon == WeaponNone || weapon == WeaponGrenade) return;
    const int s = h.slot & 1;
    if (h.state != HumanAlive || h.loaded[s] == 0 || h.fireCooldown != 0) return;
    const WeaponSpec& w = WeaponInHand(world, h);
    // This must come before e is summed below. With moveError 0 the unzoomed shot then strays up
    // to 20 steps, or 3 degrees, on each axis.
    if (focus && w.scope == ScopeSniper && shell.zoom == 0) h.aimError = SniperAimError;
    h.loaded[s] = static_cast<uint8_t>(h.loaded[s] - 1);
    // CooldownStep runs before FireStep, so an interval of 5 counts 4, 3, 2, 1, 0 over the next
    // frames and the fifth frame can fire again.
    h.fireCooldown = static_cast<int8_t>(w.fireInterval);
    SpawnFireEffects(world, shell, i);

    GameRandom& r = world.random;
    const int e = h.moveError + h.aimError;
    const float yaw = Plus(h.yaw, DrawSpread(r, e));
    const float pitch = Plus(h.pitch, DrawSpread(r, e));
    const float y = h.y + ShotHeight;
    if (weapon == WeaponM1) {
        // The seed is a single draw, unlike the two that DrawId takes for a bullet's id.
        const uint32_t seed =
            world.profile.rules.drawsNetworkIds ? static_cast<uint32_t>(std::abs(r.Next())) : 0;
        world.hooks->SendShotgunShot(ShotgunShot{h.x, y, h.z, yaw, pitch, seed, i});
    } else {
        const uint32_t shotId = NetworkId(world);
        world.hooks->SendBulletShot(
            BulletShot{h.x, y, h.z, yaw, pitch, static_cast<int8_t>(w.bulletSpeed),
                       static_cast<int8_t>(w.penetration), h.team, BulletLife,
                       static_cast<uint8_t>(w.damage & 0xFF), i, shotId});
    }
    // Recoil comes last, so this shot leaves along the angles from before its own kick, and only
    // later shots feel it.
    Recoil(world, shell, h, w, focus);
}

// Throws and restocks in one step. With 1 loaded and 2 in reserve, a throw leaves 0 loaded, and
// the refill at the end makes it 1 and 1 in the same frame.
void ThrowStep(World& world, Human& h, int i) {
    if (InHand(h) != WeaponGrenade) return;
    const int s = h.slot & 1;
    if (Has(h, ControlFire) && h.state == HumanAlive && h.loaded[s] > 0 && h.fireCooldown == 0) {
        const WeaponSpec& w = WeaponInHand(world, h);
        h.loaded[s] = static_cast<uint8_t>(h.loaded[s] - 1);
        h.fireCooldown = static_cast<int8_t>(w.fireInterval);
        GameRandom& r = world.random;
        const int e = h.moveError + h.aimError;
        const float yaw = Plus(h.yaw, DrawSpread(r, e));
        const float pitch = Plus(h.pitch, DrawSpread(r, e));
        const uint32_t grenadeId = NetworkId(world);
        world.hooks->SendGrenadeThrow(GrenadeThrow{h.x, h.y + ShotHeight, h.z, yaw, pitch,
                                                   ThrowSpeed, GrenadeFuse, 1, i, grenadeId});
        // UpdateHumans halves the pose at the start of each frame, so the raised arm sinks through
        // 10 and 5 degrees.
        h.armPose = Degrees(20);
        // With no reserve there is nothing to refill from, so the hand is emptied and the change
        // is sent.
        if (h.reserve[s] == 0) {
            h.weapon[s] = WeaponNone;
            world.hooks->SendWeaponChange(i, WeaponNone);
        }
    }
    // The next grenade comes from the reserve into the hand without a reload.
    if (h.loaded[s] == 0 && h.reserve[s] > 0) {
        h.reserve[s] = static_cast<uint8_t>(h.reserve[s] - 1);
        h.loaded[s] = static_cast<uint8_t>(h.loaded[s] + 1);
    }
}

// Starts a reload and also carries on a running one: the frame that starts it falls through to the
// pose and the frame test. UpdateHumans advances stateFrames after the weapon steps.
void ReloadStep(World& world, Human& h) {
    const int s = h.slot & 1;
    if (Has(h, ControlReload) && InHand(h) != WeaponNone && h.state == HumanAlive &&
        h.reserve[s] > 0) {
        h.state = HumanReloading;
        h.stateFrames = 0;
    }
    if (h.state != HumanReloading) return;
    h.armPose = Degrees(-20);
    const WeaponSpec& w = WeaponInHand(world, h);
    if (h.stateFrames < w.reloadFrames) return;
    // What was left in the magazine is discarded.
    const uint8_t magazine = static_cast<uint8_t>(w.magazine & 0xFF);
    // For a magazine of 30, a reserve of 60 becomes 30 loaded and 30 left, while a reserve of 20
    // becomes 20 loaded and 0 left.
    if (h.reserve[s] >= magazine) {
        h.loaded[s] = magazine;
        h.reserve[s] = static_cast<uint8_t>(h.reserve[s] - magazine);
    } else {
        h.loaded[s] = h.reserve[s];
        h.reserve[s] = 0;
    }
    h.state = HumanAlive;
    h.stateFrames = 0;
}

// Like ReloadStep, it both starts and continues its state. A reload started earlier in the frame
// has already left HumanAlive, so it wins when both bits are set.
void SwitchStep(World& world, ShellState& shell, Human& h, int i, bool focus) {
    if (Has(h, ControlSwitchWeapon) && h.state == HumanAlive) {
        h.state = HumanSwitching;
        h.stateFrames = 0;
        h.slot = static_cast<int8_t>(1 - (h.slot & 1));
        // Sent after the slot flips, so it names the weapon being drawn.
        world.hooks->SendWeaponChange(i, InHand(h));
        if (focus) shell.zoom = 0;
    }
    if (h.state != HumanSwitching) return;
    // The arms rise from -20 degrees at frame 0 to level at frame 10, when the switch ends.
    h.armPose = Degrees(2 * h.stateFrames - 20);
    if (h.stateFrames >= SwitchFrames) {
        h.state = HumanAlive;
        h.stateFrames = 0;
    }
}

// The two Glock ids act as the two fire modes. Only the id changes, so the loaded rounds and the
// reserve carry over; other weapons are left as they are.
void FireModeStep(Human& h) {
    if (!Has(h, ControlFireMode)) return;
    int8_t& w = InHand(h);
    if (w == WeaponGlock18Semi) {
        w = WeaponGlock18Full;
    } else if (w == WeaponGlock18Full) {
        w = WeaponGlock18Semi;
    }
}

// Running after the switch, it applies the limits of the weapon now in hand. With errorMax 10, an
// error of 20 drops to 19 and is then cut to 10; errorMin is the floor that rest can't go below.
void RecoverAimStep(const World& world, Human& h) {
    const WeaponSpec& w = WeaponInHand(world, h);
    int aim = h.aimError - 1;
    if (aim < w.errorMin) aim = w.errorMin;
    if (aim > w.errorMax) aim = w.errorMax;
    h.aimError = static_cast<int8_t>(aim);
}

void CooldownStep(Human& h) {
    if (h.fireCooldown > 0) h.fireCooldown = static_cast<int8_t>(h.fireCooldown - 1);
}

// With e = 2 a draw of 9 gives 9 % 5 - 2 = 2 steps, or 0.3 degrees. At e = 0 the result is 0, but
// a number is still drawn.
double DrawSpread(GameRandom& random, int e) {
    const int steps = random.Next() % (2 * e + 1) - e;
    return steps * static_cast<double>(SpreadStep);
}

// Separate statements fix which draw becomes the high half. Draws of 1 and 2 give 65538. The
// second isn't masked, so any bits above its low 16 mix into the high half.
uint32_t DrawId(GameRandom& random) {
    const uint32_t high = static_cast<uint32_t>(random.Next());
    const uint32_t low = static_cast<uint32_t>(random.Next());
    return (high << 16) | low;
}

// The order matters within a frame: a weapon dropped first can't fire, and the cooldown falls
// before the shot tests it. The caller must pass a human that matches index i, since the hooks are
// told i.
void RunWeaponSteps(World& world, ShellState& shell, Human& h, int i, bool focus) {
    DropStep(world, h, i);
    CooldownStep(h);
    FireStep(world, shell, h, i, focus);
    ThrowStep(world, h, i);
    ReloadStep(world, h);
    SwitchStep(world, shell, h, i, focus);
    FireModeStep(h);
    RecoverAimStep(world, h);
}

void UpdateHumanWeapon(World& world, ShellState& shell, int human) {
    if (!IsHumanSlot(world, human)) return;
    RunWeaponSteps(world, shell, world.humans[human], human, true);
}
