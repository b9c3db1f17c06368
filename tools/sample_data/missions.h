// The offline program's sample missions: for every row of the mission table
// (missions, demos, opening) its point data and briefing in the row's folder,
// built from the generated arenas. A folder that no arena of the online map
// table uses gets the block data of a stand-in arena; the training yard has
// its own, with its enemy in a pen ahead of the player, and its message
// file. Every arena also gets its briefing picture.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/maps.h"
#include "tools/sample_data/pd1_writer.h"

// The arena whose blocks a mission folder reuses (the folder itself when an
// arena lives there); null for a folder no stand-in is planned for.
const char* MissionArenaFor(const char* folder);

// The arena's points for the offline program, for mission row `row`: the
// first spawn of team 0 is the player's (id 0); every other spawn gets an id
// of its own (100 and up), so that it is one of the computer's humans. One
// enemy starts with one weapon, every other weapon on the ground is a random
// one of two, and in every fourth row every other enemy is a zombie.
std::vector<PointRecord> OfflinePoints(const std::vector<PointRecord>& arenaPoints, int row);

// The training yard's points, briefing and message file (an add-on reuses
// them).
std::vector<PointRecord> TrainingYardPoints(int timerSeconds);
std::string TrainingYardBriefing();
std::string TrainingYardMessages();

// Writes the mission files under `data`; false when one cannot be written.
bool WriteMissionData(const std::string& data, const std::vector<SampleMap>& maps);
