// Device creation with its fallbacks and boxes, the texture table, the render
// pass in its order and the lost-device recovery, on a recording null device.
#include "engine/render/render_scene.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx_cpu_device.h"
#include "tests/scratch_folder.h"

namespace {

// Shared by the fakes and the device, because the backend's entries are plain functions with no
// state of their own. SetUp empties it, and tests empty it again to drop the start-up lines.
std::vector<std::string> calls;

void Log(const std::string& line) {
    calls.push_back(line);
}

// The error mark is added for the Error icon alone, so the expected lines tell the creation boxes,
// which have it, from the reset box, which does not.
int RecordBox(const char* caption, const char* text, MessageBoxIcon icon) {
    Log(std::string("box ") + caption + "|" + text +
        (icon == MessageBoxIcon::Error ? "|error" : ""));
    return 1;
}

// The null device, logging the calls the render pass makes.
class RecordingDevice : public CpuGfxDevice {
  public:
    // The base call comes first so that GetRenderState still answers. Fog distances arrive as the
    // bits of a float, so they are turned back and cut to four characters: 70 is logged as 70.0
    // and 5 as 5.00.
    void SetRenderState(RenderState s, uint32_t v) override {
        CpuGfxDevice::SetRenderState(s, v);
        if (s == StateFogStart || s == StateFogEnd) {
            Log("rs " + std::to_string(s) + " " + std::to_string(BitsFloat(v)).substr(0, 4));
        } else {
            Log("rs " + std::to_string(s) + " " + std::to_string(v));
        }
    }
    void SetTransform(TransformKind k, const Matrix& m) override {
        CpuGfxDevice::SetTransform(k, m);
        Log(k == TransformView ? "view" : k == TransformProjection ? "projection" : "world");
    }
    void SetVertexFormat(VertexFormat f) override {
        CpuGfxDevice::SetVertexFormat(f);
        Log("format " + std::to_string(f));
    }
    // Clear and the scene calls are logged without reaching the base device, as just their order
    // and arguments are tested.
    void Clear(uint32_t flags, uint32_t argb, float depth) override {
        char text[64];
        std::snprintf(text, sizeof text, "clear %u %08X %.1f", flags, argb, depth);
        Log(text);
    }
    void BeginScene() override { Log("begin"); }
    void EndScene() override { Log("end"); }
    PresentResult Present() override {
        PresentResult r = CpuGfxDevice::Present();
        Log(r == PresentResult::Ok ? "present" : "present lost");
        return r;
    }
    bool Reset() override {
        bool ok = CpuGfxDevice::Reset();
        Log(ok ? "reset" : "reset failed");
        return ok;
    }
};

// The number of device attempts still to refuse. FakeDevice counts it down, so 2 fails choices 0
// and 1 and lets choice 2 through.
int devicesToFail = 0;
bool systemOpens = true;

bool FakeSystem() {
    Log("system");
    return systemOpens;
}

GfxDevice* FakeDevice(void*, const GfxPresentParams& params, GfxDeviceChoice choice) {
    Log("device " + std::to_string(static_cast<int>(choice)) + " full " +
        std::to_string(params.fullScreen));
    if (devicesToFail > 0) {
        --devicesToFail;
        return nullptr;
    }
    return new RecordingDevice;
}

class RenderSceneTest : public ::testing::Test {
  protected:
    // Made before SetUp moves into it. Texture names are relative paths, so from an empty folder
    // the start-up loads find no files and the log does not depend on the sample data.
    ScratchFolder empty{"kestrane_render_scene_"};
    void SetUp() override {
        calls.clear();
        devicesToFail = 0;
        systemOpens = true;
        state.backend = {FakeSystem, FakeDevice, RecordBox};
        // No texture file is found from here.
        ASSERT_EQ(chdir(empty.Path().c_str()), 0);
    }
    void TearDown() override { ReleaseDirect3D(state); }

