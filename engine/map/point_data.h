// Point data (.pd1): the placements of a map — spawn points with the human
// type and team they refer to, weapons and articles on the ground, the
// waypoints of paths — read from the map folder, with every reference from
// one point to another turned from the other point's id into its index.
//
// The file: an i16 count, then 20-byte records {f32 x, y, z, r; i8 kind,
// param1, param2, id}, little-endian. Positions are file units and become
// world units (x 0.1) on loading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/article_table.h"
#include "data/game_tables.h"

struct ShellState;

// The online program's point table, and the room the table has for the
// larger one of the offline program.
constexpr int MaxPoints = 130;
constexpr int PointTableCapacity = 200;
constexpr std::size_t PointHeaderSize = 2;
constexpr std::size_t PointRecordSize = 20;
constexpr std::size_t MaxPointFileRead = PointHeaderSize + MaxPoints * PointRecordSize;

// The online program's teams (0 red, 1 blue).
constexpr int OnlineTeamCount = 2;

enum PointKind : int8_t {
    PointHumanSpawn = 1,           // param1: its PointHumanInfo, param2: first path point
    PointWeapon = 2,               // param1: WeaponId, param2: total rounds (unsigned byte)
    PointWaypoint = 3,             // param1: WaypointMode, param2: next path point
    PointHumanInfo = 4,            // param1: HumanSpec row, param2: team
    PointArticle = 5,              // param1: ArticleKind, param2: non-zero sets it on the floor
    PointHumanSpawnOneWeapon = 6,  // as PointHumanSpawn; the human's slot 1 starts empty
    PointRandomWeapon = 7,         // not placed by the online program
};

// Bits of MapPoint.unresolved.
constexpr uint8_t UnresolvedParam1 = 0x01;
constexpr uint8_t UnresolvedParam2 = 0x02;

// One record. The parameters are wider than the file's bytes (sign-extended
// from them) so that a resolved index of 128 or 129 stays an index.
struct MapPoint {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // world units
    float r = 0.0f;                      // yaw, radians
    int8_t kind = 0;
    int16_t param1 = 0;
    int16_t param2 = 0;
    // The point's number for references; after the map start, for spawn and
    // article points, the slot of what the point created.
    int16_t id = 0;
    // References that named an id no point has; they keep the raw value.
    uint8_t unresolved = 0;
};

struct PointTable {
    MapPoint points[PointTableCapacity];
    int32_t pointCount = 0;
};

// Decodes the first `size` bytes of a point data file. False, with the table
// empty, when the header is bad: fewer than two bytes. A negative count reads
// no points, a count above 130 reads 130; a file that ends early gives the
// whole records it holds. Scales the positions and resolves the references.
bool DecodePointData(const uint8_t* bytes, std::size_t size, PointTable& table);
// The records alone, at most `maxPoints` (never past the table's room), the
// references left unresolved. Same header rules as DecodePointData.
bool DecodePointRecords(const uint8_t* bytes, std::size_t size, PointTable& table, int maxPoints);

// Reads directory + name. When the file cannot be opened or its header is
// bad: box "point data open failed" (caption "error"), `running` := 0, the
// table is left empty, and the result is 0. Otherwise 1.
int LoadPointData(PointTable& table, ShellState& shell, const char* directory, const char* name);

// For kinds 1 and 6 param1 and param2, for kind 3 param2: the value v becomes
// the index of the first point whose id is v. A value no id matches stays as
// it was and is marked in `unresolved`.
void ResolvePointReferences(PointTable& table);
// One reference of `point`: the index of the first point whose id is
// `param`, or, when no id matches, `param` unchanged and `bit` set in
// `unresolved`.
void ResolvePointReference(const PointTable& table, MapPoint& point, int16_t& param, uint8_t bit);

// What LoadMapWorld may place from a point. A spawn needs its info reference
// resolved (its path reference may name no point: the human keeps the raw
// value), and its info point a human type of the built-in table and a team
// of the online program; a weapon point a weapon other than 0; an article
// point an online article kind. The info point must be a PointHumanInfo. Waypoints and other kinds
// are never placed.
bool IsPlaceableSpawn(const PointTable& table, const MapPoint& point);
bool IsPlaceableWeapon(const MapPoint& point);
bool IsPlaceableArticle(const MapPoint& point);
// The same tests with the teams (0 to teamCount - 1) and the article rows of
// a program other than the online one.
bool IsPlaceableSpawnFor(const PointTable& table, const MapPoint& point, int teamCount);
bool IsPlaceableArticleFor(const MapPoint& point, const ArticleTable& articles);
// The info point of a placeable spawn.
const MapPoint& SpawnInfoPoint(const PointTable& table, const MapPoint& spawn);
