// The effect table: filling and dropping, ageing (fades, the 8-bit wrap, the
// unlimited life), the depth order the screen draws in, and the quads drawn.
#include "engine/world/effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/world.h"
#include "tests/engine/block_vertex_device.h"

namespace {

// Fills the effect table with hand-made effects and checks each stage they pass through: AddEffect
// takes a slot, UpdateEffects ages it, SortEffectsByDepth lists the live slots in effectOrder, and
// DrawEffects turns that list into quads which a recording device keeps. A slot is free when its
// life is 0, and the tests free slots by writing that directly. World's profile sets how many
// slots are in use, and the camera in the world decides depth and facing.
EffectSpec MakeEffect(float x, float y, float z, uint8_t alpha = 200, int8_t alphaDelta = 0,
                      uint8_t life = 255, uint8_t texture = TexSmoke) {
    // Speeds, gravity, roll, growth and darkness start at zero, so an effect stays put and white
    // unless a test sets more.
    EffectSpec s{};
    s.x = x;
    s.y = y;
    s.z = z;
    s.halfSize = 0.5f;
    s.alpha = alpha;
    s.alphaDelta = alphaDelta;
    s.life = life;
    s.texture = texture;
    return s;
}

struct EffectsTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    Effect& E(int slot) { return world->effects[slot]; }
    std::vector<int> Order() {
        SortEffectsByDepth(*world);
        std::vector<int> order;
        // The count is checked before the entry is read, because a completely filled order has no
        // -1 to stop at.
        for (int k = 0; k < world->profile.effectCount && world->effectOrder[k] != -1; ++k)
            order.push_back(world->effectOrder[k]);
        return order;
    }
};

TEST_F(EffectsTest, FillsFromSlotZeroAndDropsWhenFull) {
    for (int i = 0; i < 65; ++i)
        AddEffect(*world, MakeEffect(float(i), 0, 1));
    // Slots 0 to 64 are taken, so this one has nowhere to go and must not overwrite a live effect.
    AddEffect(*world, MakeEffect(99, 0, 1));
    EXPECT_EQ(E(64).x, 64.0f);
    EXPECT_EQ(E(65).life, 0);  // past the online table
    for (int i = 0; i < 65; ++i)
        EXPECT_NE(E(i).x, 99.0f);
    // A freed slot is the next one taken.
    E(10).life = 0;
    AddEffect(*world, MakeEffect(99, 0, 1));
    EXPECT_EQ(E(10).x, 99.0f);

    World offline;
    offline.profile = OfflineWorldProfile();
    for (int i = 0; i < 76; ++i)
        AddEffect(offline, MakeEffect(float(i), 0, 1));
    // The offline profile reaches slot 74, where the online one ends at 64.
    EXPECT_EQ(offline.effects[74].x, 74.0f);
}

TEST_F(EffectsTest, UpdateMovesTurnsGrowsAndWrapsToEightBits) {
    EffectSpec s = MakeEffect(1.0f, 2.0f, 3.0f, 250, 10, 20);
    s.vx = 0.5f;
    s.vy = 0.25f;
    s.vz = -0.5f;
    s.gravity = -0.125f;
    s.roll = 1.0f;
    s.rollSpeed = 0.5f;
    s.growth = 0.25f;
    s.darkness = 250;
    s.darknessDelta = 10;
    AddEffect(*world, s);
    // The values are sums of powers of two, so one update gives exact floats and they can be
    // compared without a tolerance.
    UpdateEffects(*world);
    const Effect& e = E(0);
    EXPECT_EQ(e.x, 1.5f);
    EXPECT_EQ(e.y, 2.25f);  // moved by the speed before gravity
    EXPECT_EQ(e.z, 2.5f);
    EXPECT_EQ(e.vy, 0.125f);
    EXPECT_EQ(e.roll, 1.5f);
    EXPECT_EQ(e.halfSize, 0.75f);
    EXPECT_EQ(e.darkness, 4);  // 260 kept to 8 bits
    // Alpha wraps like the darkness, 250 + 10 = 260 to 4, instead of stopping at 255. As 4 is not
    // 0, the effect lives on.
    EXPECT_EQ(e.alpha, 4);
    EXPECT_EQ(e.life, 19);
}

