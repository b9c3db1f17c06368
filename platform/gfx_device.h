// The graphics device: the fixed-function model the games draw with, on
// OpenGL 3.3 core (one small shader) or on a null device that draws nothing.
//
// The model: render states and the states of the one texture stage (stage 0
// modulates texture by vertex colour), world, view and projection transforms
// in the left-handed row-vector convention with depth 0..1, three vertex
// formats, draws from memory and from vertex/index buffers, textures with a
// mip count, clears, scenes, present and the lost-device/reset cycle.
//
// What the device guarantees (the game code relies on each):
//  - depth test less-or-equal with depth writes, so 2D drawn twice at z = 0
//    stacks; counter-clockwise triangles (as seen on screen) are culled;
//  - pre-transformed vertices (x, y in pixels, z straight to depth) hit the
//    pixel whose centre is at (x, y) and are never fogged;
//  - no texture set reads as opaque white; vertex colours and texels are
//    A8R8G8B8 values (B, G, R, A in memory); texture coordinates wrap;
//  - fog is linear on eye depth: f = (end - z) / (end - start), clamped;
//  - a texture samples whatever its mip count, one level included;
//  - every resource keeps its data on the CPU, readable at any time.
// Only the game thread uses a device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/matrix.h"

constexpr int GfxScreenWidth = 640;
constexpr int GfxScreenHeight = 480;

// --- vertex records (plain, tightly packed; arrays of them are drawn as is) ---

enum VertexFormat : uint32_t {
    FormatXyzDiffuseTex1,     // BlockVertex: blocks, effects, wall marks
    FormatXyzTex1,            // MeshVertex: meshes; colour is white
    FormatXyzrhwDiffuseTex1,  // ScreenVertex: pixel coordinates, 2D
};

struct BlockVertex {
    float x, y, z;
    uint32_t color;  // ARGB
    float u, v;
};
struct MeshVertex {
    float x, y, z;
    float u, v;
};
struct ScreenVertex {
    float x, y, z;  // pixels from the top left; z is the depth (0 nearest)
    float rhw;
    uint32_t color;  // ARGB
    float u, v;
};
static_assert(sizeof(BlockVertex) == 24 && sizeof(MeshVertex) == 20 && sizeof(ScreenVertex) == 28);

// Bytes of one vertex of the format.
uint32_t VertexFormatSize(VertexFormat format);

enum PrimitiveType : uint32_t {
    PrimitiveTriangleList,   // 3 vertices per primitive
    PrimitiveTriangleStrip,  // primitives + 2
    PrimitiveTriangleFan,    // primitives + 2
    PrimitiveLineList,       // 2 per primitive
    PrimitiveLineStrip,      // primitives + 1
};
uint32_t PrimitiveVertexCount(PrimitiveType type, uint32_t primitives);

// --- render states (values are uint32_t; float states hold the bit pattern) ---

enum RenderState : uint32_t {
    StateDepthTest,    // bool, default 1
    StateDepthWrite,   // bool, default 1
    StateDepthFunc,    // CompareFunc, default CompareLessEqual
    StateCullMode,     // CullMode, default CullCounterClockwise
    StateLighting,     // bool, default 1 (no light is ever set: no effect)
    StateAlphaBlend,   // bool, default 0
    StateSourceBlend,  // BlendFactor, default BlendOne
    StateDestBlend,    // BlendFactor, default BlendZero
    StateAlphaTest,    // bool, default 0
    StateAlphaFunc,    // CompareFunc, default CompareAlways
    StateAlphaRef,     // 0..255, default 0
    StateFog,          // bool, default 0
    StateFogColor,     // ARGB (alpha ignored), default 0
    StateFogMode,      // FogMode, default FogNone (no fog even when on)
    StateFogStart,     // float bits, default 0.0
    StateFogEnd,       // float bits, default 1.0
    RenderStateCount
};

enum CullMode : uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };
enum CompareFunc : uint32_t {
    CompareNever = 1,
    CompareLess,
    CompareEqual,
    CompareLessEqual,
    CompareGreater,
    CompareNotEqual,
    CompareGreaterEqual,
    CompareAlways,
};
enum BlendFactor : uint32_t {
    BlendZero = 1,
    BlendOne,
    BlendSrcColor,
    BlendInvSrcColor,
    BlendSrcAlpha,
    BlendInvSrcAlpha,
    BlendDestAlpha,
    BlendInvDestAlpha,
    BlendDestColor,
    BlendInvDestColor,
};
enum FogMode : uint32_t { FogNone = 0, FogLinear = 3 };

