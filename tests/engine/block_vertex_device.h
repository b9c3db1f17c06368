// A recording device that also keeps the BlockVertex quads drawn from memory
// (effects, wall marks), the alpha-test state each draw ran under, and the
// number of stage-0 texture changes.
#pragma once

#include <array>
#include <cstring>
#include <vector>

#include "tests/engine/recording_device.h"

struct BlockQuadDraw {
    std::vector<BlockVertex> vertices;
    uint32_t alphaTest = 0;
};

class BlockVertexDevice : public RecordingDevice {
  public:
    std::vector<BlockQuadDraw> quads;
    int textureSets = 0;

    void DrawFromMemory(PrimitiveType type, uint32_t primitives, const void* vertices,
                        uint32_t stride) override {
        if (stride == sizeof(BlockVertex)) {
            BlockQuadDraw q;
            q.vertices.resize(PrimitiveVertexCount(type, primitives));
            std::memcpy(q.vertices.data(), vertices, q.vertices.size() * sizeof(BlockVertex));
            q.alphaTest = GetRenderState(StateAlphaTest);
            quads.push_back(q);
        }
        RecordingDevice::DrawFromMemory(type, primitives, vertices, stride);
    }
    void SetTexture(const GfxTexture* t) override {
        ++textureSets;
        RecordingDevice::SetTexture(t);
    }
    void Forget() {
        draws.clear();
        quads.clear();
        textureSets = 0;
    }
};

// A vertex position through a world matrix (row vector times matrix).
inline std::array<float, 3> Through(const Matrix& m, float x, float y, float z) {
    Float3 p = TransformCoord(Float3{x, y, z}, m);
    return {p.x, p.y, p.z};
}
