// The map start: briefing, world tables, block and point data, sky, the
// placements, skins and the spawn order list.
#include "engine/shell/map_start.h"

#include "engine/world/effects.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/map/block_data.h"
#include "engine/render/render_scene.h"
#include "engine/shell_state.h"
#include "engine/util/degrees.h"
#include "engine/util/file_prefix.h"
#include "engine/util/message_box_format.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"

namespace {

// Sky pictures 1 to 5, one per fog row after row 0 (no sky).
constexpr int MaxSkyNumber = SkyFogColorCount - 1;
constexpr int SkinMipLevels = 2;
constexpr int SkyMipLevels = 0;  // the full chain

// Gives null without a map table and for an index outside it, such as the negative map list
// answers. LoadBriefing and LoadMapWorld both end the run on null.
const MapEntry* CurrentRow(const MapStartContext& c) {
    const int32_t i = c.shell.mapIndex;
    return c.maps && i >= 0 && i < c.mapCount ? &c.maps[i] : nullptr;
}

// Skips up to and including the next "\n", or to the end.
std::size_t SkipLine(const uint8_t* bytes, std::size_t size, std::size_t at) {
    while (at < size && bytes[at] != '\n')
        ++at;
    // At the end of the data this returns the size itself, so a further call is harmless. For
    // "A\nB" from 0 it returns 2.
    return at < size ? at + 1 : at;
}

void PlaceSpawn(MapStartContext& c, MapPoint& p) {
    World& w = c.world;
    const int32_t slot = AddSpawnHuman(w, c.map.points, p);
    if (slot < 0) return;
    // The point's own id must be tested before the next line overwrites it with the human's slot.
    // Only points with id 0 enter the spawn order list; when no human could be added, the id stays
    // as it was.
    if (p.id == 0) AccessSpawnOrderList(c.map.spawnOrder, w.random, SpawnOrderAdd, slot);
    p.id = static_cast<int16_t>(slot);
}

}  // namespace

void EmptyWorldTables(World& w) {
    ClearEffects(w);
    ClearWallMarks(w);
    ClearWorldItems(w);  // weapons on the ground, articles, noise events
    // Humans, bullets and grenades are freed by their marker field alone. The other fields keep
    // old values, so code that walks these tables must test the marker first.
    for (Human& h : w.humans)
        h.state = HumanFree;
    for (Bullet& b : w.bullets)
        b.life = 0;
    for (Grenade& g : w.grenades)
        g.active = 0;
}

void LoadSkyTexture(TextureTable& textures, GfxDevice& device, int32_t sky, const char* pattern) {
    // The old picture is released before the range test, so a map with sky 0 leaves the slot empty
    // instead of keeping the last map's sky.
    ReleaseTextureSlot(textures, device, TexSky);
    if (sky < 1 || sky > MaxSkyNumber) return;
    char path[64];
    std::snprintf(path, sizeof path, pattern, static_cast<int>(sky));
    LoadTextureSlot(textures, device, TexSky, path, SkyMipLevels);
}

// Jitters in the order j3, j2, j1: yaw up to 0.8 degree, x and z up to 0.01.
int32_t AddSpawnHuman(World& w, const PointTable& points, const MapPoint& p) {
    const MapPoint& info = SpawnInfoPoint(points, p);
    // Each draw has its own statement because the order of evaluating call arguments is not fixed
    // in C++. Swapping them would give different positions from the same random sequence.
    const double j3 = (w.random.Next() % 161 - 80) * 0.00017453289;
    const double j2 = (w.random.Next() % 201 - 100) * 0.0001;
    const double j1 = (w.random.Next() % 201 - 100) * 0.0001;
    const int32_t slot = AddHuman(w, static_cast<float>(p.x + j1), static_cast<float>(p.y + 0.01),
                                  static_cast<float>(p.z + j2), static_cast<float>(p.r + j3),
                                  static_cast<int8_t>(info.param1),
                                  static_cast<int8_t>(info.param2), -1, -1, p.param2);
    if (slot < 0) return slot;
    // This kind of spawn gets its human like any other and then has the second weapon and its
    // rounds taken away.
    if (p.kind == PointHumanSpawnOneWeapon) {
        Human& h = w.humans[slot];
        h.weapon[1] = WeaponNone;
        h.loaded[1] = 0;
        h.reserve[1] = 0;
    }
    return slot;
}

