// Mesh slots: building a mesh from the .x reader's data, its device buffers,
// the in-between blend, drawing by subset and release.
#include "engine/assets/mesh_table.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/texture_lookup.h"
#include "platform/x_mesh_file.h"

namespace {

// Turns parsed .x data into meshes the device can draw, and keeps the CPU copy because blending
// reads it. Loading and blending both finish a separate mesh, buffers included, before it replaces
// anything in a slot. A draw sets the world transform and then issues one indexed call per
// non-empty subset. A mesh holds its device buffers as raw pointers that its destructor does not
// free, so one is dropped through ReleaseMesh.
bool ValidSlot(const MeshTable& table, MeshSlot slot) {
    // MeshSlotCountOffline is the size of the arrays, so a slotCount set larger still cannot index
    // past them.
    return slot >= 0 && slot < table.slotCount && slot < MeshSlotCountOffline;
}

// Copies the CPU data into new device buffers. False when the device refuses
// them; the mesh then holds no buffers.
bool Upload(GfxDevice& device, Mesh& mesh) {
    const uint32_t vertexBytes = static_cast<uint32_t>(mesh.vertices.size() * sizeof(MeshVertex));
    mesh.vertexBuffer = device.CreateVertexBuffer(vertexBytes, FormatXyzTex1);
    mesh.indexBuffer = device.CreateIndexBuffer(static_cast<uint32_t>(mesh.indices.size()));
    // On a false return from here or below, a buffer already created stays in the mesh; both
    // callers then pass it to ReleaseMesh.
    if (!mesh.vertexBuffer || !mesh.indexBuffer) return false;
    uint8_t* v = device.LockVertexBuffer(mesh.vertexBuffer);
    if (!v) return false;
    std::memcpy(v, mesh.vertices.data(), vertexBytes);
    device.UnlockVertexBuffer(mesh.vertexBuffer);
    uint16_t* i = device.LockIndexBuffer(mesh.indexBuffer);
    if (!i) return false;
    std::memcpy(i, mesh.indices.data(), mesh.indices.size() * sizeof(uint16_t));
    device.UnlockIndexBuffer(mesh.indexBuffer);
    return true;
}

void ReleaseBuffers(GfxDevice& device, Mesh& mesh) {
    if (mesh.vertexBuffer) device.ReleaseVertexBuffer(mesh.vertexBuffer);
    if (mesh.indexBuffer) device.ReleaseIndexBuffer(mesh.indexBuffer);
    // Nulled so that a second release does nothing and DrawMeshSubset sees that there is nothing
    // to draw.
    mesh.vertexBuffer = nullptr;
    mesh.indexBuffer = nullptr;
}

// The reader's triangles, grouped by material in file order within a group.
std::unique_ptr<Mesh> BuildMesh(const XMeshData& data) {
    auto mesh = std::make_unique<Mesh>();
    mesh->vertices.reserve(data.vertices.size());
    for (const XMeshVertex& v : data.vertices) {
        mesh->vertices.push_back(MeshVertex{v.x, v.y, v.z, v.u, v.v});
    }
    // One subset per material, even one without triangles, so that subset numbers equal material
    // numbers. Every entry of triangleMaterials must be below materialCount.
    mesh->subsets.resize(data.materialCount);
    const size_t triangles = data.triangleMaterials.size();
    for (size_t t = 0; t < triangles; ++t)
        mesh->subsets[data.triangleMaterials[t]].triangleCount++;
    // Running total of the counts: with 2, 0 and 3 triangles in materials 0, 1 and 2, startIndex
    // becomes 0, 6 and 6.
    uint32_t start = 0;
    for (MeshSubset& s : mesh->subsets) {
        s.startIndex = start;
        start += s.triangleCount * 3;
    }
    mesh->indices.resize(data.indices.size());
    // The next free index position of each material, advanced by three for each triangle placed.
    // Walking the triangles in file order is what keeps that order within a group.
    std::vector<uint32_t> next(data.materialCount);
    for (uint32_t m = 0; m < data.materialCount; ++m)
        next[m] = mesh->subsets[m].startIndex;
    for (size_t t = 0; t < triangles; ++t) {
        uint32_t& at = next[data.triangleMaterials[t]];
        for (int k = 0; k < 3; ++k) {
            // The reader keeps vertex indexes below 65536.
            mesh->indices[at++] = static_cast<uint16_t>(data.indices[t * 3 + k]);
        }
    }
    return mesh;
}

}  // namespace

bool LoadXMesh(GfxDevice& device, MeshTable& table, const char* file, MeshSlot slot,
               VertexFormat format) {
    if (!ValidSlot(table, slot)) return false;
    // Emptied before the remaining checks, so that each later failure leaves the slot with no mesh
    // and a count of 0. Only an invalid slot number returns with the table untouched.
    ReleaseMeshSlot(device, table, slot);
    table.subsetCount[slot] = 0;
    if (format != FormatXyzTex1 || !file) return false;
    XMeshData data;
    // A mesh without triangles is no model: it would draw nothing.
    if (!LoadXMeshFile(file, &data, nullptr) || data.indices.empty()) return false;
    std::unique_ptr<Mesh> mesh = BuildMesh(data);
    if (!Upload(device, *mesh)) {
        ReleaseMesh(device, mesh);
        return false;
    }
    table.mesh[slot] = std::move(mesh);
    table.subsetCount[slot] = data.materialCount;
    return true;
}

