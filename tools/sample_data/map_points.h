// The placements of each sample arena (its point data) and its briefing:
// twelve spawns offered to players, six per team at opposite ends of the
// arena's long axis, each on open ground floor with room to walk forward;
// three human types per team; weapons and articles on the open floor in
// between; a short walking path per team. Spots are found with the game's
// own collision queries on the arena's blocks, so what the generator calls
// open floor is what the game sees.
#pragma once

#include <string>
#include <vector>

#include "engine/map/block_data.h"
#include "tools/sample_data/map_kit.h"
#include "tools/sample_data/pd1_writer.h"

constexpr int SampleSpawnsPerTeam = 6;
// Spawns stand at least this far apart (world units).
constexpr float SampleSpawnSpacing = 2.0f;

// The arena's blocks as the game holds them, geometry computed.
void LayoutToBlockMap(const MapLayout& layout, BlockMap& map);

// A ground-floor spot (world units, x and z) where a human can stand: open
// ground right below 2.2, nothing solid around the body up to 2.0 above.
bool IsOpenGroundSpot(const BlockMap& map, float x, float z);

// The point records of the arena in `folder` (e.g. "map1"); empty when the
// arena has too little open floor for its spawns.
std::vector<PointRecord> BuildMapPoints(const char* folder, const MapLayout& layout);

// The briefing text is drawn beside its picture from x 230 to the screen's
// right edge at 640: 45 bytes of the system font (a CP932 double-byte
// character is as wide as two single-byte ones) fill that space.
constexpr size_t BriefingLineBytes = 45;

// `text` broken at spaces into CR LF lines of at most BriefingLineBytes.
std::string WrapBriefingText(const std::string& text);

// The briefing file of the arena: picture line, "!" (no second picture), the
// sky digit and the text, CR LF line ends.
std::string BriefingFile(const char* folder);
