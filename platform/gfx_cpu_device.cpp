// The device's state model, resources and draw validation on the CPU, the
// null device, and the small helpers of the device interface.
#include "platform/gfx_cpu_device.h"

#include <algorithm>
#include <cstring>

namespace {

// Largest allowed side, inclusive.
constexpr int MaxTextureSize = 16384;
constexpr uint32_t MaxBufferBytes = 64u << 20;
// Far more than any draw of the game; keeps vertex counts from overflowing.
constexpr uint32_t MaxPrimitives = 1u << 22;

// Takes the item off its list without deleting it. Only the pointer value is compared, never
// followed, so a pointer that was already released simply gives false.
template <typename T>
bool Forget(std::vector<T*>& owned, T* item) {
    auto it = std::find(owned.begin(), owned.end(), item);
    if (it == owned.end()) return false;
    owned.erase(it);
    return true;
}

}  // namespace

// The draws use this as the smallest stride they accept. A value outside the three formats gives
// 0.
uint32_t VertexFormatSize(VertexFormat format) {
    switch (format) {
        case FormatXyzDiffuseTex1:
            return sizeof(BlockVertex);
        case FormatXyzTex1:
            return sizeof(MeshVertex);
        case FormatXyzrhwDiffuseTex1:
            return sizeof(ScreenVertex);
    }
    return 0;
}

// Strips and fans share vertices: 4 triangles take 12 vertices as a list but 6 as a strip. The
// products are not checked for overflow here; the draws cap the primitives at MaxPrimitives first,
// and 3 times that still fits in 32 bits. An unknown type gives 0, which the draws treat as a
// refusal.
uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitives) {
    if (primitives == 0) return 0;
    switch (type) {
        case PrimitiveTriangleList:
            return primitives * 3;
        case PrimitiveTriangleStrip:
        case PrimitiveTriangleFan:
            return primitives + 2;
        case PrimitiveLineList:
            return primitives * 2;
        case PrimitiveLineStrip:
            return primitives + 1;
    }
    return 0;
}

// Copies the bit pattern, so that a float such as the fog distances can be kept in the integer
// state table. 1.0f becomes 0x3F800000, and BitsFloat turns it back unchanged.
uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Counts halvings of the longer side down to 1, including the full-size level: 256 by 64 gives 9
// levels, 5 by 3 gives 3 (5, 2, 1).
int FullMipCount(int width, int height) {
    int size = std::max(width, height);
    int count = 1;
    while (size > 1) {
        size >>= 1;
        ++count;
    }
    return count;
}

// Level 0 must already hold width times height pixels; each further level is averaged from the one
// before it.
void BuildMipLevels(GfxTexture& texture, int levelCount) {
    // All levels are made before the loop because src and dst are references into this vector, and
    // a later resize could move its elements.
    texture.levels.resize(std::max(1, levelCount));
    for (int level = 1; level < levelCount; ++level) {
        const std::vector<uint32_t>& src = texture.levels[level - 1];
        int sw = std::max(1, texture.width >> (level - 1));
        int sh = std::max(1, texture.height >> (level - 1));
        int w = std::max(1, texture.width >> level);
        int h = std::max(1, texture.height >> level);
        std::vector<uint32_t>& dst = texture.levels[level];
        dst.assign(static_cast<size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y) {
            // The clamp matters once a side has shrunk to 1. Going from 4 by 1 to 2 by 1, y1 would
            // be row 1, which does not exist, so row 0 is used twice and the average stays right.
            int y0 = std::min(y * 2, sh - 1), y1 = std::min(y * 2 + 1, sh - 1);
            for (int x = 0; x < w; ++x) {
                int x0 = std::min(x * 2, sw - 1), x1 = std::min(x * 2 + 1, sw - 1);
                uint32_t p[4] = {src[y0 * sw + x0], src[y0 * sw + x1], src[y1 * sw + x0],
                                 src[y1 * sw + x1]};
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    // Each 8-bit channel is averaged by itself. Bytes 0, 0, 0 and 2 sum to 2, plus
                    // 2 is 4, giving 1. Four times 255 gives 1022 / 4 = 255, so no channel spills
                    // into its neighbour.
                    uint32_t sum = 2;  // rounds to nearest
                    for (uint32_t v : p)
                        sum += (v >> shift) & 0xFF;
                    out |= (sum / 4) << shift;
                }
                dst[y * w + x] = out;
            }
        }
    }
}

