// The debug bot's frame: releases and presses at random, the incoming-fire
// and enemy checks, weapon upkeep, the work of its state, jumping.
#include "engine/world/debug_bot.h"

#include <cmath>

#include "data/game_tables.h"
#include "engine/map/block_collision.h"
#include "engine/util/game_random.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

// Plays one human by writing its control bits each frame, mostly from random draws. Two sets of
// bits are at work: bot.keys stays held from frame to frame until a release clears it, while c
// starts as a copy of it and collects presses that last one frame. The checks for bullets, enemies
// and weapons run first and may change the state, and the work of the resulting state follows in
// the same frame. The state, its target and the held keys live in DebugBotState; what the target
// means depends on the state: a human's slot, a weapon's slot on the ground or a heading in
// degrees.
constexpr float Pi = 3.141592f;
constexpr float EyeHeight = 1.9f;
constexpr float SideProbe = 1.2217302f;        // 70 degrees
constexpr float TurnProbe = 1.1344638f;        // 65 degrees
constexpr float AimTolerance = 0.052359868f;   // 3 degrees
constexpr float FollowTurn = 0.104719736f;     // 6 degrees
constexpr float FollowWalk = 0.20943947f;      // 12 degrees
constexpr float FaceTolerance = 0.087266445f;  // 5 degrees
// The candidates a draw picks from: the first humans, bullets and weapons on
// the ground of the online tables.
constexpr int HumanCandidates = 13;
constexpr int BulletCandidates = 12;
constexpr int WeaponCandidates = 50;

// Built anew for each frame around references, so only what is written to bot, h or random
// outlasts the call.
struct Bot {
    World& world;
    Human& h;
    DebugBotState& bot;
    GameRandom& random;
    uint16_t c = 0;  // this frame's control bits

    int R(int n) { return random.Next() % n; }
    // True once in n calls on average, so a test made every frame with n = 80 comes true about
    // every 80 frames. n must not be 0.
    bool Zero(int n) { return R(n) == 0; }
    void Hold(uint16_t bits) { bot.keys = static_cast<uint16_t>(bot.keys | bits); }
    void Release(uint16_t bits) { bot.keys = static_cast<uint16_t>(bot.keys & ~bits); }
    // The weapon slot in hand; a value other than 1 counts as 0, which keeps s() and o() on the
    // two slots.
    int s() const { return h.slot == 1 ? 1 : 0; }
    int o() const { return 1 - s(); }
    bool HasWeapon(int slot) const { return h.weapon[slot] != 0; }
    // Sets both together because a target left by one state means something else in another.
    // Places that set bot.state alone lead to Idle or Explore, which do not read the target.
    void Go(int32_t state, int32_t target) {
        bot.state = state;
        bot.target = target;
    }

