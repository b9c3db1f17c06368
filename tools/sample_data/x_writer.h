// Models of the sample data and their writer in the .x text format: a mesh of
// positions, faces, one material per subset and a texture coordinate pair per
// vertex. Faces are wound clockwise seen from their front (left-handed
// coordinates, as the game draws them).
#pragma once

#include <string>
#include <vector>

struct ModelVertex {
    float x, y, z, u, v;
};

struct UvRect {
    float u0, v0, u1, v1;
};

struct ModelBuilder {
    std::vector<ModelVertex> vertices;
    std::vector<std::vector<int>> faces;
    std::vector<int> faceMaterial;
    int materialCount = 1;
    int currentMaterial = 0;

    // A quad of four corners in ring order; turned, if needed, so that it faces
    // away from `inside` (a point on its back side).
    void Quad(const float p[4][3], const UvRect& uv, const float inside[3]);
    // A box given by its eight corners: 0-3 the bottom ring, 4-7 the top ring
    // above them. Every face gets the whole `uv` rectangle.
    void Box(const float corners[8][3], const UvRect& uv);
    // An axis-aligned box from (x0, y0, z0) to (x1, y1, z1).
    void AxisBox(float x0, float y0, float z0, float x1, float y1, float z1, const UvRect& uv);
    void UseMaterial(int material);

    // Moves every vertex added from `firstVertex` on.
    void Translate(int firstVertex, float dx, float dy, float dz);
    // Turns the vertices from `firstVertex` on about the x axis through (0, py, pz):
    // a positive angle turns +z towards -y (a leg swinging forward when the model faces -z).
    void RotateX(int firstVertex, float angle, float py, float pz);
};

bool WriteXModel(const std::string& path, const ModelBuilder& model);
