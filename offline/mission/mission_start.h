// Starting a mission, a demo or the opening of the offline program: the
// briefing of a built-in mission (its pictures, sky and text, its probe and
// night flags), then the world — every table emptied, the block data and the
// offline point data loaded, the sky made, the player's and the other
// humans, the weapons (fixed and random) and articles placed from the points,
// and the skins of the humans present loaded.
//
// A missing file shows its box and clears `running`; the world build ends
// there (no points over the previous map's blocks) and the program ends after
// the frame. A mission started from the list or restarted that places no
// human for the player is refused: its box, and `missionRefused` tells the
// frame to go back to the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/config_data.h"
#include "data/map_table.h"
#include "data/mission_table.h"
#include "engine/assets/texture_table.h"
#include "engine/shell/map_start.h"
#include "offline/mission/addons.h"
#include "offline/mission/mission_messages.h"
#include "offline/mission/offline_point_data.h"
#include "offline/mission/point_validation.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_state.h"
#include "platform/gfx_device.h"

struct World;
struct ShellState;
struct BlockMap;
struct CursorControl;

// A picture name of a briefing keeps at most this many characters.
constexpr std::size_t BriefingPictureNameChars = 127;

// What describes the current mission beside the world tables.
struct MissionData {
    PointTable points;
    EventChains chains;
    // The points' checked references, made after the placement.
    PointRefs refs;
    MissionMessages messages;
    std::string messagePath;
    // Set by the briefing only, kept by every later mission start.
    char briefingText[BriefingTextSize] = {};
    int32_t missionProbeFlag = 0;
    int32_t missionNight = 0;
    // The add-on mission whose briefing was read last.
    char addonTitle[AddonFieldSize] = {};
    char addonBlockPath[AddonFieldSize] = {};
    char addonPointPath[AddonFieldSize] = {};
};

// Everything a mission start works on. The rows default to the built-in
// table; tests point them at fixture folders.
struct MissionStartContext {
    ShellState& shell;
    const ConfigData& config;
    World& world;
    BlockMap& blocks;
    GfxDevice& device;
    TextureTable& textures;
    CursorControl& cursor;
    OfflineState& game;
    MissionData& mission;
    OfflineFrameHooks& hooks;
    const MapEntry* missions = MissionTable;
    int missionCount = MissionCount;
    // The add-on list and what an add-on's resource file loads into; none in
    // tests of the built-in missions.
    const AddonList* addons = nullptr;
    AddonAssets* addonAssets = nullptr;
};

// The two picture lines of a briefing file: each up to its "\n" with a CR
// before it dropped, at most 127 characters kept; `second` "!" means none.
struct BriefingPictures {
    std::string first;
    std::string second;
};

// Decodes a built-in briefing file: the two picture lines, then the sky
// digit and the text as the online briefing has them.
void DecodeMissionBriefing(const uint8_t* bytes, std::size_t size, BriefingPictures& pictures,
                           int32_t& skyNumber, char (&text)[BriefingTextSize]);

// Enters ScreenStateBriefing and reads the briefing of the mission row
// `missionRow` (of the add-on list while it is shown: the .mif with its
// title, paths, resource file and picture paths): sky, text, flags,
// pictures into TexBriefing1 and (when there is a second one) TexBriefing2
// with screenFrames 1. A missing or bad file or a row outside the list: box
// "briefing data open failed" (caption "error"), `running` := 0.
void LoadBriefing(MissionStartContext& c);

// Enters ScreenStatePlaying and builds the world of the mission row
// `missionRow` (source -1 always takes that row; any other source the
// mission chosen in the list). A row outside the table shows "block data
// open failed" and builds nothing. After the placement the point references
// are validated into `mission.refs`; `playerHuman` is -1 when no id-0 spawn
// placed a human.
void LoadMapWorld(MissionStartContext& c, int32_t source);

// Places the humans, weapons and articles of the loaded points, in file
// order; points that name something outside the tables are skipped whole,
// and a spawn whose path names no loaded point places its human without a
// path. A spawn point with id 0 makes its human the player's; every spawn
// and article point's id becomes the slot it placed, -1 for none.
void PlaceMissionPoints(World& world, PointTable& points, OfflineState& game);
