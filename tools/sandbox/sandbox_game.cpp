// The sandbox's start-up, frame seams and screen.
#include "tools/sandbox/sandbox_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "data/game_tables.h"
#include "data/map_table.h"
#include "engine/assets/sound.h"
#include "engine/map/block_data.h"
#include "engine/render/hud.h"
#include "engine/render/human_draw.h"
#include "engine/render/screens.h"
#include "engine/shell/map_start.h"
#include "engine/world/bullets.h"
#include "engine/world/camera.h"
#include "engine/world/grenades.h"
#include "engine/world/human_update.h"
#include "engine/world/humans.h"
#include "engine/world/wall_marks.h"
#include "engine/world/world_items.h"
#include "platform/screenshot.h"
#include "platform/window.h"
#include "tools/sandbox/spawn_spot.h"

namespace {

// Runs the sandbox's game on the engine: reads the command line, brings up device, sound, map and
// own human, then serves as the frame loop's hooks. Most hooks hand world_ to the engine function
// of the same name. InitGame comes before any frame, and ShutdownGame afterwards, also when
// InitGame failed. The members share shell_, whose view.viewHuman names the own human and whose
// running flag keeps the loop going. A few hooks add the sandbox's extras: the frame limit, the F1
// view switch, the reports, the target's hit lines and F11 screenshots.
constexpr uint8_t VkF11 = VkF1 + 10;
constexpr float TargetDistance = 6.0f;

// Takes 1 to 8 digits or lower-case letters, such as "4d". The text is pasted into a folder path,
// so dots, slashes and capitals are refused.
bool IsMapSuffix(const char* s) {
    const size_t n = std::strlen(s);
    if (n == 0 || n > 8) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = s[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// The comparison is exact, so `directory` needs the same leading "./data/map" and closing slash as
// the table's entry; -1 when no row matches.
int MapRowOf(const std::string& directory) {
    for (int row = 0; row < MapCount; ++row)
        if (directory == MapTable[row].directory) return row;
    return -1;
}

}  // namespace

bool ParseSandboxOptions(int argc, char** argv, SandboxOptions& options, std::string& error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--third") == 0) {
            options.thirdPerson = true;
        } else if (std::strcmp(a, "--frames") == 0) {
            // A missing number becomes an empty string, which the digit test below refuses like
            // any other bad value.
            const char* n = i + 1 < argc ? argv[++i] : "";
            char* end = nullptr;
            const long frames = std::strtol(n, &end, 10);
            // strtol would skip blanks and accept a sign, so the first character must be a digit;
            // *end refuses a tail as in "12x". A number too large for long comes back as LONG_MAX
            // and fails the upper limit.
            if (n[0] < '0' || n[0] > '9' || *end != '\0' || frames < 1 || frames > 1000000) {
                error = std::string("--frames wants a number of frames from 1, not '") + n + "'";
                return false;
            }
            options.frames = static_cast<int>(frames);
        } else if (std::strcmp(a, "--target") == 0) {
            options.target = true;
        } else if (std::strcmp(a, "--report") == 0) {
            // Positional arguments count separately from the switches, so "--third 1 3" still
            // means map 1 with sky 3. A sky before the map is taken for a map suffix.
            options.report = true;
        } else if (positional == 0 && IsMapSuffix(a)) {
            options.mapDirectory = std::string("./data/map") + a + "/";
            options.mapIndex = MapRowOf(options.mapDirectory);
            if (options.mapIndex < 0) {
                error = std::string("map '") + a + "' is not in the map table";
                return false;
            }
            ++positional;
        } else if (positional == 1 && a[0] >= '0' && a[0] <= '5' && a[1] == '\0') {
            options.skyNumber = a[0] - '0';
            ++positional;
        } else {
            error = std::string("unexpected argument '") + a + "'";
            return false;
        }
    }
    // With no map given this still succeeds, and the defaults of SandboxOptions stand.
    return true;
}

// The world is made here and not in InitGame because main takes GameWorld().random for its frame
// context before InitGame runs.
SandboxGame::SandboxGame(ShellState& shell, ConfigData& config, SandboxOptions options)
    : shell_(shell),
      config_(config),
      options_(std::move(options)),
      map_(std::make_unique<BlockMap>()),
      world_(std::make_unique<World>()),
      mapState_(std::make_unique<MapState>()) {}

