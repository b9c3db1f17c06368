// The mission's events, tests and banners.
#include "offline/mission/mission_events.h"

#include <cmath>

#include "engine/world.h"

namespace {

// Decides the mission and moves its event chains. CheckMissionEvents tests the player and the
// remaining enemies first, and only if neither decides does it hand each chain's current point to
// RunEvent, whose Step answer says whether the chain stays, advances or ends. The chain positions
// and timer counts live in EventChains between frames, so a waiting event is simply tested again
// on the next call. Subjects come as indices from PointRefs, which must have been built for the
// points and world in use.
void Defeat(MissionEventContext& c) {
    c.game.missionResult = MissionDefeat;
    c.hooks.AddFloatingText(110, 250, 28, 35, DefeatBanner, 255, 20, 20);
}

// The plain win is orange; a chain's win a shade bluer, so the two tell
// apart on the screen.
void Win(MissionEventContext& c, int blue) {
    c.game.missionResult = MissionWin;
    c.hooks.AddFloatingText(68, 250, 28, 35, WinBanner, 255, 120, blue);
}

// Null for an index out of range, such as the -1 of a mission without a player, and for a freed
// slot.
const Human* PlayerHuman(const MissionEventContext& c) {
    const int32_t p = c.game.playerHuman;
    if (p < 0 || p >= c.world.profile.humanCount) return nullptr;
    const Human& h = c.world.humans[p];
    return h.state == HumanFree ? nullptr : &h;
}

bool EnemyLeft(const MissionEventContext& c, int8_t team) {
    for (int i = 0; i < c.world.profile.humanCount; ++i) {
        const Human& h = c.world.humans[i];
        // The dead do not count as enemies, nor does a human whom an event has moved to the
        // player's team.
        if (h.state != HumanFree && h.state != HumanDead && h.team != team) return true;
    }
    return false;
}

bool Within(const Human& h, const MapPoint& p) {
    const float dx = h.x - p.x, dy = h.y - p.y, dz = h.z - p.z;
    // Height counts as well: a subject directly above the point but more than 2.5 away has not
    // arrived.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= MissionArrivalDistance;
}

bool HoldsCase(const Human& h) {
    return h.weapon[0] == WeaponCase || h.weapon[1] == WeaponCase;
}

// Wait keeps the current point, MoveOn goes to its next, Stop ends the chain for good, and Decided
// ends the whole call.
enum class Step { Wait, MoveOn, Stop, Decided };

// The event kind `kind` at the chain's point `p` (of that kind).
Step RunEvent(MissionEventContext& c, int kind, int p, int chain) {
    // What `subject` indexes depends on the kind: a human, a point (release) or an article
    // (destroyed). A negative one must be caught before it is used.
    const PointRef& r = c.refs.At(p);
    const MapPoint& point = c.points.points[p];
    World& w = c.world;
    switch (kind) {
        case PointEventWin:
            Win(c, 10);
            return Step::Decided;
        case PointEventDefeat:
            Defeat(c);
            return Step::Decided;
        case PointEventWaitDeath:
            if (r.subject < 0) return Step::Stop;
            return w.humans[r.subject].state == HumanDead ? Step::MoveOn : Step::Wait;
        case PointEventArrival:
            if (r.subject < 0) return Step::Stop;
            return Within(w.humans[r.subject], point) ? Step::MoveOn : Step::Wait;
        case PointEventRelease:
            if (r.subject < 0) return Step::Stop;
            c.points.points[r.subject].param1 = 0;  // WaypointWalk
            return Step::MoveOn;
        case PointEventArticleDestroyed:
            if (r.subject < 0) return Step::Stop;
            return w.articles[r.subject].hp == 0 ? Step::MoveOn : Step::Wait;
        case PointEventDelivery: {
            if (r.subject < 0) return Step::Stop;
            const Human& h = w.humans[r.subject];
            // Both must hold in the same frame; arriving without the case keeps the chain waiting.
            return Within(h, point) && HoldsCase(h) ? Step::MoveOn : Step::Wait;
        }
        case PointEventTimer: {
            int32_t& frames = c.chains.timerFrames[chain];
            frames += 1;
            // The cast cuts the fraction: a param1 of 3 gives 99.99, so the chain moves on at the
            // 99th call. With 0 it moves on at the first.
            if (frames < static_cast<int32_t>(point.param1 * MissionTimerFramesPerSecond))
                return Step::Wait;
            // The count belongs to the chain and not to the point, so it must be back at 0 for the
            // chain's next timer.
            frames = 0;
            return Step::MoveOn;
        }
        case PointEventMessage:
            if (r.messageLine < 0) return Step::Stop;
            ShowMissionMessage(c.messages, r.messageLine);
            return Step::MoveOn;
        case PointEventTurnFriendly:
            if (r.subject < 0) return Step::Stop;
            w.humans[r.subject].team = 0;
            return Step::MoveOn;
        default:
            return Step::Wait;
    }
}

}  // namespace

void CheckMissionEvents(MissionEventContext& c, int reset) {
    if (reset != 0) {
        // Only the timers are cleared here; the chains' positions are left to the caller, which
        // replaces EventChains at a mission start.
        for (int32_t& f : c.chains.timerFrames)
            f = 0;
        return;
    }
    // Without a player's human there is nobody to lose or to win against.
    if (const Human* player = PlayerHuman(c)) {
        // Death is tested before the enemies, so a player who falls together with the last enemy
        // loses.
        if (player->state == HumanDead) {
            Defeat(c);
            return;
        }
        if (!EnemyLeft(c, player->team)) {
            Win(c, 0);
            return;
        }
    }
    for (int chain = 0; chain < EventChainCount; ++chain) {
        int16_t& at = c.chains.current[chain];
        // One pass in the kinds' order: a chain moves over several points in
        // a frame only when their kinds come in this order.
        for (int kind = PointEventFirst; kind <= PointEventLast && at >= 0; ++kind) {
            // `at` is read afresh for each kind, so after a move the new point can still run in
            // this pass if its kind comes later.
            if (at >= c.refs.count || c.points.points[at].kind != kind) continue;
            const int p = at;
            switch (RunEvent(c, kind, p, chain)) {
                case Step::Wait:
                    break;
                case Step::MoveOn:
                    at = c.refs.At(p).next;
                    break;
                case Step::Stop:
                    // -1 ends this pass through the loop condition and keeps the chain idle in
                    // later frames.
                    at = -1;
                    break;
                case Step::Decided:
                    // The chains after this one get no step in this call.
                    return;
            }
        }
    }
}
