// The offline program's sample missions: for every row of the mission table
// (missions, demos, opening) its point data and briefing in the row's folder,
// built from the generated arenas. A folder that no arena of the online map
// table uses gets the block data of a stand-in arena. Every arena also gets
// its briefing picture.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/maps.h"
#include "tools/sample_data/pd1_writer.h"

// The arena whose blocks a mission folder reuses (the folder itself when an
// arena lives there); null for a folder no stand-in is planned for.
const char* MissionArenaFor(const char* folder);

// The arena's points for the offline program: the first spawn of team 0 is
// the player's (id 0); every other spawn gets an id of its own (100 and up),
// so that it is one of the computer's humans.
std::vector<PointRecord> OfflinePoints(const std::vector<PointRecord>& arenaPoints);

// Writes the mission files under `data`; false when one cannot be written.
bool WriteMissionData(const std::string& data, const std::vector<SampleMap>& maps);
