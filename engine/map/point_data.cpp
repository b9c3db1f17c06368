// Reading point data and resolving its references.
#include "engine/map/point_data.h"

#include "data/article_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/shell_state.h"
#include "engine/util/file_prefix.h"
#include "engine/util/message_box_format.h"
#include "platform/byte_reader.h"

namespace {

// Turns the bytes of a point file into a PointTable and decides which of its points may be placed.
// LoadPointData reads a bounded prefix of the file and hands it to DecodePointData, which decodes
// every kept record before resolving references, because a reference may name a point further on
// in the file. From then on a resolved parameter is an index into table.points, while a bit in
// unresolved marks one that still holds its raw value. The spawn tests follow those indices, so
// they are meaningful only on a resolved table.
void DecodePoint(ByteReader& in, MapPoint& point) {
    point.x = in.F32() * 0.1f;
    point.y = in.F32() * 0.1f;
    point.z = in.F32() * 0.1f;
    point.r = in.F32();
    point.kind = in.I8();
    point.param1 = in.I8();
    point.param2 = in.I8();
    point.id = in.I8();
    point.unresolved = 0;
}

bool IsSpawnKind(int kind) {
    return kind == PointHumanSpawn || kind == PointHumanSpawnOneWeapon;
}

// The index of the first point whose id is `id`, or -1.
int FindPointById(const PointTable& table, int id) {
    // Scanning from the front makes the lowest index win when several points share an id.
    for (int i = 0; i < table.pointCount; ++i)
        if (table.points[i].id == id) return i;
    return -1;
}

bool IsPointIndex(const PointTable& table, int index) {
    return index >= 0 && index < table.pointCount;
}

}  // namespace

bool DecodePointData(const uint8_t* bytes, std::size_t size, PointTable& table) {
    if (!DecodePointRecords(bytes, size, table, MaxPoints)) return false;
    ResolvePointReferences(table);
    return true;
}

bool DecodePointRecords(const uint8_t* bytes, std::size_t size, PointTable& table, int maxPoints) {
    // Emptied first, so every early return leaves no points; the real count is stored only after
    // all reads have succeeded.
    table.pointCount = 0;
    if (maxPoints > PointTableCapacity) maxPoints = PointTableCapacity;
    if (maxPoints < 0) maxPoints = 0;
    ByteReader in(bytes, size);
    if (!in.Has(PointHeaderSize)) return false;
    const int count = in.I16();
    // A negative count places nothing, like a count of 0.
    if (count <= 0) return true;
    // A file cut short keeps its whole records.
    const std::size_t inFile = in.Remaining() / PointRecordSize;
    // With a count of 200, maxPoints 130 and 50 whole records in the file, n becomes 130 here and
    // 50 after the next test.
    std::size_t n = static_cast<std::size_t>(count < maxPoints ? count : maxPoints);
    if (n > inFile) n = inFile;
    for (std::size_t i = 0; i < n; ++i)
        DecodePoint(in, table.points[i]);
    if (!in.Ok()) return false;
    table.pointCount = static_cast<int32_t>(n);
    return true;
}

int LoadPointData(PointTable& table, ShellState& shell, const char* directory, const char* name) {
    const std::string path = std::string(directory) + name;
    std::vector<uint8_t> bytes;
    if (ReadFilePrefix(path.c_str(), MaxPointFileRead, bytes) &&
        DecodePointData(bytes.data(), bytes.size(), table))
        return 1;
    // A failed read never reaches the decoder, so points from an earlier load would otherwise
    // remain.
    table.pointCount = 0;
    MessageBoxFormat("error", "point data open failed");
    shell.running = 0;
    return 0;
}

// Run this once per decoded table: a second pass would look up the new indices as if they were
// ids.
void ResolvePointReferences(PointTable& table) {
    // In file order: a reference is looked up among the ids, which resolving
    // never changes.
    for (int i = 0; i < table.pointCount; ++i) {
        MapPoint& p = table.points[i];
        if (IsSpawnKind(p.kind)) {
            ResolvePointReference(table, p, p.param1, UnresolvedParam1);
            ResolvePointReference(table, p, p.param2, UnresolvedParam2);
        } else if (p.kind == PointWaypoint) {
            // A waypoint's param1 is a mode, not a reference, so it must not be looked up.
            ResolvePointReference(table, p, p.param2, UnresolvedParam2);
        }
    }
}

void ResolvePointReference(const PointTable& table, MapPoint& point, int16_t& param, uint8_t bit) {
    const int index = FindPointById(table, param);
    if (index < 0)
        point.unresolved |= bit;
    else
        param = static_cast<int16_t>(index);
}

bool IsPlaceableSpawn(const PointTable& table, const MapPoint& point) {
    return IsPlaceableSpawnFor(table, point, OnlineTeamCount);
}

bool IsPlaceableSpawnFor(const PointTable& table, const MapPoint& point, int teamCount) {
    // Only the info reference is used as an index; a path reference that
    // names no point keeps its raw value and the human is still placed.
    if (!IsSpawnKind(point.kind) || (point.unresolved & UnresolvedParam1) != 0) return false;
    // A clear unresolved bit does not prove a valid index, since DecodePoint also leaves it clear
    // before any resolving.
    if (!IsPointIndex(table, point.param1)) return false;
    const MapPoint& info = table.points[point.param1];
    return info.kind == PointHumanInfo && IsHumanType(info.param1) && info.param2 >= 0 &&
           info.param2 < teamCount;
}

bool IsPlaceableWeapon(const MapPoint& point) {
    return point.kind == PointWeapon && point.param1 > WeaponNone && IsWeaponId(point.param1);
}

bool IsPlaceableArticle(const MapPoint& point) {
    return IsPlaceableArticleFor(point, OnlineArticleTable());
}

bool IsPlaceableArticleFor(const MapPoint& point, const ArticleTable& articles) {
    return point.kind == PointArticle && articles.Has(point.param1);
}

// Does no checking of its own: param1 must already be a valid index, which IsPlaceableSpawn or
// IsPlaceableSpawnFor establishes.
const MapPoint& SpawnInfoPoint(const PointTable& table, const MapPoint& spawn) {
    return table.points[spawn.param1];
}
