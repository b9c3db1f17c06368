// The wall-mark table: filling, the server's broadcast (only of stored
// marks), the in-plane axes, the delay before growing and fading, and the
// quads drawn under the alpha test.
#include "engine/world/wall_marks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/shell_state.h"
#include "engine/world.h"
#include "tests/engine/block_vertex_device.h"

namespace {

// Exercises the wall-mark table of a World by adding, updating, drawing and clearing marks.
// MarkHooks takes the place of the world's hooks and keeps the position and normal of each
// broadcast, so its list shows which adds were announced; the fixture starts in the server role. A
// life of 0 means a free slot, -1 a mark without a counted end, and a positive life drops by one
// per update. Marks added to a fresh world fill the slots in order, which lets the tests address
// them by number through M().
struct MarkHooks : WorldHooks {
    std::vector<std::array<float, 6>> marks;
    void BroadcastWallMark(const float p[3], const float n[3]) override {
        marks.push_back({p[0], p[1], p[2], n[0], n[1], n[2]});
    }
};

struct WallMarksTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    ShellState shell;
    MarkHooks hooks;

    WallMarksTest() {
        world->hooks = &hooks;
        shell.netRole = NetRoleServer;
    }
    WallMark& M(int slot) { return world->wallMarks[slot]; }
    // The defaults give a resting mark with no counted life that starts fading at once, one alpha
    // step per update. Only x must be given, and the tests use it to tell marks apart.
    void Add(float x, const float* velocity = nullptr, float angle = 0.0f, int16_t life = -1,
             int16_t delay = 0, float growth = 0.0f, uint8_t alpha = 165, int8_t alphaDelta = -1) {
        const float p[3] = {x, 2.0f, 3.0f};
        const float n[3] = {0.0f, 0.0f, -1.0f};
        AddWallMark(*world, shell, p, velocity, n, angle, 0.55f, growth, alpha, alphaDelta,
                    TexBlood, life, delay);
    }
};

TEST_F(WallMarksTest, ServerBroadcastsStoredMarksAndDropsTheSixthSilently) {
    for (int i = 0; i < 5; ++i)
        Add(float(i));
    // All five slots are taken, so this mark is neither stored nor broadcast, and the checks below
    // show that it overwrites none of the others.
    Add(99.0f);
    ASSERT_EQ(hooks.marks.size(), 5u);
    EXPECT_EQ(hooks.marks[3], (std::array<float, 6>{3.0f, 2.0f, 3.0f, 0.0f, 0.0f, -1.0f}));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(M(i).x, float(i));
    // A slot freed by fading out is taken again, and sent again.
    M(2).life = 0;
    Add(7.0f);
    EXPECT_EQ(M(2).x, 7.0f);
    EXPECT_EQ(hooks.marks.size(), 6u);
}

TEST_F(WallMarksTest, ClientAndOfflineAddWithoutBroadcast) {
    for (NetRole role : {NetRoleClient, NetRoleNone}) {
        shell.netRole = role;
        Add(1.0f);
    }
    EXPECT_TRUE(hooks.marks.empty());
    EXPECT_EQ(M(0).life, -1);
    EXPECT_EQ(M(1).life, -1);
}

TEST_F(WallMarksTest, StoresWhatItIsGivenAndMovesByItsVelocity) {
    const float v[3] = {0.5f, -0.25f, 0.125f};
    Add(1.0f, v, 0.0f, 10, 3, 0.5f, 200, -7);
    // The reference points into the table itself, so it shows the changes made by the update
    // below.
    const WallMark& m = M(0);
    EXPECT_EQ(m.vx, 0.5f);
    EXPECT_EQ(m.size, 0.55f);
    EXPECT_EQ(m.growth, 0.5f);
    EXPECT_EQ(m.alpha, 200);
    EXPECT_EQ(m.alphaDelta, -7);
    EXPECT_EQ(m.texture, TexBlood);
    EXPECT_EQ(m.delay, 3);
    // The delay of 3 holds back growth and fading but neither movement nor life: this one update
    // takes x from 1 to 1.5 and life from 10 to 9. The velocities are binary fractions, so exact
    // comparison works.
    UpdateWallMarks(*world);
    EXPECT_EQ(m.x, 1.5f);
    EXPECT_EQ(m.y, 1.75f);
    EXPECT_EQ(m.z, 3.125f);
    EXPECT_EQ(m.life, 9);
    // No velocity given: it stays put.
    Add(4.0f);
    UpdateWallMarks(*world);
    EXPECT_EQ(M(1).x, 4.0f);
    EXPECT_EQ(M(1).vy, 0.0f);
}

