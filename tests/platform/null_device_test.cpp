// The device's state model, resources and draw validation on the null device.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx_device.h"

namespace {

// Drives a GfxDevice from CreateNullDevice through its public calls and checks what can be seen
// without a picture: stored states, results of Present and Reset, texture levels in memory and
// DrawCallCount. That counter is how the tests tell an accepted draw from a dropped one, as the
// draw calls' own results are not looked at. Each test makes its own device, and DevicePtr
// destroys it even when an ASSERT leaves the test early.
struct DeviceDeleter {
    void operator()(GfxDevice* d) const { DestroyDevice(d); }
};
using DevicePtr = std::unique_ptr<GfxDevice, DeviceDeleter>;

TEST(NullDevice, StartsWithTheDefaultStates) {
    DevicePtr d(CreateNullDevice());
    struct {
        RenderState state;
        uint32_t value;
    } render[] = {{StateDepthTest, 1},
                  {StateDepthWrite, 1},
                  {StateDepthFunc, CompareLessEqual},
                  {StateCullMode, CullCounterClockwise},
                  {StateAlphaBlend, 0},
                  {StateSourceBlend, BlendOne},
                  {StateDestBlend, BlendZero},
                  {StateAlphaTest, 0},
                  {StateAlphaFunc, CompareAlways},
                  {StateFog, 0},
                  {StateFogMode, FogNone},
                  {StateFogEnd, FloatBits(1.0f)}};
    for (const auto& r : render)
        EXPECT_EQ(d->GetRenderState(r.state), r.value) << r.state;
    struct {
        TextureStageState state;
        uint32_t value;
    } stage[] = {{StageColorOp, OpModulate},   {StageColorArg1, ArgTexture},
                 {StageAlphaOp, OpSelectArg1}, {StageMinFilter, FilterPoint},
                 {StageMipFilter, FilterNone}, {StageAddressU, AddressWrap},
                 {StageAddressV, AddressWrap}};
    for (const auto& s : stage)
        EXPECT_EQ(d->GetTextureStageState(s.state), s.value) << s.state;
    EXPECT_EQ(d->GetTexture(), nullptr);
    // One element of the diagonal stands in for the whole matrix, which starts as the identity.
    EXPECT_FLOAT_EQ(d->GetTransform(TransformProjection).m[2][2], 1.0f);
}

TEST(NullDevice, StatesStickAndResetRestoresDefaultsButKeepsResources) {
    DevicePtr d(CreateNullDevice());
    uint32_t texel = 0xFF123456;
    GfxTexture* t = d->CreateTexture(1, 1, 1, &texel);
    d->SetRenderState(StateFog, 1);
    // Render states hold 32-bit integers, so a float travels as its bit pattern and BitsFloat
    // turns it back.
    d->SetRenderState(StateFogStart, FloatBits(5.0f));
    d->SetTextureStageState(StageAlphaOp, OpModulate);
    d->SetTransform(TransformWorld, MatrixScaling(0.1f, 0.1f, 0.1f));
    d->SetVertexFormat(FormatXyzTex1);
    d->SetTexture(t);
    EXPECT_EQ(d->GetRenderState(StateFog), 1u);
    EXPECT_EQ(BitsFloat(d->GetRenderState(StateFogStart)), 5.0f);
    EXPECT_EQ(d->GetVertexFormat(), FormatXyzTex1);
    EXPECT_EQ(d->GetTexture(), t);

    EXPECT_EQ(d->Present(), PresentResult::Ok);
    // The argument is the number of Reset calls that fail before one succeeds: with 2, the first
    // two return false and the third restores the device. Until then Present keeps reporting the
    // loss.
    d->ForceDeviceLoss(2);
    EXPECT_TRUE(d->IsLost());
    EXPECT_EQ(d->Present(), PresentResult::DeviceLost);
    EXPECT_FALSE(d->Reset());
    EXPECT_FALSE(d->Reset());
    EXPECT_EQ(d->Present(), PresentResult::DeviceLost);
    EXPECT_TRUE(d->Reset());
    EXPECT_FALSE(d->IsLost());
    EXPECT_EQ(d->Present(), PresentResult::Ok);
    // The states set before the loss are back at their defaults, and the texture is no longer
    // bound although it still exists. A caller has to set its states and bind its texture again
    // after a successful Reset.
    EXPECT_EQ(d->GetRenderState(StateFog), 0u);
    EXPECT_EQ(d->GetTextureStageState(StageAlphaOp), uint32_t{OpSelectArg1});
    EXPECT_EQ(d->GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(d->GetTransform(TransformWorld).m[0][0], 1.0f);
    EXPECT_EQ(t->levels[0][0], 0xFF123456u);  // the texture survived
    d->ReleaseTexture(t);
}

TEST(NullDevice, DrawsWhileLostDoNothing) {
    DevicePtr d(CreateNullDevice());
    ScreenVertex v[4] = {};
    d->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    d->DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof v[0]);
    // Even with no failing Reset to come, the device stays lost until Reset is called, so the
    // second draw is not counted.
    d->ForceDeviceLoss(0);
    d->DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof v[0]);
    EXPECT_EQ(d->DrawCallCount(), 1u);
}