SandboxGame::~SandboxGame() = default;

int SandboxGame::InitGame() {
    if (!InitDirect3D(d3d_, NativeWindow(), config_)) return 0;
    GfxDevice& device = *d3d_.d3dDevice;
    LoadStartupMeshes(device, meshes_);
    ShowCursor(false);

    World& w = *world_;
    w.random.Seed(static_cast<uint32_t>(std::time(nullptr)));
    // The world gets only a raw pointer; loopback_ owns the hooks and must live as long as the
    // world uses them.
    loopback_ = std::make_unique<LoopbackWorldHooks>(w);
    w.hooks = loopback_.get();
    w.blood = config_.blood != 0;
    StartSandboxSound();
    shell_.netRole = NetRoleClient;
    shell_.view.hudMode = HudFull;
    shell_.mapIndex = options_.mapIndex;
    if (!LoadMap()) return 0;
    shell_.view.firstPerson = options_.thirdPerson ? 0 : 1;

    // The map's first human for players, as a network game's first player
    // would get it.
    int own = -1;
    // Tries the spawn order's entries in turn and stops at the first that yields a human, so own
    // stays -1 only when every entry fails.
    for (int i = 0; i < SpawnOrderCount && own < 0; ++i)
        own = AccessSpawnOrderList(mapState_->spawnOrder, w.random, SpawnOrderEntry, i);
    if (own < 0) {
        std::fprintf(stderr, "sandbox: the map offers no human to play\n");
        return 0;
    }
    Human& h = w.humans[own];
    h.ownerPlayer = 0;
    h.pitch = 0.0f;
    // OwnHuman and PlaceTarget index the humans by this, so it must be set before either is used.
    shell_.view.viewHuman = own;

    int humans = 0, weapons = 0, articles = 0;
    for (int i = 0; i < w.profile.humanCount; ++i)
        humans += w.humans[i].state != HumanFree;
    for (const WorldWeapon& ww : w.worldWeapons)
        weapons += ww.weapon != WeaponNone;
    for (int i = 0; i < w.profile.articleCount; ++i)
        articles += w.articles[i].hp != 0;
    std::printf("sandbox: map %s: %d humans, %d weapons, %d articles, sky %d\n",
                options_.mapDirectory.c_str(), humans, weapons, articles, w.skyNumber);
    std::printf("sandbox: own human at %.3f %.3f %.3f yaw %.4f\n", h.x, h.y, h.z, h.yaw);
    if (options_.target) PlaceTarget();
    std::fflush(stdout);
    return 1;
}

// The round start of a network game: briefing, then the world. Its boxes
// clear `running`; the sandbox then does not start.
bool SandboxGame::LoadMap() {
    World& w = *world_;
    MapStartContext start{shell_,          config_,       w,       *map_,
                          *d3d_.d3dDevice, d3d_.textures, cursor_, *mapState_};
    // Set before loading, so that a 0 at the end can only mean that loading failed.
    shell_.running = 1;
    LoadBriefing(start);
    // Must stand between the two calls: the briefing supplies the map's own sky, and the world is
    // loaded after the override. -1 keeps the briefing's sky, while 0 is a real choice.
    if (options_.skyNumber >= 0) w.skyNumber = options_.skyNumber;
    LoadMapWorld(start);
    mapLoaded_ = true;
    // What the screen draws.
    options_.skyNumber = w.skyNumber;
    return shell_.running != 0;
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
    // A human's y is at its feet, and FindTargetSpot wants a point 1.0 above the floor, hence the
    // raised y below.
    Human& own = w.humans[shell_.view.viewHuman];
    float yaw = 0.0f;
    Vector3 spot;
    if (!FindTargetSpot(*map_, Vector3{own.x, own.y + 1.0f, own.z}, TargetDistance, yaw, spot)) {
        std::fprintf(stderr, "sandbox: no room for a target\n");
        return;
    }
    // Turns body and legs towards the spot found; the target gets this yaw plus half a turn and so
    // faces back.
    own.yaw = own.legYaw = yaw;
    // The shooter holds an automatic weapon with a full magazine, whatever the
    // map gave it: the fire button held down keeps hitting the target.
    const int slot = own.slot & 1;
    own.weapon[slot] = WeaponMp5;
    // One magazine loaded and two in reserve: a magazine of 30 gives 30 and 60. Both are cut to 8
    // bits.
    own.loaded[slot] = static_cast<uint8_t>(w.Tables().weaponSpec[WeaponMp5].magazine & 0xFF);
    own.reserve[slot] = static_cast<uint8_t>(2 * own.loaded[slot]);
    // The own human's type, whose skin the map start loaded, on the other team.
    target_ = AddHuman(w, spot.x, spot.y, spot.z, yaw + 3.1415927f, own.type,
                       static_cast<int8_t>(1 - own.team), -1, -1, 0);
    // A negative target_ also switches off the hit check in UpdateBullets.
    if (target_ < 0) return;
    w.humans[target_].pitch = 0.0f;
    targetHp_ = w.humans[target_].hp;
    std::printf("sandbox: target at %.3f %.3f %.3f, hp %d\n", spot.x, spot.y, spot.z, targetHp_);
    std::fflush(stdout);
}

