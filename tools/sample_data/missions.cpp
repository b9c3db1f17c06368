// The sample missions.
#include "tools/sample_data/missions.h"

#include <cstring>
#include <filesystem>
#include <iterator>

#include "data/mission_table.h"
#include "engine/map/point_data.h"
#include "tools/sample_data/bd1_writer.h"
#include "tools/sample_data/byte_writer.h"
#include "tools/sample_data/image_writer.h"
#include "tools/sample_data/map_points.h"
#include "tools/sample_data/mission_bots.h"
#include "tools/sample_data/mission_scripts.h"

namespace {

struct StandIn {
    const char* folder;
    const char* arena;
};

// Mission folders that the online map table does not use.
constexpr StandIn StandIns[] = {
    {"map4", "map4d"}, {"map6", "map12"}, {"map7", "map7d"}, {"map8", "map1"}, {"map11", "map15"},
};

constexpr int FirstComputerSpawnId = 100;
constexpr char TrainingFolder[] = "map0";
// Ids of the points that others refer to (the arenas use 1 to 6 for their
// info points, 10 to 15 for paths, 30 and up for weapons, 60 and up for
// articles).
constexpr int ZombieInfoId = 7;
constexpr int FirstEventId = 80;
// The offline human types that are zombies; they hold no weapon.
constexpr int ZombieTypes[] = {29, 30, 31, 32};
// Every fourth mission has zombies among its enemies.
constexpr int ZombieRowEvery = 4;
constexpr int8_t WaypointWait = 2;

PointRecord Record(float x, float y, float z, float r, int kind, int p1, int p2, int id) {
    return PointRecord{x,
                       y,
                       z,
                       r,
                       static_cast<int8_t>(kind),
                       static_cast<int8_t>(p1),
                       static_cast<int8_t>(p2),
                       static_cast<int8_t>(id)};
}

}  // namespace

// The training yard (file units): the player at the south end facing north,
// a marker five units ahead to walk to, and one enemy in the pen beyond it,
// in the line of fire. Its chains: a message, the arrival at the marker,
// another message and the win; and a timer that loses.
std::vector<PointRecord> TrainingYardPoints(int timerSeconds) {
    constexpr float South = -150, Marker = -100;
    constexpr int PlayerInfo = 1, EnemyInfo = 2, EnemyPost = 10;
    // A rifle for the player; the enemy's hands hold only a punch.
    constexpr int PlayerType = 9, EnemyType = 15;
    return {
        Record(0, 0, 0, 0, PointHumanInfo, PlayerType, 0, PlayerInfo),
        Record(0, 0, 0, 0, PointHumanInfo, EnemyType, 1, EnemyInfo),
        Record(0, 0, 0, 3.1415927f, PointWaypoint, WaypointWait, EnemyPost, EnemyPost),
        Record(0, 0, South, 0, PointHumanSpawn, PlayerInfo, PlayerInfo, 0),
        Record(0, 0, 0, 3.1415927f, PointHumanSpawn, EnemyInfo, EnemyPost, FirstComputerSpawnId),
        Record(30, 3, South, 0, PointWeapon, 19, 40, 30),
        Record(-30, 3, South, 0, PointRandomWeapon, 14, 20, 31),
        Record(40, 10, South + 30, 0, PointArticle, 8, 1, 60),
        // Chain 0: message 0 -> arrival of the player at the marker ->
        // message 1 -> win.
        Record(0, 0, 0, 0, 18, 0, FirstEventId, -100),
        Record(0, 0, Marker, 0, 13, 0, FirstEventId + 1, FirstEventId),
        Record(0, 0, 0, 0, 18, 1, FirstEventId + 2, FirstEventId + 1),
        Record(0, 0, 0, 0, 10, 0, 0, FirstEventId + 2),
        // Chain 1: the timer, then the mission is lost.
        Record(0, 0, 0, 0, 17, timerSeconds, FirstEventId + 3, -110),
        Record(0, 0, 0, 0, 11, 0, 0, FirstEventId + 3),
    };
}

// Japanese lines in CP932, as the data files carry them.
constexpr char JapaneseWalk[] =
    "\x91\x4F\x95\xFB\x82\xCC\x83\x7D\x81\x5B\x83\x4A\x81\x5B\x82\xDC\x82\xC5\x95\xE0"
    "\x82\xA2\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";
constexpr char JapaneseShoot[] =
    "\x88\xCD\x82\xA2\x82\xCC\x92\x86\x82\xCC\x93\x47\x82\xF0\x8C\x82\x82\xC4\x81\x42";
constexpr char JapaneseDone[] = "\x8C\x50\x97\xFB\x8A\xAE\x97\xB9\x81\x49";

