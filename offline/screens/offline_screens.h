// The offline program's screens, varying the engine's DrawScreen
// (engine/render/screens.h) and composing its steps: the opening under the
// title camera with its letterbox and fades, the mission list over the demo
// (panel, scroll track and thumb, rows, dimmed arrows, the add-on list
// toggle, the mouse cross, the title), the briefing, the game with the
// offline HUD (offline_hud.h), and the result with its statistics
// (result_statistics.h). Drawn once per drawn frame inside the scene that
// RenderScene opens.
//
// The screens advance no fade counter and age no floating text: the frame
// does both once per frame, drawn or not, so a skipped or repeated drawing
// changes nothing.
#pragma once

#include <cstdint>

#include "engine/render/screens.h"
#include "engine/render/system_font_text.h"
#include "offline/mission/mission_start.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_state.h"

// The list toggle of the mission list, by the list it leads to.
constexpr char ToAddonListText[] = "RAIDFALL MISSIONS >>";
constexpr char ToBuiltInListText[] = "<< KSTN.096 MISSIONS";

// Everything the offline screens read beside the engine screens' context.
struct OfflineScreenContext {
    ScreenContext& screen;
    SystemFonts& fonts;
    const OfflineState& game;
    const MissionData& mission;
    // The add-on missions' list names and title, the mission message line.
    OfflineFrameHooks& hooks;
};

// The screen of the current state.
void DrawOfflineScreen(GfxDevice& device, OfflineScreenContext& context);

// The bottom of the mission list's panel: lower when the add-on toggle is
// under the list.
int MissionListPanelBottom(int32_t addonCount);
// The title of the mission in the briefing and the result: the add-on's
// while the add-on list shows, else the mission row's (empty outside the
// table).
const char* RunningMissionTitle(const OfflineScreenContext& context);
