// The mesh slots: every model of the game (bodies, leg-animation frames, arms,
// weapons, bullets, articles, the sky dome) in one vertex format, loaded from
// .x files, blended into in-between animation frames, drawn at a position,
// orientation and uniform scale, and released at shut-down.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/mesh_files.h"
#include "engine/assets/texture_table.h"
#include "platform/gfx_device.h"

// One material group: a run of the index list.
struct MeshSubset {
    uint32_t startIndex = 0;
    uint32_t triangleCount = 0;
};

// A mesh in the MeshVertex format. The vertices stay in the file's order (the
// in-between frames and the model-size table read them); the triangles are
// grouped by subset.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<MeshSubset> subsets;
    GfxVertexBuffer* vertexBuffer = nullptr;
    GfxIndexBuffer* indexBuffer = nullptr;
};

using MeshSlot = int;

// Game thread only. A slot is empty when `mesh` is null, whatever its
// `subsetCount` says (an in-between frame whose source failed keeps the count
// it was given).
struct MeshTable {
    int slotCount = MeshSlotCount;  // MeshSlotCountOffline in the offline build
    std::array<std::unique_ptr<Mesh>, MeshSlotCountOffline> mesh;
    std::array<uint32_t, MeshSlotCountOffline> subsetCount{};
};

// Loads an .x file into a slot (releasing what the slot held). Only
// FormatXyzTex1 is a mesh format. A missing or malformed file, or one without
// vertices, leaves the slot empty with subsetCount 0. Returns true when the
// slot holds the model.
bool LoadXMesh(GfxDevice& device, MeshTable& table, const char* file, MeshSlot slot,
               VertexFormat format);

// dest := a copy of A whose positions are t * A + (1 - t) * B, vertex by
// vertex, with A's texture coordinates and triangles. An empty A or B, or a B
// with fewer vertices than A, leaves dest empty. dest may be A or B.
void BlendMesh(GfxDevice& device, const Mesh* a, const Mesh* b, std::unique_ptr<Mesh>& dest,
               float t);

// The world transform of a mesh draw: scale, then roll about z, pitch about
// x and yaw about y, then the move to (x, y, z).
Matrix MeshWorldMatrix(float x, float y, float z, float pitch, float yaw, float roll, float scale);

// Sets the world transform and draws the slot's subsets 0 to subsetCount - 1
// with the stage-0 texture left by the previous draw. The transform stays set
// and the current vertex format becomes FormatXyzTex1. An empty slot sets the
// transform and draws nothing.
void DrawMesh(GfxDevice& device, const MeshTable& table, float x, float y, float z, float pitch,
              float yaw, float roll, float scale, MeshSlot slot);

// DrawMesh with a texture set on stage 0 first (null for none); the texture is
// set even when the slot is empty, so that a following DrawMesh uses it.
void DrawMeshWithTexture(GfxDevice& device, const MeshTable& table, float x, float y, float z,
                         float pitch, float yaw, float roll, float scale, const GfxTexture* texture,
                         MeshSlot slot);

// DrawMesh with the texture of a TextureTable slot on stage 0.
void DrawMeshTextured(GfxDevice& device, const MeshTable& table, const TextureTable& textures,
                      float x, float y, float z, float pitch, float yaw, float roll, float scale,
                      int texture, MeshSlot slot);

// Draws one subset; a subset the mesh does not have draws nothing.
void DrawMeshSubset(GfxDevice& device, const Mesh& mesh, uint32_t subset);

// Releases one slot's mesh (subsetCount stays).
void ReleaseMeshSlot(GfxDevice& device, MeshTable& table, MeshSlot slot);
// Releases every slot's mesh; the subset counts do not change.
void ReleaseMeshes(GfxDevice& device, MeshTable& table);
// Frees a mesh that is in no slot.
void ReleaseMesh(GfxDevice& device, std::unique_ptr<Mesh>& mesh);

// The start-up models: every file of MeshFileNames in slot order, then the
// in-between frames in their order, each taking its first source's subset
// count.
void LoadStartupMeshes(GfxDevice& device, MeshTable& table);