    // The calls from the first line that starts with `from`.
    std::vector<std::string> LogFrom(const std::string& from) const {
        // rfind with position 0 tests for a prefix. The result runs to the end of the log, so
        // comparing it whole also proves that nothing came after.
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(from, 0) == 0) return {calls.begin() + i, calls.end()};
        return {};
    }

    Direct3DState state;
    ConfigData config;
};

// The system is opened once, then device choices 0, 1 and 2 are tried until one succeeds. A box
// appears when the system does not open, in which case no device is tried, or when the third
// choice fails too.
TEST_F(RenderSceneTest, DeviceCreationFallsBackInOrderAndBoxesFailures) {
    struct {
        bool system;
        int failing;
        int result;
        std::vector<std::string> expected;
    } cases[] = {
        {true, 0, 1, {"system", "device 0 full 0"}},
        {true, 1, 1, {"system", "device 0 full 0", "device 1 full 0"}},
        {true, 2, 1, {"system", "device 0 full 0", "device 1 full 0", "device 2 full 0"}},
        {true,
         3,
         0,
         {"system", "device 0 full 0", "device 1 full 0", "device 2 full 0",
          "box ERROR|Direct3Dの初期化に失敗しました|error"}},
        {false, 0, 0, {"system", "box ERROR|Direct3Dの作成に失敗しました|error"}},
    };
    for (const auto& c : cases) {
        calls.clear();
        systemOpens = c.system;
        devicesToFail = c.failing;
        Direct3DState s;
        s.backend = state.backend;
        EXPECT_EQ(InitDirect3D(s, nullptr, config), c.result);
        std::vector<std::string> head;
        // A device that was made logs its fixed states during set-up, so those lines are dropped
        // and the system, device and box lines are left.
        for (const std::string& line : calls)
            if (line.rfind("rs", 0) != 0 && line.rfind("format", 0) != 0) head.push_back(line);
        EXPECT_EQ(head, c.expected) << c.failing;
        EXPECT_EQ(s.d3dDevice != nullptr, c.result == 1);
        // After a failed device the graphics system stays for the release.
        EXPECT_EQ(s.direct3d, c.system);
        ReleaseDirect3D(s);
        EXPECT_FALSE(s.direct3d);
        EXPECT_EQ(s.d3dDevice, nullptr);
    }
    config.fullScreen = 1;
    systemOpens = true;
    calls.clear();
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    EXPECT_EQ(calls[1], "device 0 full 1");
    EXPECT_EQ(state.presentParameters.fullScreen, 1);
}

TEST_F(RenderSceneTest, FixedStatesAreSetInOrder) {
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    GfxDevice& d = *state.d3dDevice;
    // Comparing from the first state to the end of the log means these six must also be the last
    // calls logged.
    EXPECT_EQ(LogFrom("rs"),
              (std::vector<std::string>{"rs " + std::to_string(StateDepthTest) + " 1",
                                        "rs " + std::to_string(StateCullMode) + " 3",
                                        "rs " + std::to_string(StateLighting) + " 0",
                                        "rs " + std::to_string(StateSourceBlend) + " 5",
                                        "rs " + std::to_string(StateDestBlend) + " 6",
                                        "rs " + std::to_string(StateAlphaBlend) + " 1"}));
    EXPECT_EQ(d.GetTextureStageState(StageColorOp), uint32_t{OpModulate});
    EXPECT_EQ(d.GetTextureStageState(StageColorArg2), uint32_t{ArgDiffuse});
    EXPECT_EQ(d.GetTextureStageState(StageAlphaOp), uint32_t{OpModulate});
    EXPECT_EQ(d.GetTextureStageState(StageAlphaArg1), uint32_t{ArgTexture});
    EXPECT_EQ(d.GetTextureStageState(StageAlphaArg2), uint32_t{ArgDiffuse});
    for (TextureStageState s : {StageMinFilter, StageMagFilter, StageMipFilter})
        EXPECT_EQ(d.GetTextureStageState(s), uint32_t{FilterLinear});
    // The online build keeps the default alpha function.
    EXPECT_EQ(d.GetRenderState(StateAlphaFunc), uint32_t{CompareAlways});
}

