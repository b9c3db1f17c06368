// Alert, near and far combat, each in its fixed order of steps; the ledge
// guard.
#include "offline/ai/bot_combat.h"

#include <cmath>

#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "offline/ai/bot_patrol.h"
#include "offline/ai/bot_senses.h"

namespace {

constexpr float LevelPitch = 0.034906577f;  // 2 degrees
constexpr float FacedHit = 0.034906577f;    // 2 degrees
constexpr double DegreeToRadian = 0.017453289;
constexpr float FollowLost = 2.5f;
constexpr int32_t AlertCalmFrom = 60;
constexpr int32_t AlertCalmAt = 160;
constexpr float NearRange = 20.0f;
constexpr float FarRange = 62.0f;
constexpr float TooClose = 2.0f;
constexpr float HalfTurn = 3.141592f;
constexpr float QuarterTurn = 1.570796f;

constexpr uint16_t MoveKeys = ControlForward | ControlBack | ControlStrafeLeft | ControlStrafeRight;

void Clear(uint16_t& bits, uint16_t bit) {
    bits = static_cast<uint16_t>(bits & ~bit);
}

bool OtherSlotHasAmmunition(const Human& h) {
    const int other = 1 - (h.slot & 1);
    return h.loaded[other] + h.reserve[other] > 0;
}

bool Gone(const Human& t) {
    return t.state == HumanDead || t.state == HumanFree;
}

bool IsZombie(const BotContext& c, const Human& h) {
    return IsHumanType(h.type) && c.world.Tables().humanSpec[h.type].kind == HumanKindZombie;
}

int ScopeOf(const BotContext& c, const Human& h) {
    return WeaponInHand(c.world, h).scope;
}

// The ammunition step of every state but the patrol: with the magazine
// empty and a draw of 1 in `odds`, a reload when the reserve is not empty
// and a second draw below `reloadBelow` in `reloadOf`; otherwise the other
// weapon, otherwise a drop of an empty weapon (a case only when `dropCase`).
void Ammunition(BotContext& c, Human& h, int odds, int reloadOf, int reloadBelow, bool dropCase) {
    const int slot = h.slot & 1;
    if (h.loaded[slot] != 0 || c.Draw() % odds != 1) return;
    if (h.reserve[slot] != 0 && c.Draw() % reloadOf <= reloadBelow) {
        h.controlBits |= ControlReload;
    } else if (OtherSlotHasAmmunition(h)) {
        h.controlBits |= ControlSwitchWeapon;
    } else if (h.reserve[slot] == 0 && (dropCase || h.weapon[slot] != WeaponCase)) {
        h.controlBits |= ControlDropWeapon;
    }
}

// Empty hands against the target: give up against an unarmed one, else
// stop, look up and back away now and then.
void Unarmed(BotContext& c, int i, Human& h, const Human& t) {
    if (h.weapon[h.slot & 1] != WeaponNone || IsZombie(c, h)) return;
    if (t.weapon[t.slot & 1] == WeaponNone) {
        c.bots.botState[i] = BotAlert;
        Clear(h.controlBits, ControlLookUp);
        h.controlBits |= ControlLookDown;
    } else {
        Clear(h.controlBits, ControlForward | ControlLookDown);
        h.controlBits |= ControlLookUp;
    }
    c.Press(h.controlBits, ControlBack, 80);
}

// Aims at A through the turn and look keys, each press passing a draw of
// r mod `odds` != 0; returns |a| + |e|.
float Aim(BotContext& c, Human& h, float ax, float ay, float az, int odds) {
    const float a = Bearing(h, ax, az);
    if (c.Draw() % odds != 0) SteerToward(h, a);
    const float e = Elevation(HorizontalDistance(h, ax, az), h.y - ay, h.tilt + h.pitch);
    if (c.Draw() % odds != 0) {
        if (e > 0) h.controlBits |= ControlLookUp;
        if (e < 0) h.controlBits |= ControlLookDown;
    }
    return std::fabs(a) + std::fabs(e);
}

// The firing tolerance of a weapon's scope, widened by the level's bonus.
float Tolerance(int scope, float plain, float sniper, float zoom, int bonus, float perStep) {
    const float base = scope == ScopeSniper ? sniper : scope == ScopeZoom ? zoom : plain;
    return base + bonus * perStep;
}

// The target of a fighting bot, or null when its slot is outside the table.
Human* TargetOf(BotContext& c, int i) {
    const int t = c.bots.botTarget[i];
    return t >= 0 && t < c.world.profile.humanCount ? &c.world.humans[t] : nullptr;
}

// A ledge check in one direction: true when the floor point there is open.
bool NoFloor(const BotContext& c, const Human& h, float angle) {
    return !ProbeInBlock(*c.world.blocks, h, angle, 0.2f, -0.2f);
}

// One axis of the ledge guard: `toward` is the key that walks to `angle`,
// `away` the one that walks the other way.
void GuardAxis(BotContext& c, Human& h, float angle, uint16_t toward, uint16_t away) {
    const bool noneAhead = NoFloor(c, h, angle);
    const bool noneBehind = NoFloor(c, h, angle + HalfTurn);
    if (noneAhead && noneBehind) {
        // Either way is a drop: stand.
        Clear(h.controlBits, toward | away);
        return;
    }
    if (noneAhead) {
        Clear(h.controlBits, toward);
        h.controlBits |= away;
    }
    if (noneBehind) {
        Clear(h.controlBits, away);
        h.controlBits |= toward;
    }
}

}  // namespace

