// The offline mission start.
#include "offline/mission/mission_start.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/map/block_data.h"
#include "engine/shell_state.h"
#include "engine/util/file_prefix.h"
#include "engine/util/message_box_format.h"
#include "engine/world.h"
#include "engine/world/local_controls.h"
#include "engine/world/world_items.h"

namespace {

// Prepares a mission in two stages: LoadBriefing for the briefing screen, then LoadMapWorld for
// the playable world. The briefing leaves the sky number, the probe and night flags and an
// add-on's data paths in World and MissionData, where LoadMapWorld picks them up, so for a mission
// picked from a list it has to run first. LoadMapWorld empties the old world, loads blocks and
// points, and lets PlaceMissionPoints fill the world. Placing also rewrites point ids to the slots
// obtained, which is why ValidatePointRefs follows it. A failed briefing or block load clears
// shell.running.
const MapEntry* CurrentRow(const MissionStartContext& c) {
    const int32_t i = c.game.missionRow;
    return c.missions && i >= 0 && i < c.missionCount ? &c.missions[i] : nullptr;
}

// One picture line from `at`: the position after its "\n" (or the end).
std::size_t ReadPictureLine(const uint8_t* bytes, std::size_t size, std::size_t at,
                            std::string& name) {
    const std::size_t start = at;
    while (at < size && bytes[at] != '\n')
        ++at;
    std::size_t end = at;
    // With CR LF ends, "map1" starting at 0 has its "\n" at 5; the end steps back from 5 to 4 and
    // the return value is 6.
    if (end > start && bytes[end - 1] == '\r') --end;
    std::size_t n = end - start;
    // Only the name is cut; the position returned still lies past the whole line, so the next line
    // is read correctly.
    if (n > BriefingPictureNameChars) n = BriefingPictureNameChars;
    name.assign(reinterpret_cast<const char*>(bytes + start), n);
    // A NUL inside the name would cut the path short; the name ends there.
    name.resize(std::strlen(name.c_str()));
    // Without a "\n" the position is the end of the data, and a second call from there gives an
    // empty name.
    return at < size ? at + 1 : at;
}

void LoadPictureFile(MissionStartContext& c, int slot, const char* path) {
    // The slot may still hold the picture of an earlier briefing, so it is released before the new
    // one goes in.
    ReleaseTextureSlot(c.textures, c.device, slot);
    LoadTextureSlot(c.textures, c.device, slot, path, 0);
}

void LoadBriefingPicture(MissionStartContext& c, int slot, const std::string& name) {
    char path[160];
    std::snprintf(path, sizeof path, "./data/briefing/%s.jpg", name.c_str());
    LoadPictureFile(c, slot, path);
}

// The add-on branch of the briefing: false when its .mif cannot be read.
bool LoadAddonBriefing(MissionStartContext& c) {
    const int32_t i = c.game.missionRow;
    // In this branch missionRow counts in the add-on list and not in the built-in mission table,
    // so it is checked against that list's count.
    if (!c.addons || i < 0 || i >= c.addons->count) return false;
    auto mif = std::make_unique<AddonMission>();
    // ReadMif returns null on success, so any text means failure. The file is read into a
    // temporary, so a bad one leaves the mission's data unchanged.
    if (ReadMif(c.addons->paths[i], *mif)) return false;
    MissionData& m = c.mission;
    std::snprintf(m.addonTitle, sizeof m.addonTitle, "%s", mif->title);
    std::snprintf(m.addonBlockPath, sizeof m.addonBlockPath, "%s", mif->blockPath);
    std::snprintf(m.addonPointPath, sizeof m.addonPointPath, "%s", mif->pointPath);
    c.world.skyNumber = mif->sky;
    // Bit 0 and bit 1 are taken apart: flags 2 gives probe 0 and night 1, flags 3 gives 1 for
    // both.
    m.missionProbeFlag = mif->flags & 1;
    m.missionNight = (mif->flags >> 1) & 1;
    // Without a resource path nothing is released, so the add-on article keeps what the last
    // resource file gave it.
    if (mif->resourcePath[0] && c.addonAssets)
        LoadAddonResources(*c.addonAssets, mif->resourcePath);
    LoadPictureFile(c, TexBriefing1, mif->picture1);
    if (mif->picture2[0]) {
        LoadPictureFile(c, TexBriefing2, mif->picture2);
        // LoadBriefing has set this to 0, so it is 1 only for a briefing with a second picture.
        c.shell.screenFrames = 1;
    }
    // An add-on without text shows none, not the previous briefing's.
    std::snprintf(m.briefingText, sizeof m.briefingText, "%s", mif->briefingText);
    return true;
}

// An add-on's data path as the loaders take it: a folder with its "/" and
// the file name.
void SplitAddonPath(const char* path, std::string& directory, std::string& file) {
    SplitPath(path, &directory, &file);
    // "map/a.bd1" gives "map/" and "a.bd1". A path without a folder gets no "/", which would make
    // it absolute.
    if (!directory.empty()) directory += '/';
}

void PlaceRandomWeapon(World& w, const MapPoint& p) {
    // An even random number takes param1, an odd one param2. The result indexes the weapon table
    // directly, so the point must have passed IsPlaceableRandomWeapon before.
    const int8_t weapon = static_cast<int8_t>(w.random.Next() % 2 == 0 ? p.param1 : p.param2);
    const int magazine = w.Tables().weaponSpec[weapon].magazine;
    AddWorldWeapon(w, p.x, p.y, p.z, p.r, weapon, static_cast<uint8_t>(magazine),
                   static_cast<uint8_t>(magazine * 2), 0.0f, 0.0f, 0.0f);
}

}  // namespace

