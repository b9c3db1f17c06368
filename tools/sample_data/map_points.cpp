// Spawns, items, paths and briefings of the sample arenas.
#include "tools/sample_data/map_points.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

#include "data/game_tables.h"
#include "engine/map/block_collision.h"
#include "engine/map/point_data.h"
#include "tools/sample_data/synth.h"

namespace {

// Places spawns, waypoints, weapons and articles in an arena by probing its blocks, and writes its
// briefing text. BuildMapPoints converts the layout to the engine's BlockMap, measures the
// interior, and then searches for spots, with IsOpenGroundSpot and ClearLine as the tests of what
// is free. Spawns come first, because paths start at them and items keep away from them. The
// searches work in world units; Point scales to file units at the end. A folder's index in Plans
// also selects its human types, weapons, articles and item seed, so reordering the table changes
// the maps' contents.
struct ArenaPlan {
    const char* folder;
    int sky;  // 0 none, 1-5 the sky pictures
    const char* text;
};

// In the map table's order.
constexpr ArenaPlan Plans[] = {
    {"map1", 1, "A two-storey office block in a walled yard. Hold the upper floor or take it."},
    {"map3", 5, "Mud houses and low walls under an evening sun. Move from house to house."},
    {"map5", 0, "A flooded service level under the city: pillars, corridors, no daylight."},
    {"map9", 1, "A small walled court with two ramps. Few places to hide."},
    {"map2", 2, "A snowed-in outpost with two huts and a raised platform in the middle."},
    {"map14", 4, "Broken walls and fallen columns. Every corner can hide someone."},
    {"map10", 3, "A long street at night between shop fronts and skips."},
    {"map15", 0, "An open-plan office floor: cubicles, desks and the manager's room."},
    {"map12", 0, "A road tunnel closed for works. Side alcoves give the only cover."},
    {"map13", 1, "Hedge walls in a grid with gaps. Keep your bearings."},
    {"map7d", 0, "A storage hall with crate stacks and a catwalk along the north wall."},
    {"map4d", 5, "A desert camp with watchtowers, sandbag lines and a command hut."},
    {"map16", 4, "A stepped pyramid between two colonnades, half buried in sand."},
};

// Human types that spawn holding a weapon, by team.
constexpr int RedTypes[] = {2, 3, 4, 5, 6, 26};
// BuildMapPoints takes indices modulo 6 into both pools, so each must keep six entries.
constexpr int BlueTypes[] = {0, 1, 8, 9, 27, 39};
// Weapons worth finding on the ground (no case, no second fire mode).
constexpr int GroundWeapons[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21};
// Weapon ids run from 30 to 37 with this count; from 31 weapons on they would run into the article
// ids at 60.
constexpr int WeaponsPerMap = 8;
// Cans, chairs, boxes, cones and computers.
constexpr int ArticleKinds[] = {0, 7, 8, 11, 1, 9, 2, 10};
constexpr int ArticlesPerMap = 4;

// Search step in world units; half a unit is 5 file units.
constexpr float Grid = 0.5f;
constexpr float ProbeTop = 2.2f;  // below every ceiling and lintel of the arenas
// How far from y = 0 a surface may lie and still count as the ground, so crates, platforms and
// upper floors are refused.
constexpr float FloorSlack = 0.02f;
// Clearance kept free on four sides of a spot; FindSpawns also narrows its search width by it.
constexpr float Elbow = 0.6f;
// Free room ahead of a spawn, and to its right for the first steps.
constexpr float Ahead = 5.0f;
constexpr float Aside = 1.5f;
constexpr float ItemSpacing = 1.5f;
constexpr float ItemFromSpawn = 3.0f;
constexpr int WaypointsPerTeam = 3;

struct Spot {
    float x, z;
};

// The long axis decides which ends the teams get: z0 and z1 when alongZ is set, otherwise x0 and
// x1.
struct Interior {
    float x0, x1, z0, z1;  // world units, inside the outer walls
    bool alongZ;           // the long axis
};

// Takes the bounding box of all block corners and pulls it in by the wall thickness. This relies
// on the ground slab and outer walls being the outermost blocks; anything built beyond them would
// shift the interior. A square arena counts as running along z.
Interior InteriorOf(const BlockMap& map) {
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    for (int b = 0; b < map.blockCount; ++b) {
        for (int k = 0; k < BlockCornerCount; ++k) {
            const Vector3 c = BlockCorner(map.blocks[b], k);
            x0 = std::min(x0, c.x * FileToWorld);
            x1 = std::max(x1, c.x * FileToWorld);
            z0 = std::min(z0, c.z * FileToWorld);
            z1 = std::max(z1, c.z * FileToWorld);
        }
    }
    // The outer walls are one unit thick.
    return {x0 + 1.0f, x1 - 1.0f, z0 + 1.0f, z1 - 1.0f, z1 - z0 >= x1 - x0};
}

// Tests the line near the floor, at mid-height and near head height, so a low wall blocks it as
// well as a low beam does.
bool ClearLine(const BlockMap& map, float x, float z, float dx, float dz) {
    for (float h : {0.2f, 1.0f, 1.8f}) {
        if (SegmentHitsBlock(map, Vector3{x, h, z}, Vector3{x + dx, h, z + dz})) return false;
    }
    return true;
}

// Room to walk forward and to step right: what a player does first.
bool RoomToMove(const BlockMap& map, float x, float z, float yaw) {
    // Yaw 0 looks along +z with +x to the right; a quarter turn (pi / 2) looks along +x with -z to
    // the right.
    const float fx = std::sin(yaw), fz = std::cos(yaw);
    const float rx = std::cos(yaw), rz = -std::sin(yaw);
    if (!ClearLine(map, x, z, fx * Ahead, fz * Ahead)) return false;
    // Checks the start, 2.5 units ahead and 5 units ahead, since the side step may come at any
    // point of the walk.
    for (float along : {0.0f, Ahead * 0.5f, Ahead}) {
        const float ax = x + fx * along, az = z + fz * along;
        if (!IsOpenGroundSpot(map, ax, az)) return false;
        if (!ClearLine(map, ax, az, rx * Aside, rz * Aside)) return false;
    }
    return true;
}

// A spot at exactly the given distance is far enough, and an empty list passes.
bool FarFrom(const std::vector<Spot>& spots, float x, float z, float distance) {
    for (const Spot& s : spots) {
        if (std::hypot(s.x - x, s.z - z) < distance) return false;
    }
    return true;
}

// Six spawns for the team at the low (end 0) or high end of the long axis,
// from the end wall inwards, nearest the middle line first.
std::vector<Spot> FindSpawns(const BlockMap& map, const Interior& in, int end, float yaw,
                             const std::vector<Spot>& taken) {
    std::vector<Spot> found;
    const float length = in.alongZ ? in.z1 - in.z0 : in.x1 - in.x0;
    const float lateralMid = in.alongZ ? (in.x0 + in.x1) * 0.5f : (in.z0 + in.z1) * 0.5f;
    const float lateralHalf = (in.alongZ ? in.x1 - in.x0 : in.z1 - in.z0) * 0.5f - Elbow;
    // Each team searches no deeper than 40% of the length from its own end, which leaves at least
    // the middle fifth between the two.
    for (float d = 1.0f; d < length * 0.4f; d += Grid) {
        const float along =
            end == 0 ? (in.alongZ ? in.z0 : in.x0) + d : (in.alongZ ? in.z1 : in.x1) - d;
        for (int k = 0; k * Grid <= lateralHalf * 2; ++k) {
            // 0, +0.5, -0.5, +1, -1, ...
            const float off = (k % 2 ? 1 : -1) * ((k + 1) / 2) * Grid;
            // The loop's bound can overshoot by one step: with lateralHalf 9.4, k reaches 37,
            // whose offset of 9.5 is skipped here.
            if (std::fabs(off) > lateralHalf) continue;
            const float x = in.alongZ ? lateralMid + off : along;
            const float z = in.alongZ ? along : lateralMid + off;
            if (!IsOpenGroundSpot(map, x, z) || !RoomToMove(map, x, z, yaw)) continue;
            // Spawns keep their distance from this team's earlier ones and from the other team's.
            if (!FarFrom(found, x, z, SampleSpawnSpacing) ||
                !FarFrom(taken, x, z, SampleSpawnSpacing))
                continue;
            found.push_back({x, z});
            // A shorter list means the search ran out of room; BuildMapPoints then gives up on the
            // map.
            if (found.size() == SampleSpawnsPerTeam) return found;
        }
    }
    return found;
}

// Open spots scattered over the arena, away from the spawns and each other.
std::vector<Spot> FindItemSpots(const BlockMap& map, const Interior& in, int count,
                                const std::vector<Spot>& spawns, uint32_t seed) {
    std::vector<Spot> found;
    Noise n(seed);
    // The limit on tries ends the search in a crowded arena, so fewer than count spots may come
    // back.
    for (int tries = 0; tries < 4000 && static_cast<int>(found.size()) < count; ++tries) {
        // On the half-unit grid, so the file units are whole numbers.
        const float x = std::round((in.x0 + 1 + n.Unit() * (in.x1 - in.x0 - 2)) / Grid) * Grid;
        // Rounding example: 3.3 / 0.5 = 6.6 becomes 7, so the spot lies at 3.5, or 35 in the file.
        const float z = std::round((in.z0 + 1 + n.Unit() * (in.z1 - in.z0 - 2)) / Grid) * Grid;
        if (!IsOpenGroundSpot(map, x, z)) continue;
        if (!FarFrom(spawns, x, z, ItemFromSpawn) || !FarFrom(found, x, z, ItemSpacing)) continue;
        found.push_back({x, z});
    }
    return found;
}

// A path from the team's end towards the middle, each point in sight of the
// one before.
std::vector<Spot> FindPath(const BlockMap& map, const Interior& in, int end, Spot from) {
    std::vector<Spot> path;
    Spot last = from;
    const float length = in.alongZ ? in.z1 - in.z0 : in.x1 - in.x0;
    const float lateralMid = in.alongZ ? (in.x0 + in.x1) * 0.5f : (in.z0 + in.z1) * 0.5f;
    for (int w = 0; w < WaypointsPerTeam; ++w) {
        // The rows lie at 15%, 27% and 39% of the length, so both paths stop short of the middle.
        // In a 40-unit arena that is 6, 10.8 and 15.6 units from the end wall.
        const float d = length * (0.15f + 0.12f * w);
        const float along =
            end == 0 ? (in.alongZ ? in.z0 : in.x0) + d : (in.alongZ ? in.z1 : in.x1) - d;
        // Tries offsets from the middle line outwards, up to 20 units to either side. Offsets
        // beyond the arena need no check of their own, as they find no open ground.
        for (int k = 0; k < 80; ++k) {
            const float off = (k % 2 ? 1 : -1) * ((k + 1) / 2) * Grid;
            const float x = in.alongZ ? lateralMid + off : along;
            const float z = in.alongZ ? along : lateralMid + off;
            if (!IsOpenGroundSpot(map, x, z)) continue;
            // Sight is measured from the last accepted point, at first the spawn, so a walker can
            // go straight from one to the next.
            if (!ClearLine(map, last.x, last.z, x - last.x, z - last.z)) continue;
            path.push_back({x, z});
            // A row without a usable spot is passed over and last stays where it was; the path can
            // therefore have anything from no points to three.
            last = {x, z};
            break;
        }
    }
    return path;
}

// Positions are scaled by ten to file units while yaw stays in radians. The last four values are
// narrowed to signed bytes, so ids and types must stay within 127.
PointRecord Point(Spot s, float y, float yaw, int kind, int p1, int p2, int id) {
    return PointRecord{s.x * 10.0f,
                       y * 10.0f,
                       s.z * 10.0f,
                       yaw,
                       static_cast<int8_t>(kind),
                       static_cast<int8_t>(p1),
                       static_cast<int8_t>(p2),
                       static_cast<int8_t>(id)};
}

// Needs an exact match of the folder name; -1 makes the callers return an empty result.
int PlanIndex(const char* folder) {
    for (int i = 0; i < static_cast<int>(std::size(Plans)); ++i)
        if (std::strcmp(Plans[i].folder, folder) == 0) return i;
    return -1;
}

// Ids of the points that others refer to.
constexpr int InfoId = 1;       // 1-3 red, 4-6 blue
// The ids of one team's waypoints are consecutive, so WaypointsPerTeam must stay 3 for the ranges
// given here.
constexpr int WaypointId = 10;  // 10-12 red, 13-15 blue
constexpr int WeaponPointId = 30;
constexpr int ArticlePointId = 60;

}  // namespace

