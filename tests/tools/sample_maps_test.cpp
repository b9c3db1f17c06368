// The sample arenas: every map fits the block data format and every block's
// faces point out of it, so that collisions treat the outside as outside.
#include <gtest/gtest.h>

#include "tools/sample_data/maps.h"

namespace {

constexpr int Faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0},
                             {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 4, 0, 3}};

TEST(SampleMaps, EveryMapFitsTheFormat) {
    auto maps = BuildSampleMaps();
    ASSERT_EQ(maps.size(), 13u);
    for (const SampleMap& m : maps) {
        SCOPED_TRACE(m.folder);
        EXPECT_GT(m.layout.blocks.size(), 5u);
        EXPECT_LE(m.layout.blocks.size(), 160u);
        EXPECT_LE(m.layout.textureNames.size(), 10u);
        for (const MapBlock& b : m.layout.blocks) {
            for (int32_t t : b.texture) {
                EXPECT_GE(t, 0);
                EXPECT_LT(t, static_cast<int32_t>(m.layout.textureNames.size()));
            }
        }
    }
}

TEST(SampleMaps, FaceNormalsPointOutward) {
    for (const SampleMap& m : BuildSampleMaps()) {
        SCOPED_TRACE(m.folder);
        for (const MapBlock& b : m.layout.blocks) {
            double cx = 0, cy = 0, cz = 0;
            for (int k = 0; k < 8; ++k)
                cx += b.x[k] / 8, cy += b.y[k] / 8, cz += b.z[k] / 8;
            for (const auto& f : Faces) {
                // (c2 - c3) x (c1 - c2), the normal the game derives.
                double qx = b.x[f[2]] - b.x[f[3]], qy = b.y[f[2]] - b.y[f[3]],
                       qz = b.z[f[2]] - b.z[f[3]];
                double px = b.x[f[1]] - b.x[f[2]], py = b.y[f[1]] - b.y[f[2]],
                       pz = b.z[f[1]] - b.z[f[2]];
                double nx = qy * pz - qz * py, ny = qz * px - qx * pz, nz = qx * py - qy * px;
                double fx = 0, fy = 0, fz = 0;
                for (int k : f)
                    fx += b.x[k] / 4, fy += b.y[k] / 4, fz += b.z[k] / 4;
                double outward = nx * (fx - cx) + ny * (fy - cy) + nz * (fz - cz);
                EXPECT_GT(outward, 0.0);
            }
        }
    }
}

}  // namespace
