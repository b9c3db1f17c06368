// Starting a map of the online program: the briefing file (which gives the
// sky), then the world — every world table emptied, the block data and point
// data loaded, the sky texture made, humans, weapons and articles placed from
// the points, the skins of the humans present loaded — and the spawn order
// list through which the network game hands the map's humans to players.
//
// A round start runs LoadBriefing and then LoadMapWorld, after setting
// ShellState.mapIndex. A missing file shows its box and clears `running`;
// the loading goes on with what it has and the program ends after the frame.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "data/map_table.h"
#include "engine/assets/texture_table.h"
#include "engine/map/point_data.h"
#include "engine/util/game_random.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;
struct BlockMap;
struct CursorControl;

constexpr int BriefingTextSize = 800;  // 799 characters and the terminator
// Enough for the two picture lines, the sky line and the longest text.
constexpr std::size_t MaxBriefingFileRead = 64 * 1024;
constexpr int SpawnOrderCount = 12;
// The skins of one map share texture slots 20 to 29.
constexpr int SkinSlotCount = 10;

// Human slots that players may take over, -1 free.
struct SpawnOrderList {
    int32_t entry[SpawnOrderCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

enum SpawnOrderOp : int32_t {
    SpawnOrderClear = 0,  // every entry -1; result 0
    SpawnOrderAdd = 1,    // value into the first free entry from a random start; 1, or 0 when full
    SpawnOrderEntry = 2,  // the entry `value`; -1 for a number outside the list
    SpawnOrderShuffle = 3,  // `value` random swaps; result 0
};

// What describes the current map beside the world tables, replaced at the
// next map start.
struct MapState {
    PointTable points;
    char briefingText[BriefingTextSize] = {};
    SpawnOrderList spawnOrder;
};

// Everything a map start works on. The map rows default to the built-in
// table; tests point them at fixture folders.
struct MapStartContext {
    ShellState& shell;
    const ConfigData& config;
    World& world;
    BlockMap& blocks;
    GfxDevice& device;
    TextureTable& textures;
    CursorControl& cursor;
    MapState& map;
    const MapEntry* maps = MapTable;
    int mapCount = MapCount;
};

// Enters ScreenStateBriefing and reads the briefing of row mapIndex: the sky
// number into World.skyNumber and the text into MapState.briefingText. A
// missing file, or a mapIndex outside the rows: box "briefing data open
// failed" (caption "error"), `running` := 0.
void LoadBriefing(MapStartContext& c);

// Enters ScreenStatePlaying and builds the world of row mapIndex. Run
// LoadBriefing first: the sky comes from it. A mapIndex outside the rows
// shows "block data open failed" and builds nothing.
void LoadMapWorld(MapStartContext& c);

// The shared steps of both programs' map starts.
// Empties every world table: effects, wall marks, weapons on the ground,
// articles, noise events, humans, bullets and grenades.
void EmptyWorldTables(World& world);
// The sky picture `pattern` (a printf pattern with one %d) of sky 1 to 5 into
// TexSky; any other number leaves the slot empty.
void LoadSkyTexture(TextureTable& textures, GfxDevice& device, int32_t sky, const char* pattern);
// The human of a placeable spawn point, with the position and yaw jitters;
// a kind 6 point empties its slot 1. The slot, or -1 when the table is full.
int32_t AddSpawnHuman(World& world, const PointTable& points, const MapPoint& spawn);
// A placeable weapon point: the weapon with one magazine loaded from its
// total rounds and the rest in reserve.
void PlaceWeaponPoint(World& world, const MapPoint& point);

// Loads the skins of the humans present into slots 20-29, at most ten
// different ones; a human whose skin finds no free slot keeps -1.
void LoadSkinTextures(World& world, GfxDevice& device, TextureTable& textures);

// The four operations of SpawnOrderOp; any other op does nothing and gives 0.
int32_t AccessSpawnOrderList(SpawnOrderList& list, GameRandom& random, int32_t op,
                             int32_t value = 0);

// Decodes a briefing file's bytes: two picture lines skipped up to and
// including their "\n" (or the end), the sky digit, one byte (the line end;
// a CR LF pair is skipped whole), then the text to the end (at most 799
// characters kept, NUL-terminated). A file that ends before the digit, or a
// byte other than "0" to "5" in its place, gives sky 0.
void DecodeBriefing(const uint8_t* bytes, std::size_t size, int32_t& skyNumber,
                    char (&text)[BriefingTextSize]);