void PlaceWeaponPoint(World& w, const MapPoint& p) {
    const int8_t weapon = static_cast<int8_t>(p.param1);
    // Only the low byte of param2 counts, so 300 would give 44 rounds.
    const uint8_t rounds = static_cast<uint8_t>(p.param2 & 0xFF);
    const int32_t slot = AddWorldWeapon(w, p.x, p.y, p.z, p.r, weapon, 0, rounds, 0.0f, 0.0f, 0.0f);
    if (slot < 0) return;
    WorldWeapon& ww = w.worldWeapons[slot];
    const int magazine = w.Tables().weaponSpec[weapon].magazine;
    // The rounds start in the reserve and are split here. With a magazine of 30, 40 rounds become
    // 30 loaded and 10 in reserve; 20 rounds become 20 loaded and none in reserve.
    if (ww.reserve >= magazine) {
        ww.loaded = static_cast<uint8_t>(magazine);
        ww.reserve = static_cast<uint8_t>(ww.reserve - magazine);
    } else {
        ww.loaded = ww.reserve;
        ww.reserve = 0;
    }
}

namespace {

// Points are placed in table order, which also fixes the order of the random draws. The weapon
// number later indexes the weapon table, so the checks here must stay ahead of the placing calls.
void PlacePoints(MapStartContext& c) {
    PointTable& t = c.map.points;
    for (int i = 0; i < t.pointCount; ++i) {
        MapPoint& p = t.points[i];
        // Points whose numbers fall outside the tables are skipped whole,
        // before any random draw.
        if (p.kind == PointHumanSpawn || p.kind == PointHumanSpawnOneWeapon) {
            if (IsPlaceableSpawn(t, p)) PlaceSpawn(c, p);
        } else if (p.kind == PointWeapon) {
            if (IsPlaceableWeapon(p)) PlaceWeaponPoint(c.world, p);
        } else if (p.kind == PointArticle) {
            if (IsPlaceableArticle(p))
                p.id = static_cast<int16_t>(AddArticle(c.world, p.x, p.y, p.z, p.r,
                                                       static_cast<int8_t>(p.param1),
                                                       p.param2 != 0 ? 1 : 0));
        }
    }
}

// Replays start looking at the humans from above their middle.
void PlaceReplayCamera(World& w) {
    double x = 0, y = 0, z = 0;
    int n = 0;
    for (int i = 0; i < w.profile.humanCount; ++i) {
        const Human& h = w.humans[i];
        if (h.state == HumanFree) continue;
        x += h.x;
        y += h.y;
        z += h.z;
        ++n;
    }
    // With no human placed there is no middle to divide for, and the camera stays as LoadMapWorld
    // reset it.
    if (n == 0) return;
    w.camera.x = static_cast<float>(x / n);
    // The camera sits 1.8 above the average height, so humans at 0 and 2 put it at 2.8. It looks
    // down by 10 degrees and faces a random whole degree.
    w.camera.y = static_cast<float>(y / n + 1.8);
    w.camera.z = static_cast<float>(z / n);
    w.camera.pitch = -0.17453289f;
    w.camera.roll = 0.0f;
    w.camera.yaw = Degrees(w.random.Next() % 360);
}

}  // namespace

void DecodeBriefing(const uint8_t* bytes, std::size_t size, int32_t& skyNumber,
                    char (&text)[BriefingTextSize]) {
    // The first two lines are skipped, the third begins with the sky digit, and the rest is the
    // text: "a\nb\n3\r\nHello" gives sky 3 and "Hello". Data that ends before the third line gives
    // sky 0 and an empty text.
    std::size_t at = SkipLine(bytes, size, 0);
    at = SkipLine(bytes, size, at);
    skyNumber = 0;
    text[0] = '\0';
    if (at >= size) return;
    const uint8_t digit = bytes[at++];
    if (digit >= '0' && digit <= '0' + MaxSkyNumber) skyNumber = digit - '0';
    if (at < size) {
        // One character after the digit is dropped, with "\r\n" counted as one, so the text starts
        // right behind the line break.
        const bool cr = bytes[at] == '\r';
        ++at;
        if (cr && at < size && bytes[at] == '\n') ++at;
    }
    std::size_t n = size - at;
    // A long briefing is cut to leave room for the closing zero.
    if (n > BriefingTextSize - 1) n = BriefingTextSize - 1;
    std::memcpy(text, bytes + at, n);
    text[n] = '\0';
}

void LoadBriefing(MapStartContext& c) {
    ShellState& s = c.shell;
    // The scroll position must be saved before screenFrames is set to 0 below, since the same
    // field counts frames on the other screens.
    s.savedListScroll = s.screenFrames;
    s.screenState = ScreenStateBriefing;
    s.screenFrames = 0;
    const MapEntry* row = CurrentRow(c);
    std::vector<uint8_t> bytes;
    if (row) {
        const std::string path = std::string(row->directory) + row->baseName + ".txt";
        if (ReadFilePrefix(path.c_str(), MaxBriefingFileRead, bytes)) {
            DecodeBriefing(bytes.data(), bytes.size(), c.world.skyNumber, c.map.briefingText);
            return;
        }
    }
    // Reached both without a valid map row and when the file cannot be read, so no sky or text of
    // an earlier map remains.
    c.world.skyNumber = 0;
    c.map.briefingText[0] = '\0';
    MessageBoxFormat("error", "briefing data open failed");
    s.running = 0;
}