void LayoutToBlockMap(const MapLayout& layout, BlockMap& map) {
    map.blockCount = 0;
    for (const MapBlock& from : layout.blocks) {
        // Blocks beyond the engine's capacity are left out rather than written past the array.
        if (map.blockCount == MaxBlocks) break;
        Block& to = map.blocks[map.blockCount++];
        std::copy(std::begin(from.x), std::end(from.x), to.x);
        std::copy(std::begin(from.y), std::end(from.y), to.y);
        std::copy(std::begin(from.z), std::end(from.z), to.z);
        std::copy(std::begin(from.u), std::end(from.u), to.u);
        std::copy(std::begin(from.v), std::end(from.v), to.v);
        std::copy(std::begin(from.texture), std::end(from.texture), to.texture);
        to.reserved = 0;
    }
    // Must follow the copying: IsOpenGroundSpot reads the face normals of the finished map.
    ComputeBlockGeometry(map);
}

// A spot is open when a probe straight down from ProbeTop lands on level ground at y = 0 and a
// body standing there touches no block.
bool IsOpenGroundSpot(const BlockMap& map, float x, float z) {
    // Rules out a probe that would start inside a block, where the first face hit would say
    // nothing about the floor.
    if (IsPointInBlock(map, x, ProbeTop, z)) return false;
    Vector3 hit;
    const int face =
        SegmentNearestBlockHit(map, Vector3{x, ProbeTop, z}, Vector3{x, -0.5f, z}, &hit);
    if (face < 0 || std::fabs(hit.y) > FloorSlack) return false;
    // The hit number combines block and face: with six faces per block, 13 is face 1 of block 2. A
    // normal with y of at least 0.9 leans less than about 26 degrees.
    if (map.faceNormal[face / BlockFaceCount][face % BlockFaceCount].y < 0.9f) return false;
    const float around[5][2] = {{0, 0}, {Elbow, 0}, {-Elbow, 0}, {0, Elbow}, {0, -Elbow}};
    // Samples the middle and four points around it at six heights, from just above the floor to
    // 2.0, still below ProbeTop.
    for (float h : {0.1f, 0.5f, 0.9f, 1.3f, 1.7f, 2.0f}) {
        for (const auto& d : around)
            if (IsPointInBlock(map, x + d[0], h, z + d[1])) return false;
    }
    return true;
}

