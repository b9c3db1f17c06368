// The device's state model and CPU-side resources, shared by the null device
// and the GL device: every state, transform and binding, the lost/reset cycle,
// draw validation and the resources with their CPU copies. A backend only
// fills the hooks at the bottom; the null device leaves them empty.
#pragma once

#include <vector>

#include "platform/gfx_device.h"

class CpuGfxDevice : public GfxDevice {
  public:
    CpuGfxDevice();
    ~CpuGfxDevice() override;

    void SetRenderState(RenderState state, uint32_t value) override;
    uint32_t GetRenderState(RenderState state) const override;
    void SetTextureStageState(TextureStageState state, uint32_t value) override;
    uint32_t GetTextureStageState(TextureStageState state) const override;
    void SetTransform(TransformKind kind, const Matrix& m) override;
    Matrix GetTransform(TransformKind kind) const override;
    void SetVertexFormat(VertexFormat format) override;
    VertexFormat GetVertexFormat() const override;
    void SetTexture(const GfxTexture* texture) override;
    const GfxTexture* GetTexture() const override;

    void Clear(uint32_t flags, uint32_t argb, float depth) override;
    void BeginScene() override;
    void EndScene() override;
    PresentResult Present() override;
    bool Reset() override;

    void DrawFromMemory(PrimitiveType type, uint32_t primitives, const void* vertices,
                        uint32_t stride) override;
    void DrawIndexedFromMemory(PrimitiveType type, uint32_t vertexCount, uint32_t primitives,
                               const uint16_t* indices, const void* vertices,
                               uint32_t stride) override;
    void SetVertexBuffer(const GfxVertexBuffer* buffer, uint32_t stride) override;
    void SetIndexBuffer(const GfxIndexBuffer* buffer) override;
    void DrawBuffer(PrimitiveType type, uint32_t startVertex, uint32_t primitives) override;
    void DrawIndexedBuffer(PrimitiveType type, uint32_t baseVertex, uint32_t startIndex,
                           uint32_t primitives) override;

    GfxTexture* CreateTexture(int width, int height, int levels, const uint32_t* argb) override;
    void UpdateTexture(GfxTexture* texture, const uint32_t* argb) override;
    void ReleaseTexture(GfxTexture* texture) override;

    GfxVertexBuffer* CreateVertexBuffer(uint32_t bytes, VertexFormat format) override;
    uint8_t* LockVertexBuffer(GfxVertexBuffer* buffer) override;
    void UnlockVertexBuffer(GfxVertexBuffer* buffer) override;
    void ReleaseVertexBuffer(GfxVertexBuffer* buffer) override;
    GfxIndexBuffer* CreateIndexBuffer(uint32_t count) override;
    uint16_t* LockIndexBuffer(GfxIndexBuffer* buffer) override;
    void UnlockIndexBuffer(GfxIndexBuffer* buffer) override;
    void ReleaseIndexBuffer(GfxIndexBuffer* buffer) override;

    bool ReadPixels(uint32_t* argb) override;

    void ForceDeviceLoss(int failingResets) override;
    bool IsLost() const override { return lost_; }
    uint64_t DrawCallCount() const override { return drawCalls_; }

  protected:
    // One validated draw: `vertexCount` vertices from `vertices` (memory) or
    // the bound buffer from `firstVertex`; with indices when `indexCount` > 0.
    struct DrawCall {
        PrimitiveType type;
        uint32_t vertexCount;
        const void* vertices;  // null: the bound vertex buffer
        uint32_t stride;
        uint32_t firstVertex;     // buffer draws (the base vertex when indexed)
        uint32_t indexCount;      // 0: not indexed
        const uint16_t* indices;  // null with indexCount > 0: the bound index buffer
        uint32_t firstIndex;      // index buffer draws
    };

    // Backend hooks; the null device does nothing in them.
    // Called before anything that changes what a draw would produce (any
    // state but the world transform, the bound texture or its texels, a
    // clear, present, read-back, loss or reset): draws held back must go out.
    virtual void BeforeStateChange() {}
    virtual void DeviceDraw(const DrawCall&) {}
    virtual void DeviceClear(uint32_t, uint32_t, float) {}
    virtual void DevicePresent() {}
    virtual void DeviceTextureChanged(GfxTexture&) {}
    virtual void DeviceTextureReleased(GfxTexture&) {}
    virtual void DeviceVertexBufferChanged(GfxVertexBuffer&) {}
    virtual void DeviceIndexBufferChanged(GfxIndexBuffer&) {}
    virtual void DeviceVertexBufferReleased(GfxVertexBuffer&) {}
    virtual void DeviceIndexBufferReleased(GfxIndexBuffer&) {}
    virtual bool DeviceReadPixels(uint32_t*) { return false; }

    // Frees what the device still holds; a backend calls it from its own
    // destructor while its context is still current.
    void ReleaseAllResources();

    // Set by every change of state other than the world transform; a backend
    // clears it after it has applied the states.
    bool statesChanged_ = true;

    uint32_t renderStates_[RenderStateCount];
    uint32_t stageStates_[TextureStageStateCount];
    Matrix transforms_[3];
    VertexFormat format_ = FormatXyzDiffuseTex1;
    const GfxTexture* texture_ = nullptr;
    const GfxVertexBuffer* vertexBuffer_ = nullptr;
    uint32_t vertexStride_ = 0;
    const GfxIndexBuffer* indexBuffer_ = nullptr;

  private:
    void SetDefaultStates();
    void Submit(const DrawCall& call);

    bool lost_ = false;
    int failingResets_ = 0;
    uint64_t drawCalls_ = 0;
    std::vector<GfxTexture*> textures_;
    std::vector<GfxVertexBuffer*> vertexBuffers_;
    std::vector<GfxIndexBuffer*> indexBuffers_;
};

// The smaller levels of a texture from its level 0 (2 x 2 box filter).
void BuildMipLevels(GfxTexture& texture, int levelCount);
