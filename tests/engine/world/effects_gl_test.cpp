// Effects and wall marks on the real GL device: a billboard faces the camera
// whichever way it looks (front side out, not culled), in its grey and
// opacity; a wall mark shows on the face it was laid on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_scene.h"
#include "engine/shell_state.h"
#include "engine/util/vector_math.h"
#include "engine/world.h"
#include "platform/screenshot.h"
#include "tests/engine/render_pass_gl_test.h"

namespace {

// Renders one quad at a time through the real scene path and judges it by the pixels read back.
// Look points the camera, Ahead and AddSquare place an effect relative to it, and Render runs the
// scene with WorldDrawer drawing marks and effects, then fetches the pixels. Look has to come
// first, because Ahead reads the angles it stored. The centre pixel tells whether the quad is
// visible and in which colour, and the corner pixel that it does not spill over the whole screen.
struct WorldDrawer : SceneDrawer {
    World* world = nullptr;
    const TextureTable* textures = nullptr;
    void DrawScreen(GfxDevice& d) override {
        DrawWallMarks(*world, d, *textures);
        DrawEffects(*world, d, *textures);
    }
};

// No textures: every quad draws in its vertex colour.
class EffectsGlTest : public RenderPassGlTest {
  protected:
    void SetUp() override {
        RenderPassGlTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the setup would carry on with whatever the base left unfinished.
        if (HasFatalFailure()) return;
        drawer.world = world.get();
        drawer.textures = &state.textures;
    }
    // The view is stored twice, in the world for the effect code and in the scene inputs for
    // RenderScene and Ahead. Both must agree, or a quad would be turned towards one camera and
    // seen from another.
    void Look(float yaw, float pitch, float roll) {
        world->camera = Camera{0.0f, 1.0f, 0.0f, yaw, pitch, roll};
        in.playing = true;
        in.cameraX = 0.0f;
        in.cameraY = 1.0f;
        in.cameraZ = 0.0f;
        in.cameraYaw = yaw;
        in.cameraPitch = pitch;
        in.cameraRoll = roll;
    }
    // The point `distance` ahead of the camera.
    Vector3 Ahead(float distance) const {
        // Starts on +z, the view direction at zero angles, and turns with the camera. Only the eye
        // height of 1 is added because the camera's x and z are 0: without angles, distance 3
        // gives (0, 1, 3).
        Vector3 d{0.0f, 0.0f, distance};
        RotateVector(d, in.cameraRoll, in.cameraPitch, in.cameraYaw);
        return {d.x, d.y + 1.0f, d.z};
    }
    // A square of half size 0.5 without time limit, turned a little.
    void AddSquare(const Vector3& at, uint8_t darkness, uint8_t alpha) {
        EffectSpec s{};
        s.x = at.x;
        s.y = at.y;
        s.z = at.z;
        s.roll = 0.7f;
        s.halfSize = 0.5f;
        s.darkness = darkness;
        s.alpha = alpha;
        s.life = 255;
        AddEffect(*world, s);
    }
    void Render() {
        RenderScene(state, in, &drawer);
        Read();
    }
    uint32_t Rgb(int x, int y) const { return Pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<World> world = std::make_unique<World>();
    WorldDrawer drawer;
    SceneInputs in;
};

constexpr uint32_t Clear = 0x0F0F0F;

TEST_F(EffectsGlTest, BillboardFacesTheCameraWhicheverWayItLooks) {
    struct View {
        float yaw, pitch, roll;
    };
    for (View v :
         {View{0, 0, 0}, View{1.0f, 0.3f, 0}, View{-2.5f, -0.6f, 0.4f}, View{3.0f, 1.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << v.yaw << " " << v.pitch << " " << v.roll);
        Look(v.yaw, v.pitch, v.roll);
        // The squares have unlimited life, so the one from the previous view would still be there
        // and could show up in this picture.
        std::fill(std::begin(world->effects), std::end(world->effects), Effect{});
        AddSquare(Ahead(3.0f), 55, 255);
        Render();
        EXPECT_EQ(Rgb(320, 240), 0xC8C8C8u);  // grey 255 - 55
        EXPECT_EQ(Rgb(10, 10), Clear);
    }
    // Without the variable the picture goes to the current directory. It shows the last view only,
    // since each Render replaces the pixels.
    const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR");
    std::string path = std::string(dir ? dir : ".") + "/effect_billboard.png";
    EXPECT_TRUE(SavePng(path.c_str(), 640, 480, pixels_.data()));
}

TEST_F(EffectsGlTest, HalfTransparentEffectBlendsOverTheClearColour) {
    Look(0, 0, 0);
    AddSquare(Ahead(3.0f), 0, 128);
    Render();
    const uint32_t p = Rgb(320, 240);
    // Alpha 128 of white over the clear grey 15 gives 15 + 240 * 128 / 255 = 135; the tolerance of
    // 2 leaves room for the device's rounding.
    EXPECT_NEAR(int(p & 0xFF), 15 + (255 - 15) * 128 / 255, 2);
}

TEST_F(EffectsGlTest, WallMarkShowsOnTheFaceItWasLaidOn) {
    struct Case {
        const char* what;
        float yaw, pitch;
        Vector3 at;
        Vector3 normal;  // towards the camera
    };
    // Each point lies on or close to the view axis, so the mark covers the centre pixel. For the
    // floor, 3 below the eye, a pitch of -1.5 meets it about 3 / tan(1.5) = 0.21 ahead, hence z =
    // 0.2.
    const Case cases[] = {
        {"wall ahead", 0.0f, 0.0f, {0, 1, 3}, {0, 0, -1}},
        {"wall to the right", 1.5707964f, 0.0f, {3, 1, 0}, {-1, 0, 0}},
        {"wall behind", 3.1415927f, 0.0f, {0, 1, -3}, {0, 0, 1}},
        {"floor below", 0.0f, -1.5f, {0, -2, 0.2f}, {0, 1, 0}},
    };
    ShellState shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Look(c.yaw, c.pitch, 0.0f);
        for (int angle : {0, 45, 200}) {
            // Leaves only the mark of this angle, so one that fails to show cannot be hidden by
            // its predecessor.
            std::fill(std::begin(world->wallMarks), std::end(world->wallMarks), WallMark{});
            const float p[3] = {c.at.x, c.at.y, c.at.z};
            const float n[3] = {c.normal.x, c.normal.y, c.normal.z};
            AddWallMark(*world, shell, p, nullptr, n, float(angle), 0.55f, 0, 255, -1, TexBlood, -1,
                        0);
            Render();
            EXPECT_EQ(Rgb(320, 240), 0xFFFFFFu) << angle;
            EXPECT_EQ(Rgb(10, 10), Clear) << angle;
        }
    }
    // Seen from behind the face, the mark is culled like the face itself.
    Look(0.0f, 0.0f, 0.0f);
    std::fill(std::begin(world->wallMarks), std::end(world->wallMarks), WallMark{});
    const float p[3] = {0, 1, 3};
    // The same point as the wall ahead with the normal reversed, so only the facing can make the
    // mark disappear.
    const float away[3] = {0, 0, 1};
    AddWallMark(*world, shell, p, nullptr, away, 0.0f, 0.55f, 0, 255, -1, TexBlood, -1, 0);
    Render();
    EXPECT_EQ(Rgb(320, 240), Clear);
}

}  // namespace
