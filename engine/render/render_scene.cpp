// Device creation, the fixed states, the per-frame render pass and the
// lost-device recovery.
#include "engine/render/render_scene.h"

#include <cstdio>

#include "engine/util/vector_math.h"

const uint8_t SkyFogColors[SkyFogColorCount][3] = {
    {15, 15, 15}, {60, 90, 80}, {25, 25, 30}, {10, 20, 30}, {30, 10, 10}, {90, 55, 40},
};

namespace {

// The same grey as row 0 of SkyFogColors (15 is 0x0F), so with sky number 0 fully fogged geometry
// blends into the cleared background.
constexpr uint32_t ClearColor = 0xFF0F0F0F;
constexpr uint32_t MenuFogColor = 0xFF0A0A0A;
constexpr float DegreesToRadians = 0.017453289f;
// Fixed at 4:3; the projection does not follow the window's size.
constexpr float Aspect = 1.3333334f;
// Beyond the fog end of 70 set in RenderScene, so geometry is already plain fog colour before the
// far plane cuts it off.
constexpr float FarPlane = 80.0f;

bool OpenGraphicsSystem() {
    return GraphicsSystemAvailable();
}

// Returns null on failure after printing the reason, if one was given. InitDirect3D calls this
// once per device choice, so several messages can appear before one succeeds.
GfxDevice* CreateWindowDevice(void* window, const GfxPresentParams& params,
                              GfxDeviceChoice choice) {
    const char* error = nullptr;
    GfxDevice* device = CreateGlDevice(window, params, choice, &error);
    if (!device && error) std::fprintf(stderr, "graphics device: %s\n", error);
    return device;
}

bool AlwaysOpen() {
    return true;
}

GfxDevice* CreateNullDeviceFor(void*, const GfxPresentParams&, GfxDeviceChoice) {
    return CreateNullDevice();
}

}  // namespace

GraphicsBackend DefaultGraphicsBackend() {
    return {OpenGraphicsSystem, CreateWindowDevice, ShowMessageBox};
}

GraphicsBackend NullGraphicsBackend() {
    return {AlwaysOpen, CreateNullDeviceFor, ShowMessageBox};
}

uint32_t SceneFogColor(bool playing, int skyNumber) {
    if (!playing) return MenuFogColor;
    // The briefing gives the sky number unchecked; outside the table the
    // colour of "no sky" is used instead of reading past it.
    if (skyNumber < 0 || skyNumber >= SkyFogColorCount) skyNumber = 0;
    const uint8_t* c = SkyFogColors[skyNumber];
    // Packs opaque ARGB: row 1, {60, 90, 80}, becomes 0xFF3C5A50.
    return 0xFF000000u | uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}

int FieldOfViewDegrees(int zoom, int firstPerson, int viewScope) {
    // Zoom alone is not enough: a weapon with any other scope value, or a view other than first
    // person, falls through to 65.
    if (zoom && firstPerson == 1) {
        if (viewScope == ScopeSniper) return 15;
        if (viewScope == ScopeZoom) return 30;
    }
    return 65;
}

// Holds only states that stay the same between frames. RenderScene sets fog, projection, view and
// vertex format itself each frame, so a new lasting state belongs here, where it also survives a
// device reset.
void SetFixedStates(GfxDevice& device, const RenderProfile& profile) {
    device.SetRenderState(StateDepthTest, 1);
    device.SetRenderState(StateCullMode, CullCounterClockwise);
    device.SetTextureStageState(StageMipFilter, FilterLinear);
    device.SetTextureStageState(StageMagFilter, FilterLinear);
    device.SetTextureStageState(StageMinFilter, FilterLinear);
    device.SetTextureStageState(StageColorOp, OpModulate);
    device.SetTextureStageState(StageColorArg1, ArgTexture);
    device.SetTextureStageState(StageColorArg2, ArgDiffuse);
    device.SetTextureStageState(StageAlphaOp, OpModulate);
    device.SetTextureStageState(StageAlphaArg1, ArgTexture);
    device.SetTextureStageState(StageAlphaArg2, ArgDiffuse);
    device.SetRenderState(StateLighting, 0);
    device.SetRenderState(StateSourceBlend, BlendSrcAlpha);
    device.SetRenderState(StateDestBlend, BlendInvSrcAlpha);
    device.SetRenderState(StateAlphaBlend, 1);
    // With the reference at 1, alpha 0 and 1 fail the comparison and 2 to 255 pass.
    if (profile.alphaTestGreaterThanOne) {
        device.SetRenderState(StateAlphaFunc, CompareGreater);
        device.SetRenderState(StateAlphaRef, 1);
    }
}