CpuGfxDevice::CpuGfxDevice() {
    SetDefaultStates();
}

// A derived part is already destroyed when this runs, so virtual calls made from here reach this
// class's versions, not the derived ones.
CpuGfxDevice::~CpuGfxDevice() {
    ReleaseAllResources();
}

// Each release takes its item off the list, which is what ends these loops. Taking the last item
// keeps the erase from shifting the others.
void CpuGfxDevice::ReleaseAllResources() {
    while (!textures_.empty())
        ReleaseTexture(textures_.back());
    while (!vertexBuffers_.empty())
        ReleaseVertexBuffer(vertexBuffers_.back());
    while (!indexBuffers_.empty())
        ReleaseIndexBuffer(indexBuffers_.back());
}

// Shared by the constructor and Reset. The selected texture and buffers are dropped but not freed;
// they stay on the owner lists and can be selected again.
void CpuGfxDevice::SetDefaultStates() {
    uint32_t* rs = renderStates_;
    rs[StateDepthTest] = 1;
    rs[StateDepthWrite] = 1;
    rs[StateDepthFunc] = CompareLessEqual;
    rs[StateCullMode] = CullCounterClockwise;
    rs[StateLighting] = 1;
    rs[StateAlphaBlend] = 0;
    rs[StateSourceBlend] = BlendOne;
    rs[StateDestBlend] = BlendZero;
    rs[StateAlphaTest] = 0;
    rs[StateAlphaFunc] = CompareAlways;
    rs[StateAlphaRef] = 0;
    rs[StateFog] = 0;
    rs[StateFogColor] = 0;
    rs[StateFogMode] = FogNone;
    rs[StateFogStart] = FloatBits(0.0f);
    rs[StateFogEnd] = FloatBits(1.0f);
    uint32_t* ts = stageStates_;
    ts[StageColorOp] = OpModulate;
    ts[StageColorArg1] = ArgTexture;
    ts[StageColorArg2] = ArgCurrent;
    ts[StageAlphaOp] = OpSelectArg1;
    ts[StageAlphaArg1] = ArgTexture;
    ts[StageAlphaArg2] = ArgCurrent;
    ts[StageMinFilter] = FilterPoint;
    ts[StageMagFilter] = FilterPoint;
    ts[StageMipFilter] = FilterNone;
    ts[StageAddressU] = AddressWrap;
    ts[StageAddressV] = AddressWrap;
    for (Matrix& m : transforms_)
        m = MatrixIdentity();
    format_ = FormatXyzDiffuseTex1;
    texture_ = nullptr;
    vertexBuffer_ = nullptr;
    vertexStride_ = 0;
    indexBuffer_ = nullptr;
    // Values were written directly, past the setters, so the change has to be flagged here.
    statesChanged_ = true;
}

// The pattern of the state setters: an unchanged or out-of-range state returns early,
// BeforeStateChange runs while the old value is still in place, and only then is the new value
// stored and flagged. Keep that order, or the hook would see the new state.
void CpuGfxDevice::SetRenderState(RenderState state, uint32_t value) {
    if (state >= RenderStateCount || renderStates_[state] == value) return;
    BeforeStateChange();
    renderStates_[state] = value;
    statesChanged_ = true;
}

uint32_t CpuGfxDevice::GetRenderState(RenderState state) const {
    return state < RenderStateCount ? renderStates_[state] : 0;
}

void CpuGfxDevice::SetTextureStageState(TextureStageState state, uint32_t value) {
    if (state >= TextureStageStateCount || stageStates_[state] == value) return;
    BeforeStateChange();
    stageStates_[state] = value;
    statesChanged_ = true;
}

uint32_t CpuGfxDevice::GetTextureStageState(TextureStageState state) const {
    return state < TextureStageStateCount ? stageStates_[state] : 0;
}

