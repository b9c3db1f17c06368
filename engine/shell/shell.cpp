// The frame loop.
#include "engine/shell/shell.h"

#include <cstring>

#include "engine/shell/frame_pacer.h"

// Runs the program one frame at a time. RunMainLoop hands RunFrame to the event loop, which calls
// it when no window event waits. A frame takes the key images first, since later key tests compare
// them, then updates either the server's map list or the world, then the settings, the picture and
// the pacing. The steps share ShellState, above all screenState, frameCounter and mapIndex, so
// their order decides which values a step sees.
void ApplyCommandLineLetter(ShellState& shell, const char* commandLine) {
    // A null command line counts as an empty one, so it gives normal pacing and no replay.
    const char letter = commandLine ? commandLine[0] : '\0';
    shell.ioPacing = letter == 'a' ? 1 : letter == 'b' ? 2 : 0;
    if (letter == 'r') {
        shell.replayState = ReplayPlaying;
        shell.replayMode = true;
    }
}

void RunMainLoop(FrameContext& f) {
    RunEventLoop(f.shell, f.platform, [&f] { RunFrame(f); });
}

void SnapshotKeyboard(ShellState& shell, ShellPlatform& platform) {
    // The old image must be saved before the new one is read. A second call in the same frame
    // would make both images show a held key as down, and its press would be lost.
    std::memcpy(shell.keys.previous, shell.keys.current, sizeof shell.keys.current);
    platform.ReadKeyboard(shell.keys.current);
}

namespace {

void UpdateWorld(FrameContext& f) {
    ShellState& s = f.shell;
    FrameHooks& h = f.hooks;
    // Set again on every replay frame, so a change of view or HUD made elsewhere does not last.
    if (s.replayMode) {
        s.view.viewHuman = 12;
        s.view.hudMode = HudNone;
    }
    // Controls come before UpdateHumans, so the humans move on this frame's input.
    if (s.netRole == NetRoleClient) {
        if (h.DebugBotOn())
            h.UpdateDebugBot();
        else if (f.platform.IsForeground() && !h.CommandLineOpen())
            h.ReadLocalControls();
    } else if (s.netRole == NetRoleServer && s.view.autoView &&
               s.frameCounter % AutoViewInterval == 0) {
        PickAutoViewHuman(f);
    }
    h.UpdateWallMarks();
    h.UpdateHumans();
    h.InterpolateRemoteHumans();
    // Sent after UpdateHumans, so the state includes this frame's movement.
    if (s.netRole == NetRoleClient) h.SendOwnHumanState();
    h.UpdateGrenades();
    h.UpdateBullets();
    h.UpdateWorldWeapons();
    h.UpdateArticles();
    if (s.netRole == NetRoleServer) {
        h.CheckHumanDeaths();
        h.CheckTeamWipeout();
    }
    if (s.netRole == NetRoleClient && h.HumanFreeOrDead(s.view.viewHuman))
        h.UpdateFreeCamera();
    else
        h.UpdatePlayerCamera();
}

}  // namespace

void RunFrame(FrameContext& f) {
    ShellState& s = f.shell;
    SnapshotKeyboard(s, f.platform);
    if (s.screenState == ScreenStatePlaying) f.hooks.UpdateEffects();
    f.hooks.UpdateNetwork();
    if (f.platform.IsForeground()) f.hooks.UpdateCommandLine();
    // The else means that a round started from the list gets its first world update in the next
    // frame.
    if (s.screenState == ScreenStateMenu && s.netRole == NetRoleServer)
        UpdateMapList(f);
    else if (s.screenState == ScreenStatePlaying)
        UpdateWorld(f);
    UpdateFrameSettings(f);
    // Cleared first because a frame in the background never reaches RenderUnlessSkipped and must
    // count as not drawn.
    s.frameDrawn = 0;
    if (f.platform.IsForeground()) RenderUnlessSkipped(f);
    f.hooks.ResetHitFlash();
    PaceFrame(s.pacer, f.platform);
    UpdateSpeedMeter(s, f.platform);
}

