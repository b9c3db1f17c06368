// The bot AI's view of the mission's points: the current point of a bot and
// the points and humans it leads to, read only from the mission's checked
// references. No AI step reads an index from point data without going
// through here, so a path that breaks off, a branch or grenade point that
// names nothing, or a leader that placed no human leaves the bot holding its
// place.
#pragma once

#include <cstdint>

#include "engine/map/point_data.h"
#include "offline/mission/offline_point_data.h"
#include "offline/mission/point_validation.h"

struct World;

// The waypoint modes of a bot's patrol (MapPoint.param1 of a waypoint).
enum WaypointMode : int16_t {
    WaypointWalk = 0,
    WaypointRun = 1,
    WaypointWait = 2,
    WaypointFollow = 3,
    WaypointWaitForAlert = 4,
    WaypointFaceDirection = 5,
    WaypointThrowGrenade = 6,
};

struct BotPoints {
    const PointTable& table;
    const PointRefs& refs;
    const World& world;

    // The point at `index`, or null when it is no loaded point.
    const MapPoint* At(int index) const;
    // Where a waypoint leads (its next point), or -1.
    int16_t Next(int index) const;
    // Branch `k` (0 or 1) of a random branch point, or -1.
    int16_t Branch(int index, int k) const;
    // The human slot a follow waypoint names through its spawn point, or -1
    // when the spawn placed no human.
    int Leader(int index) const;
};