void CpuGfxDevice::SetTransform(TransformKind kind, const Matrix& m) {
    if (kind > TransformProjection) return;
    // The world transform is read by every draw anew; only the others count
    // as a change of state.
    if (kind != TransformWorld) {
        // The comparison is by bytes, so 0.0 and -0.0 count as different; that costs at most a
        // needless change.
        if (std::memcmp(&transforms_[kind], &m, sizeof m) == 0) return;
        BeforeStateChange();
        statesChanged_ = true;
    }
    transforms_[kind] = m;
}

Matrix CpuGfxDevice::GetTransform(TransformKind kind) const {
    return kind <= TransformProjection ? transforms_[kind] : MatrixIdentity();
}

void CpuGfxDevice::SetVertexFormat(VertexFormat format) {
    if (format > FormatXyzrhwDiffuseTex1 || format == format_) return;
    BeforeStateChange();
    format_ = format;
    statesChanged_ = true;
}

VertexFormat CpuGfxDevice::GetVertexFormat() const {
    return format_;
}

// Only the pointer is compared. New pixels in the same texture go unnoticed here, which is why
// UpdateTexture calls BeforeStateChange itself.
void CpuGfxDevice::SetTexture(const GfxTexture* texture) {
    if (texture == texture_) return;
    BeforeStateChange();
    texture_ = texture;
    statesChanged_ = true;
}

const GfxTexture* CpuGfxDevice::GetTexture() const {
    return texture_;
}

void CpuGfxDevice::Clear(uint32_t flags, uint32_t argb, float depth) {
    // A lost device ignores clears and draws without an error; the caller learns of the loss from
    // Present.
    if (lost_ || (flags & (ClearTarget | ClearDepth)) == 0) return;
    BeforeStateChange();
    DeviceClear(flags, argb, std::clamp(depth, 0.0f, 1.0f));
}

void CpuGfxDevice::BeginScene() {}
void CpuGfxDevice::EndScene() {}

PresentResult CpuGfxDevice::Present() {
    if (lost_) return PresentResult::DeviceLost;
    BeforeStateChange();
    DevicePresent();
    return PresentResult::Ok;
}

// Succeeds only once the forced failures are used up: after ForceDeviceLoss(2) two calls return
// false and the third brings the device back. All states are then at their defaults, so the caller
// must set its own again, while textures and buffers survive.
bool CpuGfxDevice::Reset() {
    if (failingResets_ > 0) {
        --failingResets_;
        return false;
    }
    BeforeStateChange();
    lost_ = false;
    SetDefaultStates();
    return true;
}

void CpuGfxDevice::ForceDeviceLoss(int failingResets) {
    BeforeStateChange();
    lost_ = true;
    failingResets_ = std::max(0, failingResets);
}

// The one way from the four draw methods to DeviceDraw. drawCalls_ therefore counts only draws
// that passed validation on a device that was not lost.
void CpuGfxDevice::Submit(const DrawCall& call) {
    if (lost_) return;
    ++drawCalls_;
    DeviceDraw(call);
}

// Invalid input drops the draw silently. The vertices must cover the computed count times the
// stride; their real length cannot be checked here.
void CpuGfxDevice::DrawFromMemory(PrimitiveType type, uint32_t primitives, const void* vertices,
                                  uint32_t stride) {
    if (!vertices || primitives == 0 || primitives > MaxPrimitives) return;
    if (stride < VertexFormatSize(format_)) return;
    uint32_t count = PrimitiveVertexCount(type, primitives);
    if (count == 0) return;
    Submit({type, count, vertices, stride, 0, 0, nullptr, 0});
}

void CpuGfxDevice::DrawIndexedFromMemory(PrimitiveType type, uint32_t vertexCount,
                                         uint32_t primitives, const uint16_t* indices,
                                         const void* vertices, uint32_t stride) {
    if (!vertices || !indices || vertexCount == 0 || primitives == 0 || primitives > MaxPrimitives)
        return;
    if (stride < VertexFormatSize(format_)) return;
    uint32_t count = PrimitiveVertexCount(type, primitives);
    if (count == 0) return;
    // One index out of range refuses the whole draw, so DeviceDraw never gets an index past the
    // caller's vertices.
    for (uint32_t i = 0; i < count; ++i) {
        if (indices[i] >= vertexCount) return;
    }
    Submit({type, vertexCount, vertices, stride, 0, count, indices, 0});
}