// Float render states carry the float's bits.
uint32_t FloatBits(float f);
float BitsFloat(uint32_t bits);

// --- texture stage 0 ---

enum TextureStageState : uint32_t {
    StageColorOp,    // StageOp, default OpModulate
    StageColorArg1,  // StageArg, default ArgTexture
    StageColorArg2,  // StageArg, default ArgDiffuse
    StageAlphaOp,    // StageOp, default OpSelectArg1
    StageAlphaArg1,  // StageArg, default ArgTexture
    StageAlphaArg2,  // StageArg, default ArgDiffuse
    StageMinFilter,  // TextureFilter, default FilterPoint
    StageMagFilter,  // TextureFilter, default FilterPoint
    StageMipFilter,  // TextureFilter, default FilterNone
    StageAddressU,   // TextureAddress, default AddressWrap
    StageAddressV,   // TextureAddress, default AddressWrap
    TextureStageStateCount
};

// With OpDisable the stage passes the vertex colour (or alpha) through.
enum StageOp : uint32_t { OpDisable = 1, OpSelectArg1, OpSelectArg2, OpModulate };
enum StageArg : uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };
enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };
enum TextureAddress : uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };

enum TransformKind : uint32_t { TransformWorld, TransformView, TransformProjection };

enum ClearFlags : uint32_t { ClearTarget = 1, ClearDepth = 2 };

enum class PresentResult { Ok, DeviceLost };

// --- resources: owned by the device that made them, freed with Release* ---

// A8R8G8B8 texels, row 0 at the top (v = 0). levels[0] is the full size;
// level i is max(1, width >> i) x max(1, height >> i).
struct GfxTexture {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint32_t>> levels;
    uint32_t glName = 0;  // the GL texture; 0 on the null device
    int LevelCount() const { return static_cast<int>(levels.size()); }
};

struct GfxVertexBuffer {
    VertexFormat format = FormatXyzDiffuseTex1;
    std::vector<uint8_t> bytes;  // the CPU copy; the GL buffer follows on unlock
    bool locked = false;
    uint32_t glName = 0;
};

struct GfxIndexBuffer {
    std::vector<uint16_t> indices;
    bool locked = false;
    uint32_t glName = 0;
};

// Full mip chain of a w x h image: floor(log2(max(w, h))) + 1.
int FullMipCount(int width, int height);

// How the picture reaches the window.
struct GfxPresentParams {
    // 0: the window's drawable is 640 x 480 and shows the picture 1:1.
    // 1: the picture is drawn offscreen and scaled, letterboxed, into the
    //    window's drawable, whatever its size.
    int fullScreen = 0;
};

// Which device creation to try; a machine that cannot give the first falls
// back to the next. The GL device makes the same GL 3.3 core context for each.
enum class GfxDeviceChoice { Hardware, SoftwareVertex, Reference };

class GfxDevice {
  public:
    virtual ~GfxDevice() = default;

