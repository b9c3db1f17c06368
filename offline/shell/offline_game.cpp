// Start-up and shut-down of the offline program, and its screens' inputs.
#include "offline/shell/offline_game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/sound.h"
#include "engine/assets/texture_table.h"
#include "engine/render/screens.h"
#include "engine/shell/engine_resources.h"
#include "engine/util/degrees.h"
#include "engine/util/message_box_format.h"
#include "engine/util/startup_seed.h"
#include "engine/world/camera.h"
#include "engine/world/humans.h"
#include "offline/ai/bot_ai.h"
#include "offline/mission/mission_events.h"
#include "offline/screens/offline_render.h"
#include "offline/screens/offline_screens.h"
#include "offline/world/offline_camera.h"
#include "offline/world/offline_controls.h"
#include "offline/world/offline_humans.h"
#include "platform/window.h"

namespace {

// Where the title camera starts, looking over the opening's alley.
constexpr Camera OpeningCamera{-0.5f, 5.8f, 2.9f, -2.0245814f, 0.20943947f, 0.0f};

}  // namespace

// The base is built before the members, so `world` is not yet constructed when its reference is
// passed up; the base can bind it but must not read through it in its constructor.
OfflineGame::OfflineGame(ShellState& shellState, ConfigData& configData, OfflineState& offlineState,
                         CursorControl& cursorControl)
    : WorldFrameHooks(world, shellState, configData),
      shell(shellState),
      config(configData),
      game(offlineState),
      cursor(cursorControl) {
    world.profile = OfflineWorldProfile();
    // The world keeps pointers into this object from here on, so the object must stay at one
    // address for as long as the world is used.
    world.hooks = &worldHooks;
    // Set after the profile is assigned as a whole, since that assignment would overwrite the
    // pointer.
    world.profile.articles = &addonArticles.table;
    world.blocks = blocks.get();
    world.config = &config;
    meshes.slotCount = MeshSlotCountOffline;
    d3d.profile = OfflineRenderProfile();
}

// Builds a fresh bundle of this game's tables for one load. It dereferences the graphics device,
// so a caller must first check that the device exists, as LoadBriefing and LoadMapWorld do.
MissionStartContext OfflineGame::MissionStart() {
    MissionStartContext c{shell,        config, world, *blocks, *d3d.d3dDevice,
                          d3d.textures, cursor, game,  mission, *this};
    c.addons = &addons;
    return c;
}

// Returns 0 when the engine's resources do not start and 1 once the opening is ready to run.
int OfflineGame::InitGame() {
    // `random` is a reference to `world.random`, so this one call seeds the world's draws too; it
    // has to come before the first load for that load to use the new sequence.
    random.Seed(StartupSeed());
    echoState = std::getenv("KESTRANE_STATE_STDOUT") != nullptr;
    if (!StartEngineResources(Resources(), SoundProgram::Offline, window, config, nullptr))
        return 0;
    world.soundLibrary = &sound;
    world.blood = config.blood != 0;

    ScanAddonMissions();
    game.addonListShown = 0;
    game.otherListScroll = 0;
    ShowCursor(false);
    ::ClearFloatingTexts(floatingTexts);
    shell.view.hudMode = HudFull;
    shell.view.ownBodyView = 0;

    game.missionRow = MissionOpeningRow;
    world.skyNumber = 1;
    LoadMapWorld(-1);

    shell.screenState = ScreenStateOpening;
    shell.screenFrames = 0;
    shell.savedListScroll = 0;
    // Cleared after the load, so whatever slot the load chose is dropped. With -1 PlayerHumanOf
    // gives null, and UpdateOfflineCamera then leaves the opening view set below untouched.
    game.playerHuman = -1;
    world.camera = OpeningCamera;
    return 1;
}

void OfflineGame::ScanAddonMissions() {
    ::ScanAddonMissions(addons, "./addon");
    // The index taken by AddonName counts in this sorted order, so sorting again later would
    // change which mission a stored index means.
    SortAddonMissions(addons);
    game.addonCount = addons.count;
}

