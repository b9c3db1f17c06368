// The bots' parts of the sample missions.
#include "tools/sample_data/mission_bots.h"

#include <iterator>

#include "engine/map/point_data.h"

namespace {

// The arenas' enemy path (ids 13 to 15, a loop) and the last point of the
// player's side's path (12), toward the middle.
constexpr int EnemyPath[3] = {13, 14, 15};
constexpr int PlayerSidePathEnd = 12;
// Ids of the added points.
constexpr int ThrowerInfoId = 8;
constexpr int LevelSixInfoId = 9;
constexpr int BranchId = 16;
constexpr int AlertPostId = 17;
constexpr int WaitPostId = 18;
constexpr int FollowId = 19;
constexpr int ThrowId = 20;
constexpr int PlayerSpawnId = 0;

constexpr int8_t PointRandomBranchKind = 8;
enum Mode : int8_t {
    Walk = 0,
    Run = 1,
    Wait = 2,
    Follow = 3,
    WaitForAlert = 4,
    FaceDirection = 5,
    ThrowGrenade = 6,
};
// Holds a grenade in slot 0.
constexpr int ThrowerType = 28;
constexpr int LevelSixTypes[] = {9, 23, 38, 42};

PointRecord* Find(std::vector<PointRecord>& points, int id, int kind) {
    for (PointRecord& p : points)
        if (p.id == id && p.kind == kind) return &p;
    return nullptr;
}

int TeamOfInfo(const std::vector<PointRecord>& points, int info) {
    for (const PointRecord& p : points)
        if (p.kind == PointHumanInfo && p.id == info) return p.param2;
    return -1;
}

PointRecord At(const PointRecord& where, float r, int kind, int p1, int p2, int id) {
    return PointRecord{where.x,
                       0.0f,
                       where.z,
                       r,
                       static_cast<int8_t>(kind),
                       static_cast<int8_t>(p1),
                       static_cast<int8_t>(p2),
                       static_cast<int8_t>(id)};
}

}  // namespace

void AddBotPlans(std::vector<PointRecord>& points, int row) {
    PointRecord* path[3];
    for (int k = 0; k < 3; ++k)
        if (!(path[k] = Find(points, EnemyPath[k], PointWaypoint))) return;
    const PointRecord* aim = Find(points, PlayerSidePathEnd, PointWaypoint);
    if (!aim) return;
    const PointRecord target = *aim;

    // The enemies' loop: run out, keep a lookout, walk on, then a branch
    // back to the start or straight to the lookout.
    path[0]->param1 = Run;
    path[1]->param1 = FaceDirection;
    path[2]->param1 = Walk;
    path[2]->param2 = BranchId;
    const PointRecord branchAt = *path[2];
    points.push_back(At(branchAt, 0, PointRandomBranchKind, EnemyPath[0], EnemyPath[1], BranchId));
    points.push_back(PointRecord{0, 0, 0, 0, PointHumanInfo, ThrowerType, 1, ThrowerInfoId});
    points.push_back(PointRecord{0, 0, 0, 0, PointHumanInfo,
                                 static_cast<int8_t>(LevelSixTypes[row % std::size(LevelSixTypes)]),
                                 1, LevelSixInfoId});
    points.push_back(PointRecord{0, 0, 0, 0, PointWaypoint, Follow, PlayerSpawnId, FollowId});

    int enemy = 0;
    std::vector<PointRecord> posts;
    for (PointRecord& p : points) {
        if (p.kind != PointHumanSpawn && p.kind != PointHumanSpawnOneWeapon) continue;
        if (p.id == PlayerSpawnId) continue;
        if (TeamOfInfo(points, p.param1) == 0) {
            p.param2 = FollowId;  // allies keep with the player
            continue;
        }
        switch (enemy++) {
            case 0:  // a post that joins the patrol once alerted
                posts.push_back(At(p, p.r, PointWaypoint, WaitForAlert, EnemyPath[0], AlertPostId));
                p.param2 = AlertPostId;
                break;
            case 1:  // a guard that stays, looking about
                posts.push_back(At(p, p.r, PointWaypoint, Wait, WaitPostId, WaitPostId));
                p.param2 = WaitPostId;
                break;
            case 2:  // throws a grenade toward the middle, then patrols
                p.param1 = ThrowerInfoId;
                p.param2 = ThrowId;
                break;
            case 3:
                p.param1 = LevelSixInfoId;
                break;
            default:
                break;
        }
    }
    points.insert(points.end(), posts.begin(), posts.end());
    points.push_back(At(target, 0, PointWaypoint, ThrowGrenade, EnemyPath[0], ThrowId));
}