    static bool Alive(const Human& t) { return t.state != HumanFree && t.state != HumanDead; }
    // Checks the slot only: the human may still be free or dead, so callers that care also ask
    // Alive.
    const Human* HumanAt(int t) const { return IsHumanSlot(world, t) ? &world.humans[t] : nullptr; }
    const WorldWeapon* WeaponAt(int w) const {
        if (w < 0 || w >= MaxWorldWeapons || world.worldWeapons[w].weapon == 0) return nullptr;
        return &world.worldWeapons[w];
    }
    float Horizontal(float x, float z) const {
        return static_cast<float>(std::hypot(static_cast<double>(h.x - x), h.z - z));
    }
    // The arctangent gives the heading from the target back to the bot, hence the half turn added
    // to yaw. A positive error means turn right: at yaw 0, a target straight along +x gives a
    // quarter turn.
    float YawError(float x, float z) const {
        float e = static_cast<float>(Atan2Safe(h.x - x, h.z - z) - (h.yaw + Pi));
        WrapAngle(e);
        return e;
    }
    // Measured from feet to feet, which equals eye to eye as both use the same eye height. A level
    // target gives a quarter turn, which the constant cancels; a target 10 below at distance 10
    // gives -45 degrees, so look down.
    float PitchError(const Human& t) const {
        float e = static_cast<float>(Atan2Safe(Horizontal(t.x, t.z), h.y - t.y) -
                                     (h.tilt + h.pitch + 1.570796f));
        WrapAngle(e);
        return e;
    }
    // Without blocks nothing is in the way: every sight line is open and every probe finds room.
    bool Blocked(const Vector3& a, const Vector3& b) const {
        return world.blocks && SegmentHitsBlock(*world.blocks, a, b) == 1;
    }
    bool EyesBlocked(const Human& t) const {
        return Blocked({h.x, h.y + EyeHeight, h.z}, {t.x, t.y + EyeHeight, t.z});
    }
    // A level feeler from the bot's own position, at a height above its feet and an angle from its
    // yaw; negative angles point left.
    bool Probe(float height, float angle, float length) const {
        const double a = static_cast<double>(h.yaw) + angle;
        const Vector3 from{h.x, h.y + height, h.z};
        const Vector3 to{static_cast<float>(h.x + length * std::sin(a)), h.y + height,
                         static_cast<float>(h.z + length * std::cos(a))};
        return Blocked(from, to);
    }
    const WeaponSpec* WeaponRow(int8_t weapon) const {
        return IsWeaponId(weapon) ? &world.Tables().weaponSpec[weapon] : nullptr;
    }
    bool SemiAuto(int8_t weapon) const {
        const WeaponSpec* row = WeaponRow(weapon);
        return row && row->semiAuto != 0;
    }

    void RandomReleases() {
        if (Zero(80)) Release(ControlForward | ControlBack | ControlWalk);
        if (Zero(40)) Release(ControlStrafeLeft | ControlStrafeRight);
        if (Zero(10)) Release(ControlLookUp);
        if (Zero(10)) Release(ControlLookDown);
        if (Zero(10)) Release(ControlTurnLeft);
        if (Zero(10)) Release(ControlTurnRight);
        if (Zero(30)) Release(ControlFire);
    }

    void LookAround() {
        if (Zero(40))
            Hold(ControlLookUp);
        else if (Zero(40))
            Hold(ControlLookDown);
        // Past 15 degrees up or down, a press for this frame pushes the view back towards level.
        if (h.pitch < -0.26179934f)
            c |= ControlLookUp;
        else if (h.pitch > 0.26179934f)
            c |= ControlLookDown;

        // One random slot a frame, so a given bullet close by is noticed in about one frame of 12.
        const int b = R(BulletCandidates);
        if (b < MaxBullets) {
            const Bullet& bullet = world.bullets[b];
            const double dx = bullet.x - h.x, dy = bullet.y - (h.y + EyeHeight),
                         dz = bullet.z - h.z;
            if (bullet.life != 0 && bullet.team != h.team &&
                std::sqrt(dx * dx + dy * dy + dz * dz) <= 3.5) {
                // Whole turns dropped first: a yaw is never wrapped.
                const double heading =
                    std::fmod((static_cast<double>(bullet.yaw) + 3.141592) * 57.29579, 360.0);
                // The bullet's yaw plus a half turn points back to where it came from. It is kept
                // in whole degrees because the target is an integer: a yaw of 0.5 gives 208.65,
                // stored as 208.
                Go(DebugBotFaceFire, static_cast<int32_t>(heading));
            }
        }

        if (!HasWeapon(0) && !HasWeapon(1)) return;
        const int t = R(HumanCandidates);
        const Human* enemy = HumanAt(t);
        // The enemy must be within 50 degrees sideways, 30 degrees up or down and 38 units. The
        // block test comes last, so it runs only for candidates that pass the rest. A sighting
        // replaces a FaceFire state set just above.
        if (enemy && Alive(*enemy) && enemy->team != h.team &&
            std::fabs(YawError(enemy->x, enemy->z)) < 0.87266445f &&
            std::fabs(PitchError(*enemy)) < 0.5235987f && Horizontal(enemy->x, enemy->z) < 38.0f &&
            !EyesBlocked(*enemy)) {
            Go(DebugBotCombat, t);
        }
    }

