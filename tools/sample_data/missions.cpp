// The sample missions.
#include "tools/sample_data/missions.h"

#include <cstring>
#include <filesystem>

#include "data/mission_table.h"
#include "engine/map/point_data.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/byte_writer.h"
#include "tools/sample_data/image_writer.h"
#include "tools/sample_data/map_points.h"

namespace {

struct StandIn {
    const char* folder;
    const char* arena;
};

// Mission folders that the online map table does not use.
constexpr StandIn StandIns[] = {
    {"map0", "map9"},  {"map4", "map4d"}, {"map6", "map12"},
    {"map7", "map7d"}, {"map8", "map1"},  {"map11", "map15"},
};

constexpr int FirstComputerSpawnId = 100;

// "./data/map5/" -> "map5".
std::string FolderOf(const char* directory) {
    std::string d = directory;
    const std::string prefix = "./data/";
    if (d.compare(0, prefix.size(), prefix) == 0) d.erase(0, prefix.size());
    while (!d.empty() && d.back() == '/')
        d.pop_back();
    return d;
}

const SampleMap* FindArena(const std::vector<SampleMap>& maps, const char* folder) {
    for (const SampleMap& m : maps)
        if (std::strcmp(m.folder, folder) == 0) return &m;
    return nullptr;
}

// A plain picture for the briefing screen: the arena's name is in the text
// beside it.
Image BriefingPicture(int seed) {
    Image img(256, 128);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint32_t g = static_cast<uint32_t>(40 + (x + y + seed * 17) % 60);
            img.At(x, y) = 0xFF000000u | g << 16 | (g + 20) << 8 | (g + 10);
        }
    return img;
}

}  // namespace

const char* MissionArenaFor(const char* folder) {
    for (const StandIn& s : StandIns)
        if (std::strcmp(s.folder, folder) == 0) return s.arena;
    return folder;
}

std::vector<PointRecord> OfflinePoints(const std::vector<PointRecord>& arenaPoints) {
    std::vector<PointRecord> points = arenaPoints;
    // Team of each info point, by its id.
    auto teamOf = [&](int infoId) {
        for (const PointRecord& p : points)
            if (p.kind == PointHumanInfo && p.id == infoId) return static_cast<int>(p.param2);
        return -1;
    };
    bool playerTaken = false;
    int next = FirstComputerSpawnId;
    for (PointRecord& p : points) {
        if (p.kind != PointHumanSpawn && p.kind != PointHumanSpawnOneWeapon) continue;
        if (!playerTaken && teamOf(p.param1) == 0) {
            p.id = 0;
            playerTaken = true;
        } else {
            p.id = static_cast<int8_t>(next++);
        }
    }
    return points;
}

bool WriteMissionData(const std::string& data, const std::vector<SampleMap>& maps) {
    namespace fs = std::filesystem;
    bool ok = true;
    std::error_code ec;
    fs::create_directories(data + "/briefing", ec);
    int seed = 0;
    for (const SampleMap& m : maps)
        ok = WriteBmp(data + "/briefing/" + m.folder + ".jpg", BriefingPicture(seed++)) && ok;
    for (const MapEntry& row : MissionTable) {
        const std::string folder = FolderOf(row.directory);
        const SampleMap* arena = FindArena(maps, MissionArenaFor(folder.c_str()));
        if (!arena) {
            ok = false;
            continue;
        }
        const std::string dir = data + "/" + folder;
        if (!FindArena(maps, folder.c_str())) {
            fs::create_directories(dir, ec);
            ok = WriteBlockData(dir + "/temp.bd1", arena->layout) && ok;
        }
        const std::vector<PointRecord> points =
            OfflinePoints(BuildMapPoints(arena->folder, arena->layout));
        ok = !points.empty() && WritePointData(dir + "/" + row.baseName + ".pd1", points) && ok;
        const std::string briefing = BriefingFile(arena->folder);
        ok = !briefing.empty() &&
             WriteFileBytes(dir + "/" + row.baseName + ".txt",
                            std::vector<uint8_t>(briefing.begin(), briefing.end())) &&
             ok;
    }
    return ok;
}
