// The offline frame loop and its states.
#include "offline/shell/offline_frame.h"

#include <cstring>
#include <utility>

#include "data/mission_table.h"
#include "engine/shell/frame_pacer.h"
#include "engine/shell/shell.h"
#include "engine/world.h"

// Runs the offline program frame by frame. RunFrame snapshots the input, lets the current state's
// step advance the world through the hooks, then applies the settings, renders and paces.
// ReturnToMenu leads into the menu from the opening, the result, a refused mission or Escape. The
// states share screenFrames, whose meaning follows the state, and missionRow, which holds a list
// row or a list command. The table gives the opening's credits by the frame in which they appear.
const OpeningCredit OpeningCredits[OpeningCreditCount] = {
    {20, 130, 340, "made by quillet......", 255, 255, 255},
    {160, 60, 150, "GRAPHIC", 255, 255, 255},
    {180, 100, 180, "ORVASE", 255, 255, 255},
    {240, 380, 300, "PROGRAM", 255, 255, 255},
    {260, 420, 330, "tallowby", 255, 255, 255},
    {410, 200, 230, "Raidfall", 255, 0, 0},
};

namespace {

// Empty hands hang down by the body.
constexpr int16_t EmptyHandsArmsMesh = 27;

const Human* PlayerHumanOf(const OfflineFrame& f, int32_t slot) {
    if (slot < 0 || slot >= f.world.profile.humanCount) return nullptr;
    return &f.world.humans[slot];
}

const WeaponSpec* WeaponInHand(const OfflineFrame& f, const Human& h) {
    if (h.slot < 0 || h.slot > 1 || !IsWeaponId(h.weapon[h.slot])) return nullptr;
    return &f.world.Tables().weaponSpec[h.weapon[h.slot]];
}

// Steps the demo world, then looks up the credits before the counter moves on. The counter grows
// by one a frame, so the test for equality adds a credit once; a larger step would skip some.
void RunOpening(OfflineFrame& f) {
    ShellState& s = f.shell;
    OfflineFrameHooks& h = f.hooks;
    h.UpdateBots(1);
    h.UpdateEffects();
    if (f.config.blood) h.UpdateWallMarks();
    h.UpdateHumans();
    h.UpdateBullets();
    h.UpdateWorldWeapons();
    AnimateTitleCamera(f);
    for (const OpeningCredit& c : OpeningCredits)
        if (s.screenFrames == c.frame) h.AddFloatingText(c.x, c.y, 20, 20, c.text, c.r, c.g, c.b);
    s.screenFrames += 1;
    if (s.screenFrames == OpeningFrames) ReturnToMenu(f);
    // Both can come in the same frame; the second call only draws another
    // demo.
    if (MouseClicked(s) || s.keys.Pressed(VkReturn)) ReturnToMenu(f);
}

// Runs after UpdateHumans in each menu frame, so the camera keeps a fixed offset from the demo's
// human, at 45 degrees of yaw and -25 of pitch.
void PlaceListCamera(OfflineFrame& f) {
    const Human* demo = PlayerHumanOf(f, f.game.demoHuman);
    if (!demo) return;
    Camera& c = f.world.camera;
    c.yaw = 0.7853982f;
    c.pitch = -0.43633223f;
    c.roll = 0.0f;
    c.x = static_cast<float>(demo->x - 0.4);
    c.y = static_cast<float>(demo->y + 2.2);
    c.z = static_cast<float>(demo->z - 1.2);
}

void RunMenu(OfflineFrame& f) {
    f.hooks.UpdateBots(1);
    f.hooks.UpdateHumans();
    PlaceListCamera(f);
    if (f.shell.savedListScroll < 255) f.shell.savedListScroll += 4;
    UpdateMissionList(f);
}

// Sets armPose so that armPose plus pitch comes to -1.2217302, which is -70 degrees, whatever the
// pitch: pitch 0.5 gives -1.7217302. It runs after the frame's hooks so that none of them
// overwrites the value.
void ApplyHangingArms(OfflineFrame& f) {
    const int32_t slot = f.game.playerHuman;
    if (!PlayerHumanOf(f, slot)) return;
    Human& h = f.world.humans[slot];
    const WeaponSpec* w = WeaponInHand(f, h);
    if (w && w->armsMesh == EmptyHandsArmsMesh &&
        (h.state == HumanAlive || h.state == HumanSwitching))
        h.armPose = -1.2217302f - h.pitch;
}

void RunPlaying(OfflineFrame& f) {
    ShellState& s = f.shell;
    OfflineFrameHooks& h = f.hooks;
    h.ReadLocalControls();
    h.UpdateBots(1);
    h.UpdateEffects();
    if (f.config.blood) h.UpdateWallMarks();
    h.UpdateHumans();
    h.UpdateGrenades();
    h.UpdateBullets();
    h.UpdateWorldWeapons();
    h.UpdateArticles();
    h.UpdatePlayerCamera();
    h.TickMissionMessage();
    ApplyHangingArms(f);
    // Once there is a result, the events are no longer checked and the mission time stands still.
    if (f.game.missionResult == MissionRunning) {
        h.CheckMissionEvents(0);
        f.game.missionFrames += 1;
    }
    // The fade-in goes from 0 in steps of 4 and stops at 256, whose low byte is 0. After a result
    // the steps of 2 let DrawGame's black veil grow from that low byte: 258 gives alpha 2.
    if (s.screenFrames < 255) s.screenFrames += 4;
    if (f.game.missionResult == MissionWin || f.game.missionResult == MissionDefeat) {
        s.screenFrames += 2;
        if (s.screenFrames > ResultAfter) s.screenState = ScreenStateResult;
    }
}

// The thumb's part of the list: n rows beyond the eight shown, `span`
// pixels for the thumb to travel.
void UpdateScrollBar(OfflineFrame& f, int x, int y) {
    ShellState& s = f.shell;
    OfflineState& g = f.game;
    const int n = MissionListLength(f) - MissionListRows;
    // The track is 300 pixels high, so a thumb of 150 can travel 150. The return below also keeps
    // step from being zero or a division by zero.
    const int span = 300 - g.scrollThumbLength;
    if (n <= 0 || span <= 0) return;
    if (!s.keys.Held(VkLButton)) g.scrollThumbState = ScrollThumbIdle;
    if (x >= 620 && x <= 640 && y >= 140 + g.scrollThumbTop &&
        y <= 140 + g.scrollThumbTop + g.scrollThumbLength) {
        if (s.keys.Pressed(VkLButton)) {
            g.scrollDragY = y;
            g.scrollThumbState = ScrollThumbDragged;
        } else if (g.scrollThumbState == ScrollThumbIdle) {
            g.scrollThumbState = ScrollThumbHovered;
        }
    }
    const float step = static_cast<float>(span) / static_cast<float>(n);
    if (g.scrollThumbState == ScrollThumbDragged) {
        g.missionRow = MissionListNone;
        // The thumb moves by the mouse's travel since the last frame, so it does not jump when
        // grabbed. The two ends map exactly to the first and last scroll, and between them the row
        // is rounded: with 16 add-ons step is 18.75, and top 50 gives 2.67 + 0.5, row 3.
        int64_t top = static_cast<int64_t>(g.scrollThumbTop) + y - g.scrollDragY;
        g.scrollDragY = y;
        if (top < 0) top = 0;
        if (top > span) top = span;
        g.scrollThumbTop = static_cast<int32_t>(top);
        if (top == 0)
            s.screenFrames = 0;
        else if (top == span)
            s.screenFrames = n;
        else
            s.screenFrames = static_cast<int32_t>(static_cast<float>(top) / step + 0.5f);
    } else {
        // Without a drag the thumb follows the scroll, so after a release it settles on the row's
        // own place: row 3 at step 18.75 gives 56.
        g.scrollThumbTop = static_cast<int32_t>(step * static_cast<float>(s.screenFrames) + 0.5f);
    }
}

}  // namespace

