// What an offline mission start works on in a test, on the null device: the
// engine's start parts with the offline profile, the mission's data and the
// program's state; and the mission table's rows pointed at the sample data
// generated in the run folder, started as the game starts them.
#pragma once

#include <string>
#include <vector>

#include "offline/mission/mission_start.h"
#include "offline/shell/offline_state.h"
#include "tests/engine/start_fixture.h"

struct MissionStartParts : NullStartParts {
    std::unique_ptr<MissionData> mission = std::make_unique<MissionData>();
    OfflineState game;

    MissionStartParts() { world->profile = OfflineWorldProfile(); }

    // A start of the built-in table, or of `rows` where given.
    MissionStartContext Context(OfflineFrameHooks& hooks,
                                const std::vector<MapEntry>* rows = nullptr) {
        MissionStartContext c{shell,    config, *world, *blocks,  *device,
                              textures, cursor, game,   *mission, hooks};
        if (rows) {
            c.missions = rows->data();
            c.missionCount = static_cast<int>(rows->size());
        }
        return c;
    }
};

struct SampleMissionStart : MissionStartParts {
    OfflineFrameHooks frameHooks;
    std::vector<std::string> directories;  // "./data/mapN/" in the run folder
    std::vector<MapEntry> rows;

    explicit SampleMissionStart(uint32_t seed) {
        world->random.Seed(seed);
        directories.reserve(MissionCount);
        for (const MapEntry& row : MissionTable) {
            directories.push_back(std::string(KESTRANE_RUN_DIR) + "/" + (row.directory + 2));
            MapEntry e = row;
            e.directory = directories.back().c_str();
            rows.push_back(e);
        }
    }

    // Starts row `r` as the game does: a mission through its briefing, a
    // demo or the opening directly.
    void StartRow(int r) {
        MissionStartContext c = Context(frameHooks, &rows);
        game.missionRow = r;
        shell.running = 1;
        const bool chosen = r < MissionListCount;
        if (chosen) LoadBriefing(c);
        LoadMapWorld(c, chosen ? 0 : -1);
    }
};