void UpdateFrameSettings(FrameContext& f) {
    ShellState& s = f.shell;
    AdvanceFrameCounter(s);
    // Zoom is settled before the mouse factor, which depends on it.
    if (!f.hooks.ViewedHumanCanZoom()) s.zoom = 0;
    UpdateMouseFactor(s, f.config);
    if (!s.keys.Pressed(VkEscape)) return;
    // Clearing `running` lets the current frame finish; the event loop then stops. A client leaves
    // the program this way even while playing, whereas a server goes back to its menu.
    if (s.screenState == ScreenStateMenu || s.screenState == ScreenStateConnecting ||
        s.netRole == NetRoleClient) {
        s.running = 0;
        return;
    }
    if (s.screenState == ScreenStatePlaying) f.hooks.BroadcastRoundEnd();
    ReturnToMenu(s, f.hooks);
}

void AdvanceFrameCounter(ShellState& shell) {
    // Wraps after two years of frames instead of overflowing.
    shell.frameCounter = static_cast<int32_t>(static_cast<uint32_t>(shell.frameCounter) + 1u);
}

void UpdateMouseFactor(ShellState& shell, const ConfigData& config) {
    const double perStep = shell.zoom ? static_cast<double>(0.006f) : static_cast<double>(0.01f);
    shell.mouseFactor = static_cast<float>(config.mouseSensitivity * perStep);
}

void RenderUnlessSkipped(FrameContext& f) {
    // With frame skip on, counts 3, 6 and 9 are not drawn, so two frames in three are.
    f.shell.frameDrawn = !f.config.frameSkip || f.shell.frameCounter % 3 != 0;
    if (f.shell.frameDrawn) f.hooks.RenderScene();
}

void ReturnToMenu(ShellState& shell, FrameHooks& hooks) {
    shell.screenState = ScreenStateMenu;
    // In the menu screenFrames is the scroll position and savedListScroll the fade-in, so the
    // saved scroll is moved over before the fade restarts at 0.
    shell.screenFrames = shell.savedListScroll;
    shell.savedListScroll = 0;
    hooks.ClearFloatingTexts();
}

int32_t MapListHit(int x, int y, int32_t scroll, const char* const* listNames, int count) {
    int32_t hit = MapListNone;
    for (int i = 0; i < MapListRows; ++i) {
        // Added in 64 bits so that an extreme scroll value cannot overflow before the range test.
        const int64_t row = static_cast<int64_t>(scroll) + i;
        if (row < 0 || row >= count || !listNames[row]) continue;
        // Each character is 20 wide: a three-letter name ends at 340 and is hit from x 281 to 339.
        // The first row covers y 251 to 274.
        const int64_t right = 280 + 20 * static_cast<int64_t>(std::strlen(listNames[row]));
        if (x > 280 && x < right && y > 250 + 30 * i && y < 275 + 30 * i)
            hit = static_cast<int32_t>(row);
    }
    // Tested after the rows, so a scroll field wins where it overlaps one. It has no right edge.
    if (x > 280) {
        if (y > 220 && y < 245) hit = MapListScrollUp;
        if (y > 430 && y < 455) hit = MapListScrollDown;
    }
    return hit;
}

void UpdateMapList(FrameContext& f) {
    ShellState& s = f.shell;
    const char* names[OnlineMapCount];
    for (int row = 0; row < OnlineMapCount; ++row)
        names[row] = f.hooks.MapListName(row);
    int x = 0, y = 0;
    f.platform.CursorClientPos(&x, &y);
    // Stored every frame, so mapIndex is negative while the mouse is over no row.
    s.mapIndex = MapListHit(x, y, s.screenFrames, names, OnlineMapCount);
    if (s.keys.Pressed(VkLButton)) {
        if (s.mapIndex >= 0) {
            f.hooks.StartRound(s.mapIndex);
        } else if (s.mapIndex == MapListScrollUp) {
            s.screenFrames = s.screenFrames > 0 ? s.screenFrames - 1 : 0;
        } else if (s.mapIndex == MapListScrollDown) {
            s.screenFrames =
                s.screenFrames < MapListMaxScroll ? s.screenFrames + 1 : MapListMaxScroll;
        }
    }
    if (f.hooks.AutoRoundStartDue())
        f.hooks.ScheduleAutoRoundStart(f.random.Next() % OnlineMapCount);
}

int PickAutoViewHuman(FrameContext& f) {
    int draws = 0;
    // The hook is not asked after the last allowed draw, so the loop ends even when no human is
    // alive.
    do {
        f.shell.view.viewHuman = f.random.Next() % OnlineHumanCount;
        ++draws;
    } while (draws < AutoViewMaxDraws && f.hooks.HumanFreeOrDead(f.shell.view.viewHuman));
    return draws;
}
