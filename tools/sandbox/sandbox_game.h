// The sandbox: a generated map in a real window with the own human under the
// local controls, through the engine calls the games make — the main window,
// the device with its texture table, the map start with its briefing, block
// data, point data and skins, the mesh slots, the world's humans, items and
// cameras — run by the games' frame loop, and drawn by the game screen with
// its HUD. The own human is the first human the map offers to players.
//
// Besides the game's keys: F1 switches between first and third person, F11
// writes the picture to sandbox_<n>.png in the working folder, Escape ends.
// The world runs as its own server through loopback hooks, so shots, throws
// and drops come back at once; with --target an enemy stands 6 units ahead.
#pragma once

#include <memory>
#include <string>

#include "data/config_data.h"
#include "engine/assets/mesh_table.h"
#include "engine/frame_hooks.h"
#include "engine/player_records.h"
#include "engine/render/floating_text.h"
#include "engine/render/render_scene.h"
#include "engine/shell/map_start.h"
#include "engine/shell_state.h"
#include "engine/world.h"
#include "engine/world/local_controls.h"
#include "engine/world/loopback_hooks.h"

struct SandboxOptions {
    std::string mapDirectory = "./data/map1/";
    int mapIndex = 0;  // the row of MapTable
    // -1: the sky of the map's briefing.
    int skyNumber = -1;
    bool thirdPerson = false;
    // Ends the sandbox (exit status 0) after this many frames; 0 never.
    int frames = 0;
    bool target = false;  // a standing enemy 6 units in front of the own human
    // Prints "frame N" every tenth frame and "key w held N frames" every tenth
    // frame one of W, A, S, D has been held.
    bool report = false;
};

// Reads "<map> [sky] [--third] [--frames N] [--target] [--report]": the map folder's suffix (1 for
// ./data/map1/, 4d for ./data/map4d/), which must be a row of the map table,
// and the sky picture's number in place of the briefing's (0 for none).
// False, with `error` set, for anything else.
bool ParseSandboxOptions(int argc, char** argv, SandboxOptions& options, std::string& error);

class SandboxGame : public FrameHooks, public SceneDrawer {
  public:
    SandboxGame(ShellState& shell, ConfigData& config, SandboxOptions options);
    ~SandboxGame() override;

    // Device, textures, meshes, map, the own human; 0 after telling why on
    // standard error.
    int InitGame() override;
    void ShutdownGame() override;

    void UpdateEffects() override;
    void ReadLocalControls() override;
    void UpdateWallMarks() override;
    void UpdateHumans() override;
    void UpdateGrenades() override;
    void UpdateBullets() override;
    void UpdateWorldWeapons() override;
    void UpdateArticles() override;
    void UpdatePlayerCamera() override;
    void UpdateFreeCamera() override;
    bool HumanFreeOrDead(int slot) override;
    bool ViewedHumanCanZoom() override;
    void RenderScene() override;
    void ResetHitFlash() override;

    void DrawScreen(GfxDevice& device) override;

    World& GameWorld() { return *world_; }
    const Human& OwnHuman() const { return world_->humans[shell_.view.viewHuman]; }

  private:
    bool LoadMap();
    void StartSandboxSound();
    void PlaceTarget();
    void SaveScreenshot();
    void ReportFrame();

    ShellState& shell_;
    ConfigData& config_;
    SandboxOptions options_;
    Direct3DState d3d_;
    MeshTable meshes_;
    std::unique_ptr<BlockMap> map_;
    std::unique_ptr<World> world_;
    PlayerTable players_;
    FloatingTexts floatingTexts_;
    std::unique_ptr<MapState> mapState_;
    SystemCursor cursor_;
    bool mapLoaded_ = false;
    std::unique_ptr<LoopbackWorldHooks> loopback_;
    SoundLibrary sound_;
    bool soundLoaded_ = false;
    int target_ = -1;
    int targetHp_ = 0;
    int screenshots_ = 0;
    int framesRun_ = 0;
    int framesSeen_ = 0;
    int keyFrames_[4] = {};  // frames each of W, A, S, D has been held
};