// Also cleans up after a failed InitGame, so each step checks how far start-up came. Block
// resources and meshes are released through the device and must go before it.
void SandboxGame::ShutdownGame() {
    if (soundLoaded_) EndSound(sound_, config_);
    if (d3d_.d3dDevice) {
        if (mapLoaded_) ReleaseBlockResources(*map_, *d3d_.d3dDevice, d3d_.textures);
        ReleaseMeshes(*d3d_.d3dDevice, meshes_);
    }
    ReleaseDirect3D(d3d_);
    ShowCursor(true);
}

// With --frames 3 the third call clears running. The :: reaches the engine's function, since the
// bare name would find this member.
void SandboxGame::UpdateEffects() {
    ::UpdateEffects(*world_);
    // The one seam that runs in every frame of play.
    if (options_.frames > 0 && ++framesRun_ >= options_.frames) shell_.running = 0;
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

void SandboxGame::ReadLocalControls() {
    ::ReadLocalControls(*world_, shell_, config_, cursor_);
    if (shell_.keys.Pressed(VkF1)) shell_.view.firstPerson = shell_.view.firstPerson ? 0 : 1;
    if (options_.report) ReportFrame();
}

void SandboxGame::ReportFrame() {
    // Every tenth frame, and every tenth frame a walking key has been held:
    // a script then drives the sandbox by frames, whatever the machine's speed.
    static constexpr char Keys[] = "wasd";
    // The count advances on every call, whether or not a line is printed.
    if (++framesSeen_ % 10 == 0) std::printf("sandbox: frame %d\n", framesSeen_);
    for (int k = 0; k < 4; ++k) {
        const uint8_t vk = static_cast<uint8_t>(Keys[k] - 'a' + 'A');
        keyFrames_[k] = shell_.keys.Held(vk) ? keyFrames_[k] + 1 : 0;
        // The test for above 0 is needed because 0 % 10 is also 0, and a key that is up would
        // print every frame.
        if (keyFrames_[k] > 0 && keyFrames_[k] % 10 == 0)
            std::printf("sandbox: key %c held %d frames\n", Keys[k], keyFrames_[k]);
    }
    std::fflush(stdout);
}

void SandboxGame::UpdateHumans() {
    ::UpdateHumans(*world_, shell_);
}

void SandboxGame::UpdateGrenades() {
    ::UpdateGrenades(*world_, shell_);
}

void SandboxGame::UpdateBullets() {
    ::UpdateBullets(*world_, shell_);
    // Compares with the last hp seen, so a change from any other cause since the previous call is
    // reported here too.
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
    // Taken after the scene is drawn, so the picture read back is this frame's.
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
    // The number advances only once the pixels were read, and starts at 1 again in each run.
    std::snprintf(name, sizeof name, "sandbox_%d.png", ++screenshots_);
    if (!SavePng(name, GfxScreenWidth, GfxScreenHeight, pixels.data()))
        std::fprintf(stderr, "sandbox: cannot write %s\n", name);
}
