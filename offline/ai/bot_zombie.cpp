// The end of a bot's step and the zombies.
#include "offline/ai/bot_zombie.h"

#include <cmath>

#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "offline/ai/bot_senses.h"

namespace {

// What a zombie may press: no fire, back or strafe keys.
constexpr uint16_t ZombieMask = 0xFD1F;
// Finishes a bot's step: it corrects the keys the state code left, adds the zombies' own behavior
// and stores the position for the next step. For a zombie EndBotStep first strips keys it may not
// use, then either holds the view in a low band or, in a combat state, hands over to ZombieFight.
// That steers at the target and presses the bite, and Grab changes the victim's velocity and view
// directly.
constexpr float WanderLow = -1.082104f;    // -62 degrees
constexpr float WanderHigh = -1.0122907f;  // -58 degrees
constexpr float FightLow = -0.24434605f;   // -14 degrees
constexpr float FightHigh = -0.17453289f;  // -10 degrees
// The lead on the target by the zombie's type number mod 4.
constexpr float LeadFactors[4] = {0.13f, 0.1f, 0.17f, 0.05f};
constexpr float ChaseCone = 0.43633223f;  // 25 degrees
constexpr float LungeCone = 0.26179934f;  // 15 degrees
constexpr float LungeRange = 2.4f;
constexpr int8_t LungeCooldown = 20;
constexpr float GrabPitch = -0.34906578f;  // -20 degrees
constexpr float GrabRange = 0.9f;
constexpr float GrabHeight = 1.0f;
constexpr float GrabConeBase = 0.34906578f;    // 20 degrees
constexpr float GrabConePerUnit = 0.5235987f;  // 30 degrees per unit closer
constexpr float GrabPull = 0.042f;
constexpr float Shake = 0.0017453289f;  // 0.1 degree
constexpr int8_t BiteInterval = 50;

void Clear(uint16_t& bits, uint16_t bit) {
    bits = static_cast<uint16_t>(bits & ~bit);
}

// The grab: the victim nearly stops, is pulled toward the spot in front of
// the zombie and its view shakes.
void Grab(BotContext& c, const Human& z, Human& t) {
    t.vx *= 0.1f;
    t.vz *= 0.1f;
    t.vy *= 0.8f;
    const double dx = z.x + std::sin(z.yaw) * 0.5 - t.x;
    const double dz = z.z + std::cos(z.yaw) * 0.5 - t.z;
    const double phi = Atan2Safe(static_cast<float>(dx), static_cast<float>(dz));
    const double length = std::sqrt(dx * dx + dz * dz);
    // The pull never exceeds the distance left, so it does not carry the victim past the spot half
    // a unit ahead of the zombie.
    const double pull = length < GrabPull ? length : GrabPull;
    t.vx = static_cast<float>(t.vx + pull * std::sin(phi));
    t.vz = static_cast<float>(t.vz + pull * std::cos(phi));
    // The draw gives -30 to 30 tenths of a degree, so the view jumps by up to 3 degrees either
    // way.
    t.pitch = static_cast<float>(t.pitch + (c.Draw() % 61 - 30) * static_cast<double>(Shake));
    t.yaw = static_cast<float>(t.yaw + (c.Draw() % 61 - 30) * static_cast<double>(Shake));
}

void ZombieFight(BotContext& c, int i, Human& h) {
    uint16_t& bits = h.controlBits;
    Clear(bits, ControlTurnLeft | ControlTurnRight);
    if (h.pitch < FightLow) bits |= ControlLookUp;
    if (h.pitch > FightHigh) bits |= ControlLookDown;

    const int target = c.bots.botTarget[i];
    // The table may hold a target outside the present humans; the zombie then skips the chase but
    // still counts down to its bite.
    if (target >= 0 && target < c.world.profile.humanCount) {
        Human& t = c.world.humans[target];
        const float hd = HorizontalDistance(h, t.x, t.z);
        const float scaled = hd * 28.571428f;
        // The lead grows with distance up to 6.3 units, where the cap of 180 applies. At 3.5 units
        // the scaled value is 100; with factor 0.13 f is 13, and the aim lies 26 times the
        // target's velocity ahead of it.
        const float f = (scaled < 180.0f ? scaled : 180.0f) * LeadFactors[(h.type & 0x7F) % 4];
        const float b = Bearing(h, t.x + 2 * f * t.vx, t.z + 2 * f * t.vz);
        if (b < 0 && c.Draw() % 6 != 1) bits |= ControlTurnLeft;
        if (b > 0 && c.Draw() % 6 != 1) bits |= ControlTurnRight;
        const float ab = std::fabs(b);
        if (ab < ChaseCone) {
            // Walks by default, and runs only within 15 degrees and 2.4 units when fewer than 20
            // counts remain before the bite.
            if (ab >= LungeCone || hd >= LungeRange || h.fireCooldown >= LungeCooldown) {
                bits |= ControlWalk;
            } else {
                Clear(bits, ControlWalk);
                bits |= ControlForward;
            }
        }
        // The cone widens as the victim gets closer: 20 degrees at 0.9 units, 38 at 0.3. It uses
        // the true position, without the lead.
        if (h.pitch > GrabPitch && hd < GrabRange && std::fabs(h.y - t.y) < GrabHeight &&
            std::fabs(Bearing(h, t.x, t.z)) < (GrabRange - hd) * GrabConePerUnit + GrabConeBase)
            Grab(c, h, t);
    }

    // Counts down with or without a target in reach; from 50 the next bite comes 50 steps later.
    h.fireCooldown = static_cast<int8_t>(h.fireCooldown - 1);
    if (h.fireCooldown <= 0) {
        bits |= ControlFire;
        h.fireCooldown = BiteInterval;
    }
}

}  // namespace

void EndBotStep(BotContext& c, int i) {
    Human& h = c.world.humans[i];
    BotTable& t = c.bots;
    uint16_t& bits = h.controlBits;

    if (t.botState[i] != BotAlert) t.botAlertFrames[i] = 0;

    if (h.weapon[h.slot & 1] == WeaponCase) {
        Clear(bits, ControlLookUp);
        bits |= ControlLookDown;
    }

    if (IsHumanType(h.type) && c.world.Tables().humanSpec[h.type].kind == HumanKindZombie) {
        // Must come before ZombieFight, which presses fire and forward itself: masking afterwards
        // would remove the bite, and the change from forward to walk would undo the lunge.
        bits &= ZombieMask;
        if (bits & ControlForward) {
            Clear(bits, ControlForward);
            bits |= ControlWalk;
        }
        Clear(bits, ControlLookUp | ControlLookDown);
        if (t.botState[i] == BotPatrol || t.botState[i] == BotAlert) {
            if (h.pitch < WanderLow) bits |= ControlLookUp;
            if (h.pitch > WanderHigh) bits |= ControlLookDown;
        } else {
            ZombieFight(c, i, h);
        }
    }

    // Stored last because GetUnstuck compares against the previous step's position; stored before
    // that check, the distance would come out as 0.
    t.botLastX[i] = h.x;
    t.botLastY[i] = h.y;
    t.botLastZ[i] = h.z;
}