TEST_F(EffectsTest, LifeCountsDownAndFadedEffectsEnd) {
    struct Case {
        const char* what;
        uint8_t alpha;
        int8_t alphaDelta;
        uint8_t life;
        int frames;  // updates until the slot is free; -1 never (within 2000)
    };
    // An effect ends when its life or its alpha reaches 0, whichever is first: alpha 30 falling by
    // 10 goes 20, 10, 0 and ends on update 3 even with a life of 20. A life of 255 is not counted
    // down, so only the alpha can end it, and an alpha that is already 0 does so on the first
    // update.
    const Case cases[] = {
        {"counted life", 100, 0, 3, 3},
        {"fades before its life ends", 30, -10, 20, 3},
        {"fades on the last frame of its life", 30, -10, 3, 3},
        {"unlimited, fading", 60, -10, 255, 6},
        {"unlimited, not fading", 60, 0, 255, -1},
        {"fading from nothing", 0, 0, 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<World>();
        AddEffect(*world, MakeEffect(0, 0, 1, c.alpha, c.alphaDelta, c.life));
        int frames = 0;
        // The limit is far above 255, so an unlimited life that was counted down by mistake would
        // end within it and fail the -1 case.
        while (E(0).life != 0 && frames < 2000) {
            UpdateEffects(*world);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames == -1 ? 2000 : c.frames);
    }
}

TEST_F(EffectsTest, UnlimitedFadingEffectIsDrawnSixTimes) {
    BlockVertexDevice device;
    TextureTable textures;
    AddEffect(*world, MakeEffect(0.0f, 0.0f, 5.0f, 60, -10, 255));
    std::vector<uint32_t> alphas;
    for (int frame = 0; frame < 20; ++frame) {
        // The device collects quads over several draws; without this, earlier frames would be
        // counted again.
        device.Forget();
        DrawEffects(*world, device, textures);
        for (const BlockQuadDraw& q : device.quads)
            alphas.push_back(q.vertices[0].color >> 24);
        // Updating after the draw lets the starting alpha 60 be seen. The sixth update brings it
        // to 0 and frees the slot, so a quad with alpha 0 is not drawn.
        UpdateEffects(*world);
    }
    EXPECT_EQ(alphas, (std::vector<uint32_t>{60, 50, 40, 30, 20, 10}));
    EXPECT_EQ(E(0).life, 0);
}

TEST_F(EffectsTest, SortPutsTheFarthestFirstTiesInSlotOrderAndStopsBehindTheCamera) {
    // The camera at the origin looks along +z.
    AddEffect(*world, MakeEffect(0, 0, 5));       // 0
    AddEffect(*world, MakeEffect(1, 0, 9));       // 1
    // Depth is measured along the view direction, not as distance: this one is about 6.2 away from
    // the camera but still ties with slot 0.
    AddEffect(*world, MakeEffect(-2, 3, 5));      // 2: same depth as 0
    AddEffect(*world, MakeEffect(0, 0, -1));      // 3: behind
    AddEffect(*world, MakeEffect(4, 0, 0));       // 4: exactly at depth 0, still drawn
    AddEffect(*world, MakeEffect(0, 0, -0.01f));  // 5: just behind
    AddEffect(*world, MakeEffect(0, 0, 5));       // 6: freed below
    // The slot keeps its position at depth 5, so only the life of 0 can keep it out of the order.
    E(6).life = 0;
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 4}));
    EXPECT_EQ(world->effectOrder[4], -1);

    // Turned round, looking along -z: depth is -z (slot 4, in the view
    // plane, is left out: its depth is rounding noise now).
    E(4).life = 0;
    // Slots 3 and 5 are now at depths 1 and 0.01, while the ones that were in front have fallen
    // behind.
    world->camera.yaw = 3.1415927f;
    EXPECT_EQ(Order(), (std::vector<int>{3, 5}));

    // Looking straight down from above: depth is height.
    world->camera = Camera{};
    world->camera.y = 10.0f;
    world->camera.pitch = -3.1415927f / 2;
    // Depth is now 10 - y. Slots 0, 1, 3 and 5 at height 0 tie at 10 whatever their z, and slot 2
    // at height 3 comes last with 7.
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3, 5, 2}));
}

TEST_F(EffectsTest, AllSlotsInFrontFillTheWholeOrderWithoutEnd) {
    // A value the sort does not write, so entries it leaves alone can be told from the ones it
    // fills.
    std::fill(std::begin(world->effectOrder), std::end(world->effectOrder), 77);
    for (int i = 0; i < 65; ++i)
        AddEffect(*world, MakeEffect(0, 0, 1.0f + float(i % 5)));  // many ties
    SortEffectsByDepth(*world);
    std::vector<int> expected;
    // Depths run from 1 to 5 with 13 slots each. The farthest group is 4, 9, ... 64, then 3, 8,
    // ... 63, down to 0, 5, ... 60, with slot numbers rising inside each group.
    for (int depth = 4; depth >= 0; --depth)
        for (int i = depth; i < 65; i += 5)
            expected.push_back(i);
    EXPECT_EQ(std::vector<int>(world->effectOrder, world->effectOrder + 65), expected);
    EXPECT_EQ(world->effectOrder[65], 77);  // beyond the online table: untouched

    // The draw walks all 65 without an end mark.
    BlockVertexDevice device;
    TextureTable textures;
    DrawEffects(*world, device, textures);
    // The walk has to stop at the table's count, since the next entry is 77 and not an end mark.
    EXPECT_EQ(device.quads.size(), 65u);
}

