// A device for unit tests: a null device underneath, with every draw recorded
// together with the states it ran under and a copy of its vertices, and the
// textures made and released counted.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx_device.h"

// Passes device calls on to a null device and keeps a record of each draw, so that tests can check
// what was drawn without a screen. State set through the device lives in the inner device, and
// Snapshot reads it back at the moment of a draw; only the bound vertex and index buffers are
// remembered here as well. Each draw method records first and then forwards, so states, textures
// and buffers must be set before the draw they are meant for. Records pile up in draws until a
// test clears it.
struct RecordedDraw {
    PrimitiveType type;
    uint32_t primitives;
    VertexFormat format;
    // Borrowed, not owned: after the texture is released the pointer is good only for comparing.
    const GfxTexture* texture;
    // A copy of the world transform, so later SetTransform calls do not alter earlier records.
    Matrix world;
    std::vector<ScreenVertex> screen;  // from-memory draws of ScreenVertex
    // Indexed buffer draws.
    const GfxVertexBuffer* vertexBuffer = nullptr;
    // Both buffers stay null except for DrawIndexedBuffer, the one draw that fills them in.
    const GfxIndexBuffer* indexBuffer = nullptr;
    uint32_t startIndex = 0;
};

class RecordingDevice : public GfxDevice {
  public:
    RecordingDevice() : inner_(CreateNullDevice()) {}
    // The inner device is owned here and goes away with this object, so textures and buffers made
    // through it have to be released earlier.
    ~RecordingDevice() override { DestroyDevice(inner_); }

    // In call order. Clearing it between frames leaves DrawCallCount alone, which comes from the
    // inner device.
    std::vector<RecordedDraw> draws;
    int texturesCreated = 0;
    int texturesReleased = 0;

    void SetRenderState(RenderState s, uint32_t v) override { inner_->SetRenderState(s, v); }
    uint32_t GetRenderState(RenderState s) const override { return inner_->GetRenderState(s); }
    void SetTextureStageState(TextureStageState s, uint32_t v) override {
        inner_->SetTextureStageState(s, v);
    }
    uint32_t GetTextureStageState(TextureStageState s) const override {
        return inner_->GetTextureStageState(s);
    }
    void SetTransform(TransformKind k, const Matrix& m) override { inner_->SetTransform(k, m); }
    Matrix GetTransform(TransformKind k) const override { return inner_->GetTransform(k); }
    void SetVertexFormat(VertexFormat f) override { inner_->SetVertexFormat(f); }
    VertexFormat GetVertexFormat() const override { return inner_->GetVertexFormat(); }
    void SetTexture(const GfxTexture* t) override { inner_->SetTexture(t); }
    const GfxTexture* GetTexture() const override { return inner_->GetTexture(); }
    void Clear(uint32_t flags, uint32_t argb, float depth) override {
        inner_->Clear(flags, argb, depth);
    }
    void BeginScene() override { inner_->BeginScene(); }
    void EndScene() override { inner_->EndScene(); }
    PresentResult Present() override { return inner_->Present(); }
    bool Reset() override { return inner_->Reset(); }

