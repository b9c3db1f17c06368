// bench_collision: how many collision queries per second a full map allows.
//
// Generates a 160-block arena with the sample maps' building pieces (ground,
// outer walls, pillars, cover walls, stairs and ramps), then times the point
// test, both segment queries (bullet steps, a bullet's path in one frame and
// lines across the map) and slides (into walls and with free probes), each
// over a fixed set of inputs drawn beforehand. Prints queries per second and
// the cost of the queries of one frame of the busiest world.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/util/vector_math.h"
#include "tools/bench_arena.h"

namespace {

using Rng = BenchRng;
constexpr int Half = BenchArenaHalf;

Vector3 RandomPoint(Rng& rng) {
    return {rng.Range(-Half, Half) * FileToWorld, rng.Range(-0.5f, 4.0f),
            rng.Range(-Half, Half) * FileToWorld};
}

struct Move {
    Vector3 probe, pos, old;
};

// A move from just in front of a random wall face into it, partly sideways.
Move MoveIntoWall(const BlockMap& map, Rng& rng) {
    for (;;) {
        int b = rng.Int(1, map.blockCount - 1);
        int f = rng.Int(2, 5);
        const Vector3& n = map.faceNormal[b][f];
        const Vector3& c = map.faceCenter[b][f];
        Vector3 old{c.x + n.x * 0.05f, 0.3f, c.z + n.z * 0.05f};
        if (IsPointInBlock(map, old.x, old.y, old.z)) continue;
        float side = rng.Range(-0.15f, 0.15f);
        Vector3 pos{old.x - n.x * 0.12f - n.z * side, old.y, old.z - n.z * 0.12f + n.x * side};
        return {pos, pos, old};
    }
}

template <typename Body>
double PerSecond(int count, Body body) {
    auto start = std::chrono::steady_clock::now();
    body();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return count / took.count();
}

Vector3 Along(const Vector3& from, float length, Rng& rng) {
    Vector3 d{rng.Range(-1, 1), rng.Range(-0.3f, 0.3f), rng.Range(-1, 1)};
    Normalize(d);
    return {from.x + d.x * length, from.y + d.y * length, from.z + d.z * length};
}

}  // namespace

int main() {
    Rng rng;
    const std::unique_ptr<BlockMap> map = MakeBenchArena(rng);

    constexpr int Count = 200000;
    std::vector<Vector3> points(Count), steps(Count), paths(Count), lines(Count);
    std::vector<Move> moves(Count);
    for (int i = 0; i < Count; i++) {
        points[i] = RandomPoint(rng);
        steps[i] = Along(points[i], 0.25f, rng);            // one bullet step, a floor probe
        paths[i] = Along(points[i], rng.Range(2, 5), rng);  // a bullet's path in one frame
        lines[i] = RandomPoint(rng);                        // sight lines across the map
        moves[i] = MoveIntoWall(*map, rng);
    }

    long sink = 0;
    auto segments = [&](const std::vector<Vector3>& ends, bool nearest) {
        return PerSecond(Count, [&] {
            for (int i = 0; i < Count; i++) {
                sink += nearest ? SegmentNearestBlockHit(*map, points[i], ends[i], nullptr)
                                : SegmentHitsBlock(*map, points[i], ends[i]);
            }
        });
    };
    double pointRate = PerSecond(Count, [&] {
        for (const Vector3& p : points)
            sink += IsPointInBlock(*map, p.x, p.y, p.z);
    });
    double stepNearest = segments(steps, true);
    double pathAny = segments(paths, false);
    double pathNearest = segments(paths, true);
    double lineAny = segments(lines, false);
    double lineNearest = segments(lines, true);
    double wallSlides = PerSecond(Count, [&] {
        for (int i = 0; i < Count; i++) {
            Move m = moves[i];
            sink +=
                SlideAgainstBlock(*map, m.probe.x, m.probe.y, m.probe.z, m.pos.x, m.pos.y, m.pos.z,
                                  m.old.x, m.old.y, m.old.z, i % CollisionObjectIds, 1);
        }
    });
    double freeSlides = PerSecond(Count, [&] {
        for (int i = 0; i < Count; i++) {
            Vector3 p = points[i];
            sink += SlideAgainstBlock(*map, p.x, p.y, p.z, p.x, p.y, p.z, p.x, p.y, p.z,
                                      i % CollisionObjectIds, 1);
        }
    });

    std::printf("map: %d blocks, band thresholds x %.2f z %.2f (checksum %ld)\n", map->blockCount,
                map->bandThresholdX, map->bandThresholdZ, sink);
    std::printf("queries per second:\n");
    std::printf("  IsPointInBlock                         %10.0f\n", pointRate);
    std::printf("  SegmentNearestBlockHit, 0.25 step      %10.0f\n", stepNearest);
    std::printf("  SegmentHitsBlock, 2-5 unit path        %10.0f\n", pathAny);
    std::printf("  SegmentNearestBlockHit, 2-5 unit path  %10.0f\n", pathNearest);
    std::printf("  SegmentHitsBlock, line across the map  %10.0f\n", lineAny);
    std::printf("  SegmentNearestBlockHit, line across    %10.0f\n", lineNearest);
    std::printf("  SlideAgainstBlock, into a wall         %10.0f\n", wallSlides);
    std::printf("  SlideAgainstBlock, probe mostly free   %10.0f\n", freeSlides);
    // The busiest world: 24 humans, each with seven slide probes (one of them
    // against a wall), two step-up points, two floor probes and two body
    // crossings; 40 bullets, each with its frame path, two point tests and a
    // graze or blood probe; the camera's line.
    double human = 6 / freeSlides + 1 / wallSlides + 2 / pointRate + 2 / stepNearest + 2 / pathAny;
    double bullet = 1 / pathAny + 2 / pointRate + 1 / stepNearest;
    double frame = 24 * human + 40 * bullet + 1 / lineNearest;
    int queries = 24 * 13 + 40 * 4 + 1;
    std::printf("busiest frame: %d queries in %.3f ms (%.0f ns each)\n", queries, frame * 1e3,
                frame * 1e9 / queries);
    return 0;
}