    void WeaponUpkeep() {
        const int hand = s();
        if (!HasWeapon(hand)) {
            if (HasWeapon(o()))
                c |= ControlSwitchWeapon;
            else
                Go(DebugBotFetchWeapon, -1);
        } else if (h.loaded[hand] == 0) {
            // With no rounds left at all the weapon is dropped; once the hand is empty, the branch
            // above switches to the other weapon or goes to fetch one.
            c |= h.reserve[hand] > 0 ? ControlReload : ControlDropWeapon;
        }
    }

    void Idle() {
        if (!HasWeapon(o())) {
            if (Zero(10)) {
                Go(DebugBotFetchWeapon, -1);
                // Asks for the empty slot to come into hand. With the weapon still in hand,
                // FetchWeapon would end at once on a score of 2 or more.
                c |= ControlSwitchWeapon;
                return;
            }
        } else if (Zero(30)) {
            c |= ControlSwitchWeapon;
        }
        if (Zero(15)) {
            bot.state = DebugBotExplore;
            return;
        }
        const int t = R(HumanCandidates);
        const Human* mate = HumanAt(t);
        // The draw can hit the bot's own slot, so it has to be ruled out.
        if (mate && mate != &h && Alive(*mate) && mate->team == h.team &&
            Horizontal(mate->x, mate->z) < 6.0f && std::fabs(mate->y - h.y) < 2.0f) {
            Go(DebugBotFollow, t);
        }
    }

    // A one-frame press towards the error plus up to one degree of noise.
    void Steer(float error, uint16_t above, uint16_t below) {
        // Each test draws its own noise. Beyond one degree the press always goes the right way; at
        // half a degree it may go either way or not happen.
        if (error + static_cast<float>(R(21) - 10) * 0.0017453289f > 0.0f)
            c |= above;
        else if (error + static_cast<float>(R(21) - 10) * 0.0017453289f < 0.0f)
            c |= below;
    }

    void Combat() {
        const Human* t = HumanAt(bot.target);
        // The target survives new rounds and new teams: a team-mate is no
        // target (shooting one would get this client kicked).
        if (!t || t->team == h.team) {
            bot.state = DebugBotIdle;
            return;
        }
        const float yaw = YawError(t->x, t->z);
        const float pitch = PitchError(*t);
        Steer(yaw, ControlTurnRight, ControlTurnLeft);
        Steer(pitch, ControlLookUp, ControlLookDown);
        if (Zero(17) && std::fabs(yaw) < AimTolerance && std::fabs(pitch) < AimTolerance) {
            // A semi-automatic weapon gets a press for one frame. Any other keeps firing until the
            // 1 in 30 draw in RandomReleases lets go, even if the state changes meanwhile.
            if (SemiAuto(h.weapon[s()]))
                c |= ControlFire;
            else
                Hold(ControlFire);
        }
        // Sight is checked in about one frame of 20, so the bot goes on aiming for a while at a
        // target that has gone behind a block.
        if (Zero(20) && EyesBlocked(*t)) bot.state = DebugBotIdle;
        if (!Alive(*t)) bot.state = DebugBotIdle;
        if (Zero(120)) Hold(ControlForward);
        if (Zero(200)) Hold(ControlBack);
        if (Zero(80)) Hold(ControlStrafeLeft);
        if (Zero(80)) Hold(ControlStrafeRight);
        if (Zero(320)) bot.state = DebugBotIdle;
    }

    // Side-steps a wall ahead; true when both sides are blocked too.
    bool AvoidWall() {
        // Probes 1.3 above the feet, so lower blocks do not count as walls here; Jump deals with
        // those. The left side is tried first.
        if (!Probe(1.3f, 0.0f, 0.8f)) return false;
        if (!Probe(1.3f, -SideProbe, 1.0f)) {
            Hold(ControlStrafeLeft);
            return false;
        }
        if (!Probe(1.3f, SideProbe, 1.0f)) {
            Hold(ControlStrafeRight);
            return false;
        }
        return true;
    }

