// A world for the human and camera tests: the online profile, a block map
// built from boxes, recording hooks, a client shell viewing human 0 and the
// default key bindings. Frames are run by hand with chosen control bits.
#pragma once

#include <memory>
#include <vector>

#include "data/config_data.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "tests/engine/block_fixtures.h"

struct RecordingWorldHooks : WorldHooks {
    std::vector<int32_t> fallDamage;
    void SendFallDamage(int32_t damage) override { fallDamage.push_back(damage); }
};

// The floor's top is at y 0; it reaches 50 units every way.
constexpr Box Floor{-50.0f, -1.0f, -50.0f, 50.0f, 0.0f, 50.0f};

// A plain human type (120 hit points) holding slot 1.
constexpr int8_t PlainType = 0;

struct WorldFixture {
    std::unique_ptr<BlockMap> map = NewBlockMap();
    std::unique_ptr<World> world = std::make_unique<World>();
    RecordingWorldHooks hooks;
    ShellState shell;
    ConfigData config;

    WorldFixture() {
        world->blocks = map.get();
        world->hooks = &hooks;
        world->random.Seed(1234);
        shell.netRole = NetRoleClient;
        shell.view.viewHuman = 0;
        SetDefaultConfig(config);
        shell.mouseFactor = config.mouseSensitivity * 0.01f;
    }

    Human& H(int i = 0) { return world->humans[i]; }

    int Spawn(float x, float y, float z, float yaw = 0.0f, int8_t team = 0) {
        return AddHuman(*world, x, y, z, yaw, PlainType, team, -1, -1, 0);
    }

    // One frame of the human update with the own human's control bits.
    void Frame(uint16_t controls = 0) {
        H().controlBits = controls;
        UpdateHumans(*world, shell);
    }
    void Frames(int n, uint16_t controls = 0) {
        for (int i = 0; i < n; ++i)
            Frame(controls);
    }
};