void DecodeMissionBriefing(const uint8_t* bytes, std::size_t size, BriefingPictures& pictures,
                           int32_t& skyNumber, char (&text)[BriefingTextSize]) {
    // The first call's return value is where the second picture line starts; the second call's is
    // not needed, as DecodeBriefing gets the whole buffer again.
    const std::size_t at = ReadPictureLine(bytes, size, 0, pictures.first);
    ReadPictureLine(bytes, size, at, pictures.second);
    // The sky and text follow the two lines, as in every briefing file.
    DecodeBriefing(bytes, size, skyNumber, text);
}

void LoadBriefing(MissionStartContext& c) {
    ShellState& s = c.shell;
    // screenFrames is saved before it is cleared below, because up to here it holds the list's
    // scroll position.
    s.savedListScroll = s.screenFrames;
    s.screenState = ScreenStateBriefing;
    s.screenFrames = 0;
    if (c.game.addonListShown) {
        if (LoadAddonBriefing(c)) return;
        MessageBoxFormat("error", "briefing data open failed");
        s.running = 0;
        return;
    }
    const MapEntry* row = CurrentRow(c);
    std::vector<uint8_t> bytes;
    if (row) {
        // The parts are joined without a separator, so the row's directory has to end with one.
        const std::string path = std::string(row->directory) + row->baseName + ".txt";
        if (ReadFilePrefix(path.c_str(), MaxBriefingFileRead, bytes)) {
            BriefingPictures pictures;
            DecodeMissionBriefing(bytes.data(), bytes.size(), pictures, c.world.skyNumber,
                                  c.mission.briefingText);
            // The two flags have opposite defaults: the probes are off only for '0', while night
            // is on only for '1'.
            c.mission.missionProbeFlag = row->probeFlag[0] == '0' ? 0 : 1;
            c.mission.missionNight = row->nightFlag[0] == '1' ? 1 : 0;
            LoadBriefingPicture(c, TexBriefing1, pictures.first);
            // Here the whole name must be "!", whereas in a .mif a leading "!" is enough.
            if (pictures.second != "!") {
                LoadBriefingPicture(c, TexBriefing2, pictures.second);
                s.screenFrames = 1;
            }
            return;
        }
    }
    // Both a missing mission row and an unreadable briefing file end up here.
    MessageBoxFormat("error", "briefing data open failed");
    s.running = 0;
}

void PlaceMissionPoints(World& w, PointTable& t, OfflineState& game) {
    for (int i = 0; i < t.pointCount; ++i) {
        MapPoint& p = t.points[i];
        switch (p.kind) {
            case PointHumanSpawn:
            case PointHumanSpawnOneWeapon: {
                int32_t slot = -1;
                // A spawn without valid spawn data is not placed at all, and its slot stays -1.
                if (SpawnInfoIndex(t, p) >= 0) {
                    // A bad path still places the human; it holds its place.
                    MapPoint placed = p;
                    // The checked path index goes into a copy, so the point table keeps the param2
                    // it was loaded with.
                    placed.param2 = static_cast<int16_t>(SpawnPathIndex(t, p));
                    slot = AddSpawnHuman(w, t, placed);
                }
                // In the file, id 0 marks the player's spawn. This must be read before the next
                // statement replaces the id with the slot; if several spawns have id 0, the last
                // one placed becomes the player.
                if (slot >= 0 && p.id == 0) game.playerHuman = slot;
                // A spawn that placed nothing names no human for the events.
                p.id = static_cast<int16_t>(slot);
                break;
            }
            case PointWeapon:
                if (IsPlaceableWeapon(p)) PlaceWeaponPoint(w, p);
                break;
            case PointRandomWeapon:
                if (IsPlaceableRandomWeapon(p)) PlaceRandomWeapon(w, p);
                break;
            case PointArticle:
                // As with the spawns, the id now holds the placed article's result, or -1 when the
                // point cannot be placed.
                p.id = static_cast<int16_t>(IsOfflinePlaceableArticle(p)
                                                ? AddArticle(w, p.x, p.y, p.z, p.r,
                                                             static_cast<int8_t>(p.param1),
                                                             p.param2 != 0 ? 1 : 0)
                                                : -1);
                break;
            default:
                break;
        }
    }
}

