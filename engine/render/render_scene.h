// The program's graphics device and its render pass: InitDirect3D creates the
// device, loads the start-up textures and sets the fixed states;
// RenderScene draws one frame (clear, fog, projection, view, the screen,
// present) and recovers a lost device; ReleaseDirect3D frees it all.
//
// Drawing code may rely on the fixed states (depth test on, counter-clockwise
// faces culled, stage 0 modulating texture by vertex colour in colour and
// alpha with linear filters, alpha blending source-alpha over
// inverse-source-alpha) and, inside DrawScreen, on an open scene with fog on
// in this frame's colour, this frame's projection and view, and the vertex
// format XYZ | DIFFUSE | TEX1.
#pragma once

#include "data/config_data.h"
#include "data/game_tables.h"
#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"
#include "platform/message_box.h"

// What creates the graphics: the real system, or a fake in tests.
struct GraphicsBackend {
    // The graphics system as a whole (false: nothing can be drawn at all).
    bool (*createDirect3D)();
    GfxDevice* (*createDevice)(void* window, const GfxPresentParams& params,
                               GfxDeviceChoice choice);
    int (*showMessageBox)(const char* caption, const char* text, MessageBoxIcon icon);
};

// The GL device on the main window, boxes through ShowMessageBox.
GraphicsBackend DefaultGraphicsBackend();
// The null device (draws nothing, loads everything), boxes through
// ShowMessageBox: for runs without any display.
GraphicsBackend NullGraphicsBackend();

// Where the two programs differ.
struct RenderProfile {
    int textureSlotCount = TextureSlotCount;
    const char* const* textureNames = TextureNames;
    float nearPlane = 0.08f;
    // The offline program draws its wall marks with alpha "greater than 1".
    bool alphaTestGreaterThanOne = false;
};

struct Direct3DState {
    GraphicsBackend backend = DefaultGraphicsBackend();
    RenderProfile profile;
    bool direct3d = false;           // the graphics system is open
    GfxDevice* d3dDevice = nullptr;  // null before InitDirect3D and after release
    GfxPresentParams presentParameters;
    TextureTable textures;
    // The reset failure of the current loss has been reported.
    bool resetFailureShown = false;
};

// Filled by the frame loop from the world before each drawn frame.
struct SceneInputs {
    bool playing = false;  // ScreenStatePlaying
    int skyNumber = 0;
    int zoom = 0;
    int firstPerson = 1;
    int viewScope = ScopeNone;  // WeaponSpec.scope of the viewed human's weapon in hand
    float cameraX = 0, cameraY = 0, cameraZ = 0;
    float cameraYaw = 0, cameraPitch = 0, cameraRoll = 0;
};

// The screen of the current state, drawn inside the open scene.
class SceneDrawer {
  public:
    virtual ~SceneDrawer() = default;
    virtual void DrawScreen(GfxDevice& device) = 0;
};

// 1 on success; 0 after a failure box (the caller then runs ReleaseDirect3D).
int InitDirect3D(Direct3DState& state, void* mainWindow, const ConfigData& config);
void ReleaseDirect3D(Direct3DState& state);
// One drawn frame; with no drawer it clears and presents.
void RenderScene(Direct3DState& state, const SceneInputs& inputs, SceneDrawer* drawer);
void SetViewMatrix(GfxDevice& device, const SceneInputs& inputs);

// The fixed states of InitDirect3D, also set again after a device reset.
void SetFixedStates(GfxDevice& device, const RenderProfile& profile);

// The fog colour of the frame: the sky's row while playing (a sky number
// outside the table uses row 0), else 0xFF0A0A0A.
uint32_t SceneFogColor(bool playing, int skyNumber);
// 65, or while zoomed in first person 30 (zoom scope) or 15 (sniper scope).
int FieldOfViewDegrees(int zoom, int firstPerson, int viewScope);

constexpr int SkyFogColorCount = 6;
// R, G, B of the fog per sky number (0 = no sky).
extern const uint8_t SkyFogColors[SkyFogColorCount][3];