bool MouseClicked(const ShellState& shell) {
    // A click is the release of the button: down in the previous snapshot, up in the current one.
    // SnapshotKeyboard must therefore run once a frame, before any state asks.
    return shell.keys.previous[VkLButton] >= 128 && shell.keys.current[VkLButton] < 128;
}

int MissionListLength(const OfflineFrame& f) {
    return f.game.addonListShown ? f.game.addonCount : MissionListCount;
}

const char* MissionListName(OfflineFrame& f, int row) {
    if (row < 0 || row >= MissionListLength(f)) return nullptr;
    return f.game.addonListShown ? f.hooks.AddonName(row) : MissionTable[row].listName;
}

// First finds what the mouse is over and leaves it in missionRow, which the drawing reads too. The
// scroll bar may then clear it during a drag, and a click acts on what remains.
void UpdateMissionList(OfflineFrame& f) {
    ShellState& s = f.shell;
    OfflineState& g = f.game;
    int x = 0, y = 0;
    f.platform.CursorClientPos(&x, &y);
    g.missionRow = MissionListNone;
    for (int i = 0; i < MissionListRows; ++i) {
        const int64_t row = static_cast<int64_t>(s.screenFrames) + i;
        const char* name =
            row < 0 || row > 0x7FFFFFFF ? nullptr : MissionListName(f, static_cast<int>(row));
        if (!name) continue;
        const int lineY = 195 + 30 * i;
        // A character counts as 20 pixels, so a name of 10 ends at x 480.
        const int64_t right = 280 + 20 * static_cast<int64_t>(std::strlen(name));
        if (y > lineY - 25 && y < lineY && x > 280 && x < right)
            g.missionRow = static_cast<int32_t>(row);
    }
    if (x > 280 && x < 620) {
        if (y > 140 && y < 165) g.missionRow = MissionListScrollUp;
        if (y > 410 && y < 435) g.missionRow = MissionListScrollDown;
        if (g.addonCount > 0 && y >= 440 && y < 462) g.missionRow = MissionListSwitch;
    }
    if (g.scrollThumbLength > 0) UpdateScrollBar(f, x, y);

    if (!MouseClicked(s)) return;
    const int rows = MissionListLength(f);
    const int n = rows - MissionListRows;
    if (g.missionRow >= 0 && g.missionRow < rows) {
        f.hooks.LoadBriefing();
    } else if (g.missionRow == MissionListScrollUp) {
        s.screenFrames = s.screenFrames > 0 ? s.screenFrames - 1 : 0;
    } else if (g.missionRow == MissionListScrollDown) {
        // A list shorter than the window makes n negative, -3 for 5 rows, and the second clamp
        // brings the scroll back to 0.
        int32_t next = s.screenFrames + 1;
        if (next > n) next = n;
        s.screenFrames = next < 0 ? 0 : next;
    } else if (g.missionRow == MissionListSwitch) {
        g.addonListShown = !g.addonListShown;
        // The scroll of the hidden list waits in otherListScroll, so each list returns to its own
        // place.
        std::swap(s.screenFrames, g.otherListScroll);
        UpdateScrollBarSize(f);
    }
}

