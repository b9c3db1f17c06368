// The benchmarks' map: a 160-block arena of the sample maps' building pieces
// (ground, outer walls, pillars, cover walls, stairs and ramps), the same for
// a given seed, a world on it, a small uniform random helper on the game's
// generator, spots on its open floor to stand humans on, the frame count of
// the command line, and the median and 99th percentile that the benchmarks
// report.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/map/block_collision.h"
#include "engine/map/block_data.h"
#include "engine/util/game_random.h"
#include "engine/world.h"
#include "tools/sample_data/map_kit.h"
#include "tools/sample_data/map_points.h"

struct BenchRng {
    GameRandom random;
    // Uniform in [lo, hi].
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(random.Next()) / GameRandomMax;
    }
    int Int(int lo, int hi) { return lo + random.Next() % (hi - lo + 1); }
};

// The arena spans -BenchArenaHalf..BenchArenaHalf file units (60 world units).
constexpr int BenchArenaHalf = 300;

// Pillars, cover walls, stairs and ramps on the ground inside the outer walls.
inline void BuildBenchArena(BlockMap& map, BenchRng& rng) {
    constexpr int Half = BenchArenaHalf;
    MapLayout layout;
    layout.Arena(Half, Half, 60, 0, 1);
    while (layout.blocks.size() < MaxBlocks) {
        float x = rng.Int(-Half + 10, Half - 70), z = rng.Int(-Half + 10, Half - 70);
        switch (rng.Int(0, 3)) {
            case 0:
                layout.Box(x, 0, z, x + rng.Int(5, 20), rng.Int(30, 60), z + rng.Int(5, 20), 2, 2);
                break;
            case 1:
                layout.Wall(x, z, x + rng.Int(-60, 60), z + rng.Int(-60, 60), 10, rng.Int(8, 14),
                            3);
                break;
            case 2:
                layout.Stairs(x, z, x + 40, z + 30, 0, 9, 3, rng.Int(0, 1), 4, 5);
                break;
            default:
                layout.Ramp(x, z, x + 60, z + 30, 0, 0, 20, rng.Int(0, 1), 6, 7);
        }
    }
    layout.blocks.resize(MaxBlocks);
    LayoutToBlockMap(layout, map);
}

// The arena every benchmark measures on (seed 160); the benchmark goes on
// drawing its inputs from `rng` after it.
inline std::unique_ptr<BlockMap> MakeBenchArena(BenchRng& rng) {
    auto map = std::make_unique<BlockMap>();
    rng.random.Seed(160);
    BuildBenchArena(*map, rng);
    return map;
}

// A world on the arena with its generator seeded with 1; the benchmark gives
// it its profile and hooks.
inline std::unique_ptr<World> MakeBenchWorld(BlockMap& map) {
    auto world = std::make_unique<World>();
    world->blocks = &map;
    world->random.Seed(1);
    return world;
}

// A spot on open floor (a face that looks up, with room above it) within
// `half` world units of the arena's centre on both axes, or false after
// `tries` draws.
inline bool BenchOpenSpot(const BlockMap& map, BenchRng& rng, float half, int tries,
                          Vector3& spot) {
    for (int i = 0; i < tries; ++i) {
        const float x = rng.Range(-half, half), z = rng.Range(-half, half);
        Vector3 hit;
        const int face =
            SegmentNearestBlockHit(map, Vector3{x, 10.0f, z}, Vector3{x, -1.0f, z}, &hit);
        if (face < 0 || map.faceNormal[face / BlockFaceCount][face % BlockFaceCount].y < 0.9f)
            continue;
        if (IsPointInBlock(map, x, hit.y + 1.0f, z)) continue;
        spot = Vector3{x, hit.y, z};
        return true;
    }
    return false;
}

// `bench_x [frames]`: 3000 frames unless the command line says how many, at
// least 100.
inline int BenchFrameCount(int argc, char** argv) {
    return argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
}

struct BenchFigures {
    double median, p99;
};

inline BenchFigures BenchPercentiles(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 99 / 100]};
}