    // FetchWeapon keeps a weapon at 2 or more, drops it below 0 and otherwise switches away from
    // it. An automatic with damage 30 and 40 rounds scores 3 - 1 + 1 = 3. Without rounds even the
    // best case is 3 + 1 + 1 - 1 - 10 = -6, so an empty weapon is always dropped.
    int WeaponScore() const {
        const int hand = s();
        const int8_t weapon = h.weapon[hand];
        const WeaponSpec* row = WeaponRow(weapon);
        int score = SemiAuto(weapon) ? 1 : 3;
        if (row && row->damage >= 55) score += 1;
        if (row && row->damage < 40) score -= 1;
        if (weapon == WeaponM1 || weapon == WeaponGrenade) score += 1;
        const int rounds = h.loaded[hand] + h.reserve[hand];
        if (rounds >= 30) score += 1;
        if (rounds < 4) score -= 1;
        if (rounds == 0) score -= 10;
        return score;
    }

    bool NearbyWeapon(const WorldWeapon* w, float within) const {
        return w && Horizontal(w->x, w->z) < within && std::fabs(w->y - h.y) < 1.3f;
    }

    void FetchWeapon() {
        // The target indexes worldWeapons below, so a value outside the table has to become -1,
        // which means none chosen yet.
        if (bot.target < -1 || bot.target >= MaxWorldWeapons) bot.target = -1;
        if (bot.target == -1) {
            const int w = R(WeaponCandidates);
            if (NearbyWeapon(WeaponAt(w), 40.0f)) bot.target = w;
        } else {
            // The slot's place, even when someone has just taken its weapon.
            const WorldWeapon& target = world.worldWeapons[bot.target];
            const float yaw = YawError(target.x, target.z);
            // Presses either a turn or forward, so these presses walk only when the weapon lies
            // within 3 degrees of straight ahead.
            if (yaw > AimTolerance)
                c |= ControlTurnRight;
            else if (yaw < -AimTolerance)
                c |= ControlTurnLeft;
            else
                c |= ControlForward;
            if (AvoidWall()) {
                if (Zero(35)) Hold(ControlStrafeLeft);
                if (Zero(35)) Hold(ControlStrafeRight);
                if (Zero(120)) bot.target = -1;
                if (Zero(250)) bot.state = DebugBotIdle;
            }
            if (Zero(4)) {
                const int w = R(WeaponCandidates);
                // Uses the distance to the current target as the limit, so only a nearer weapon
                // can replace it.
                if (NearbyWeapon(WeaponAt(w), Horizontal(target.x, target.z))) bot.target = w;
            }
            // Lets go of a slot whose weapon is gone, so that the next frame draws a new one.
            if (bot.target != -1 && !WeaponAt(bot.target)) bot.target = -1;
        }

        // Looks at the hands every frame, since a picked up weapon shows only there.
        const bool hand = HasWeapon(s()), other = HasWeapon(o());
        if (hand && other) {
            bot.state = DebugBotIdle;
        } else if (hand) {
            const int score = WeaponScore();
            if (score >= 2) {
                bot.state = DebugBotIdle;
            } else {
                c |= score < 0 ? ControlDropWeapon : ControlSwitchWeapon;
                bot.target = -1;
            }
        } else if (other) {
            if (Zero(180) || Zero(380)) bot.state = DebugBotIdle;
        }
    }

    void Explore() {
        if (Zero(60)) Hold(ControlForward);
        if (Zero(200)) Hold(ControlBack);
        if (Zero(150)) Hold(ControlStrafeLeft);
        if (Zero(150)) Hold(ControlStrafeRight);
        if (Probe(1.3f, 0.0f, 0.8f)) {
            // Also cancels a forward press made a few lines above, as both change bot.keys. The
            // turn then stays held until RandomReleases ends it.
            Release(ControlForward);
            if (!Probe(1.3f, -TurnProbe, 1.2f)) {
                Hold(ControlTurnLeft);
            } else if (!Probe(1.3f, TurnProbe, 1.2f)) {
                Hold(ControlTurnRight);
            } else {
                if (Zero(40)) Hold(ControlTurnLeft);
                if (Zero(40)) Hold(ControlTurnRight);
            }
        }
        if (Zero(500)) bot.state = DebugBotIdle;
    }