TEST_F(EffectsTest, DrawnQuadsFaceTheCameraInTheirColourAndSize) {
    BlockVertexDevice device;
    TextureTable textures;
    EffectSpec s = MakeEffect(1.0f, 2.0f, 8.0f, 120, 0, 255);
    s.darkness = 20;
    s.halfSize = 0.3f;
    AddEffect(*world, s);
    struct View {
        float yaw, pitch, roll;
    };
    // The second view looks almost straight at the effect, as atan(1 / 8) is about 0.12 and its
    // elevation about 0.24. The others see it off centre, and the last adds a camera roll.
    for (View v : {View{0, 0, 0}, View{0.12f, 0.24f, 0}, View{0.3f, -0.1f, 0.2f}}) {
        world->camera = Camera{0.0f, 0.0f, 0.0f, v.yaw, v.pitch, v.roll};
        device.Forget();
        DrawEffects(*world, device, textures);
        ASSERT_EQ(device.quads.size(), 1u);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].type, PrimitiveTriangleFan);
        EXPECT_EQ(device.draws[0].primitives, 2u);
        const std::vector<BlockVertex>& q = device.quads[0].vertices;
        ASSERT_EQ(q.size(), 4u);
        // Each row is x, y, u, v, in fan order from the top right corner down and round. The
        // vertices stay local to the effect; turning and placing them is left to the world matrix.
        const float corners[4][4] = {
            {0.3f, 0.3f, 1, 0}, {0.3f, -0.3f, 1, 1}, {-0.3f, -0.3f, 0, 1}, {-0.3f, 0.3f, 0, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(q[i].x, corners[i][0]);
            EXPECT_EQ(q[i].y, corners[i][1]);
            EXPECT_EQ(q[i].z, 0.0f);
            EXPECT_EQ(q[i].u, corners[i][2]);
            EXPECT_EQ(q[i].v, corners[i][3]);
            EXPECT_EQ(q[i].color, 0x78EBEBEBu);  // alpha 120, grey 255 - 20
        }
        // Every corner at the same depth in front of the camera: the square
        // lies in the view plane, centred on the effect.
        const Matrix& m = device.draws[0].world;
        // The fourth row of the matrix holds the translation, which must be the effect's position
        // whatever the view.
        EXPECT_NEAR(m.m[3][0], 1.0f, 1e-6);
        EXPECT_NEAR(m.m[3][1], 2.0f, 1e-6);
        EXPECT_NEAR(m.m[3][2], 8.0f, 1e-6);
        auto depthOf = [&](float x, float y) {
            auto p = Through(m, x, y, 0.0f);
            Vector3 d{p[0], p[1], p[2]};
            // Undoing the camera's angles brings the point into view axes, where z is the depth.
            // Nothing is subtracted first because the camera is at the origin.
            RotateVectorInverse(d, -v.yaw, -v.pitch, -v.roll);
            return d.z;
        };
        const float centre = depthOf(0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(depthOf(q[i].x, q[i].y), centre, 1e-5) << i;
    }
}

TEST_F(EffectsTest, TextureIsSetOnlyWhenItChanges) {
    BlockVertexDevice device;
    TextureTable textures;
    // Two real textures give distinct pointers, so the recorded draws show which one was bound.
    for (int slot : {TexSmoke, TexBlood})
        textures.slot[slot] = device.CreateTexture(1, 1, 1, nullptr);
    // Farthest first: smoke, smoke, blood, blood, smoke; and a slot number
    // outside the table draws untextured.
    AddEffect(*world, MakeEffect(0, 0, 9, 200, 0, 255, TexSmoke));
    AddEffect(*world, MakeEffect(0, 0, 8, 200, 0, 255, TexSmoke));
    AddEffect(*world, MakeEffect(0, 0, 7, 200, 0, 255, TexBlood));
    AddEffect(*world, MakeEffect(0, 0, 6, 200, 0, 255, TexBlood));
    AddEffect(*world, MakeEffect(0, 0, 5, 200, 0, 255, TexSmoke));
    AddEffect(*world, MakeEffect(0, 0, 4, 200, 0, 255, 250));
    DrawEffects(*world, device, textures);
    ASSERT_EQ(device.draws.size(), 6u);
    // Smoke, blood, smoke again and then no texture make 4 changes over 6 draws; the second smoke
    // and second blood reuse what is set.
    EXPECT_EQ(device.textureSets, 4);
    const GfxTexture* want[] = {textures.slot[TexSmoke], textures.slot[TexSmoke],
                                textures.slot[TexBlood], textures.slot[TexBlood],
                                textures.slot[TexSmoke], nullptr};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(device.draws[i].texture, want[i]) << i;
    // The test created these textures, so it gives them back; slots it never filled are null and
    // are skipped.
    for (GfxTexture* t : textures.slot)
        if (t) device.ReleaseTexture(t);
}

TEST_F(EffectsTest, ClearEmptiesTheTable) {
    AddEffect(*world, MakeEffect(0, 0, 1));
    ClearEffects(*world);
    EXPECT_EQ(E(0).life, 0);
    // The order is sorted afresh here, so it is empty because no slot is live, not because an old
    // list was wiped.
    EXPECT_TRUE(Order().empty());
}

}  // namespace
