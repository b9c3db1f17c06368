// Event chains and messages of the sample missions.
#include "tools/sample_data/mission_scripts.h"

#include <cstring>

#include "engine/map/point_data.h"

namespace {

// Ids after a chain's head count up from here through all chains of one mission. Ids are stored as
// int8_t, so they must stay below NoPointId. The rescue mission goes highest: the message chain
// takes 80 and 81, its own chain 82 to 85.
constexpr int FirstEventId = 80;
// An id no point has: the last event of a chain ends it.
constexpr int NoPointId = 127;
// Indexed by chain number. Each head has a fixed id, while the later events of a chain take theirs
// from the running counter.
constexpr int HeadIds[3] = {-100, -110, -120};
constexpr int WeaponCaseId = 15;

// The kind decides how param1 is read. `at` is borrowed and read only while Chain runs.
struct Event {
    int kind;
    int param1;                       // a subject's id, seconds or a message line
    const PointRecord* at = nullptr;  // the target place of an arrival or delivery
};

// The Japanese fields hold CP932 bytes and share one message line, joined by a space. An empty
// goal marks a kind that has no message file.
struct Lines {
    const char* goal;
    const char* japanese;
    const char* japaneseMore;
    const char* done;
};

// CP932 bytes.
const Lines KindLines[] = {
    {"", "", "", ""},  // demo
    {"", "", "", ""},  // training has its own file
    {"Clear the area of every enemy.", "\x93\x47\x82\xF0\x91\x53\x82\xC4\x93\x7C\x82\xB9\x81\x42",
     "\x91\x53\x96\xC5\x82\xB3\x82\xB9\x82\xEA\x82\xCE\x94\x43\x96\xB1\x8A\xAE\x97\xB9\x81\x42",
     "Area clear."},
    {"Keep our man alive until help comes.",
     "\x96\xA1\x95\xFB\x82\xF0\x8E\xE7\x82\xE8\x94\xB2\x82\xAF\x81\x42",
     "\x8E\x9E\x8A\xD4\x82\xDC\x82\xC5\x8E\x9D\x82\xBF\x82\xB1\x82\xBD\x82\xA6\x82\xEB\x81\x42",
     "Help has arrived."},
    {"Find the target and take him out.", "\x96\xDA\x95\x57\x82\xF0\x93\x7C\x82\xB9\x81\x42",
     "\x96\xDA\x95\x57\x82\xCD\x89\x9C\x82\xC9\x82\xA2\x82\xE9\x81\x42", "Target down."},
    {"Reach the hostage at the far end.",
     "\x90\x6C\x8E\xBF\x82\xF0\x8B\x7E\x8F\x6F\x82\xB9\x82\xE6\x81\x42",
     "\x90\x6C\x8E\xBF\x82\xCC\x82\xE0\x82\xC6\x82\xD6\x8B\x7D\x82\xB0\x81\x42",
     "The hostage is with us."},
    {"Take the enemy's end of the map.",
     "\x93\x47\x90\x77\x82\xF0\x90\xE8\x8B\x92\x82\xB9\x82\xE6\x81\x42",
     "\x89\x9C\x82\xCC\x92\x6E\x93\x5F\x82\xDC\x82\xC5\x90\x69\x82\xDF\x81\x42", "Position taken."},
    {"Destroy the marked supplies.",
     "\x96\xDA\x95\x57\x95\xA8\x82\xF0\x94\x6A\x89\xF3\x82\xB9\x82\xE6\x81\x42",
     "\x94\xA0\x82\xF0\x8C\x82\x82\xBF\x89\xF3\x82\xB9\x81\x42", "Supplies destroyed."},
    {"Pick up the case and carry it out.",
     "\x83\x50\x81\x5B\x83\x58\x82\xF0\x89\x5E\x82\xD1\x8F\x6F\x82\xB9\x81\x42",
     "\x8F\x6F\x8C\xFB\x82\xDC\x82\xC5\x93\xCD\x82\xAF\x82\xEB\x81\x42", "The case is out."},
};

// Appends event points to the caller's vector. Adding may reallocate it, so pointers into the
// vector must not be used once a chain has been added.
class Script {
  public:
    explicit Script(std::vector<PointRecord>& points) : points_(points) {}

    // A chain of events, each moving on to the next; the last ends it.
    void Chain(int chain, const std::vector<Event>& events) {
        // All ids are settled first, because each record names its successor. The message chain
        // gets ids -120, 80, 81 and the links 80, 81, 127.
        std::vector<int> ids;
        for (size_t i = 0; i < events.size(); ++i)
            ids.push_back(i == 0 ? HeadIds[chain] : nextId_++);
        for (size_t i = 0; i < events.size(); ++i) {
            const Event& e = events[i];
            const int next = i + 1 < events.size() ? ids[i + 1] : NoPointId;
            PointRecord p{0,
                          0,
                          0,
                          0,
                          static_cast<int8_t>(e.kind),
                          static_cast<int8_t>(e.param1),
                          static_cast<int8_t>(next),
                          static_cast<int8_t>(ids[i])};
            // Events without a place keep the zero position.
            if (e.at) {
                p.x = e.at->x;
                p.y = e.at->y;
                p.z = e.at->z;
            }
            points_.push_back(p);
        }
    }

  private:
    std::vector<PointRecord>& points_;
    int nextId_ = FirstEventId;
};

// The first record with this id decides. A missing one gives -1, which callers comparing with 0
// treat as an enemy.
int TeamOf(const std::vector<PointRecord>& points, int infoId) {
    for (const PointRecord& p : points)
        if (p.kind == PointHumanInfo && p.id == infoId) return p.param2;
    return -1;
}

bool IsSpawn(const PointRecord& p) {
    return p.kind == PointHumanSpawn || p.kind == PointHumanSpawnOneWeapon;
}

}  // namespace