    void Follow() {
        const Human* t = HumanAt(bot.target);
        if (!t) {
            bot.state = DebugBotIdle;
            return;
        }
        const float d = Horizontal(t->x, t->z);
        // Close enough: only idle turns and walking. Idle starts a follow within 6 units and it
        // ends at 12, which leaves the mate room to move ahead.
        if (d <= 2.5f) {
            if (Zero(30)) Hold(ControlTurnLeft);
            if (Zero(30)) Hold(ControlTurnRight);
            if (Zero(60)) Hold(ControlWalk);
        } else if (d < 12.0f) {
            const float yaw = YawError(t->x, t->z);
            // The turn stops at 6 degrees but walking starts below 12, so at 8 degrees the bot
            // does both and curves towards its mate.
            if (yaw > FollowTurn)
                c |= ControlTurnRight;
            else if (yaw < -FollowTurn)
                c |= ControlTurnLeft;
            if (std::fabs(yaw) < FollowWalk) c |= ControlForward;
            if (AvoidWall()) {
                if (Zero(30)) Hold(ControlStrafeLeft);
                if (Zero(30)) Hold(ControlStrafeRight);
            }
        } else {
            bot.state = DebugBotIdle;
        }
        if (Zero(600)) bot.state = DebugBotIdle;
    }

    void FaceFire() {
        // Wrapping picks the shorter way round: a target of 208 at yaw 0 is 3.63 radians, which
        // becomes -2.65, a turn to the left.
        float e = static_cast<float>(bot.target) * 0.017453289f - h.yaw;
        WrapAngle(e);
        if (e > 0.0f)
            c |= ControlTurnRight;
        else if (e < 0.0f)
            c |= ControlTurnLeft;
        if (std::fabs(e) < FaceTolerance) bot.state = DebugBotIdle;
    }

    void StateWork() {
        switch (bot.state) {
            case DebugBotCombat:
                Combat();
                break;
            case DebugBotFetchWeapon:
                FetchWeapon();
                break;
            case DebugBotExplore:
                Explore();
                break;
            case DebugBotFollow:
                Follow();
                break;
            case DebugBotFaceFire:
                FaceFire();
                break;
            default:
                // Takes in the idle state and any unknown value, which is reset to idle.
                bot.state = DebugBotIdle;
                Idle();
                break;
        }
    }

    void Jump() {
        // Reads c, so a forward press from this frame's state work counts too. A block ahead at
        // 1.0 or 0.32 with free space at 1.3 is low enough to jump at.
        if (Zero(25) && (c & ControlForward) &&
            (Probe(1.0f, 0.0f, 0.4f) || Probe(0.32f, 0.0f, 0.4f)) && !Probe(1.3f, 0.0f, 0.4f))
            c |= ControlJump;
    }

    void RandomPresses() {
        if (Zero(280)) Hold(ControlForward);
        if (Zero(400)) Hold(ControlBack);
        if (Zero(300)) Hold(ControlTurnLeft);
        if (Zero(300)) Hold(ControlTurnRight);
    }

    void Frame() {
        // Copied before anything changes bot.keys, so each Hold and Release below shows in the
        // control bits from the next frame on, while presses put into c count now.
        c = bot.keys;
        RandomReleases();
        if (bot.state != DebugBotCombat) LookAround();
        // Skipped while fetching, because FetchWeapon handles the hands itself and a new Go would
        // throw away the chosen target every frame.
        if (bot.state != DebugBotFetchWeapon) WeaponUpkeep();
        StateWork();
        Jump();
        RandomPresses();
        h.controlBits = c;
    }
};

}  // namespace

void UpdateDebugBot(World& world, int own, DebugBotState& bot, GameRandom& random) {
    if (!IsHumanSlot(world, own)) return;
    Bot{world, world.humans[own], bot, random}.Frame();
}