// Not treated as a state change. The stride is not checked here either, but at each draw against
// the vertex format then set.
void CpuGfxDevice::SetVertexBuffer(const GfxVertexBuffer* buffer, uint32_t stride) {
    vertexBuffer_ = buffer;
    vertexStride_ = stride;
}

void CpuGfxDevice::SetIndexBuffer(const GfxIndexBuffer* buffer) {
    indexBuffer_ = buffer;
}

void CpuGfxDevice::DrawBuffer(PrimitiveType type, uint32_t startVertex, uint32_t primitives) {
    const GfxVertexBuffer* vb = vertexBuffer_;
    // A locked buffer may be half written, so it is not drawn until it is unlocked.
    if (!vb || vb->locked || primitives == 0 || primitives > MaxPrimitives) return;
    // Also keeps the division below from dividing by zero, since each format that can be set has a
    // size above 0.
    if (vertexStride_ < VertexFormatSize(format_)) return;
    uint32_t count = PrimitiveVertexCount(type, primitives);
    uint64_t available = vb->bytes.size() / vertexStride_;
    // The sum is taken in 64 bits so that a huge startVertex cannot wrap around and pass. With 10
    // vertices, a strip of 2 triangles from vertex 6 needs 4 and just fits; 3 triangles are
    // refused.
    if (count == 0 || uint64_t{startVertex} + count > available) return;
    // Null vertices mark a draw that reads the selected buffer, starting at startVertex.
    Submit({type, count, nullptr, vertexStride_, startVertex, 0, nullptr, 0});
}

void CpuGfxDevice::DrawIndexedBuffer(PrimitiveType type, uint32_t baseVertex, uint32_t startIndex,
                                     uint32_t primitives) {
    const GfxVertexBuffer* vb = vertexBuffer_;
    const GfxIndexBuffer* ib = indexBuffer_;
    if (!vb || !ib || vb->locked || ib->locked || primitives == 0 || primitives > MaxPrimitives)
        return;
    if (vertexStride_ < VertexFormatSize(format_)) return;
    uint32_t count = PrimitiveVertexCount(type, primitives);
    if (count == 0 || uint64_t{startIndex} + count > ib->indices.size()) return;
    uint64_t available = vb->bytes.size() / vertexStride_;
    uint32_t top = 0;
    // Only the indices this draw uses are scanned, and the highest decides whether it fits.
    for (uint32_t i = 0; i < count; ++i)
        top = std::max<uint32_t>(top, ib->indices[startIndex + i]);
    // With 100 vertices and baseVertex 40, a top index of 59 passes and 60 is refused. Passing
    // also proves baseVertex is below available, so the subtraction in the next statement cannot
    // go negative; here it gives 60.
    if (uint64_t{baseVertex} + top >= available) return;
    Submit({type, static_cast<uint32_t>(available - baseVertex), nullptr, vertexStride_, baseVertex,
            count, nullptr, startIndex});
}

// `argb` must hold width times height pixels; null gives a texture of zeros. The device owns the
// result until ReleaseTexture or ReleaseAllResources.
GfxTexture* CpuGfxDevice::CreateTexture(int width, int height, int levels, const uint32_t* argb) {
    if (width < 1 || height < 1 || width > MaxTextureSize || height > MaxTextureSize)
        return nullptr;
    int full = FullMipCount(width, height);
    // Zero or less asks for the full chain, and a larger request is cut to it: 256 by 128 never
    // gets more than 9 levels.
    if (levels <= 0 || levels > full) levels = full;
    auto* texture = new GfxTexture;
    texture->width = width;
    texture->height = height;
    size_t count = static_cast<size_t>(width) * height;
    texture->levels.resize(1);
    if (argb) {
        texture->levels[0].assign(argb, argb + count);
    } else {
        texture->levels[0].assign(count, 0);
    }
    BuildMipLevels(*texture, levels);
    textures_.push_back(texture);
    DeviceTextureChanged(*texture);
    return texture;
}

void CpuGfxDevice::UpdateTexture(GfxTexture* texture, const uint32_t* argb) {
    if (!texture || !argb) return;
    // Looked up before it is followed, so a released texture or one of another device is ignored.
    if (std::find(textures_.begin(), textures_.end(), texture) == textures_.end()) return;
    BeforeStateChange();
    size_t count = static_cast<size_t>(texture->width) * texture->height;
    texture->levels[0].assign(argb, argb + count);
    // Size and level count stay as created; the smaller levels are averaged again from the new
    // pixels.
    BuildMipLevels(*texture, texture->LevelCount());
    DeviceTextureChanged(*texture);
}