void LedgeGuard(BotContext& c, Human& h) {
    // The first draw is made whatever the keys.
    const bool check = c.Draw() % 3 == 0;
    if (!check && !(h.controlBits & MoveKeys)) return;
    // The drawn axis is guarded; so is the other one while one of its keys
    // is held, or a bot running diagonally would walk off over the axis not
    // drawn.
    const bool forwardFirst = c.Draw() % 2 == 0;
    const uint16_t forwardKeys = ControlForward | ControlBack;
    const uint16_t strafeKeys = ControlStrafeLeft | ControlStrafeRight;
    if (forwardFirst || (h.controlBits & forwardKeys))
        GuardAxis(c, h, h.yaw, ControlForward, ControlBack);
    if (!forwardFirst || (h.controlBits & strafeKeys))
        GuardAxis(c, h, h.yaw - QuarterTurn, ControlStrafeLeft, ControlStrafeRight);
}

void BotAlertStep(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    BotTable& t = c.bots;
    uint16_t& bits = h.controlBits;

    // 1. Keys let go at random.
    ReleaseKeysAtRandom(c, bits, ReleaseOdds{5, 10, 10, 14, 20});

    // 2. A wait-for-alert point lets the bot go once it is back on patrol.
    const MapPoint* p = c.points.At(h.pathPoint);
    const bool waypoint = p && p->kind == PointWaypoint;
    if (waypoint && p->param1 == WaypointWaitForAlert) t.botPointTimer[i] = 1;

    // 3. Look straight ahead.
    if (h.pitch < -LevelPitch) bits |= ControlLookUp;
    if (h.pitch > LevelPitch) bits |= ControlLookDown;

    // 4. Look around at random, or turn to where the last hit came from.
    if (h.hitDirection == HitDirectionNone) {
        if (!(bits & ControlTurnRight)) c.Press(bits, ControlTurnLeft, 20);
        if (!(bits & ControlTurnLeft)) c.Press(bits, ControlTurnRight, 20);
    } else {
        float delta = static_cast<float>(h.hitDirection * DegreeToRadian - h.yaw);
        WrapAngle(delta);
        SteerToward(h, delta);
        if (std::fabs(delta) < FacedHit) h.hitDirection = HitDirectionNone;
    }

    // 5. An empty magazine (a case is kept).
    Ammunition(c, h, 10, 5, 3, false);

    // 6. Empty hands look at the floor.
    if (h.weapon[h.slot & 1] == WeaponNone) {
        Clear(bits, ControlLookUp);
        bits |= ControlLookDown;
    }

    // 7. Wider sight.
    SightProbes(c, i, AlertSight, LevelOf(c, h).probes + 1);

    // 8. A follower whose leader got away goes back to following.
    if (c.Draw() % 3 == 0 && waypoint && p->param1 == WaypointFollow) {
        const int leader = c.points.Leader(h.pathPoint);
        if (leader >= 0) {
            const Human& l = c.world.humans[leader];
            if (HorizontalDistance(h, l.x, l.z) > FollowLost) t.botState[i] = BotPatrol;
        }
    }

    // 9. Calming down once no hit is pending.
    if (h.hitDirection == HitDirectionNone) {
        const int32_t frames = ++t.botAlertFrames[i];
        if (frames >= AlertCalmFrom && c.Draw() % 50 == 0) t.botState[i] = BotPatrol;
        if (frames >= AlertCalmAt) t.botState[i] = BotPatrol;
    }
}

