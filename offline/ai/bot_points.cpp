// The checked point references of the bot AI.
#include "offline/ai/bot_points.h"

#include "engine/world.h"
#include "engine/world/humans.h"

namespace {

bool IsLoaded(const PointTable& table, int index) {
    const int count = table.pointCount < PointTableCapacity ? table.pointCount : PointTableCapacity;
    return index >= 0 && index < count;
}

// A reference parameter that resolved to a loaded point, or -1.
int16_t Checked(const PointTable& table, const MapPoint& p, int16_t param, uint8_t bit) {
    if (p.unresolved & bit) return -1;
    return IsLoaded(table, param) ? param : static_cast<int16_t>(-1);
}

}  // namespace

const MapPoint* BotPoints::At(int index) const {
    return IsLoaded(table, index) ? &table.points[index] : nullptr;
}

int16_t BotPoints::Next(int index) const {
    const MapPoint* p = At(index);
    if (!p || p->kind != PointWaypoint) return -1;
    return Checked(table, *p, p->param2, UnresolvedParam2);
}

int16_t BotPoints::Branch(int index, int k) const {
    const MapPoint* p = At(index);
    if (!p || p->kind != PointRandomBranch) return -1;
    return k == 0 ? Checked(table, *p, p->param1, UnresolvedParam1)
                  : Checked(table, *p, p->param2, UnresolvedParam2);
}

int BotPoints::Leader(int index) const {
    const MapPoint* spawn = At(Next(index));
    if (!spawn || (spawn->kind != PointHumanSpawn && spawn->kind != PointHumanSpawnOneWeapon))
        return -1;
    if (!IsHumanSlot(world, spawn->id)) return -1;
    return world.humans[spawn->id].state == HumanFree ? -1 : spawn->id;
}