void LoadMapWorld(MissionStartContext& c, int32_t source) {
    ShellState& s = c.shell;
    World& w = c.world;
    OfflineState& g = c.game;
    // The setting is a percentage: 50 gives a factor of 0.5.
    s.mouseFactor = c.config.mouseSensitivity * 0.01f;
    s.screenState = ScreenStatePlaying;
    s.screenFrames = 0;
    g.missionResult = MissionRunning;
    g.missionFrames = 0;
    g.statistics = MissionStatistics{};
    w.camera = Camera{};
    s.view.firstPerson = 1;
    s.zoom = 0;
    c.cursor.SetCursorClientPos(320, 240);
    c.hooks.UpdateBots(0);
    c.hooks.CheckMissionEvents(1);
    EmptyWorldTables(w);
    // The previous mission's player slot would name another human here.
    g.playerHuman = -1;
    // Points, chains and references are emptied before the first early return, so a failed start
    // leaves none of the previous mission's events to run.
    c.mission.points.pointCount = 0;
    c.mission.chains = EventChains{};
    c.mission.refs.count = 0;

    w.blocks = &c.blocks;
    // A source of -1 uses the built-in mission row even while the add-on list is shown.
    const bool addon = source != -1 && g.addonListShown;
    const MapEntry* row = addon ? nullptr : CurrentRow(c);
    if (!addon && !row) {
        MessageBoxFormat("error", "block data open failed");
        s.running = 0;
        return;
    }
    std::string blockDir, blockFile, pointDir, pointFile;
    if (addon) {
        SplitAddonPath(c.mission.addonBlockPath, blockDir, blockFile);
        SplitAddonPath(c.mission.addonPointPath, pointDir, pointFile);
    } else {
        // A built-in mission keeps both files in its own directory: the block file always has the
        // same name, the point file takes the mission's base name.
        blockDir = pointDir = row->directory;
        blockFile = "temp.bd1";
        pointFile = std::string(row->baseName) + ".pd1";
    }
    w.mapProbeFlag = c.mission.missionProbeFlag != 0;
    ReleaseBlockResources(c.blocks, c.device, c.textures);
    // A failed load ends the build: the frame must not run over the previous
    // map's blocks or points.
    if (!LoadBlockData(c.blocks, c.device, c.textures, blockDir.c_str(), blockFile.c_str())) {
        // A count of 0 goes with the cleared `running`, so nothing can walk blocks that were only
        // partly loaded.
        c.blocks.blockCount = 0;
        s.running = 0;
        return;
    }
    if (!LoadOfflinePointData(c.mission.points, c.mission.chains, s, pointDir.c_str(),
                              pointFile.c_str(), c.mission.messagePath))
        return;
    // The point load above is given messagePath, so the messages can be loaded only after it has
    // succeeded.
    c.hooks.LoadMissionMessages(c.mission.messagePath.c_str());
    LoadSkyTexture(c.textures, c.device, w.skyNumber, "./data/sky/sky%d.jpg");
    PlaceMissionPoints(w, c.mission.points, g);
    // The references are worked out from the ids that placing has just rewritten, so this call
    // cannot move above PlaceMissionPoints.
    ValidatePointRefs(w, c.mission.points, c.mission.refs);
    LoadSkinTextures(w, c.device, c.textures);
    // A mission the player chose needs the player's human; the opening and
    // the demos run without one.
    if (source != -1 && g.playerHuman < 0) {
        MessageBoxFormat("error", "no player in point data");
        // Unlike a failed block load, this leaves shell.running set and only marks the mission as
        // refused.
        g.missionRefused = 1;
    }
}