void LoadMapWorld(MapStartContext& c) {
    ShellState& s = c.shell;
    World& w = c.world;
    s.mouseFactor = c.config.mouseSensitivity * 0.01f;
    s.screenState = ScreenStatePlaying;
    s.screenFrames = 0;
    w.camera = Camera{};
    s.view.firstPerson = 1;
    s.zoom = 0;
    c.cursor.SetCursorClientPos(320, 240);
    EmptyWorldTables(w);
    // Set before the row check, so an early return leaves no points of the previous map behind.
    c.map.points.pointCount = 0;

    // The world only borrows the context's block map, which must outlive the world's use of it.
    w.blocks = &c.blocks;
    const MapEntry* row = CurrentRow(c);
    if (!row) {
        MessageBoxFormat("error", "block data open failed");
        s.running = 0;
        return;
    }
    w.mapProbeFlag = row->probeFlag[0] == '1';
    ReleaseBlockResources(c.blocks, c.device, c.textures);
    // A failed load clears the running flag but does not return; the remaining steps still run.
    if (!LoadBlockData(c.blocks, c.device, c.textures, row->directory, "temp.bd1")) s.running = 0;
    LoadPointData(c.map.points, s, row->directory, (std::string(row->baseName) + ".pd1").c_str());
    // The sky number comes from the briefing, so LoadBriefing has to run before this.
    LoadSkyTexture(c.textures, c.device, w.skyNumber, "./data/sky/sky%d.bmp");
    // The list must be emptied before PlacePoints, which adds the new spawns to it. Skins and the
    // replay camera follow because both read the humans placed there.
    AccessSpawnOrderList(c.map.spawnOrder, w.random, SpawnOrderClear);
    PlacePoints(c);
    LoadSkinTextures(w, c.device, c.textures);
    if (s.replayState == ReplayPlaying) PlaceReplayCamera(w);
}

void LoadSkinTextures(World& world, GfxDevice& device, TextureTable& textures) {
    for (int8_t& k : world.skinTextureSlot)
        k = -1;
    bool taken[SkinSlotCount] = {};
    for (int k = 0; k < SkinSlotCount; ++k)
        ReleaseTextureSlot(textures, device, TexSkin0 + k);
    for (int i = 0; i < world.profile.humanCount; ++i) {
        const Human& h = world.humans[i];
        if (h.state == HumanFree || !IsHumanType(h.type)) continue;
        const int skin = SpecOf(world, h).skin;
        // Humans with the same skin share one texture: skins 4, 4 and 9 fill only the first two
        // slots. The entry -1 means not loaded yet.
        if (!IsSkin(skin) || world.skinTextureSlot[skin] != -1) continue;
        int k = 0;
        while (k < SkinSlotCount && taken[k])
            ++k;
        // When all slots are taken the skin keeps -1 and no texture is loaded for it.
        if (k == SkinSlotCount) continue;
        taken[k] = true;
        LoadTextureSlot(textures, device, TexSkin0 + k, world.Tables().skinNames[skin],
                        SkinMipLevels);
        world.skinTextureSlot[skin] = static_cast<int8_t>(TexSkin0 + k);
    }
}

int32_t AccessSpawnOrderList(SpawnOrderList& list, GameRandom& random, int32_t op, int32_t value) {
    switch (op) {
        case SpawnOrderClear:
            for (int32_t& e : list.entry)
                e = -1;
            return 0;
        case SpawnOrderAdd: {
            // The search starts at a random entry and goes on to the next free one, wrapping from
            // the last to the first. This scatters the spawns over the list; a full list drops the
            // value and returns 0.
            const int start = random.Next() % SpawnOrderCount;
            for (int k = 0; k < SpawnOrderCount; ++k) {
                int32_t& e = list.entry[(start + k) % SpawnOrderCount];
                if (e != -1) continue;
                e = value;
                return 1;
            }
            return 0;
        }
        case SpawnOrderEntry:
            // An index outside the list answers -1, the same as an empty entry.
            return value >= 0 && value < SpawnOrderCount ? list.entry[value] : -1;
        case SpawnOrderShuffle:
            // Here value is the number of swaps tried. A try that picks the same entry twice
            // changes nothing but still counts and uses up two random numbers.
            for (int32_t n = 0; n < value; ++n) {
                const int i = random.Next() % SpawnOrderCount;
                const int j = random.Next() % SpawnOrderCount;
                if (i == j) continue;
                const int32_t e = list.entry[i];
                list.entry[i] = list.entry[j];
                list.entry[j] = e;
            }
            return 0;
        default:
            return 0;
    }
}