void BlendMesh(GfxDevice& device, const Mesh* a, const Mesh* b, std::unique_ptr<Mesh>& dest,
               float t) {
    std::unique_ptr<Mesh> blended;
    // A B shorter than A cannot be paired vertex by vertex: no frame then,
    // rather than one read past B's end.
    if (a && b && !a->vertices.empty() && b->vertices.size() >= a->vertices.size()) {
        blended = std::make_unique<Mesh>();
        blended->vertices = a->vertices;
        blended->indices = a->indices;
        blended->subsets = a->subsets;
        // `t` is the share of A: with t = 0.25, an x of 4 in A and 8 in B gives 0.25 * 4 + 0.75 *
        // 8 = 7.
        const float s = 1.0f - t;
        for (size_t i = 0; i < blended->vertices.size(); ++i) {
            // `v` still holds A's vertex, so each line reads A's coordinate before overwriting it.
            // Vertices of B past A's count are ignored.
            MeshVertex& v = blended->vertices[i];
            const MeshVertex& w = b->vertices[i];
            v.x = t * v.x + s * w.x;
            v.y = t * v.y + s * w.y;
            v.z = t * v.z + s * w.z;
        }
        // ReleaseMesh nulls `blended`, so a failed upload ends with dest empty, not with its old
        // mesh.
        if (!Upload(device, *blended)) ReleaseMesh(device, blended);
    }
    // Replaced only now: dest may be one of the sources.
    ReleaseMesh(device, dest);
    dest = std::move(blended);
}

Matrix MeshWorldMatrix(float x, float y, float z, float pitch, float yaw, float roll, float scale) {
    Matrix s = MatrixScaling(scale, scale, scale);
    // The helper takes yaw first, unlike this function's own pitch, yaw, roll order.
    Matrix r = MatrixRotationYawPitchRoll(yaw, pitch, roll);
    Matrix t = MatrixTranslation(x, y, z);
    // The left factor applies first. Were the translation put before the others, the position
    // itself would be scaled and turned about the world origin.
    return MatrixMultiply(MatrixMultiply(s, r), t);
}

void DrawMeshSubset(GfxDevice& device, const Mesh& mesh, uint32_t subset) {
    device.SetVertexFormat(FormatXyzTex1);
    if (subset >= mesh.subsets.size() || !mesh.vertexBuffer || !mesh.indexBuffer) return;
    const MeshSubset& s = mesh.subsets[subset];
    if (s.triangleCount == 0) return;
    device.SetVertexBuffer(mesh.vertexBuffer, sizeof(MeshVertex));
    device.SetIndexBuffer(mesh.indexBuffer);
    // startIndex counts indexes, whereas the last argument counts triangles.
    device.DrawIndexedBuffer(PrimitiveTriangleList, 0, s.startIndex, s.triangleCount);
}

void DrawMesh(GfxDevice& device, const MeshTable& table, float x, float y, float z, float pitch,
              float yaw, float roll, float scale, MeshSlot slot) {
    device.SetTransform(TransformWorld, MeshWorldMatrix(x, y, z, pitch, yaw, roll, scale));
    if (!ValidSlot(table, slot) || !table.mesh[slot]) return;
    const Mesh& mesh = *table.mesh[slot];
    // The bound is the table's count, not the mesh's own; DrawMeshSubset skips any number the mesh
    // does not have.
    for (uint32_t i = 0; i < table.subsetCount[slot]; ++i)
        DrawMeshSubset(device, mesh, i);
}

void DrawMeshWithTexture(GfxDevice& device, const MeshTable& table, float x, float y, float z,
                         float pitch, float yaw, float roll, float scale, const GfxTexture* texture,
                         MeshSlot slot) {
    device.SetTexture(texture);
    DrawMesh(device, table, x, y, z, pitch, yaw, roll, scale, slot);
}

void DrawMeshTextured(GfxDevice& device, const MeshTable& table, const TextureTable& textures,
                      float x, float y, float z, float pitch, float yaw, float roll, float scale,
                      int texture, MeshSlot slot) {
    DrawMeshWithTexture(device, table, x, y, z, pitch, yaw, roll, scale,
                        TextureInSlot(textures, texture), slot);
}

void ReleaseMesh(GfxDevice& device, std::unique_ptr<Mesh>& mesh) {
    if (!mesh) return;
    // Must come before the reset, which destroys the only pointers to the buffers.
    ReleaseBuffers(device, *mesh);
    mesh.reset();
}

void ReleaseMeshSlot(GfxDevice& device, MeshTable& table, MeshSlot slot) {
    if (!ValidSlot(table, slot)) return;
    ReleaseMesh(device, table.mesh[slot]);
}

void ReleaseMeshes(GfxDevice& device, MeshTable& table) {
    for (MeshSlot slot = 0; slot < table.slotCount && slot < MeshSlotCountOffline; ++slot) {
        ReleaseMeshSlot(device, table, slot);
    }
}

void LoadStartupMeshes(GfxDevice& device, MeshTable& table) {
    // Stops at MeshSlotCount even when the table has the offline slots too; a slot without a file
    // name keeps what it holds.
    for (MeshSlot slot = 0; slot < MeshSlotCount; ++slot) {
        if (MeshFileNames[slot]) LoadXMesh(device, table, MeshFileNames[slot], slot, FormatXyzTex1);
    }
    // Runs after all files are loaded, because the sources are read from the table. A source that
    // failed to load arrives as null and leaves its frame empty.
    for (const InBetweenFrame& f : InBetweenFrames) {
        BlendMesh(device, table.mesh[f.first].get(), table.mesh[f.second].get(), table.mesh[f.slot],
                  InBetweenBlendFactor);
        // BlendMesh knows nothing of the table, so the count is copied here; DrawMesh needs it to
        // draw any subset at all.
        table.subsetCount[f.slot] = table.subsetCount[f.first];
    }
}
