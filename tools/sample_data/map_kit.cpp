// Arena building pieces.
#include "tools/sample_data/map_kit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Corner numbers of each face, in the block file's order.
constexpr int FaceCorners[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0},
                                   {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 4, 0, 3}};
constexpr float TileSize = 32.0f;

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

V3 Corner(const MapBlock& b, int k) {
    return {b.x[k], b.y[k], b.z[k]};
}

// The normal the game derives for face f: from corners c1, c2, c3 of the face
// as (c2 - c3) x (c1 - c2).
V3 GameNormal(const MapBlock& b, int f) {
    V3 p = Corner(b, FaceCorners[f][1]), q = Corner(b, FaceCorners[f][2]),
       r = Corner(b, FaceCorners[f][3]);
    return Cross(Sub(q, r), Sub(p, q));
}

void Texcoords(MapBlock& b) {
    for (int f = 0; f < 6; ++f) {
        V3 n = GameNormal(b, f);
        double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
        for (int j = 0; j < 4; ++j) {
            // Drawing corner j is the face's corner 3 - j.
            int k = FaceCorners[f][3 - j];
            float u, v;
            if (ay >= ax && ay >= az) {
                u = b.x[k] / TileSize;
                v = b.z[k] / TileSize;
            } else if (ax >= az) {
                u = b.z[k] / TileSize;
                v = -b.y[k] / TileSize;
            } else {
                u = b.x[k] / TileSize;
                v = -b.y[k] / TileSize;
            }
            b.u[f * 4 + j] = u;
            b.v[f * 4 + j] = v;
        }
    }
}

}  // namespace

MapBlock MakeBlock(const float bottom[4][3], const float top[4][3], const int32_t texture[6]) {
    MapBlock b{};
    for (int k = 0; k < 4; ++k) {
        b.x[k] = bottom[k][0];
        b.y[k] = bottom[k][1];
        b.z[k] = bottom[k][2];
        b.x[k + 4] = top[k][0];
        b.y[k + 4] = top[k][1];
        b.z[k + 4] = top[k][2];
    }
    // Face 0 is the bottom ring: its normal must point away from the block's
    // middle. If it does not, walk both rings the other way round.
    V3 middle{0, 0, 0};
    for (int k = 0; k < 8; ++k) {
        middle.x += b.x[k] / 8;
        middle.y += b.y[k] / 8;
        middle.z += b.z[k] / 8;
    }
    if (Dot(GameNormal(b, 0), Sub(Corner(b, 0), middle)) < 0) {
        std::swap(b.x[1], b.x[3]);
        std::swap(b.y[1], b.y[3]);
        std::swap(b.z[1], b.z[3]);
        std::swap(b.x[5], b.x[7]);
        std::swap(b.y[5], b.y[7]);
        std::swap(b.z[5], b.z[7]);
    }
    for (int f = 0; f < 6; ++f)
        b.texture[f] = texture[f];
    Texcoords(b);
    return b;
}

void MapLayout::Box(float x0, float y0, float z0, float x1, float y1, float z1, int side, int top) {
    const float bottom[4][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
    const float upper[4][3] = {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    // Face 1 is the top ring; the rest are the bottom and the sides.
    const int32_t tex[6] = {side, top, side, side, side, side};
    blocks.push_back(MakeBlock(bottom, upper, tex));
}

void MapLayout::Wall(float x0, float z0, float x1, float z1, float thickness, float height,
                     int tex) {
    float dx = x1 - x0, dz = z1 - z0;
    float len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0) return;
    float px = -dz / len * thickness * 0.5f, pz = dx / len * thickness * 0.5f;
    const float bottom[4][3] = {
        {x0 - px, 0, z0 - pz}, {x1 - px, 0, z1 - pz}, {x1 + px, 0, z1 + pz}, {x0 + px, 0, z0 + pz}};
    const float upper[4][3] = {{x0 - px, height, z0 - pz},
                               {x1 - px, height, z1 - pz},
                               {x1 + px, height, z1 + pz},
                               {x0 + px, height, z0 + pz}};
    const int32_t t[6] = {tex, tex, tex, tex, tex, tex};
    blocks.push_back(MakeBlock(bottom, upper, t));
}

void MapLayout::Ramp(float x0, float z0, float x1, float z1, float base, float y0, float y1,
                     int axis, int side, int top) {
    const float bottom[4][3] = {{x0, base, z0}, {x1, base, z0}, {x1, base, z1}, {x0, base, z1}};
    // The low end keeps a lip of one unit (a climbable step), so that no face
    // of the block collapses to a line.
    y0 = std::max(y0, base + 1);
    y1 = std::max(y1, base + 1);
    // Heights of the top ring's corners: low at the start of the axis.
    float h[4];
    if (axis == 0) {
        h[0] = y0, h[1] = y1, h[2] = y1, h[3] = y0;
    } else {
        h[0] = y0, h[1] = y0, h[2] = y1, h[3] = y1;
    }
    const float upper[4][3] = {{x0, h[0], z0}, {x1, h[1], z0}, {x1, h[2], z1}, {x0, h[3], z1}};
    const int32_t tex[6] = {side, top, side, side, side, side};
    blocks.push_back(MakeBlock(bottom, upper, tex));
}

void MapLayout::Stairs(float x0, float z0, float x1, float z1, float y0, float y1, int steps,
                       int axis, int side, int top) {
    float rise = (y1 - y0) / steps;
    for (int i = 0; i < steps; ++i) {
        float t0 = float(i) / steps, t1 = float(i + 1) / steps;
        float top_y = y0 + rise * (i + 1);
        if (axis == 0) {
            Box(x0 + (x1 - x0) * t0, y0, z0, x0 + (x1 - x0) * t1, top_y, z1, side, top);
        } else {
            Box(x0, y0, z0 + (z1 - z0) * t0, x1, top_y, z0 + (z1 - z0) * t1, side, top);
        }
    }
}

void MapLayout::Arena(float halfX, float halfZ, float wallHeight, int ground, int wall) {
    Box(-halfX - 10, -10, -halfZ - 10, halfX + 10, 0, halfZ + 10, ground, ground);
    const float t = 10;
    Box(-halfX - t, 0, -halfZ - t, halfX + t, wallHeight, -halfZ, wall, wall);
    Box(-halfX - t, 0, halfZ, halfX + t, wallHeight, halfZ + t, wall, wall);
    Box(-halfX - t, 0, -halfZ, -halfX, wallHeight, halfZ, wall, wall);
    Box(halfX, 0, -halfZ, halfX + t, wallHeight, halfZ, wall, wall);
}
