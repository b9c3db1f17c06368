// A recording device with the tables a drawing reads, all released at the
// end: textures made for the slots a test names, and (RecordedMeshes) a
// one-triangle mesh in every mesh slot, each with its own vertex buffer so
// that a recorded draw names its slot.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>

#include "engine/assets/mesh_table.h"
#include "engine/assets/texture_table.h"
#include "tests/engine/recording_device.h"

struct RecordedTextures {
    RecordingDevice device;
    TextureTable textures;

    ~RecordedTextures() {
        for (GfxTexture* t : textures.slot)
            if (t) device.ReleaseTexture(t);
    }
    // A 1x1 texture in each of `slots`.
    void MakeTextures(std::initializer_list<int> slots) {
        for (int slot : slots)
            textures.slot[slot] = device.CreateTexture(1, 1, 1, nullptr);
    }
};

struct RecordedMeshes : RecordedTextures {
    MeshTable meshes;
    std::map<const GfxVertexBuffer*, int> slotOf;

    RecordedMeshes() {
        for (int slot = 0; slot < MeshSlotCount; ++slot) {
            auto m = std::make_unique<Mesh>();
            m->vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
            m->indices = {0, 1, 2};
            m->subsets = {MeshSubset{0, 1}};
            m->vertexBuffer = device.CreateVertexBuffer(60, FormatXyzTex1);
            m->indexBuffer = device.CreateIndexBuffer(3);
            slotOf[m->vertexBuffer] = slot;
            meshes.mesh[slot] = std::move(m);
            meshes.subsetCount[slot] = 1;
        }
    }
    ~RecordedMeshes() {
        for (int slot = 0; slot < MeshSlotCount; ++slot)
            ReleaseMeshSlot(device, meshes, slot);
    }
};