void OfflineGame::TickMissionMessage() {
    ::TickMissionMessage(mission.messages);
}

void OfflineGame::CheckMissionEvents(int reset) {
    MissionEventContext c{
        world, game, mission.points, mission.refs, mission.chains, mission.messages, *this};
    ::CheckMissionEvents(c, reset);
}

void OfflineGame::LoadMissionMessages(const char* path) {
    ::LoadMissionMessages(mission.messages, path);
}

const char* OfflineGame::MissionMessage(int32_t& frames) {
    return MissionMessageOnShow(mission.messages, frames);
}

const char* OfflineGame::AddonName(int index) {
    // An index below 0 or at the count and beyond gives null, so the MissionList... values, which
    // are negative, are no problem here.
    return index >= 0 && index < addons.count ? addons.names[index] : nullptr;
}

const char* OfflineGame::AddonTitle() {
    return mission.addonTitle;
}

void OfflineGame::ShutdownGame() {
    // Balances the ShowCursor(false) of InitGame; Windows counts these calls, so they must stay
    // paired.
    ShowCursor(true);
    ReleaseEngineResources(Resources(), config);
}

// Start-up and shut-down both take their set from here, so a piece added to it reaches both.
EngineResources OfflineGame::Resources() {
    return EngineResources{d3d, sound, soundLibraryLoaded, meshes, fonts, *blocks};
}

void OfflineGame::LoadBriefing() {
    if (!d3d.d3dDevice) return;
    MissionStartContext c = MissionStart();
    // Lives on this call's stack, so the pointer stored in the context below must not be kept
    // after the load returns.
    AddonAssets assets{*d3d.d3dDevice, d3d.textures, meshes, sound, config, addonArticles};
    c.addonAssets = &assets;
    ::LoadBriefing(c);
}

// InitGame passes -1 for the opening and F12 passes 0 to restart the mission. Without a graphics
// device nothing is loaded and the view stays as it was.
void OfflineGame::LoadMapWorld(int source) {
    if (!d3d.d3dDevice) return;
    MissionStartContext c = MissionStart();
    ::LoadMapWorld(c, source);
    // The load can put the player in another slot, so the viewed human is taken again afterwards.
    shell.view.viewHuman = game.playerHuman;
    if (echoState && source == 0) {
        std::printf("state: mission %d, player %d\n", game.missionRow, game.playerHuman);
        std::fflush(stdout);
        echoedAim[2] = -1;  // the new player's first aim is echoed
    }
}

void OfflineGame::ReadLocalControls() {
    OfflineControls controls{world, shell, config, cursor, game, *this};
    ReadOfflineControls(controls);
    // Reading the controls can change the player's slot, through F12 or the F8 debug keys, so the
    // view is matched to it once more.
    shell.view.viewHuman = game.playerHuman;
}

void OfflineGame::UpdateHumans() {
    // The focus of the fly-by sound, the zoom and the screens: the player's
    // human, -1 for none.
    shell.view.viewHuman = game.playerHuman;
    // The states before the update are kept so that the change to dying can be seen afterwards; a
    // human already dying before is skipped, and each death prints one line.
    uint8_t before[MaxHumans];
    for (int i = 0; i < MaxHumans; ++i)
        before[i] = world.humans[i].state;
    UpdateOfflineHumans(world, shell, game.playerHuman);
    // Deaths on the other screens, such as those in the demo behind the list, are not echoed.
    if (!echoState || shell.screenState != ScreenStatePlaying) return;
    for (int i = 0; i < world.profile.humanCount; ++i) {
        if (before[i] == HumanDying || world.humans[i].state != HumanDying) continue;
        std::printf("state: human %d dying%s\n", i, i == game.playerHuman ? " (player)" : "");
        std::fflush(stdout);
    }
    EchoPlayerAim();
}

