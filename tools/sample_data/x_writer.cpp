// The .x text writer and the model builder.
#include "tools/sample_data/x_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Collects a textured mesh and prints it as .x text. AxisBox makes corners for Box, Box splits
// them into six calls of Quad, and Quad appends four vertices and one face that takes the current
// material, so UseMaterial must come before the shapes it is meant for. Translate and RotateX
// change vertices from an index to the end; a caller notes vertices.size() before adding a part
// and moves it before adding the next. WriteXModel reads the finished builder without changing it.
void ModelBuilder::Quad(const float p[4][3], const UvRect& uv, const float inside[3]) {
    const float uvs[4][2] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    // Clockwise from the front in left-handed coordinates means the plain cross
    // product of the first two edges points out of the front.
    float ax = p[1][0] - p[0][0], ay = p[1][1] - p[0][1], az = p[1][2] - p[0][2];
    float bx = p[2][0] - p[0][0], by = p[2][1] - p[0][1], bz = p[2][2] - p[0][2];
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    float ox = p[0][0] - inside[0], oy = p[0][1] - inside[1], oz = p[0][2] - inside[2];
    // A negative dot product means the normal points towards the inside point. For the bottom of a
    // unit box the normal is (0, -1, 0) and the offset from the centre (-0.5, -0.5, -0.5), giving
    // 0.5: no turn.
    bool flip = nx * ox + ny * oy + nz * oz < 0;
    // Quads share no vertices, because a corner needs different texture coordinates on different
    // faces.
    int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 4; ++i) {
        vertices.push_back({p[i][0], p[i][1], p[i][2], uvs[i][0], uvs[i][1]});
    }
    if (flip) {
        // Reversing the indices turns the face while each vertex keeps its own texture
        // coordinates.
        faces.push_back({base + 3, base + 2, base + 1, base});
    } else {
        faces.push_back({base, base + 1, base + 2, base + 3});
    }
    faceMaterial.push_back(currentMaterial);
}

void ModelBuilder::Box(const float c[8][3], const UvRect& uv) {
    // The mean of the corners serves as the inside point for all six sides, so the box may be
    // skewed or tapered as long as this point stays within it.
    float centre[3] = {0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 3; ++k)
            centre[k] += c[i][k] / 8;
    }
    static const int sides[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1},
                                    {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    for (const auto& s : sides) {
        float q[4][3];
        for (int i = 0; i < 4; ++i) {
            for (int k = 0; k < 3; ++k)
                q[i][k] = c[s[i]][k];
        }
        Quad(q, uv, centre);
    }
}

void ModelBuilder::AxisBox(float x0, float y0, float z0, float x1, float y1, float z1,
                           const UvRect& uv) {
    // Corners follow the ring order Box expects. Swapped limits, such as x0 above x1, mirror the
    // box, and Quad turns its faces outward again.
    const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                           {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    Box(c, uv);
}

void ModelBuilder::UseMaterial(int material) {
    currentMaterial = material;
    // The count covers the highest index used: UseMaterial(2) on a new builder makes it 3, though
    // 0 and 1 have no faces yet.
    if (material + 1 > materialCount) materialCount = material + 1;
}

void ModelBuilder::Translate(int first, float dx, float dy, float dz) {
    for (size_t i = first; i < vertices.size(); ++i) {
        vertices[i].x += dx;
        vertices[i].y += dy;
        vertices[i].z += dz;
    }
}

void ModelBuilder::RotateX(int first, float angle, float py, float pz) {
    const double c = std::cos(angle), s = std::sin(angle);
    for (size_t i = first; i < vertices.size(); ++i) {
        // Both offsets are taken before either coordinate is stored, since the new z needs the old
        // y.
        double y = vertices[i].y - py, z = vertices[i].z - pz;
        vertices[i].y = static_cast<float>(py + y * c - z * s);
        vertices[i].z = static_cast<float>(pz + z * c + y * s);
    }
}

namespace {

// Four decimals without trailing zeros keep the text files small.
const char* Num(float value, char* buffer) {
    std::snprintf(buffer, 24, "%.4f", value);
    char* end = buffer + std::strlen(buffer) - 1;
    // The point printed by %.4f stops the stripping, so zeros of the whole part survive: 100.0000
    // becomes 100. and then 100.
    while (end > buffer && *end == '0')
        *end-- = '\0';
    if (*end == '.') *end = '\0';
    // Tiny negatives round to -0.0000 and are stripped to -0.
    if (std::strcmp(buffer, "-0") == 0) std::strcpy(buffer, "0");
    return buffer;
}

}  // namespace

bool WriteXModel(const std::string& path, const ModelBuilder& m) {
    char a[24], b[24], c[24];
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "xof 0302txt 0032\n\n");
    std::fprintf(f, "Mesh model {\n  %zu;\n", m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const ModelVertex& v = m.vertices[i];
        // Three buffers are needed because all the Num calls finish before fprintf reads their
        // results.
        std::fprintf(f, "  %s;%s;%s;%s\n", Num(v.x, a), Num(v.y, b), Num(v.z, c),
                     i + 1 < m.vertices.size() ? "," : ";");
    }
    std::fprintf(f, "  %zu;\n", m.faces.size());
    for (size_t i = 0; i < m.faces.size(); ++i) {
        std::fprintf(f, "  %zu;", m.faces[i].size());
        for (size_t k = 0; k < m.faces[i].size(); ++k) {
            std::fprintf(f, "%d%s", m.faces[i][k], k + 1 < m.faces[i].size() ? "," : ";");
        }
        std::fprintf(f, "%s\n", i + 1 < m.faces.size() ? "," : ";");
    }
    // The list gives the number of materials, the number of faces and then one material index per
    // face, in the order of faces.
    std::fprintf(f, "  MeshMaterialList {\n    %d;\n    %zu;\n    ", m.materialCount,
                 m.faceMaterial.size());
    for (size_t i = 0; i < m.faceMaterial.size(); ++i) {
        std::fprintf(f, "%d%s", m.faceMaterial[i], i + 1 < m.faceMaterial.size() ? "," : ";\n");
    }
    for (int i = 0; i < m.materialCount; ++i) {
        std::fprintf(f,
                     "    Material {\n      1.000000;1.000000;1.000000;1.000000;;\n"
                     "      0.000000;\n      0.000000;0.000000;0.000000;;\n"
                     "      0.000000;0.000000;0.000000;;\n    }\n");
    }
    std::fprintf(f, "  }\n  MeshTextureCoords {\n    %zu;\n", m.vertices.size());
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        std::fprintf(f, "    %s;%s;%s\n", Num(m.vertices[i].u, a), Num(m.vertices[i].v, b),
                     i + 1 < m.vertices.size() ? "," : ";");
    }
    std::fprintf(f, "  }\n}\n");
    // Buffered text may reach the disk just now, so a failed close counts as a failed write.
    return std::fclose(f) == 0;
}