TEST(NullDevice, DrawsThatWouldReadOutsideTheirDataAreDropped) {
    DevicePtr d(CreateNullDevice());
    BlockVertex v[6] = {};
    // With six vertices the highest valid index is 5; the other array differs only in its last
    // index, 6, which is one too many.
    uint16_t goodIndices[3] = {0, 1, 5};
    uint16_t badIndices[3] = {0, 1, 6};
    d->SetVertexFormat(FormatXyzDiffuseTex1);
    d->DrawFromMemory(PrimitiveTriangleList, 2, v, sizeof v[0]);
    d->DrawIndexedFromMemory(PrimitiveTriangleList, 6, 1, goodIndices, v, sizeof v[0]);
    EXPECT_EQ(d->DrawCallCount(), 2u);
    // The stride has to cover a whole vertex of the format set above, whatever the size of the
    // array behind the pointer.
    d->DrawFromMemory(PrimitiveTriangleList, 2, v, sizeof(MeshVertex));  // stride too short
    d->DrawFromMemory(PrimitiveTriangleList, 0, v, sizeof v[0]);
    d->DrawFromMemory(PrimitiveTriangleList, 2, nullptr, sizeof v[0]);
    d->DrawIndexedFromMemory(PrimitiveTriangleList, 6, 1, badIndices, v, sizeof v[0]);
    EXPECT_EQ(d->DrawCallCount(), 2u);

    // Room for six vertices, just what two triangles of a list use.
    GfxVertexBuffer* vb = d->CreateVertexBuffer(6 * sizeof(BlockVertex), FormatXyzDiffuseTex1);
    GfxIndexBuffer* ib = d->CreateIndexBuffer(3);
    d->SetVertexBuffer(vb, sizeof(BlockVertex));
    d->SetIndexBuffer(ib);
    d->LockVertexBuffer(vb);
    d->DrawBuffer(PrimitiveTriangleList, 0, 2);  // still locked
    d->UnlockVertexBuffer(vb);
    d->DrawBuffer(PrimitiveTriangleList, 0, 2);
    d->DrawBuffer(PrimitiveTriangleList, 1, 2);  // one vertex past the end
    // The start alone lies far past the buffer, and as a byte offset it no longer fits in 32 bits,
    // so a range check done in wrapping arithmetic could be fooled.
    d->DrawBuffer(PrimitiveTriangleList, 0xFFFFFFF0u, 1);
    uint16_t* idx = d->LockIndexBuffer(ib);
    idx[0] = 0;
    idx[1] = 1;
    idx[2] = 2;
    d->UnlockIndexBuffer(ib);
    // The second argument is added to each index: 3 + 2 = 5 is the last vertex, so this draw
    // counts.
    d->DrawIndexedBuffer(PrimitiveTriangleList, 3, 0, 1);
    d->DrawIndexedBuffer(PrimitiveTriangleList, 4, 0, 1);  // index 2 + 4 is past the end
    // Starting at index 1, a triangle needs indices 1 to 3, but the buffer holds 0 to 2.
    d->DrawIndexedBuffer(PrimitiveTriangleList, 0, 1, 1);  // indices past the end
    // Two draws from memory, one from the unlocked vertex buffer and one indexed.
    EXPECT_EQ(d->DrawCallCount(), 4u);
    d->ReleaseVertexBuffer(vb);
    d->ReleaseIndexBuffer(ib);
}