    void DrawFromMemory(PrimitiveType type, uint32_t primitives, const void* vertices,
                        uint32_t stride) override {
        RecordedDraw d = Snapshot(type, primitives);
        // Both tests are needed: the stride gives the size of a vertex and the format says how its
        // bytes are laid out. For other vertices screen stays empty, so a test must not index it.
        if (stride == sizeof(ScreenVertex) && GetVertexFormat() == FormatXyzrhwDiffuseTex1) {
            // The caller counts primitives, not vertices, so the number to copy depends on the
            // primitive type. The copy is needed because the caller's memory may be reused once
            // the draw returns.
            d.screen.resize(PrimitiveVertexCount(type, primitives));
            std::memcpy(d.screen.data(), vertices, d.screen.size() * sizeof(ScreenVertex));
        }
        draws.push_back(d);
        inner_->DrawFromMemory(type, primitives, vertices, stride);
    }
    void DrawIndexedFromMemory(PrimitiveType type, uint32_t vertexCount, uint32_t primitives,
                               const uint16_t* indices, const void* vertices,
                               uint32_t stride) override {
        // Records the states and the primitive count only; neither indices nor vertices are
        // copied.
        draws.push_back(Snapshot(type, primitives));
        inner_->DrawIndexedFromMemory(type, vertexCount, primitives, indices, vertices, stride);
    }
    void SetVertexBuffer(const GfxVertexBuffer* b, uint32_t stride) override {
        // Kept for DrawIndexedBuffer to put in its record; the stride is only forwarded.
        vertexBuffer_ = b;
        inner_->SetVertexBuffer(b, stride);
    }
    void SetIndexBuffer(const GfxIndexBuffer* b) override {
        indexBuffer_ = b;
        inner_->SetIndexBuffer(b);
    }
    void DrawBuffer(PrimitiveType type, uint32_t startVertex, uint32_t primitives) override {
        // Leaves vertexBuffer null in the record, even though a buffer may be bound.
        draws.push_back(Snapshot(type, primitives));
        inner_->DrawBuffer(type, startVertex, primitives);
    }
    void DrawIndexedBuffer(PrimitiveType type, uint32_t baseVertex, uint32_t startIndex,
                           uint32_t primitives) override {
        RecordedDraw d = Snapshot(type, primitives);
        // Taken from the latest Set calls. Tests that give each mesh its own vertex buffer can
        // tell from this pointer which mesh was drawn.
        d.vertexBuffer = vertexBuffer_;
        d.indexBuffer = indexBuffer_;
        d.startIndex = startIndex;
        draws.push_back(d);
        inner_->DrawIndexedBuffer(type, baseVertex, startIndex, primitives);
    }

    GfxTexture* CreateTexture(int w, int h, int levels, const uint32_t* argb) override {
        GfxTexture* t = inner_->CreateTexture(w, h, levels, argb);
        // A failed creation returns null and is not counted.
        if (t) ++texturesCreated;
        return t;
    }
    void UpdateTexture(GfxTexture* t, const uint32_t* argb) override {
        inner_->UpdateTexture(t, argb);
    }
    void ReleaseTexture(GfxTexture* t) override {
        // Counts calls without looking at t, so comparing it with texturesCreated works when
        // callers skip null textures, as RecordedTextures does.
        ++texturesReleased;
        inner_->ReleaseTexture(t);
    }
    GfxVertexBuffer* CreateVertexBuffer(uint32_t bytes, VertexFormat f) override {
        return inner_->CreateVertexBuffer(bytes, f);
    }
    uint8_t* LockVertexBuffer(GfxVertexBuffer* b) override { return inner_->LockVertexBuffer(b); }
    void UnlockVertexBuffer(GfxVertexBuffer* b) override { inner_->UnlockVertexBuffer(b); }
    void ReleaseVertexBuffer(GfxVertexBuffer* b) override { inner_->ReleaseVertexBuffer(b); }
    GfxIndexBuffer* CreateIndexBuffer(uint32_t count) override {
        return inner_->CreateIndexBuffer(count);
    }
    uint16_t* LockIndexBuffer(GfxIndexBuffer* b) override { return inner_->LockIndexBuffer(b); }
    void UnlockIndexBuffer(GfxIndexBuffer* b) override { inner_->UnlockIndexBuffer(b); }
    void ReleaseIndexBuffer(GfxIndexBuffer* b) override { inner_->ReleaseIndexBuffer(b); }
    bool ReadPixels(uint32_t* argb) override { return inner_->ReadPixels(argb); }
    void ForceDeviceLoss(int failingResets) override { inner_->ForceDeviceLoss(failingResets); }
    bool IsLost() const override { return inner_->IsLost(); }
    uint64_t DrawCallCount() const override { return inner_->DrawCallCount(); }

  private:
    RecordedDraw Snapshot(PrimitiveType type, uint32_t primitives) const {
        // The values follow the field order of RecordedDraw, ending with an empty screen; the
        // buffer fields and startIndex take their defaults. Reordering the struct means changing
        // this list too.
        RecordedDraw d{
            type, primitives, GetVertexFormat(), GetTexture(), GetTransform(TransformWorld), {}};
        return d;
    }

    GfxDevice* inner_;
    const GfxVertexBuffer* vertexBuffer_ = nullptr;
    const GfxIndexBuffer* indexBuffer_ = nullptr;
};