// Compares every prefix and keeps the longest match, whatever the table's order: "def1" matches
// both "de" and "def" and becomes Defence. A name that matches none stays Demo.
MissionKind MissionKindOf(const char* base) {
    struct Prefix {
        const char* text;
        MissionKind kind;
    };
    const Prefix prefixes[] = {
        {"demo", MissionKind::Demo},   {"op", MissionKind::Demo},
        {"tr", MissionKind::Training}, {"ext", MissionKind::Extermination},
        {"def", MissionKind::Defence}, {"kt", MissionKind::KillTarget},
        {"re", MissionKind::Rescue},   {"cap", MissionKind::Capture},
        {"de", MissionKind::Destroy},  {"esc", MissionKind::Escape},
    };
    // "def" before "de": the longer prefix wins.
    MissionKind best = MissionKind::Demo;
    size_t bestLength = 0;
    for (const Prefix& p : prefixes) {
        const size_t n = std::strlen(p.text);
        if (n > bestLength && std::strncmp(base, p.text, n) == 0) {
            best = p.kind;
            bestLength = n;
        }
    }
    return best;
}

// Picks its subjects from the points already present, then appends chains that refer to them by id
// or position. If a needed point is missing, the points stay unchanged.
void AddMissionEvents(std::vector<PointRecord>& points, MissionKind kind) {
    if (kind == MissionKind::Demo || kind == MissionKind::Training) return;
    const PointRecord *ally = nullptr, *firstEnemy = nullptr, *lastEnemy = nullptr;
    const PointRecord *article = nullptr, *enemyWaypoint = nullptr;
    PointRecord* weapon = nullptr;
    for (PointRecord& p : points) {
        // Id 0 is the player's own spawn and must become neither the ally nor a target.
        if (IsSpawn(p) && p.id != 0) {
            if (TeamOf(points, p.param1) == 0) {
                if (!ally) ally = &p;
            } else {
                if (!firstEnemy) firstEnemy = &p;
                // Overwritten by each enemy, so it ends on the last in file order; with a single
                // enemy it equals firstEnemy.
                lastEnemy = &p;
            }
        }
        if (p.kind == PointArticle && !article) article = &p;
        // Waypoints from 13 up belong to the enemies' path; lower ids are the player's side's.
        if (p.kind == PointWaypoint && !enemyWaypoint && p.id >= 13) enemyWaypoint = &p;
        if (p.kind == PointWeapon && !weapon) weapon = &p;
    }
    // lastEnemy needs no test because it is set together with firstEnemy. A missing enemy waypoint
    // is allowed and becomes NoPointId below.
    if (!ally || !firstEnemy || !article || !weapon) return;
    // Copies: the chains below add points and move the vector.
    const PointRecord allyAt = *ally, bossAt = *firstEnemy, hostageAt = *lastEnemy;
    const int articleId = article->id;
    const int waypointId = enemyWaypoint ? enemyWaypoint->id : NoPointId;
    // Must come before the first chain, since `weapon` still points into the vector.
    if (kind == MissionKind::Escape) {
        weapon->param1 = WeaponCaseId;
        weapon->param2 = 1;
    }
    Script s(points);
    // Every mission: its goal, a moment later the Japanese line.
    s.Chain(2, {{18, 0}, {17, 4}, {18, 1}});
    // Chain 2 is taken by the messages, so the goals use 0 and 1. Event 18 with param1 2 shows the
    // "done" line, third in the message file.
    switch (kind) {
        case MissionKind::Extermination:
            s.Chain(0, {{17, 300}, {11, 0}});
            break;
        case MissionKind::Defence:
            s.Chain(0, {{12, allyAt.id}, {11, 0}});
            s.Chain(1, {{17, 90}, {18, 2}, {10, 0}});
            break;
        case MissionKind::KillTarget:
            s.Chain(0, {{12, bossAt.id}, {18, 2}, {10, 0}});
            break;
        case MissionKind::Rescue:
            // The last enemy's spawn serves as the hostage, giving both the place to reach and the
            // id used later in the chain.
            s.Chain(0,
                    {{13, 0, &hostageAt}, {14, waypointId}, {19, hostageAt.id}, {18, 2}, {10, 0}});
            break;
        case MissionKind::Capture:
            s.Chain(0, {{13, 0, &bossAt}, {18, 2}, {10, 0}});
            break;
        case MissionKind::Destroy:
            s.Chain(0, {{15, articleId}, {18, 2}, {10, 0}});
            break;
        case MissionKind::Escape:
            s.Chain(0, {{16, 0, &bossAt}, {18, 2}, {10, 0}});
            s.Chain(1, {{17, 300}, {11, 0}});
            break;
        default:
            break;
    }
}

// Line order matters: event 18 picks a line by its number from 0, so goal, Japanese and done must
// stay 0, 1 and 2.
std::string MissionMessageFile(MissionKind kind) {
    const Lines& l = KindLines[static_cast<int>(kind)];
    if (l.goal[0] == 0) return {};
    return std::string(l.goal) + "\r\n" + l.japanese + " " + l.japaneseMore + "\r\n" + l.done +
           "\r\n" +
           "Radio check: keep your head down, watch the corners and count your rounds before "
           "every door.\r\n";
}

// Only the first Japanese sentence is used. Kinds without one give an empty string, not a blank
// line.
std::string JapaneseBriefingLine(MissionKind kind) {
    const Lines& l = KindLines[static_cast<int>(kind)];
    return l.japanese[0] ? std::string(l.japanese) + "\r\n" : std::string();
}
