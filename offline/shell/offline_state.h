// The offline program's own state beside the shell's: the current mission
// row, the player's and the demo's humans, the mission list's scroll bar and
// add-on switch, the mission's result and frame count, and the title
// camera's targets. One record per program, owned by main.
#pragma once

#include <cstdint>

enum MissionResult : int32_t {
    MissionRunning = 0,
    MissionWin = 1,
    MissionDefeat = 2,
};

// What the mission list has under the mouse besides a row.
constexpr int32_t MissionListNone = -1;
constexpr int32_t MissionListScrollUp = -2;
constexpr int32_t MissionListScrollDown = -3;
constexpr int32_t MissionListSwitch = -4;
// The list shows eight rows, the first row's line at y 195, 30 pixels apart.
constexpr int MissionListRows = 8;

enum ScrollThumbState : int32_t {
    ScrollThumbIdle = 0,
    ScrollThumbDragged = 1,
    ScrollThumbHovered = 2,
};

// Taken from the camera on the first call of the title camera in a run.
struct TitleCameraTargets {
    bool taken = false;
    float pitch = 0.0f, yaw = 0.0f, y = 0.0f, z = 0.0f;
};

// The player's shooting of the current mission, for its result screen.
struct MissionStatistics {
    int32_t roundsFired = 0;
    int32_t playerHits = 0;
    int32_t playerKills = 0;
    int32_t playerHeadShots = 0;
    int32_t playerPelletHits = 0;
    int32_t playerPelletHeadShots = 0;
};

struct OfflineState {
    // The current MissionTable row (or add-on index while the add-on list is
    // shown); in the mission list, the row under the mouse or a
    // MissionList... value.
    int32_t missionRow = 0;
    int32_t playerHuman = -1;
    int32_t demoHuman = -1;
    int32_t addonListShown = 0;
    int32_t otherListScroll = 0;
    int32_t addonCount = 0;
    int32_t scrollThumbLength = 0;  // 0 or less: no bar
    int32_t scrollThumbTop = 0;     // below y 140
    ScrollThumbState scrollThumbState = ScrollThumbIdle;
    int32_t scrollDragY = 0;
    // Set by a mission start that found no human for the player: the frame
    // goes back to the list.
    int32_t missionRefused = 0;
    MissionResult missionResult = MissionRunning;
    int32_t missionFrames = 0;
    MissionStatistics statistics;
    TitleCameraTargets titleCamera;
};