void ExpectVector(const float got[3], std::array<float, 3> want) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << i;
}

// The order of the operands matters: the tests need normal x axisA, and swapping them would
// reverse the second axis.
std::array<float, 3> Cross(const float a[3], const float b[3]) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

TEST_F(WallMarksTest, AxesLieInTheFaceAndTurnByTheAngle) {
    struct Case {
        const char* what;
        std::array<float, 3> normal;
        std::array<float, 3> axisA;  // before the turn
    };
    // For the upright faces the first axis is (nz, 0, -nx), so the slanted normal (0.6, 0, 0.8)
    // gives (0.8, 0, -0.6). Floor and ceiling have nx = nz = 0, where that rule would give a zero
    // vector, so they have fixed axes of opposite sign.
    const Case cases[] = {
        {"floor", {0, 1, 0}, {0, 0, -1}},
        {"ceiling", {0, -1, 0}, {0, 0, 1}},
        {"wall facing +x", {1, 0, 0}, {0, 0, -1}},
        {"wall facing +z", {0, 0, 1}, {1, 0, 0}},
        {"wall facing -x", {-1, 0, 0}, {0, 0, 1}},
        {"slanted", {0.6f, 0.0f, 0.8f}, {0.8f, 0.0f, -0.6f}},
    };
    const float p[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case puts the two marks in slots 0 and 1; six cases of two marks would
        // not fit into five slots.
        world = std::make_unique<World>();
        AddWallMark(*world, shell, p, nullptr, c.normal.data(), 0.0f, 1, 0, 255, 0, 0, -1, 0);
        AddWallMark(*world, shell, p, nullptr, c.normal.data(), 90.0f, 1, 0, 255, 0, 0, -1, 0);
        const WallMark& straight = M(0);
        const WallMark& turned = M(1);
        ExpectVector(straight.axisA, c.axisA);
        // The second axis is the first turned a quarter about the normal,
        // and a 90-degree mark starts where the straight one's second axis is.
        ExpectVector(straight.axisB, Cross(c.normal.data(), straight.axisA));
        ExpectVector(turned.axisA, {straight.axisB[0], straight.axisB[1], straight.axisB[2]});
        ExpectVector(turned.axisB, Cross(c.normal.data(), turned.axisA));
    }
}

TEST_F(WallMarksTest, DelayHoldsSizeAndAlphaThenTheMarkGrowsAndFadesOut) {
    Add(0.0f, nullptr, 0.0f, -1, 160, 0.01f, 165, -1);
    // These 160 updates only use up the delay. Update 161 is the first to change size and alpha.
    for (int frame = 0; frame < 160; ++frame)
        UpdateWallMarks(*world);
    EXPECT_EQ(M(0).alpha, 165);
    EXPECT_EQ(M(0).size, 0.55f);
    EXPECT_EQ(M(0).delay, 0);
    UpdateWallMarks(*world);
    EXPECT_EQ(M(0).alpha, 164);
    EXPECT_FLOAT_EQ(M(0).size, 0.56f);
    int frames = 161;
    // The limit of 1000 frames makes a mark that never ends fail the count below instead of
    // hanging the test.
    while (M(0).life != 0 && frames < 1000) {
        UpdateWallMarks(*world);
        ++frames;
    }
    // 163 more frames bring alpha to 1; the next would reach 0 and ends it.
    EXPECT_EQ(frames, 161 + 163 + 1);
    EXPECT_EQ(M(0).alpha, 1);
}