void RunMainLoop(OfflineFrame& f) {
    RunEventLoop(f.shell, f.platform, [&f] {
        // In the background the whole game stands still.
        if (f.platform.IsForeground())
            RunFrame(f);
        else
            f.platform.Sleep(1);
    });
}

void RunFrame(OfflineFrame& f) {
    ShellState& s = f.shell;
    SnapshotKeyboard(s, f.platform);
    switch (s.screenState) {
        case ScreenStateOpening:
            RunOpening(f);
            break;
        case ScreenStateMenu:
            RunMenu(f);
            break;
        case ScreenStateBriefing:
            if (MouseClicked(s)) f.hooks.LoadMapWorld(0);
            break;
        case ScreenStatePlaying:
            RunPlaying(f);
            break;
        case ScreenStateResult:
            if (MouseClicked(s)) ReturnToMenu(f);
            break;
        default:
            break;
    }
    if (f.game.missionRefused) {
        // Cleared first, so that one refusal leads to one return and not to one in every frame.
        f.game.missionRefused = 0;
        ReturnToMenu(f);
    }
    f.hooks.AgeFloatingTexts();
    UpdateFrameSettings(f);
    FrameContext frame{f.shell, f.config, f.random, f.platform, f.hooks};
    RenderUnlessSkipped(frame);
    PaceFrame(s.pacer, f.platform);
    // The offline program reads only the frame count of the meter.
    UpdateSpeedMeter(s, f.platform);
}

