// The sandbox's start-up, frame seams and screen.
#include "tools/sandbox/sandbox_game.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/block_data.h"
#include "engine/bullets.h"
#include "engine/camera.h"
#include "engine/grenades.h"
#include "engine/hud.h"
#include "engine/human_draw.h"
#include "engine/human_update.h"
#include "engine/humans.h"
#include "engine/screens.h"
#include "engine/sound.h"
#include "engine/wall_marks.h"
#include "engine/world_items.h"
#include "platform/screenshot.h"
#include "platform/window.h"
#include "tools/sandbox/spawn_spot.h"

namespace {

constexpr int8_t OwnType = 0;
constexpr int8_t OwnTeam = 0;
constexpr int OwnSkinSlot = TexSkin0;
constexpr int SkinMipLevels = 2;
constexpr uint8_t VkF11 = VkF1 + 10;
constexpr int8_t TargetTeam = 1;
constexpr float TargetDistance = 6.0f;

bool IsMapSuffix(const char* s) {
    const size_t n = std::strlen(s);
    if (n == 0 || n > 8) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

}  // namespace

bool ParseSandboxOptions(int argc, char** argv, SandboxOptions& options, std::string& error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--third") == 0) {
            options.thirdPerson = true;
        } else if (std::strcmp(a, "--target") == 0) {
            options.target = true;
        } else if (positional == 0 && IsMapSuffix(a)) {
            options.mapDirectory = std::string("./data/map") + a + "/";
            ++positional;
        } else if (positional == 1 && a[0] >= '0' && a[0] <= '5' && a[1] == '\0') {
            options.skyNumber = a[0] - '0';
            ++positional;
        } else {
            error = std::string("unexpected argument '") + a + "'";
            return false;
        }
    }
    return true;
}

SandboxGame::SandboxGame(ShellState& shell, ConfigData& config, SandboxOptions options)
    : shell_(shell),
      config_(config),
      options_(std::move(options)),
      map_(std::make_unique<BlockMap>()),
      world_(std::make_unique<World>()) {}

SandboxGame::~SandboxGame() = default;

int SandboxGame::InitGame() {
    if (!InitDirect3D(d3d_, NativeWindow(), config_)) return 0;
    GfxDevice& device = *d3d_.d3dDevice;
    LoadStartupMeshes(device, meshes_);
    ShowCursor(false);

    // What a map start does, with a spot found in place of the point data.
    World& w = *world_;
    w.random.Seed(static_cast<uint32_t>(std::time(nullptr)));
    w.blocks = map_.get();
    loopback_ = std::make_unique<LoopbackWorldHooks>(w);
    w.hooks = loopback_.get();
    w.blood = config_.blood != 0;
    StartSandboxSound();
    shell_.mouseFactor = config_.mouseSensitivity * 0.01f;
    shell_.screenState = ScreenStatePlaying;
    shell_.netRole = NetRoleClient;
    shell_.view.firstPerson = options_.thirdPerson ? 0 : 1;
    shell_.view.hudMode = HudFull;
    shell_.zoom = 0;
    SetCursorClientPos(320, 240);
    if (!LoadMap()) return 0;

    Vector3 spot;
    if (!FindSpawnSpot(*map_, spot)) {
        std::fprintf(stderr, "sandbox: no open floor on the map\n");
        return 0;
    }
    const int own = AddHuman(w, spot.x, spot.y, spot.z, 0.0f, OwnType, OwnTeam, -1, -1, 0);
    if (own < 0) return 0;
    w.humans[own].ownerPlayer = 0;
    w.humans[own].pitch = 0.0f;
    shell_.view.viewHuman = own;

    const int skin = SpecOf(w, w.humans[own]).skin;
    LoadTextureSlot(d3d_.textures, device, OwnSkinSlot, w.Tables().skinNames[skin], SkinMipLevels);
    w.skinTextureSlot[skin] = static_cast<int8_t>(OwnSkinSlot);
    if (options_.target) PlaceTarget();
    std::printf("sandbox: map %s, own human at %.3f %.3f %.3f\n", options_.mapDirectory.c_str(),
                spot.x, spot.y, spot.z);
    std::fflush(stdout);
    return 1;
}

bool SandboxGame::LoadMap() {
    GfxDevice& device = *d3d_.d3dDevice;
    ReleaseBlockResources(*map_, device, d3d_.textures);
    if (!LoadBlockData(*map_, device, d3d_.textures, options_.mapDirectory.c_str(), "temp.bd1"))
        return false;
    mapLoaded_ = true;
    world_->skyNumber = options_.skyNumber;
    ReleaseTextureSlot(d3d_.textures, device, TexSky);
    if (options_.skyNumber != 0) {
        char path[64];
        std::snprintf(path, sizeof path, "./data/sky/sky%d.bmp", options_.skyNumber);
        LoadTextureSlot(d3d_.textures, device, TexSky, path, 0);
    }
    return true;
}

