// The render pass on the test window's device, with the fixed states the
// program's start-up sets (for the profile a test's constructor chose), a
// block map, and the block map's and texture table's resources released at
// the end; and, for the tests drawing the sample data, the walled yard they
// draw in.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/map/block_data.h"
#include "engine/render/render_scene.h"
#include "engine/world.h"
#include "engine/world/humans.h"
#include "tests/engine/block_fixtures.h"
#include "tests/platform/gl_test_window.h"

class RenderPassGlTest : public GlDeviceTest {
  protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (HasFatalFailure()) return;
        state.d3dDevice = device_;
        SetFixedStates(*device_, state.profile);
    }
    void TearDown() override {
        if (device_) {
            ReleaseBlockResources(*map, *device_, state.textures);
            for (int t = 0; t < TextureSlotCapacity; t++)
                ReleaseTextureSlot(state.textures, *device_, t);
        }
        state.d3dDevice = nullptr;  // the test window owns the device
        if (!previous.empty()) std::filesystem::current_path(previous);
        GlDeviceTest::TearDown();
    }
    // Works in the run folder, where the sample data's paths lead, until the
    // test ends.
    void EnterRunFolder() {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(KESTRANE_RUN_DIR);
    }
    // A walled yard with a low block in it; the own human in slot 0 at its
    // middle with an MP5 in hand, looking level along +z, and an enemy five
    // ahead facing it, both in the plain type's skin.
    void BuildYard(World& world) {
        SetBoxes(*map, {{-20, -1, -20, 20, 0, 20}, {-20, 0, 15, 20, 6, 16}, {4, 0, 8, 6, 2, 10}});
        BuildBlockGeometry(*map, *device_);
        const int skin = world.Tables().humanSpec[0].skin;
        LoadTextureSlot(state.textures, *device_, TexSkin0, world.Tables().skinNames[skin], 2);
        world.skinTextureSlot[skin] = static_cast<int8_t>(TexSkin0);
        ASSERT_EQ(AddHuman(world, 0, 0, 0, 0, 0, 0, WeaponM92f, WeaponMp5, 0), 0);
        ASSERT_EQ(AddHuman(world, 0, 0, 5, 3.1415927f, 0, 1, -1, -1, 0), 1);
        world.humans[0].pitch = 0.0f;
    }

    Direct3DState state;
    std::unique_ptr<BlockMap> map = NewBlockMap();
    std::filesystem::path previous;
};
