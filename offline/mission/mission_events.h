// The mission's win and defeat: once per game frame, the player's death
// (defeat), no enemy left (win), then one step of each of the three event
// chains of the point data, whose points wait for a human's death or
// arrival, a delivery, an article's destruction or a timer, and on the way
// show a message line, release a waiting bot's waypoint, turn a human to the
// player's side, and finally win or lose.
//
// The chains read only the checked references of PointRefs: an event whose
// subject, message line or next point names nothing stops its chain, and
// nothing is written through an unchecked index. Each chain makes at most
// one pass over the event kinds per frame, in their order, so a chain that
// loops back on itself moves on at most once per frame and never hangs.
#pragma once

#include <cstdint>

#include "offline/mission/mission_messages.h"
#include "offline/mission/offline_point_data.h"
#include "offline/mission/point_validation.h"
#include "offline/shell/offline_frame.h"
#include "offline/shell/offline_state.h"

struct World;

// A timer event waits trunc(seconds x 33.33) frames.
constexpr float MissionTimerFramesPerSecond = 33.33f;
// Arrival and delivery: the subject's feet within this of the event point.
constexpr float MissionArrivalDistance = 2.5f;

// The banners, glyphs 28 x 35.
constexpr char DefeatBanner[] = "    DEFEAT     ";
constexpr char WinBanner[] = "     W I N !!!    ";

struct MissionEventContext {
    World& world;
    OfflineState& game;
    PointTable& points;
    const PointRefs& refs;
    EventChains& chains;
    MissionMessages& messages;
    // The banners go up as floating texts.
    OfflineFrameHooks& hooks;
};

// reset != 0: the chains' timers start again (a mission start). 0: the
// defeat and win tests and one step of each chain; the first that decides
// the mission ends the call.
void CheckMissionEvents(MissionEventContext& context, int reset);
