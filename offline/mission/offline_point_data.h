// The offline program's reading of point data: the .pd1 file of the online
// program unchanged, read into the larger table (200 points) with its
// parameters and ids sign-extended from their bytes, the references of the
// offline point kinds resolved, the three event-chain heads found, and the
// mission's message file named.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/map/point_data.h"

constexpr int MaxOfflinePoints = 200;
static_assert(MaxOfflinePoints <= PointTableCapacity);

// The offline kinds beyond those of the online program. Kinds 10, 11, 17 and
// 18 carry a number in param1; kinds 12 to 16 and 19 a reference to their
// subject point. Every event point's param2 is the next point of its chain.
constexpr int8_t PointRandomBranch = 8;  // param1, param2: two path points
constexpr int8_t PointEventWin = 10;
constexpr int8_t PointEventDefeat = 11;
constexpr int8_t PointEventWaitDeath = 12;         // param1: a human spawn point
constexpr int8_t PointEventArrival = 13;           // param1: a human spawn point
constexpr int8_t PointEventRelease = 14;           // param1: a waypoint
constexpr int8_t PointEventArticleDestroyed = 15;  // param1: an article point
constexpr int8_t PointEventDelivery = 16;          // param1: a human spawn point
constexpr int8_t PointEventTimer = 17;             // param1: seconds
constexpr int8_t PointEventMessage = 18;           // param1: a message line
constexpr int8_t PointEventTurnFriendly = 19;      // param1: a human spawn point
constexpr int8_t PointEventFirst = PointEventWin;
constexpr int8_t PointEventLast = PointEventTurnFriendly;

// The ids that mark the heads of the three event chains.
constexpr int EventChainCount = 3;
constexpr int16_t EventChainHeadIds[EventChainCount] = {-100, -110, -120};

struct EventChains {
    // Per chain the index of its head point, -1 when no point heads it.
    int16_t head[EventChainCount] = {-1, -1, -1};
    // While the mission runs: per chain the point it waits at (the head at
    // the start, -1 once it has ended or stopped), and the frames it has
    // waited at a timer.
    int16_t current[EventChainCount] = {-1, -1, -1};
    int32_t timerFrames[EventChainCount] = {};
};

// References of the offline kinds: kinds 1 and 6 param1 and param2, kind 3
// param2, kind 8 param1 and param2, kinds 12 to 16 and 19 param1 and param2,
// kinds 10, 11, 17 and 18 param2 only.
void ResolveOfflinePointReferences(PointTable& table);

// The chain heads: the last point whose id is -100, -110 or -120; each
// chain starts there.
void FindEventChainHeads(const PointTable& table, EventChains& chains);

// Decodes a whole point file: false, with the table empty and no heads, when
// the file has fewer than two bytes. A negative count reads no points, a
// count above 200 reads 200; a file that ends early gives the records it
// holds.
bool DecodeOfflinePointData(const uint8_t* bytes, std::size_t size, PointTable& table,
                            EventChains& chains);

// The message file next to a point file: its path with the last three
// characters replaced by "msg"; empty for a path shorter than that.
std::string MissionMessagePath(const std::string& pointPath);

// Reads directory + name. When the file cannot be opened or its header is
// bad: box "point data open failed" (caption "error"), `running` := 0, empty
// table and heads, result 0. Otherwise 1, and `messagePath` names the
// mission's message file.
int LoadOfflinePointData(PointTable& table, EventChains& chains, ShellState& shell,
                         const char* directory, const char* name, std::string& messagePath);