// Returns the records in the order human infos, waypoints, spawns, weapons, articles. The result
// is empty for an unknown folder or when either team lacks its full set of spawns; missing
// waypoints or items only shorten it.
std::vector<PointRecord> BuildMapPoints(const char* folder, const MapLayout& layout) {
    const int plan = PlanIndex(folder);
    if (plan < 0) return {};
    auto map = std::make_unique<BlockMap>();
    LayoutToBlockMap(layout, *map);
    const Interior in = InteriorOf(*map);
    // Each team faces the other end.
    const float yaws[2] = {in.alongZ ? 0.0f : 1.5707964f, in.alongZ ? 3.1415927f : -1.5707964f};

    std::vector<Spot> spawns[2];
    // Holds the spawns of both teams: the second team's search avoids the first's, and the items
    // avoid them all.
    std::vector<Spot> all;
    for (int team = 0; team < 2; ++team) {
        spawns[team] = FindSpawns(*map, in, team, yaws[team], all);
        if (spawns[team].size() != SampleSpawnsPerTeam) return {};
        all.insert(all.end(), spawns[team].begin(), spawns[team].end());
    }

    std::vector<PointRecord> points;
    for (int team = 0; team < 2; ++team) {
        const int* pool = team == 0 ? RedTypes : BlueTypes;
        for (int k = 0; k < 3; ++k) {
            // Steps of two through six entries give three different types. Plan 2 for blue picks
            // entries 3, 5 and 1, which are types 9, 39 and 1.
            const int type = pool[(plan + k * 2 + team) % 6];
            points.push_back(
                Point({0, 0}, 0, 0, PointHumanInfo, type, team, InfoId + team * 3 + k));
        }
    }
    // -1 marks a team without a path.
    int firstWaypoint[2] = {-1, -1};
    for (int team = 0; team < 2; ++team) {
        const std::vector<Spot> path = FindPath(*map, in, team, spawns[team][0]);
        const int first = WaypointId + team * WaypointsPerTeam;
        for (size_t w = 0; w < path.size(); ++w) {
            // The last waypoint leads back to the first, so the path is a loop: blue's 13, 14, 15
            // and then 13 again. A single waypoint names itself.
            const int next = first + static_cast<int>((w + 1) % path.size());
            points.push_back(
                Point(path[w], 0, yaws[team], PointWaypoint, 0, next, first + static_cast<int>(w)));
        }
        if (!path.empty()) firstWaypoint[team] = first;
    }
    for (int team = 0; team < 2; ++team) {
        // The team's three infos are dealt out in turn, so spawns 0 and 3 share the first one.
        for (int k = 0; k < SampleSpawnsPerTeam; ++k) {
            // Without a path a spawn names its own info point, which is harmless.
            const int info = InfoId + team * 3 + k % 3;
            const int path = firstWaypoint[team] >= 0 ? firstWaypoint[team] : info;
            points.push_back(Point(spawns[team][k], 0, yaws[team], PointHumanSpawn, info, path, 0));
        }
    }

    const std::vector<Spot> items =
        FindItemSpots(*map, in, WeaponsPerMap + ArticlesPerMap, all, 700 + plan);
    const GameTables& tables = OnlineTables();
    // The first eight spots get weapons and the rest articles, so when spots are short the
    // articles are lost first.
    for (size_t i = 0; i < items.size(); ++i) {
        const int k = static_cast<int>(i);
        if (k < WeaponsPerMap) {
            // Eight neighbours in a ring of 18 are all different. Plan 4 starts at entry 12 and
            // wraps round: weapons 14, 17, 18, 19, 20, 21, 1 and 2.
            const int weapon = GroundWeapons[(plan * 3 + k) % std::size(GroundWeapons)];
            // Three magazines, capped at what one unsigned byte holds. The record's field is
            // signed, so 180 rounds are stored as -76 with the same bits, and a reader has to
            // convert back.
            const int rounds = std::min(255, 3 * tables.weaponSpec[weapon].magazine);
            // Dropped from a little above the floor, it settles in the first frames.
            points.push_back(Point(items[i], 0.3f, k * 0.7f, PointWeapon, weapon,
                                   static_cast<int8_t>(static_cast<uint8_t>(rounds)),
                                   WeaponPointId + k));
        } else {
            const int a = k - WeaponsPerMap;
            // Four neighbours in a ring of eight, so one map gets four different kinds.
            const int kind = ArticleKinds[(plan + a) % std::size(ArticleKinds)];
            points.push_back(
                Point(items[i], 1.0f, a * 1.3f, PointArticle, kind, 1, ArticlePointId + a));
        }
    }
    return points;
}

// Fills each line with as many whole words as fit in BriefingLineBytes, not counting the line end.
// A longer word is not split but gets a line of its own, and an empty text gives one blank line.
std::string WrapBriefingText(const std::string& text) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The extra 1 is the space that would join the word to the line.
        if (!line.empty() && line.size() + 1 + word.size() > BriefingLineBytes) {
            out += line + "\r\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    // The last line is still pending when the words run out.
    return out + line + "\r\n";
}

// The file starts with the folder name, a line with "!" and the sky number, for map3 "map3", "!"
// and "5"; the wrapped texts follow. The sky must be a single digit, as it is made by adding to
// '0'.
std::string BriefingFile(const char* folder) {
    const int plan = PlanIndex(folder);
    if (plan < 0) return {};
    const ArenaPlan& p = Plans[plan];
    return std::string(p.folder) + "\r\n!\r\n" + static_cast<char>('0' + p.sky) + "\r\n" +
           WrapBriefingText(p.text) +
           WrapBriefingText("Team death match: the last team standing wins the round.");
}
