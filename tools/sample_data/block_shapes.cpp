// Block shapes of the sample maps.
#include "tools/sample_data/block_shapes.h"

// Fills a zeroed block from two opposite corners of a box, upper ring first, then gives the six
// faces the same picture and texture coordinates.
Block BoxBlock(float x0, float y0, float z0, float x1, float y1, float z1, int32_t texture) {
    Block b{};
    const float xs[BlockCornerCount] = {x0, x1, x1, x0, x0, x1, x1, x0};
    const float zs[BlockCornerCount] = {z0, z0, z1, z1, z0, z0, z1, z1};
    for (int k = 0; k < BlockCornerCount; k++) {
        b.x[k] = xs[k];
        // Corners k and k + 4 share x and z: corner 2 is (x1, y1, z1), corner 6 (x1, y0, z1).
        b.y[k] = k < 4 ? y1 : y0;
        b.z[k] = zs[k];
    }
    // Drawing corners j = 0..3 of every face.
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    for (int f = 0; f < BlockFaceCount; f++) {
        for (int j = 0; j < 4; j++) {
            b.u[f * 4 + j] = us[j];
            b.v[f * 4 + j] = vs[j];
        }
        b.texture[f] = texture;
    }
    return b;
}
