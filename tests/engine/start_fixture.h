// What a map or mission start works on in a test: the null device with its
// texture table and block map (released at the end), the world, the shell
// state, the settings and a cursor that only remembers where it was put.
#pragma once

#include <cstdlib>
#include <memory>

#include "data/config_data.h"
#include "engine/assets/texture_table.h"
#include "engine/map/block_data.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "engine/world/local_controls.h"
#include "platform/gfx_device.h"
#include "tests/engine/block_fixtures.h"

struct StubCursor : CursorControl {
    int x = -1, y = -1;
    void CursorClientPos(int* px, int* py) override { *px = x, *py = y; }
    void SetCursorClientPos(int px, int py) override { x = px, y = py; }
};

// Boxes go to standard error, the settings are the defaults and the shell
// runs.
struct NullStartParts {
    GfxDevice* device = CreateNullDevice();
    TextureTable textures;
    std::unique_ptr<BlockMap> blocks = NewBlockMap();
    std::unique_ptr<World> world = std::make_unique<World>();
    ShellState shell;
    ConfigData config;
    StubCursor cursor;

    NullStartParts() {
        setenv("KESTRANE_MESSAGEBOX", "stderr", 1);
        SetDefaultConfig(config);
        shell.running = 1;
    }
    ~NullStartParts() {
        ReleaseBlockResources(*blocks, *device, textures);
        for (int s = 0; s < TextureSlotCapacity; ++s)
            ReleaseTextureSlot(textures, *device, s);
        DestroyDevice(device);
    }
    NullStartParts(const NullStartParts&) = delete;
    NullStartParts& operator=(const NullStartParts&) = delete;

    // The humans of the world's table that are not free.
    int HumansInUse() const {
        int n = 0;
        for (int i = 0; i < world->profile.humanCount; ++i)
            n += world->humans[i].state != HumanFree;
        return n;
    }
};