void SandboxGame::StartSandboxSound() {
    // A developer's tool runs silent without the library.
    if (!LoadSoundLibrary(sound_, SoundProgram::Online)) return;
    soundLoaded_ = true;
    StartSound(sound_, config_, NativeWindow());
    world_->soundLibrary = &sound_;
    world_->config = &config_;
}

void SandboxGame::PlaceTarget() {
    World& w = *world_;
    Human& own = w.humans[shell_.view.viewHuman];
    float yaw = 0.0f;
    Vector3 spot;
    if (!FindTargetSpot(*map_, Vector3{own.x, own.y, own.z}, TargetDistance, yaw, spot)) {
        std::fprintf(stderr, "sandbox: no room for a target\n");
        return;
    }
    own.yaw = own.legYaw = yaw;
    target_ = AddHuman(w, spot.x, spot.y, spot.z, yaw + 3.1415927f, OwnType, TargetTeam, -1, -1, 0);
    if (target_ < 0) return;
    w.humans[target_].pitch = 0.0f;
    targetHp_ = w.humans[target_].hp;
    std::printf("sandbox: target at %.3f %.3f %.3f, hp %d\n", spot.x, spot.y, spot.z, targetHp_);
    std::fflush(stdout);
}

void SandboxGame::ShutdownGame() {
    if (soundLoaded_) EndSound(sound_, config_);
    if (d3d_.d3dDevice) {
        if (mapLoaded_) ReleaseBlockResources(*map_, *d3d_.d3dDevice, d3d_.textures);
        ReleaseMeshes(*d3d_.d3dDevice, meshes_);
    }
    ReleaseDirect3D(d3d_);
    ShowCursor(true);
}

void SandboxGame::ReadLocalControls() {
    ::ReadLocalControls(*world_, shell_, config_, cursor_);
    if (shell_.keys.Pressed(VkF1)) shell_.view.firstPerson = shell_.view.firstPerson ? 0 : 1;
}

void SandboxGame::UpdateHumans() {
    ::UpdateHumans(*world_, shell_);
}

void SandboxGame::UpdateEffects() {
    ::UpdateEffects(*world_);
}

void SandboxGame::UpdateWallMarks() {
    ::UpdateWallMarks(*world_);
}

void SandboxGame::UpdateWorldWeapons() {
    ::UpdateWorldWeapons(*world_, shell_);
}

void SandboxGame::UpdateArticles() {
    ::UpdateArticles(*world_);
}

void SandboxGame::UpdateGrenades() {
    ::UpdateGrenades(*world_, shell_);
}

void SandboxGame::UpdateBullets() {
    ::UpdateBullets(*world_, shell_);
    if (target_ < 0 || world_->humans[target_].hp == targetHp_) return;
    targetHp_ = world_->humans[target_].hp;
    std::printf("sandbox: target hit, hp %d\n", targetHp_);
    std::fflush(stdout);
}

void SandboxGame::UpdatePlayerCamera() {
    ::UpdatePlayerCamera(*world_, shell_);
}

void SandboxGame::UpdateFreeCamera() {
    ::UpdateFreeCamera(*world_, shell_, config_);
}

bool SandboxGame::HumanFreeOrDead(int slot) {
    return ::HumanFreeOrDead(*world_, slot);
}

bool SandboxGame::ViewedHumanCanZoom() {
    return ::ViewedHumanCanZoom(*world_, shell_);
}

void SandboxGame::RenderScene() {
    ::RenderScene(d3d_, GameSceneInputs(shell_, *world_), this);
    if (shell_.keys.Pressed(VkF11)) SaveScreenshot();
}

void SandboxGame::ResetHitFlash() {
    ::ResetHitFlash(*world_, shell_);
}

void SandboxGame::DrawScreen(GfxDevice& device) {
    ScreenContext screen{shell_,        config_, *world_,        players_,
                         d3d_.textures, meshes_, floatingTexts_, NoScreenLog()};
    GetCursorClientPos(&screen.cursorX, &screen.cursorY);
    ::DrawScreen(device, screen);
}

void SandboxGame::SaveScreenshot() {
    std::vector<uint32_t> pixels(GfxScreenWidth * GfxScreenHeight);
    if (!d3d_.d3dDevice->ReadPixels(pixels.data())) return;
    char name[32];
    std::snprintf(name, sizeof name, "sandbox_%d.png", ++screenshots_);
    if (!SavePng(name, GfxScreenWidth, GfxScreenHeight, pixels.data()))
        std::fprintf(stderr, "sandbox: cannot write %s\n", name);
}