TEST_F(RenderSceneTest, RenderPassRunsInItsOrderAroundTheScreen) {
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    // The drawer reads the device at the moment it is called, which shows that fog and vertex
    // format are already set when the screen draws.
    struct Drawer : SceneDrawer {
        void DrawScreen(GfxDevice& d) override {
            Log("draw screen");
            fog = d.GetRenderState(StateFog);
            format = d.GetVertexFormat();
        }
        uint32_t fog = 0;
        // Starts from a different format than the expected one, so a drawer that was not called
        // fails the check.
        VertexFormat format = FormatXyzTex1;
    } drawer;
    calls.clear();
    SceneInputs in;
    in.playing = true;
    in.skyNumber = 1;
    RenderScene(state, in, &drawer);
    std::vector<std::string> expected = {
        "clear 3 FF0F0F0F 1.0",
        "begin",
        "rs " + std::to_string(StateFog) + " 1",
        "rs " + std::to_string(StateFogColor) + " " + std::to_string(0xFF3C5A50u),
        "rs " + std::to_string(StateFogMode) + " 3",
        "rs " + std::to_string(StateFogStart) + " 5.00",
        "rs " + std::to_string(StateFogEnd) + " 70.0",
        "projection",
        "format 0",
        "view",
        "draw screen",
        "end",
        "present",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(drawer.fog, 1u);
    EXPECT_EQ(drawer.format, FormatXyzDiffuseTex1);
    // Nothing filled in: the frame is still cleared and presented.
    calls.clear();
    RenderScene(state, in, nullptr);
    EXPECT_EQ(calls.front(), "clear 3 FF0F0F0F 1.0");
    EXPECT_EQ(calls.back(), "present");
}

// In play, skies 1 to 5 have their own fog, and the other numbers tried, -1 and 255 among them,
// fall back to 0F0F0F, the same as the clear colour. Out of play the sky is ignored. Both the
// function and the state left on the device are checked.
TEST_F(RenderSceneTest, FogColourBySkyAndState) {
    struct {
        bool playing;
        int sky;
        uint32_t color;
    } cases[] = {
        {true, 0, 0xFF0F0F0F},  {true, 1, 0xFF3C5A50},  {true, 2, 0xFF19191E},
        {true, 3, 0xFF0A141E},  {true, 4, 0xFF1E0A0A},  {true, 5, 0xFF5A3728},
        {true, 6, 0xFF0F0F0F},  {true, -1, 0xFF0F0F0F}, {true, 255, 0xFF0F0F0F},
        {false, 0, 0xFF0A0A0A}, {false, 5, 0xFF0A0A0A},
    };
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(SceneFogColor(c.playing, c.sky), c.color) << c.sky;
        SceneInputs in;
        in.playing = c.playing;
        in.skyNumber = c.sky;
        RenderScene(state, in, nullptr);
        EXPECT_EQ(state.d3dDevice->GetRenderState(StateFogColor), c.color);
    }
}

// The narrow angles need zoom, first person and a scope together: the sniper scope gives 15, the
// zoom scope 30, and a row lacking one of the three gives 65. The last row has to stay at 65,
// since the check after the loop reads the projection it left behind.
TEST_F(RenderSceneTest, FieldOfViewByZoomViewAndScope) {
    struct {
        int zoom, firstPerson, scope, degrees;
    } cases[] = {
        {0, 1, ScopeSniper, 65}, {1, 1, ScopeSniper, 15}, {1, 1, ScopeZoom, 30},
        {1, 1, ScopeNone, 65},   {1, 0, ScopeSniper, 65}, {1, 0, ScopeZoom, 65},
    };
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(FieldOfViewDegrees(c.zoom, c.firstPerson, c.scope), c.degrees);
        SceneInputs in;
        in.zoom = c.zoom;
        in.firstPerson = c.firstPerson;
        in.viewScope = c.scope;
        RenderScene(state, in, nullptr);
        // Compared bit for bit, so the angle must be converted in float with this same factor; an
        // equal formula that rounds differently would fail.
        Matrix expected =
            MatrixPerspectiveFovLH(float(c.degrees) * 0.017453289f, 1.3333334f, 0.08f, 80.0f);
        Matrix got = state.d3dDevice->GetTransform(TransformProjection);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << c.degrees;
    }
    // 65 degrees: cot(32.5 degrees) on y.
    EXPECT_NEAR(state.d3dDevice->GetTransform(TransformProjection).m[1][1], 1.5696856f, 1e-5f);
}

