// An offline world for the tests of the offline humans, weapons, hooks and
// camera: the offline profile, a flat floor, the offline world hooks with the
// program's own state, and the player's human in slot 0.
#pragma once

#include <memory>

#include "data/config_data.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "offline/shell/offline_state.h"
#include "offline/world/offline_humans.h"
#include "offline/world/offline_world_hooks.h"
#include "tests/engine/block_fixtures.h"

// The floor's top is at y 0; it reaches 50 units every way.
constexpr Box OfflineFloor{-50.0f, -1.0f, -50.0f, 50.0f, 0.0f, 50.0f};

// Offline human types: 0 a soldier with 100 hit points, 29 a zombie.
constexpr int8_t SoldierType = 0;
constexpr int8_t ZombieType = 29;

struct OfflineWorldFixture {
    std::unique_ptr<BlockMap> map = std::make_unique<BlockMap>();
    std::unique_ptr<World> world = std::make_unique<World>();
    OfflineState game;
    OfflineWorldHooks hooks{*world, game};
    ShellState shell;
    ConfigData config;

    OfflineWorldFixture() {
        SetBoxes(*map, {OfflineFloor});
        world->profile = OfflineWorldProfile();
        world->blocks = map.get();
        world->hooks = &hooks;
        world->random.Seed(4321);
        SetDefaultConfig(config);
        world->config = &config;
        shell.mouseFactor = config.mouseSensitivity * 0.01f;
        game.playerHuman = 0;
        shell.view.viewHuman = 0;
    }

    Human& H(int i = 0) { return world->humans[i]; }

    int Spawn(float x, float z, int8_t team, int8_t type = SoldierType, float yaw = 0.0f) {
        const int slot = AddHuman(*world, x, 0.0f, z, yaw, type, team, -1, -1, 0);
        if (slot >= 0) world->humans[slot].pitch = 0.0f;
        return slot;
    }

    // One frame of the offline human update with the player's control bits.
    void Frame(uint16_t controls = 0) {
        if (PlayerHumanOf(*world, game.playerHuman)) H(game.playerHuman).controlBits = controls;
        UpdateOfflineHumans(*world, shell, game.playerHuman);
    }
    void Frames(int n, uint16_t controls = 0) {
        for (int i = 0; i < n; ++i)
            Frame(controls);
    }
    int LiveBullets() const {
        int n = 0;
        for (int i = 0; i < world->profile.bulletCount; ++i)
            n += world->bullets[i].life != 0;
        return n;
    }
    int LiveEffects() const {
        int n = 0;
        for (int i = 0; i < world->profile.effectCount; ++i)
            n += world->effects[i].life != 0;
        return n;
    }
};
