// The checks on a mission's point data, made once in one place: before the
// placement, what a spawn point may place (its info point, its first path
// point); after it, every reference of every point resolved to an index that
// has been checked against what it must name, or -1.
//
// Later steps (the mission events, the bot AI) read references only from
// PointRefs, never the raw parameters: a reference that names nothing, a
// point of the wrong kind, or a spawn or article point that placed nothing
// is -1 there, so a chain stops and a bot holds its place instead of reading
// through a bad index.
#pragma once

#include <cstdint>

#include "engine/map/point_data.h"

struct World;

// The lines of a mission's message file.
constexpr int MissionMessageLineCount = 16;

// The checked references of one point; -1 where there is none.
struct PointRef {
    // Spawn: its first path point. Waypoint: the next path point. Event: the
    // next point of its chain. Any loaded point.
    int16_t next = -1;
    // Events 12, 13, 16, 19: the human placed at the subject spawn point (a
    // slot in use). Event 15: the article placed at the subject article
    // point (a slot). Event 14: the subject waypoint (a point index).
    int16_t subject = -1;
    // Event 18: the message line, 0 to 15.
    int16_t messageLine = -1;
    // Random branch: the two path points it chooses between.
    int16_t branch[2] = {-1, -1};
    // Waypoint: the human placed at the spawn point its param2 names, the
    // leader of a Follow waypoint.
    int16_t leader = -1;
};

struct PointRefs {
    PointRef refs[PointTableCapacity];
    int32_t count = 0;

    // The references of point `index`; all -1 for an index that is not a
    // loaded point.
    const PointRef& At(int index) const;
};

// A spawn point's info point: the index of a PointHumanInfo point with a
// human type of the built-in table and a team of 0 to 127, or -1 (the spawn
// places nothing).
int SpawnInfoIndex(const PointTable& table, const MapPoint& spawn);
// A spawn point's first path point: a loaded point, or -1 (the human is
// placed without a path).
int SpawnPathIndex(const PointTable& table, const MapPoint& spawn);

// An article point of a kind of the offline article rows; a random-weapon
// point with two weapons of the table, neither of them 0.
bool IsOfflinePlaceableArticle(const MapPoint& point);
bool IsPlaceableRandomWeapon(const MapPoint& point);

// After the placement: every point's references checked against the placed
// world. Spawn and article points hold in `id` the slot of what they placed,
// -1 for none.
void ValidatePointRefs(const World& world, const PointTable& table, PointRefs& refs);