void ReturnToMenu(OfflineFrame& f) {
    ShellState& s = f.shell;
    OfflineState& g = f.game;
    g.missionRow = MissionFirstDemoRow + MissionDemoCount - 1 - f.random.Next() % MissionDemoCount;
    f.world.skyNumber = 0;
    f.hooks.LoadMapWorld(-1);
    f.hooks.UpdateWorldWeapons();
    // The slot that is in playerHuman after the load becomes the one the list camera follows. With
    // -1 the steps for a player's human, such as the zoom check, find nobody.
    g.demoHuman = g.playerHuman;
    g.playerHuman = -1;
    s.screenState = ScreenStateMenu;
    // The saved scroll must be read before it is zeroed, because the same field then counts the
    // menu's fade-in.
    s.screenFrames = s.savedListScroll;
    s.savedListScroll = 0;
    UpdateScrollBarSize(f);
    f.hooks.ClearFloatingTexts();
}

void UpdateScrollBarSize(OfflineFrame& f) {
    OfflineState& g = f.game;
    // The thumb takes the visible share of the 300 pixel track: 16 add-ons give 8 / 16 * 300 =
    // 150. An add-on list that fits gets -1, which turns off both the thumb's drawing and its
    // mouse handling.
    if (!g.addonListShown)
        g.scrollThumbLength = 41;
    else if (g.addonCount > MissionListRows)
        g.scrollThumbLength =
            static_cast<int32_t>(static_cast<float>(MissionListRows) / g.addonCount * 300.0f);
    else
        g.scrollThumbLength = -1;
    g.scrollThumbState = ScrollThumbIdle;
}

void UpdateFrameSettings(OfflineFrame& f) {
    ShellState& s = f.shell;
    AdvanceFrameCounter(s);
    if (const Human* h = PlayerHumanOf(f, f.game.playerHuman)) {
        const WeaponSpec* w = WeaponInHand(f, *h);
        // The zoom ends when the weapon has no scope, the slot holds no valid weapon or a reload
        // begins.
        if (!w || w->scope == ScopeNone || h->state == HumanReloading) s.zoom = 0;
    }
    UpdateMouseFactor(s, f.config);
    if (!s.keys.Pressed(VkEscape)) return;
    if (s.screenState == ScreenStateMenu)
        s.running = 0;
    else
        ReturnToMenu(f);
}

// The targets are taken once from the camera as it stands and then moved in fixed steps. The
// camera keeps 0.8 of its value and takes 0.2 of the target's each frame, so it trails the target
// and starts and stops softly.
void AnimateTitleCamera(OfflineFrame& f) {
    Camera& c = f.world.camera;
    TitleCameraTargets& t = f.game.titleCamera;
    if (!t.taken) {
        t = TitleCameraTargets{true, c.pitch, c.yaw, c.y, c.z};
    }
    const int32_t frames = f.shell.screenFrames;
    // Both bounds are exclusive: frames 101 to 179 make 79 steps, which turn the yaw target by
    // about 1.24 radians.
    if (frames > 100 && frames < 180) {
        t.yaw -= 0.015707960f;
        t.pitch -= 0.010471974f;
    }
    if (frames > 140) {
        t.y -= 0.005f;
        t.z += 0.008f;
    }
    c.pitch = 0.8f * c.pitch + 0.2f * t.pitch;
    c.yaw = 0.8f * c.yaw + 0.2f * t.yaw;
    c.y = 0.8f * c.y + 0.2f * t.y;
    c.z = 0.8f * c.z + 0.2f * t.z;
}
