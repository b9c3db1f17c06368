// The bot AI's reading of the checked point references.
#include "offline/ai/bot_points.h"

#include "engine/world.h"
#include "engine/world/humans.h"

// Turns point indices into points, and answers null or -1 for what cannot be followed. At accepts
// only indices covered by both the point table and its references; the other lookups go through it
// first, then check the point's kind and where it leads.
const MapPoint* BotPoints::At(int index) const {
    const int count = table.pointCount < refs.count ? table.pointCount : refs.count;
    return index >= 0 && index < count ? &table.points[index] : nullptr;
}

int16_t BotPoints::Next(int index) const {
    const MapPoint* p = At(index);
    if (!p || p->kind != PointWaypoint) return -1;
    return At(refs.At(index).next) ? refs.At(index).next : static_cast<int16_t>(-1);
}

int16_t BotPoints::Branch(int index, int k) const {
    const MapPoint* p = At(index);
    if (!p || p->kind != PointRandomBranch || k < 0 || k > 1) return -1;
    const int16_t b = refs.At(index).branch[k];
    return At(b) ? b : static_cast<int16_t>(-1);
}

int BotPoints::Leader(int index) const {
    const MapPoint* p = At(index);
    if (!p || p->kind != PointWaypoint) return -1;
    const int leader = refs.At(index).leader;
    return IsHumanSlot(world, leader) ? leader : -1;
}