TEST_F(RenderSceneTest, ViewLooksAlongZWithYUpAtZeroAngles) {
    RecordingDevice d;
    SceneInputs in;
    in.cameraX = 1;
    in.cameraY = 2;
    in.cameraZ = 3;
    SetViewMatrix(d, in);
    Matrix v = d.GetTransform(TransformView);
    // In view space the camera is the origin: a point at z 5 seen from z 3 comes out 2 ahead, and
    // one a unit higher comes out at y 1.
    Float3 ahead = TransformCoord({1, 2, 5}, v);
    Float3 above = TransformCoord({1, 3, 3}, v);
    EXPECT_NEAR(ahead.z, 2.0f, 1e-6f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
    EXPECT_NEAR(above.y, 1.0f, 1e-6f);
    // Yaw pi/2 looks along +x.
    in.cameraYaw = 1.5707964f;
    SetViewMatrix(d, in);
    Float3 east = TransformCoord({4, 2, 3}, d.GetTransform(TransformView));
    EXPECT_NEAR(east.z, 3.0f, 1e-5f);
    EXPECT_NEAR(east.x, 0.0f, 1e-5f);
}

// ForceDeviceLoss(2) makes two resets fail. Frame 1 shows the box, frame 2 fails without one,
// frame 3 still loses its present but resets, and frame 4 is a plain present. The recovery arms
// the box again, so a later loss shows it once more.
TEST_F(RenderSceneTest, FailedResetShowsItsBoxOncePerLossAndPlayGoesOn) {
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    GfxDevice& d = *state.d3dDevice;
    SceneInputs in;
    d.ForceDeviceLoss(2);
    // Returns the frame's log from its present on. A frame that recovers may log its states being
    // set again after the reset, which is why the third frame is compared by its first two lines.
    auto frame = [&] {
        calls.clear();
        RenderScene(state, in, nullptr);
        std::vector<std::string> tail;
        for (const std::string& line : LogFrom("present"))
            tail.push_back(line);
        return tail;
    };
    const std::string box = "box ERROR|Resetに失敗しました";
    EXPECT_EQ(frame(), (std::vector<std::string>{"present lost", "reset failed", box}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"present lost", "reset failed"}));
    std::vector<std::string> recovered = frame();
    ASSERT_GE(recovered.size(), 2u);
    EXPECT_EQ(recovered[0], "present lost");
    EXPECT_EQ(recovered[1], "reset");
    // The fixed states are back after the reset.
    EXPECT_EQ(d.GetRenderState(StateAlphaBlend), 1u);
    EXPECT_EQ(d.GetTextureStageState(StageAlphaOp), uint32_t{OpModulate});
    EXPECT_EQ(frame(), (std::vector<std::string>{"present"}));
    // A new loss is reported again.
    d.ForceDeviceLoss(1);
    EXPECT_EQ(frame(), (std::vector<std::string>{"present lost", "reset failed", box}));
}

TEST_F(RenderSceneTest, NothingHappensWithoutADevice) {
    SceneInputs in;
    RenderScene(state, in, nullptr);
    // Releasing twice, with no device made, logs nothing either; TearDown counts on this.
    ReleaseDirect3D(state);
    ReleaseDirect3D(state);
    EXPECT_TRUE(calls.empty());
}