TEST(NullDevice, TexturesKeepEveryLevelOnTheCpu) {
    DevicePtr d(CreateNullDevice());
    struct {
        // Asking for 0 levels gives the full chain down to 1 x 1, and asking for too many is cut
        // to it. 64 x 16 halves to 1 x 1 in 7 levels, the height staying at 1 once it gets there;
        // 5 x 3 rounds down through 2 x 1 to 1 x 1, making 3.
        int w, h, asked, levels;
    } cases[] = {{64, 16, 0, 7}, {64, 16, 4, 4},   {64, 16, 100, 7},
                 {1, 1, 0, 1},   {256, 256, 1, 1}, {5, 3, 0, 3}};
    for (const auto& c : cases) {
        GfxTexture* t = d->CreateTexture(c.w, c.h, c.asked, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->LevelCount(), c.levels) << c.w << "x" << c.h << " asked " << c.asked;
        EXPECT_EQ(t->levels.back().size(),
                  size_t(std::max(1, c.w >> (c.levels - 1))) * std::max(1, c.h >> (c.levels - 1)));
        d->ReleaseTexture(t);
    }
    for (int bad : {0, -1, 16385}) {
        EXPECT_EQ(d->CreateTexture(bad, 4, 0, nullptr), nullptr);
        EXPECT_EQ(d->CreateTexture(4, bad, 0, nullptr), nullptr);
    }
    // Level 1 averages 2 x 2 blocks per channel.
    uint32_t texels[4] = {0xFF000000, 0xFFFFFFFF, 0x00000000, 0x00FF0080};
    // The average rounds to nearest. Alpha and red are each 510 / 4 = 127.5, giving 0x80; green is
    // 255 / 4 = 63.75, giving 0x40; blue is 383 / 4 = 95.75, giving 0x60.
    GfxTexture* t = d->CreateTexture(2, 2, 0, texels);
    ASSERT_EQ(t->LevelCount(), 2);
    EXPECT_EQ(t->levels[1][0], 0x80804060u);
    uint32_t replaced[4] = {0x10101010, 0x10101010, 0x10101010, 0x10101010};
    // Only level 0 is passed in; the smaller level has to be computed again from it.
    d->UpdateTexture(t, replaced);
    EXPECT_EQ(t->levels[1][0], 0x10101010u);
    d->ReleaseTexture(t);
}

TEST(NullDevice, ReleasingABoundResourceUnbindsItAndForeignPointersAreIgnored) {
    DevicePtr d(CreateNullDevice());
    DevicePtr other(CreateNullDevice());
    GfxTexture* t = d->CreateTexture(2, 2, 1, nullptr);
    GfxTexture* foreign = other->CreateTexture(2, 2, 1, nullptr);
    d->SetTexture(t);
    d->ReleaseTexture(t);
    EXPECT_EQ(d->GetTexture(), nullptr);
    d->ReleaseTexture(foreign);  // not this device's: left alone
    // The foreign texture is still readable because its own device owns it and frees it when that
    // device is destroyed.
    EXPECT_EQ(foreign->width, 2);
    d->ReleaseTexture(nullptr);
    EXPECT_EQ(d->CreateVertexBuffer(0, FormatXyzTex1), nullptr);
    EXPECT_EQ(d->CreateIndexBuffer(0), nullptr);
    uint32_t pixels[1];
    EXPECT_FALSE(d->ReadPixels(pixels));
    // Whatever is left at the end is freed with the device.
    d->CreateVertexBuffer(100, FormatXyzTex1);
}

TEST(NullDevice, VertexCountsOfThePrimitiveTypes) {
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveTriangleList, 2), 6u);
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveTriangleFan, 2), 4u);
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveTriangleStrip, 2), 4u);
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveLineStrip, 1), 2u);
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveLineList, 3), 6u);
    // No primitives need no vertices; the fan's rule of count + 2 would give 2 here.
    EXPECT_EQ(PrimitiveVertexCount(PrimitiveTriangleFan, 0), 0u);
}

}  // namespace