void CpuGfxDevice::ReleaseTexture(GfxTexture* texture) {
    // Leaving the list first makes a second release of the same pointer do nothing.
    if (!texture || !Forget(textures_, texture)) return;
    BeforeStateChange();
    // Deselected while the object still exists, so texture_ never points to freed memory. The
    // delete must stay last, as DeviceTextureReleased still gets the object.
    if (texture_ == texture) SetTexture(nullptr);
    DeviceTextureReleased(*texture);
    delete texture;
}

GfxVertexBuffer* CpuGfxDevice::CreateVertexBuffer(uint32_t bytes, VertexFormat format) {
    if (bytes == 0 || bytes > MaxBufferBytes || format > FormatXyzrhwDiffuseTex1) return nullptr;
    auto* buffer = new GfxVertexBuffer;
    buffer->format = format;
    buffer->bytes.assign(bytes, 0);
    vertexBuffers_.push_back(buffer);
    DeviceVertexBufferChanged(*buffer);
    return buffer;
}

// The pointer stays valid until the buffer is released, since its size never changes. Writes are
// reported to the device only by the unlock. Locks do not nest: one unlock ends any number of
// them.
uint8_t* CpuGfxDevice::LockVertexBuffer(GfxVertexBuffer* buffer) {
    if (!buffer) return nullptr;
    buffer->locked = true;
    return buffer->bytes.data();
}

void CpuGfxDevice::UnlockVertexBuffer(GfxVertexBuffer* buffer) {
    // An unlock without a lock reports no change.
    if (!buffer || !buffer->locked) return;
    buffer->locked = false;
    DeviceVertexBufferChanged(*buffer);
}

void CpuGfxDevice::ReleaseVertexBuffer(GfxVertexBuffer* buffer) {
    if (!buffer || !Forget(vertexBuffers_, buffer)) return;
    if (vertexBuffer_ == buffer) SetVertexBuffer(nullptr, 0);
    DeviceVertexBufferReleased(*buffer);
    delete buffer;
}

GfxIndexBuffer* CpuGfxDevice::CreateIndexBuffer(uint32_t count) {
    // The limit is in bytes and an index takes two, so at most 33,554,432 indices are allowed.
    if (count == 0 || count > MaxBufferBytes / sizeof(uint16_t)) return nullptr;
    auto* buffer = new GfxIndexBuffer;
    buffer->indices.assign(count, 0);
    indexBuffers_.push_back(buffer);
    DeviceIndexBufferChanged(*buffer);
    return buffer;
}

// Same contract as LockVertexBuffer; DrawIndexedBuffer refuses to draw while either buffer is
// locked.
uint16_t* CpuGfxDevice::LockIndexBuffer(GfxIndexBuffer* buffer) {
    if (!buffer) return nullptr;
    buffer->locked = true;
    return buffer->indices.data();
}

void CpuGfxDevice::UnlockIndexBuffer(GfxIndexBuffer* buffer) {
    if (!buffer || !buffer->locked) return;
    buffer->locked = false;
    DeviceIndexBufferChanged(*buffer);
}

void CpuGfxDevice::ReleaseIndexBuffer(GfxIndexBuffer* buffer) {
    if (!buffer || !Forget(indexBuffers_, buffer)) return;
    if (indexBuffer_ == buffer) SetIndexBuffer(nullptr);
    DeviceIndexBufferReleased(*buffer);
    delete buffer;
}

bool CpuGfxDevice::ReadPixels(uint32_t* argb) {
    if (!argb) return false;
    // Runs before reading, as it does ahead of Clear and Present.
    BeforeStateChange();
    return DeviceReadPixels(argb);
}

// The base class serves as the null device itself, so states, resources and draw checks behave as
// in a derived one. The caller hands it back to DestroyDevice.
GfxDevice* CreateNullDevice() {
    return new CpuGfxDevice;
}

void DestroyDevice(GfxDevice* device) {
    delete device;
}