// Prints the player's aim only when one of its five values differs from the last line printed, and
// not at all while the player is missing or not in the alive state.
void OfflineGame::EchoPlayerAim() {
    if (!IsHumanSlot(world, game.playerHuman)) return;
    const Human& h = world.humans[game.playerHuman];
    if (h.state != HumanAlive) return;
    // Tenths of a degree; the heading within -180..180.
    double yaw = std::fmod(static_cast<double>(h.yaw) / DegreeFactor, 360.0);
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90 and -200 becomes 160.
    if (yaw > 180.0) yaw -= 360.0;
    if (yaw < -180.0) yaw += 360.0;
    // The heading to the first other living human (a shot along it at the
    // player's pitch 0 meets its eyes); the player's own heading without one.
    double toward = yaw;
    // Takes the lowest slot that qualifies, not the nearest human.
    for (int i = 0; i < world.profile.humanCount; ++i) {
        const Human& t = world.humans[i];
        if (i == game.playerHuman || t.state != HumanAlive) continue;
        // With x as the first argument the heading is 0 along +z and 90 along +x, and it already
        // lies within -180..180 like `yaw`.
        toward = std::atan2(static_cast<double>(t.x) - h.x, static_cast<double>(t.z) - h.z) /
                 DegreeFactor;
        break;
    }
    // Rounding to whole tenths keeps tiny changes from printing: 12.34 and 12.31 degrees both give
    // 123.
    const int aim[5] = {static_cast<int>(std::lround(h.pitch / DegreeFactor * 10.0f)),
                        static_cast<int>(std::lround(yaw * 10.0)), h.loaded[h.slot & 1],
                        h.moveError + h.aimError, static_cast<int>(std::lround(toward * 10.0))};
    bool same = true;
    for (int k = 0; k < 5; ++k)
        same = same && aim[k] == echoedAim[k];
    if (same) return;
    std::printf("state: player pitch %d yaw %d loaded %d error %d target %d\n", aim[0], aim[1],
                aim[2], aim[3], aim[4]);
    std::fflush(stdout);
    for (int k = 0; k < 5; ++k)
        echoedAim[k] = aim[k];
}

void OfflineGame::UpdatePlayerCamera() {
    shell.view.viewHuman = game.playerHuman;
    UpdateOfflineCamera(world, shell, game.playerHuman);
}

bool OfflineGame::ViewedHumanCanZoom() {
    // The slot may be -1 or free, and then there is no human whose weapon could zoom.
    if (!PlayerHumanOf(world, game.playerHuman)) return false;
    return ::ViewedHumanCanZoom(world, shell);
}

void OfflineGame::UpdateBots(int run) {
    const BotPoints points{mission.points, mission.refs, world};
    // `botRandom` draws from the world's generator, so a draw added or removed in the bots shifts
    // the later draws of the world as well.
    BotContext c{world, points, bots, botRandom, game.playerHuman};
    ::UpdateBots(c, run);
}

void OfflineGame::RenderScene() {
    ::RenderScene(d3d, OfflineSceneInputs(shell, world, game.playerHuman), this);
}

void OfflineGame::ClearFloatingTexts() {
    ::ClearFloatingTexts(floatingTexts);
}

void OfflineGame::AgeFloatingTexts() {
    ::AgeFloatingTexts(floatingTexts);
}

void OfflineGame::AddFloatingText(float x, float y, float w, float h, const char* text, int r,
                                  int g, int b) {
    ::AddFloatingText(floatingTexts, x, y, w, h, text, r, g, b);
}

void OfflineGame::DrawScreen(GfxDevice& device) {
    ScreenContext screen{shell,        config, world,         players,
                         d3d.textures, meshes, floatingTexts, NoScreenLog()};
    // Without a window the cursor keeps the position that ScreenContext starts with.
    if (window) GetCursorClientPos(&screen.cursorX, &screen.cursorY);
    OfflineScreenContext context{screen, fonts, game, mission, *this};
    DrawOfflineScreen(device, context);
}
