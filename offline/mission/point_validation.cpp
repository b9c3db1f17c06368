// The one validation pass over a mission's point references.
#include "offline/mission/point_validation.h"

#include "data/article_table.h"
#include "engine/world.h"
#include "offline/mission/offline_point_data.h"

namespace {

// Teams are signed bytes; every side but 0 is the player's enemy.
constexpr int OfflineTeamLimit = 128;

// At returns a reference, so the answer for a bad index needs an object that outlives the call.
constexpr PointRef NoRefs{};

bool IsSpawn(int kind) {
    return kind == PointHumanSpawn || kind == PointHumanSpawnOneWeapon;
}

// `param` of `p` as a point index: resolved from an id and inside the
// loaded points, else -1.
int16_t LoadedPoint(const PointTable& t, const MapPoint& p, int16_t param, uint8_t bit) {
    // The unresolved bit counts as much as the range: a param1 of 5 that matched no id would still
    // look like a good index in a table of 20 points.
    if ((p.unresolved & bit) != 0 || param < 0 || param >= t.pointCount) return -1;
    return param;
}

// The human a spawn point placed: the slot in its id, when it is one in use.
int16_t PlacedHuman(const World& w, const PointTable& t, int16_t point) {
    // `point` has to come from LoadedPoint, because only -1 is caught here and not an index past
    // the table.
    if (point < 0 || !IsSpawn(t.points[point].kind)) return -1;
    const int16_t slot = t.points[point].id;
    // The id means a slot only once PlaceMissionPoints has run. The range is tested before the
    // slot is used to index the humans, and a slot nobody occupies counts as no human.
    if (slot < 0 || slot >= w.profile.humanCount || w.humans[slot].state == HumanFree) return -1;
    return slot;
}

int16_t PlacedArticle(const World& w, const PointTable& t, int16_t point) {
    if (point < 0 || t.points[point].kind != PointArticle) return -1;
    const int16_t slot = t.points[point].id;
    return slot >= 0 && slot < w.profile.articleCount ? slot : -1;
}

// The result is a human slot, an article slot or a point index depending on the event kind, so
// whoever reads `subject` must look at the kind first. Win, defeat and timer events fall to the
// default, which drops their param1: a timer of 5 seconds may have passed LoadedPoint as if it
// were point 5.
int16_t EventSubject(const World& w, const PointTable& t, int kind, int16_t point) {
    switch (kind) {
        case PointEventWaitDeath:
        case PointEventArrival:
        case PointEventDelivery:
        case PointEventTurnFriendly:
            return PlacedHuman(w, t, point);
        case PointEventArticleDestroyed:
            return PlacedArticle(w, t, point);
        case PointEventRelease:
            return point >= 0 && t.points[point].kind == PointWaypoint ? point : -1;
        default:
            return -1;
    }
}

}  // namespace

// Following a chain past its end is harmless: At(-1) gives a record whose `next` is again -1.
const PointRef& PointRefs::At(int index) const {
    return index >= 0 && index < count ? refs[index] : NoRefs;
}

// Goes from the spawn's param1 to its info point, then checks that point's param1 as the human
// type and param2 as the team. It reads no slots, so it works before the placement.
int SpawnInfoIndex(const PointTable& t, const MapPoint& spawn) {
    if (!IsSpawn(spawn.kind)) return -1;
    const int16_t info = LoadedPoint(t, spawn, spawn.param1, UnresolvedParam1);
    if (info < 0) return -1;
    const MapPoint& i = t.points[info];
    if (i.kind != PointHumanInfo || !IsHumanType(i.param1)) return -1;
    return i.param2 >= 0 && i.param2 < OfflineTeamLimit ? info : -1;
}

// The kind of the path point is not tested; a caller gets the index of whatever loaded point
// param2 names.
int SpawnPathIndex(const PointTable& t, const MapPoint& spawn) {
    return LoadedPoint(t, spawn, spawn.param2, UnresolvedParam2);
}

bool IsOfflinePlaceableArticle(const MapPoint& point) {
    return IsPlaceableArticleFor(point, OfflineArticleTable());
}

bool IsPlaceableRandomWeapon(const MapPoint& point) {
    return point.kind == PointRandomWeapon && point.param1 > WeaponNone &&
           IsWeaponId(point.param1) && point.param2 > WeaponNone && IsWeaponId(point.param2);
}

void ValidatePointRefs(const World& w, const PointTable& t, PointRefs& refs) {
    // Clamped to the size of `refs`, as the loop writes one entry per point.
    refs.count = t.pointCount < 0                    ? 0
                 : t.pointCount > PointTableCapacity ? PointTableCapacity
                                                     : t.pointCount;
    for (int i = 0; i < refs.count; ++i) {
        const MapPoint& p = t.points[i];
        PointRef& r = refs.refs[i];
        // Starts from all -1, so nothing of an earlier mission stays and each branch below sets
        // only the fields its kind has.
        r = PointRef{};
        // Worked out for every kind, but it means a point only where param1 is a reference; the
        // branches decide whether it is used.
        const int16_t first = LoadedPoint(t, p, p.param1, UnresolvedParam1);
        const int16_t second = LoadedPoint(t, p, p.param2, UnresolvedParam2);
        if (IsSpawn(p.kind)) {
            r.next = second;
        } else if (p.kind == PointWaypoint) {
            // Only the next point is resolved from an id; a Follow waypoint's
            // param2 names the leader's spawn point the same way.
            r.next = second;
            // One index serves both readings. If param2 resolves to point 4, a spawn that placed
            // its human in slot 2, `next` is 4 and `leader` is 2; if point 4 is a waypoint,
            // `leader` is -1.
            r.leader = PlacedHuman(w, t, second);
        } else if (p.kind == PointRandomBranch) {
            r.branch[0] = first;
            r.branch[1] = second;
        } else if (p.kind >= PointEventFirst && p.kind <= PointEventLast) {
            r.next = second;
            if (p.kind == PointEventMessage) {
                if (p.param1 >= 0 && p.param1 < MissionMessageLineCount) r.messageLine = p.param1;
            } else {
                r.subject = EventSubject(w, t, p.kind, first);
            }
        }
    }
}
