// The online program's screens, one per screen state: the connecting log,
// the menu (on the server the map list, on a client the message log), and
// the game: sky and world, then the overlays and the HUD over them. Drawn
// once per drawn frame inside the scene that RenderScene opens.
//
// The message log belongs to the network game; the screens see it only
// through ScreenLog, so the engine does not depend on it.
#pragma once

#include <cstdint>

#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "engine/player_records.h"
#include "engine/render/floating_text.h"
#include "engine/render/render_scene.h"
#include "engine/shell_state.h"
#include "platform/gfx_device.h"

struct World;

// The server's map list shows six rows and scrolls from 0 to 7.
constexpr int MapListRows = 6;
constexpr int MapListMaxScroll = 7;
// Map list answers besides a row.
constexpr int32_t MapListNone = -1;
constexpr int32_t MapListScrollUp = -2;
constexpr int32_t MapListScrollDown = -3;

// The message log as the screens draw it.
class ScreenLog {
  public:
    virtual ~ScreenLog() = default;
    // The ten lines oldest first from (x, y) down, and the command line
    // below them while it is open.
    virtual void DrawMessageLog(GfxDevice& device, int x, int y) = 0;
    // The n newest lines, the newest on the row y + 18 x (n - 1) and the
    // older ones above it, and the open command line under them.
    virtual void DrawRecentLogLines(GfxDevice& device, int x, int y, int n) = 0;
};

// A log that draws nothing, for programs without one.
ScreenLog& NoScreenLog();

// Everything the screens read, and the few things they write: the fade
// counters of the shell (screenFrames, savedListScroll), the effects' draw
// order, and the ageing floating texts.
struct ScreenContext {
    ShellState& shell;
    const ConfigData& config;
    World& world;
    const PlayerTable& players;
    const TextureTable& textures;
    const MeshTable& meshes;
    FloatingTexts& floatingTexts;
    ScreenLog& log;
    // The mouse in picture coordinates, read by the caller for this frame.
    int cursorX = 0;
    int cursorY = 0;
};

// The text drawn by the server's menu under its version number.
constexpr char MenuTitleText[] = "ONLINEtest";

// The screen of the current state.
void DrawScreen(GfxDevice& device, ScreenContext& screen);

// The score table with its top left at (x, y): a dark box, the header, and
// one line per player slot up to the player limit (never past the twelve
// records), joined slots marked with their number.
void DrawScoreboard(GfxDevice& device, const TextureTable& textures, const PlayerTable& players,
                    float x, float y);

// The current map's sky around the camera (nothing without a sky), then a
// cleared depth buffer.
void DrawSky(GfxDevice& device, const ScreenContext& screen);
// The blocks, humans, grenades, bullets, weapons on the ground, articles,
// wall marks (with blood on) and effects.
void DrawWorld(GfxDevice& device, ScreenContext& screen);

// Steps of the screens that the offline screens compose in their own order.
// The sky dome around the camera in TexSky whatever the sky number, then
// the block vertex format and a cleared depth buffer; fog is the caller's.
void DrawSkyDome(GfxDevice& device, const ScreenContext& screen);
// Four probes 0.12 from the camera, 25 degrees above, below, left and right
// of the view: each one inside a block blacks out its part of the screen, so
// a camera pushed into a wall never shows the inside of the block.
void DrawWallClipProbes(GfxDevice& device, const World& world);
// The dark blue veil of a night map.
void DrawNightTint(GfxDevice& device);
// The scope picture over the screen while zoomed in first person.
void DrawScopeOverlay(GfxDevice& device, const ScreenContext& screen);
// Two red lines and two faint red bands through the mouse.
void DrawMouseCross(GfxDevice& device, int x, int y);
// A row of a menu list in glyphs of 20 x 25 at (280, y) over its shadow one
// pixel lower right; `hover` lights it while the mouse is over it.
void DrawMenuRowText(GfxDevice& device, const ScreenContext& screen, const char* text, float y,
                     bool hover);
// A text button of a menu at its raised place (x, y) in glyphs of w x h,
// over its shadow two pixels lower right: lit while the mouse is over it
// (`hover`), and pressed down onto the shadow while the left button is held
// there too.
void DrawMenuButtonText(GfxDevice& device, const ScreenContext& screen, const char* text, float x,
                        float y, float w, float h, bool hover);
// The white veil of the brightness setting (none at 0).
void DrawBrightness(GfxDevice& device, const ConfigData& config);

// The render pass inputs of a frame from the shell and the world: state,
// sky, zoom, view and the camera.
SceneInputs GameSceneInputs(const ShellState& shell, const World& world);

// A fade from black by its counter: a black veil of 255 - counter, the
// counter rising by 4 per drawn frame until it reaches 255.
void DrawFadeIn(GfxDevice& device, int32_t& counter);

// Fog off and the ScreenVertex format: the state every 2D step draws in.
void BeginScreenDrawing(GfxDevice& device);