namespace {

// What the two combat states do alike, each with its own numbers.
struct FightRules {
    ReleaseOdds releases;
    int pressForward, pressBack, pressStrafe;
    bool backOffWhenClose;
    // Aim point: a grenade is lobbed (d - 20) x lift above the target; a
    // bullet leads the target by its speed x (lead + d x leadPerUnit).
    float lift, lead, leadPerUnit;
    int turnOddsExtra;  // turn and look draws pass r mod (turnOdds + this) != 0
    float tolerance, sniperTolerance, zoomTolerance, tolerancePerLevel;
    int fireOddsExtra;  // fire on r mod (fireOdds + this) = 1
    int reloadOf, reloadBelow;
    int8_t pistolFrom;  // the pistol mode switched away from
    int grenadeSwitchOdds;
};

constexpr FightRules NearRules = {{7, 6, 7, 5, 6},
                                  80,
                                  90,
                                  70,
                                  true,
                                  0.12f,
                                  1.5f,
                                  0.0f,
                                  1,
                                  0.13962631f,
                                  0.069813155f,
                                  0.10471973f,
                                  0.008726644f,
                                  0,
                                  4,
                                  2,
                                  WeaponGlock18Semi,
                                  100};
constexpr FightRules FarRules = {{5, 4, 5, 3, 4},
                                 120,
                                 150,
                                 130,
                                 false,
                                 0.4f,
                                 0.0f,
                                 0.12f,
                                 2,
                                 0.069813155f,
                                 0.034906577f,
                                 0.052359868f,
                                 0.0034906578f,
                                 1,
                                 5,
                                 3,
                                 WeaponGlock18Full,
                                 66};

// Steps 1 to 12 of near combat, 1 to 10 of far combat.
void Fight(BotContext& c, int i, const Human& t, float d, const FightRules& r) {
    Human& h = c.world.humans[i];
    uint16_t& bits = h.controlBits;
    const BotLevel& level = LevelOf(c, h);
    const int slot = h.slot & 1;

    // Keys let go and pressed at random.
    ReleaseKeysAtRandom(c, bits, r.releases);
    PressKeysAtRandom(c, bits, r.pressForward, r.pressBack, r.pressStrafe);

    // Near: not too close.
    if (r.backOffWhenClose && d < TooClose) {
        Clear(bits, ControlForward);
        c.Press(bits, ControlBack, 70);
    }

    LedgeGuard(c, h);

    // Aim: a grenade is lobbed, a bullet leads the target.
    const bool grenade = h.weapon[slot] == WeaponGrenade;
    const float lead = r.lead + d * r.leadPerUnit;
    const float ax = grenade ? t.x : t.x + t.vx * lead;
    const float ay = grenade ? t.y + (d - 20.0f) * r.lift : t.y;
    const float az = grenade ? t.z : t.z + t.vz * lead;
    const float off = Aim(c, h, ax, ay, az, level.turnOdds + r.turnOddsExtra);

    // Fire once aimed within the level's tolerance.
    const float tolerance = Tolerance(ScopeOf(c, h), r.tolerance, r.sniperTolerance,
                                      r.zoomTolerance, level.aimBonus, r.tolerancePerLevel);
    if (off < tolerance && c.Draw() % (level.fireOdds + r.fireOddsExtra) == 1) bits |= ControlFire;

    // An empty magazine; in combat even a case is dropped.
    Ammunition(c, h, 8, r.reloadOf, r.reloadBelow, true);

    // The pistol fires in bursts near and single shots far.
    if (h.weapon[slot] == r.pistolFrom) bits |= ControlFireMode;
    // Now and then away from the grenade.
    if (grenade && c.Draw() % r.grenadeSwitchOdds == 0 && OtherSlotHasAmmunition(h))
        bits |= ControlSwitchWeapon;

    Unarmed(c, i, h, t);
}

}  // namespace

void BotNearCombatStep(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    const Human* target = TargetOf(c, i);
    if (!target) {
        c.bots.botState[i] = BotAlert;
        return;
    }
    const Human& t = *target;
    const float d = Distance3(h.x, h.y, h.z, t.x, t.y, t.z);
    Fight(c, i, t, d, NearRules);

    // The exits.
    BotTable& b = c.bots;
    if (d > NearRange) b.botState[i] = BotFarCombat;
    if (Gone(t)) b.botState[i] = BotAlert;
    if (EyeLineBlocked(*c.world.blocks, h, t) && c.Draw() % 40 == 1) b.botState[i] = BotAlert;
    if (c.Draw() % 550 == 1) b.botState[i] = BotAlert;
}

void BotFarCombatStep(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    const Human* target = TargetOf(c, i);
    if (!target) {
        c.bots.botState[i] = BotAlert;
        return;
    }
    const float d = Distance3(h.x, h.y, h.z, target->x, target->y, target->z);
    Fight(c, i, *target, d, FarRules);

    // One probe for a closer enemy.
    SightProbes(c, i, FarCombatSight, 1);

    // The exits, the last two for the target now fought.
    BotTable& b = c.bots;
    if (d < NearRange) b.botState[i] = BotNearCombat;
    if (d > FarRange) b.botState[i] = BotAlert;
    const Human* now = TargetOf(c, i);
    if (!now || Gone(*now)) b.botState[i] = BotAlert;
    if (now && EyeLineBlocked(*c.world.blocks, h, *now) && c.Draw() % 30 == 1)
        b.botState[i] = BotAlert;
    if (c.Draw() % 450 == 1) b.botState[i] = BotAlert;
}