TEST(TextureTable, StartupFilesAndMipCounts) {
    // Every start-up file, each once; the slots with their own loaders have none.
    int named = 0;
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        if (!TextureNames[slot]) continue;
        ++named;
        for (int other = slot + 1; other < TextureSlotCount; ++other)
            if (TextureNames[other]) {
                EXPECT_STRNE(TextureNames[slot], TextureNames[other]);
            }
    }
    EXPECT_EQ(named, 34);
    for (int slot : {0, 9, 20, 29, int{TexFont}, int{TexSky}, int{TexBriefing1}, int{TexBriefing2}})
        EXPECT_EQ(TextureNames[slot], nullptr) << slot;
    EXPECT_STREQ(TextureNames[TexScope], "./data/scope.dds");
    EXPECT_STREQ(TextureNames[TexBullet], "./data/model/bullet.bmp");
    EXPECT_STREQ(TextureNames[TexTitle], "./data/title.dds");
    EXPECT_STREQ(TextureNames[40], "./data/model/weapon/mac10.bmp");
    EXPECT_STREQ(TextureNames[57], "./data/article/cone.bmp");

    // Loaded from the working folder: full chains, one level for the font, the
    // missing files leave their slots empty.
    const ScratchFolder scratch("kestrane_texture_table_");
    std::string dir = scratch.Path().string() + "/";
    // Parents come before their children, because mkdir makes one level at a time.
    for (const char* sub : {"", "data", "data/model", "data/model/weapon"})
        mkdir((dir + sub).c_str(), 0755);
    // 32 x 32 pixels of three bytes. Halving gives 32, 16, 8, 4, 2, 1, the six levels expected of
    // a full chain.
    std::vector<uint8_t> rgb(32 * 32 * 3, 0x80);
    // The .dds names get BMP contents too, so the loader has to go by the bytes and not by the
    // extension.
    for (const char* file : {"data/scope.dds", "data/char.dds", "data/model/weapon/psg1.bmp"})
        ASSERT_TRUE(stbi_write_bmp((dir + file).c_str(), 32, 32, 3, rgb.data()));
    // The names in TextureNames start with ./data, so the loads follow the working folder and this
    // must come before InitDirect3D.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Direct3DState state;
    state.backend = NullGraphicsBackend();
    ConfigData config;
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    const TextureTable& t = state.textures;
    ASSERT_NE(t.slot[TexScope], nullptr);
    EXPECT_EQ(t.slot[TexScope]->LevelCount(), 6);
    ASSERT_NE(t.slot[11], nullptr);
    EXPECT_EQ(t.slot[11]->LevelCount(), 6);
    ASSERT_NE(t.slot[TexFont], nullptr);
    EXPECT_EQ(t.slot[TexFont]->LevelCount(), 1);
    EXPECT_EQ(t.slot[TexSmoke], nullptr);
    ReleaseDirect3D(state);
    // The state outlives the release, so its slots must be null and not left pointing at released
    // textures.
    for (GfxTexture* slot : state.textures.slot)
        EXPECT_EQ(slot, nullptr);
}

TEST(TextureTable, TheSampleDataFillsEveryStartupSlot) {
    std::string run = KESTRANE_RUN_DIR;
    struct stat info;
    // Checked first, so that a missing data folder stops the test with its path instead of failing
    // slot after slot.
    ASSERT_EQ(stat((run + "/data/char.dds").c_str(), &info), 0) << "no sample data in " << run;
    ASSERT_EQ(chdir(run.c_str()), 0);
    Direct3DState state;
    state.backend = NullGraphicsBackend();
    ConfigData config;
    ASSERT_EQ(InitDirect3D(state, nullptr, config), 1);
    for (int slot = 0; slot < TextureSlotCount; ++slot) {
        // The font is filled at start-up though it has no file name; the other unnamed slots must
        // be empty.
        bool expected = TextureNames[slot] != nullptr || slot == TexFont;
        EXPECT_EQ(state.textures.slot[slot] != nullptr, expected) << slot;
    }
    GfxTexture* font = state.textures.slot[TexFont];
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->LevelCount(), 1);
    EXPECT_EQ(font->width, font->height);
    ReleaseDirect3D(state);
}

}  // namespace
