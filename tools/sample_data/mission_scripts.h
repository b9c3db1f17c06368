// The scripts of the sample missions by their kind (training, extermination,
// defence, kill the target, rescue, capture, destroy, escape): the event
// chains added to a mission's points, its message file (CR LF lines, one of
// them Japanese in CP932, one longer than a message line) and a Japanese
// briefing line, so that every mission can be won and lost as its kind says.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_data/pd1_writer.h"

enum class MissionKind {
    Demo,
    Training,
    Extermination,
    Defence,
    KillTarget,
    Rescue,
    Capture,
    Destroy,
    Escape
};

// From the row's base name: "ext2" is an extermination, "demo" and "op" are
// demos.
MissionKind MissionKindOf(const char* baseName);

// Adds the kind's chains (ids from 80, heads -100, -110, -120). The points
// must hold the player's spawn (id 0), the arena's allies and enemies, an
// article and a weapon; an escape turns the first weapon into the case to
// deliver. Demos get none.
void AddMissionEvents(std::vector<PointRecord>& points, MissionKind kind);

// The message file and a briefing line in CP932.
std::string MissionMessageFile(MissionKind kind);
std::string JapaneseBriefingLine(MissionKind kind);