// The steps depend on each other: the system is opened, then a device is created, and only then
// can textures load and states be set. If device creation fails, direct3d stays true until
// ReleaseDirect3D clears it.
int InitDirect3D(Direct3DState& state, void* mainWindow, const ConfigData& config) {
    const GraphicsBackend& backend = state.backend;
    if (!backend.createDirect3D()) {
        backend.showMessageBox("ERROR", "Direct3Dの作成に失敗しました", MessageBoxIcon::Error);
        return 0;
    }
    state.direct3d = true;
    state.presentParameters.fullScreen = config.fullScreen ? 1 : 0;

    // In order of preference; the first choice that yields a device ends the search.
    const GfxDeviceChoice choices[] = {GfxDeviceChoice::Hardware, GfxDeviceChoice::SoftwareVertex,
                                       GfxDeviceChoice::Reference};
    for (GfxDeviceChoice choice : choices) {
        state.d3dDevice = backend.createDevice(mainWindow, state.presentParameters, choice);
        if (state.d3dDevice) break;
    }
    if (!state.d3dDevice) {
        backend.showMessageBox("ERROR", "Direct3Dの初期化に失敗しました", MessageBoxIcon::Error);
        return 0;
    }
    GfxDevice& device = *state.d3dDevice;

    const RenderProfile& profile = state.profile;
    // Clamped so that a profile with a larger count cannot index past the texture table.
    int slots = profile.textureSlotCount < TextureSlotCapacity ? profile.textureSlotCount
                                                               : TextureSlotCapacity;
    for (int slot = 0; slot < slots; ++slot) {
        // A null name leaves its slot unloaded.
        if (profile.textureNames[slot])
            LoadTextureSlot(state.textures, device, slot, profile.textureNames[slot], 0);
    }
    // The font has its own name constant, so it is loaded whatever the profile's list contains.
    LoadTextureSlot(state.textures, device, TexFont, FontTextureName, 1);

    SetFixedStates(device, profile);
    state.resetFailureShown = false;
    return 1;
}

// Can be called after a failed InitDirect3D or twice in a row, as the null check skips the device
// part. Textures go first because releasing a slot needs the live device.
void ReleaseDirect3D(Direct3DState& state) {
    if (state.d3dDevice) {
        // Runs over the full capacity, not the profile's count, because the font is loaded apart
        // from that list.
        for (int slot = 0; slot < TextureSlotCapacity; ++slot)
            ReleaseTextureSlot(state.textures, *state.d3dDevice, slot);
        DestroyDevice(state.d3dDevice);
        state.d3dDevice = nullptr;
    }
    state.direct3d = false;
}

// Turns the forward (+z) and up (+y) axes by the same angles and looks from the eye to a point one
// unit ahead. Because up turns too, roll shows on screen and up never lines up with the view
// direction, even when looking straight up.
void SetViewMatrix(GfxDevice& device, const SceneInputs& in) {
    Vector3 d{0.0f, 0.0f, 1.0f};
    Vector3 u{0.0f, 1.0f, 0.0f};
    RotateVector(d, in.cameraRoll, in.cameraPitch, in.cameraYaw);
    RotateVector(u, in.cameraRoll, in.cameraPitch, in.cameraYaw);
    Float3 eye{in.cameraX, in.cameraY, in.cameraZ};
    Float3 at{in.cameraX + d.x, in.cameraY + d.y, in.cameraZ + d.z};
    device.SetTransform(TransformView, MatrixLookAtLH(eye, at, {u.x, u.y, u.z}));
}

void RenderScene(Direct3DState& state, const SceneInputs& in, SceneDrawer* drawer) {
    if (!state.d3dDevice) return;
    GfxDevice& device = *state.d3dDevice;

    device.Clear(ClearTarget | ClearDepth, ClearColor, 1.0f);
    device.BeginScene();

    // Set again each frame because screen-pixel drawing needs fog off and another vertex format,
    // and may have left both changed.
    device.SetRenderState(StateFog, 1);
    device.SetRenderState(StateFogColor, SceneFogColor(in.playing, in.skyNumber));
    device.SetRenderState(StateFogMode, FogLinear);
    // Render states take 32-bit integers, so the distances are passed as float bit patterns; a
    // plain conversion would pass the integer 5. Linear fog starts at 5 and is complete at 70, so
    // it is half way at 37.5.
    device.SetRenderState(StateFogStart, FloatBits(5.0f));
    device.SetRenderState(StateFogEnd, FloatBits(70.0f));

    float fov = static_cast<float>(FieldOfViewDegrees(in.zoom, in.firstPerson, in.viewScope));
    device.SetTransform(
        TransformProjection,
        MatrixPerspectiveFovLH(fov * DegreesToRadians, Aspect, state.profile.nearPlane, FarPlane));

    device.SetVertexFormat(FormatXyzDiffuseTex1);
    SetViewMatrix(device, in);
    if (drawer) drawer->DrawScreen(device);
    device.EndScene();

    // Only a lost device needs recovery; any other result ends the frame here.
    if (device.Present() != PresentResult::DeviceLost) return;
    if (device.Reset()) {
        // A reset returns every state to its default; the fixed ones are set
        // again so that the next frames draw as before the loss.
        SetFixedStates(device, state.profile);
        // Cleared so that a later loss can report its own failure.
        state.resetFailureShown = false;
        return;
    }
    // The reset is tried again on every drawn frame; the box is shown once
    // per loss, not on every one of those frames.
    if (!state.resetFailureShown) {
        state.resetFailureShown = true;
        state.backend.showMessageBox("ERROR", "Resetに失敗しました", MessageBoxIcon::None);
    }
}
