// Reading the offline point data.
#include "offline/mission/offline_point_data.h"

#include <vector>

#include "engine/shell_state.h"
#include "engine/util/file_prefix.h"
#include "engine/util/message_box_format.h"

namespace {

// Caps the read at the header plus 200 records, the same limit DecodePointRecords gets below, so
// the two must move together.
constexpr std::size_t MaxOfflinePointFileRead =
    PointHeaderSize + MaxOfflinePoints * PointRecordSize;

bool IsSubjectEvent(int kind) {
    return (kind >= 12 && kind <= 16) || kind == 19;
}

// Here param1 is a plain number and must stay out of the resolving: a timer of 5 seconds would
// otherwise be looked up as the point with id 5.
bool IsNumberEvent(int kind) {
    return kind == 10 || kind == 11 || kind == 17 || kind == 18;
}

}  // namespace

void ResolveOfflinePointReferences(PointTable& table) {
    // The online kinds first; the ids never change while resolving, so the
    // order does not matter.
    ResolvePointReferences(table);
    for (int i = 0; i < table.pointCount; ++i) {
        MapPoint& p = table.points[i];
        if (p.kind == PointRandomBranch || IsSubjectEvent(p.kind)) {
            ResolvePointReference(table, p, p.param1, UnresolvedParam1);
            ResolvePointReference(table, p, p.param2, UnresolvedParam2);
        } else if (IsNumberEvent(p.kind)) {
            ResolvePointReference(table, p, p.param2, UnresolvedParam2);
        }
    }
}

void FindEventChainHeads(const PointTable& table, EventChains& chains) {
    for (int16_t& h : chains.head)
        h = -1;
    // There is no break, so a later point with the same id replaces an earlier one: with id -100
    // at indexes 3 and 7, head[0] ends as 7. This has to run on the ids of the file, before the
    // placement writes slots into the spawn and article points.
    for (int i = 0; i < table.pointCount; ++i)
        for (int k = 0; k < EventChainCount; ++k)
            if (table.points[i].id == EventChainHeadIds[k])
                chains.head[k] = static_cast<int16_t>(i);
    for (int k = 0; k < EventChainCount; ++k)
        chains.current[k] = chains.head[k];
}

bool DecodeOfflinePointData(const uint8_t* bytes, std::size_t size, PointTable& table,
                            EventChains& chains) {
    // Cleared before the decoding, so a false return leaves heads of -1 and timers at 0.
    // FindEventChainHeads does not touch the timers.
    chains = EventChains{};
    if (!DecodePointRecords(bytes, size, table, MaxOfflinePoints)) return false;
    ResolveOfflinePointReferences(table);
    FindEventChainHeads(table, chains);
    return true;
}

std::string MissionMessagePath(const std::string& pointPath) {
    // Without this test the unsigned size() - 3 would wrap round for a short path. With
    // "maps/a.pd1" the first seven characters stay, dot included, and the result is "maps/a.msg".
    if (pointPath.size() < 3) return {};
    return pointPath.substr(0, pointPath.size() - 3) + "msg";
}

int LoadOfflinePointData(PointTable& table, EventChains& chains, ShellState& shell,
                         const char* directory, const char* name, std::string& messagePath) {
    const std::string path = std::string(directory) + name;
    std::vector<uint8_t> bytes;
    messagePath.clear();
    if (ReadFilePrefix(path.c_str(), MaxOfflinePointFileRead, bytes) &&
        DecodeOfflinePointData(bytes.data(), bytes.size(), table, chains)) {
        messagePath = MissionMessagePath(path);
        return 1;
    }
    // A failed read never reaches the decoder, so the table and chains may still hold the previous
    // mission's data and are emptied here.
    table.pointCount = 0;
    chains = EventChains{};
    MessageBoxFormat("error", "point data open failed");
    shell.running = 0;
    return 0;
}