std::string TrainingYardBriefing() {
    return std::string("map9\r\n!\r\n1\r\n") +
           WrapBriefingText(
               "A walled practice yard. Walk to the marker ahead of you; the "
               "target in the pen cannot leave it.") +
           JapaneseWalk + "\r\n" + JapaneseShoot + "\r\n";
}

std::string TrainingYardMessages() {
    return std::string("Walk forward to the marker. ") + JapaneseWalk + "\r\n" +
           "Marker reached: the training is done. " + JapaneseDone + "\r\n" +
           "This yard is for practice only: nothing you do here counts, so try every weapon "
           "you find on the ground.\r\n";
}

namespace {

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

std::vector<PointRecord> OfflinePoints(const std::vector<PointRecord>& arenaPoints, int row) {
    std::vector<PointRecord> points = arenaPoints;
    // Team of each info point, by its id.
    auto teamOf = [&](int infoId) {
        for (const PointRecord& p : points)
            if (p.kind == PointHumanInfo && p.id == infoId) return static_cast<int>(p.param2);
        return -1;
    };
    const bool zombies = row % ZombieRowEvery == ZombieRowEvery - 1;
    if (zombies)
        points.push_back(Record(0, 0, 0, 0, PointHumanInfo,
                                ZombieTypes[row / ZombieRowEvery % std::size(ZombieTypes)], 1,
                                ZombieInfoId));
    bool playerTaken = false, oneWeaponTaken = false;
    int next = FirstComputerSpawnId;
    int enemies = 0;
    for (PointRecord& p : points) {
        if (p.kind != PointHumanSpawn && p.kind != PointHumanSpawnOneWeapon) continue;
        if (!playerTaken && teamOf(p.param1) == 0) {
            p.id = 0;
            playerTaken = true;
            continue;
        }
        p.id = static_cast<int8_t>(next++);
        if (teamOf(p.param1) == 0) continue;
        // Enemies: every other one of a zombie row is a zombie; the last
        // but one spawns with one weapon only.
        if (zombies && enemies % 2 == 1) p.param1 = ZombieInfoId;
        if (!oneWeaponTaken && enemies == SampleSpawnsPerTeam - 2) {
            p.kind = PointHumanSpawnOneWeapon;
            oneWeaponTaken = true;
        }
        ++enemies;
    }
    // Every other weapon on the ground is one of two, drawn at the start.
    int weapons = 0;
    for (PointRecord& p : points) {
        if (p.kind != PointWeapon || weapons++ % 2 == 0) continue;
        p.kind = PointRandomWeapon;
        int other = p.param1 % 20 + 1;
        if (other == 13 || other == 15) ++other;  // no grenade or charge as a rifle's twin
        p.param2 = static_cast<int8_t>(other);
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
    for (int r = 0; r < MissionCount; ++r) {
        const MapEntry& row = MissionTable[r];
        const std::string folder = FolderOf(row.directory);
        const std::string dir = data + "/" + folder;
        const std::string base = dir + "/" + row.baseName;
        if (folder == TrainingFolder) {
            fs::create_directories(dir, ec);
            const std::string briefing = TrainingYardBriefing();
            const std::string messages = TrainingYardMessages();
            ok = WriteBlockData(dir + "/temp.bd1", TrainingYard()) &&
                 WritePointData(base + ".pd1", TrainingYardPoints(60)) &&
                 WriteFileBytes(base + ".txt",
                                std::vector<uint8_t>(briefing.begin(), briefing.end())) &&
                 WriteFileBytes(base + ".msg",
                                std::vector<uint8_t>(messages.begin(), messages.end())) &&
                 ok;
            continue;
        }
        const SampleMap* arena = FindArena(maps, MissionArenaFor(folder.c_str()));
        if (!arena) {
            ok = false;
            continue;
        }
        if (!FindArena(maps, folder.c_str())) {
            fs::create_directories(dir, ec);
            ok = WriteBlockData(dir + "/temp.bd1", arena->layout) && ok;
        }
        const MissionKind kind = MissionKindOf(row.baseName);
        std::vector<PointRecord> points =
            OfflinePoints(BuildMapPoints(arena->folder, arena->layout), r);
        AddBotPlans(points, r);
        AddMissionEvents(points, kind);
        ok = !points.empty() && WritePointData(base + ".pd1", points) && ok;
        const std::string messages = MissionMessageFile(kind);
        if (!messages.empty())
            ok = WriteFileBytes(base + ".msg",
                                std::vector<uint8_t>(messages.begin(), messages.end())) &&
                 ok;
        const std::string briefing = BriefingFile(arena->folder) + JapaneseBriefingLine(kind);
        ok =
            !briefing.empty() &&
            WriteFileBytes(base + ".txt", std::vector<uint8_t>(briefing.begin(), briefing.end())) &&
            ok;
    }
    return ok;
}