TEST_F(WallMarksTest, CountedLifeEndsTheMark) {
    // Life counts down during the delay too: 3 updates end the mark although 97 frames of delay
    // remain.
    Add(0.0f, nullptr, 0.0f, 3, 100);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_NE(M(0).life, 0);
        UpdateWallMarks(*world);
    }
    EXPECT_EQ(M(0).life, 0);
}

TEST_F(WallMarksTest, DrawsEachMarkUnderTheAlphaTestAndSwitchesItOffAfter) {
    BlockVertexDevice device;
    TextureTable textures;
    textures.slot[TexBlood] = device.CreateTexture(1, 1, 1, nullptr);
    const float p[3] = {1.0f, 2.0f, 3.0f};
    const float floor[3] = {0.0f, 1.0f, 0.0f};
    AddWallMark(*world, shell, p, nullptr, floor, 0.0f, 0.5f, 0, 165, -1, TexBlood, -1, 0);
    const float q[3] = {-1.0f, 0.0f, 0.0f};
    AddWallMark(*world, shell, q, nullptr, floor, 0.0f, 0.25f, 0, 40, -1, 200, -1, 0);
    DrawWallMarks(*world, device, textures);
    ASSERT_EQ(device.quads.size(), 2u);
    EXPECT_EQ(device.GetRenderState(StateAlphaTest), 0u);
    EXPECT_EQ(device.quads[0].alphaTest, 1u);
    EXPECT_EQ(device.quads[1].alphaTest, 1u);
    EXPECT_EQ(device.draws[0].type, PrimitiveTriangleFan);
    EXPECT_EQ(device.draws[0].primitives, 2u);
    EXPECT_EQ(device.draws[0].texture, textures.slot[TexBlood]);
    EXPECT_EQ(device.draws[1].texture, nullptr);  // a slot number outside the table
    // The mark's position is carried by the world matrix, so the vertices checked below are
    // relative to its centre.
    const Matrix& m = device.draws[0].world;
    EXPECT_EQ(Through(m, 0, 0, 0), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));

    // On the floor: a = (0, 0, -1) and b = (-1, 0, 0), times the size.
    struct Corner {
        float x, y, z, u, v;
    };
    // The corners are a, b, -a and -b times the size, so the size of 0.5 is the distance from
    // centre to corner, not half an edge. The order runs round the quad, as the triangle fan
    // needs.
    const Corner want[4] = {
        {0, 0, -0.5f, 0, 0}, {-0.5f, 0, 0, 0, 1}, {0, 0, 0.5f, 1, 1}, {0.5f, 0, 0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        const BlockVertex& v = device.quads[0].vertices[i];
        EXPECT_NEAR(v.x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(v.y, want[i].y, 1e-6) << i;
        EXPECT_NEAR(v.z, want[i].z, 1e-6) << i;
        EXPECT_EQ(v.u, want[i].u) << i;
        EXPECT_EQ(v.v, want[i].v) << i;
        EXPECT_EQ(v.color, 0xA5FFFFFFu) << i;
    }
    // The mark's alpha goes into the top byte over white: 165 is 0xA5 and 40 is 0x28.
    EXPECT_EQ(device.quads[1].vertices[0].color, 0x28FFFFFFu);

    // Nothing to draw: the alpha test is still switched back off.
    ClearWallMarks(*world);
    device.Forget();
    // The state is switched on by hand, so it can read 0 afterwards only if DrawWallMarks resets
    // it with an empty table too.
    device.SetRenderState(StateAlphaTest, 1);
    DrawWallMarks(*world, device, textures);
    EXPECT_TRUE(device.quads.empty());
    EXPECT_EQ(device.GetRenderState(StateAlphaTest), 0u);
    device.ReleaseTexture(textures.slot[TexBlood]);
}

}  // namespace