    // States. Out-of-range state numbers are ignored; values are taken as given.
    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(RenderState state) const = 0;
    virtual void SetTextureStageState(TextureStageState state, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(TextureStageState state) const = 0;
    virtual void SetTransform(TransformKind kind, const Matrix& m) = 0;
    virtual Matrix GetTransform(TransformKind kind) const = 0;
    virtual void SetVertexFormat(VertexFormat format) = 0;
    virtual VertexFormat GetVertexFormat() const = 0;
    // Stage 0's texture; null draws as opaque white. Releasing the bound
    // texture unbinds it.
    virtual void SetTexture(const GfxTexture* texture) = 0;
    virtual const GfxTexture* GetTexture() const = 0;

    // Frame.
    virtual void Clear(uint32_t flags, uint32_t argb, float depth) = 0;
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // Shows the picture. DeviceLost when the device has been lost; then
    // nothing is shown until Reset succeeds.
    virtual PresentResult Present() = 0;
    // Recovers a lost device. On success every state is back at its default
    // (resources survive); on failure the device stays lost.
    virtual bool Reset() = 0;

    // Draws from memory: primitives of the current vertex format, `stride`
    // bytes apart (the format's size).
    virtual void DrawFromMemory(PrimitiveType type, uint32_t primitives, const void* vertices,
                                uint32_t stride) = 0;
    virtual void DrawIndexedFromMemory(PrimitiveType type, uint32_t vertexCount,
                                       uint32_t primitives, const uint16_t* indices,
                                       const void* vertices, uint32_t stride) = 0;
    // Draws from the bound buffers (the current vertex format decides the layout).
    virtual void SetVertexBuffer(const GfxVertexBuffer* buffer, uint32_t stride) = 0;
    virtual void SetIndexBuffer(const GfxIndexBuffer* buffer) = 0;
    virtual void DrawBuffer(PrimitiveType type, uint32_t startVertex, uint32_t primitives) = 0;
    // Indices from startIndex, each added to baseVertex.
    virtual void DrawIndexedBuffer(PrimitiveType type, uint32_t baseVertex, uint32_t startIndex,
                                   uint32_t primitives) = 0;

    // Textures from `argb` (width * height texels; null gives transparent
    // black). levels 0 asks for the full chain; more than the full chain is
    // cut to it. The smaller levels are made from the largest by halving with
    // a linear (2 x 2 box) filter. Null when a size is not 1..16384.
    virtual GfxTexture* CreateTexture(int width, int height, int levels, const uint32_t* argb) = 0;
    // Replaces the texels of level 0 (same size) and rebuilds the lower levels.
    virtual void UpdateTexture(GfxTexture* texture, const uint32_t* argb) = 0;
    virtual void ReleaseTexture(GfxTexture* texture) = 0;

    // Vertex and index buffers: Lock gives the CPU copy to write (or read);
    // Unlock hands it to the GPU. Null for a size of 0 or above 64 MiB.
    virtual GfxVertexBuffer* CreateVertexBuffer(uint32_t bytes, VertexFormat format) = 0;
    virtual uint8_t* LockVertexBuffer(GfxVertexBuffer* buffer) = 0;
    virtual void UnlockVertexBuffer(GfxVertexBuffer* buffer) = 0;
    virtual void ReleaseVertexBuffer(GfxVertexBuffer* buffer) = 0;
    virtual GfxIndexBuffer* CreateIndexBuffer(uint32_t count) = 0;
    virtual uint16_t* LockIndexBuffer(GfxIndexBuffer* buffer) = 0;
    virtual void UnlockIndexBuffer(GfxIndexBuffer* buffer) = 0;
    virtual void ReleaseIndexBuffer(GfxIndexBuffer* buffer) = 0;

    // The 640 x 480 picture as it stands (ARGB, row 0 at the top) into
    // `argb` (640 * 480 values). False on the null device.
    virtual bool ReadPixels(uint32_t* argb) = 0;

    // Test hook: the device counts as lost from now on, as when another
    // program takes the screen. The next `failingResets` resets fail.
    virtual void ForceDeviceLoss(int failingResets) = 0;
    virtual bool IsLost() const = 0;

    // Draw calls so far (tests and the benchmark).
    virtual uint64_t DrawCallCount() const = 0;
};

// A device that keeps states and resources on the CPU and draws nothing.
// Present reports Ok unless a loss was forced.
GfxDevice* CreateNullDevice();

// False when the graphics system cannot be used at all (no video driver).
bool GraphicsSystemAvailable();

// An OpenGL 3.3 core device on the window (an SDL_Window* made with
// SDL_WINDOW_OPENGL). Null on failure; `error` then says why (may be null).
GfxDevice* CreateGlDevice(void* window, const GfxPresentParams& params, GfxDeviceChoice choice,
                          const char** error);

// Frees a device of either kind (null allowed). Resources it made must be
// released first.
void DestroyDevice(GfxDevice* device);

// --- texture files ---

// Loads a texture from a file, whatever its name: BMP and JPEG by their
// signatures, DDS (uncompressed by bit masks, DXT1, DXT3, DXT5). levels as for
// CreateTexture. Null for a missing, unreadable (a folder too) or malformed file.
GfxTexture* CreateTextureFromFile(GfxDevice& device, const char* path, int levels);
GfxTexture* CreateTextureFromMemory(GfxDevice& device, const uint8_t* bytes, size_t size,
                                    int levels);
