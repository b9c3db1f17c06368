// The GL device drawn for real and read back: the behaviours the game's
// drawing relies on, each checked at chosen pixels.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/screenshot.h"
#include "tests/platform/gl_test_window.h"

namespace {

// Per channel within `tolerance`.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 1) {
    // All four channels are compared, so alpha counts as well; callers that don't care about it
    // mask it off first.
    return ChannelsNear(actual, expected, tolerance, 4);
}

// The game's quad: a fan (x2,y1), (x2,y2), (x1,y2), (x1,y1), clockwise on screen.
void DrawQuad(GfxDevice& d, float x1, float y1, float x2, float y2, uint32_t color, float z = 0,
              float u2 = 1, float v2 = 1) {
    // Positions are screen pixels and z goes to the depth test as given, with 0 nearest. Texture
    // coordinates run from 0 at the left and top to u2 and v2 at the right and bottom, so values
    // above 1 repeat the texture.
    ScreenVertex v[4] = {{x2, y1, z, 1, color, u2, 0},
                         {x2, y2, z, 1, color, u2, v2},
                         {x1, y2, z, 1, color, 0, v2},
                         {x1, y1, z, 1, color, 0, 0}};
    d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    d.DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof(ScreenVertex));
}

// A camera-facing square at view depth z covering the middle of the screen.
void DrawSquareAtDepth(GfxDevice& d, float z, uint32_t color) {
    // Half the visible height equals the depth at this angle, so the square has the same size on
    // screen at each depth: the full height, and columns 80 to 560 of the 640. The corners run
    // clockwise, as the culling of SetGameStates requires. World and view must be the identity for
    // z to be the view depth.
    float s = z;  // at 90 degrees of view this spans the whole height
    BlockVertex v[4] = {{s, s, z, color, 0, 0},
                        {s, -s, z, color, 0, 1},
                        {-s, -s, z, color, 1, 1},
                        {-s, s, z, color, 1, 0}};
    d.SetVertexFormat(FormatXyzDiffuseTex1);
    d.DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof(BlockVertex));
}

// Texture and vertex colour are multiplied in both colour and alpha, and lighting is off so that
// vertex colours count as given. Fog, alpha test and depth states are not touched, so a test that
// needs them sets them itself. Tests wanting point filtering must set it after this call, which
// selects linear.
void SetGameStates(GfxDevice& d) {
    d.SetRenderState(StateCullMode, CullCounterClockwise);
    d.SetTextureStageState(StageMipFilter, FilterLinear);
    d.SetTextureStageState(StageMagFilter, FilterLinear);
    d.SetTextureStageState(StageMinFilter, FilterLinear);
    d.SetTextureStageState(StageColorOp, OpModulate);
    d.SetTextureStageState(StageColorArg1, ArgTexture);
    d.SetTextureStageState(StageColorArg2, ArgDiffuse);
    d.SetTextureStageState(StageAlphaOp, OpModulate);
    d.SetTextureStageState(StageAlphaArg1, ArgTexture);
    d.SetTextureStageState(StageAlphaArg2, ArgDiffuse);
    d.SetRenderState(StateLighting, 0);
    d.SetRenderState(StateSourceBlend, BlendSrcAlpha);
    d.SetRenderState(StateDestBlend, BlendInvSrcAlpha);
    d.SetRenderState(StateAlphaBlend, 1);
}

// The angle is a quarter turn, with the near plane at 0.08 and the far plane at 80. Identity world
// and view matrices make vertex coordinates camera coordinates, with z pointing into the screen.
// Vertices already in screen coordinates do not depend on this.
void Set3dView(GfxDevice& d) {
    d.SetTransform(TransformWorld, MatrixIdentity());
    d.SetTransform(TransformView, MatrixIdentity());
    d.SetTransform(TransformProjection,
                   MatrixPerspectiveFovLH(1.5707964f, 640.0f / 480.0f, 0.08f, 80.0f));
}

TEST_F(GlDeviceTest, ClearKeepsArgbChannelsApart) {
    // Each channel has a different value, so a mix-up shows: with red and blue swapped this would
    // read back as 0xFF302010.
    device_->Clear(ClearTarget | ClearDepth, 0xFF102030, 1.0f);
    Read();
    EXPECT_EQ(Pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(Pixel(639, 479), 0xFF102030u);
}

TEST_F(GlDeviceTest, PretransformedQuadCoversExactlyItsPixels) {
    SetGameStates(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    DrawQuad(*device_, 10, 20, 30, 40, 0xFF336699);
    Read();
    // Corners inside; the first row and column outside on every side.
    EXPECT_EQ(Pixel(10, 20), 0xFF336699u);
    // The right and bottom edges are exclusive: x from 10 to 30 covers columns 10 to 29, and y
    // from 20 to 40 covers rows 20 to 39. Quads that share an edge thus neither overlap nor leave
    // a gap.
    EXPECT_EQ(Pixel(29, 39), 0xFF336699u);
    EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(30, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 19), 0xFF000000u);
    EXPECT_EQ(Pixel(10, 40), 0xFF000000u);
}

TEST_F(GlDeviceTest, LineAtTheLastColumnIsDrawn) {
    SetGameStates(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    // The line lies on the last of the 640 columns, where a small shift to the right would lose it
    // altogether. A shift to the left would show up in column 638, which has to stay black.
    ScreenVertex v[2] = {{639, 0, 0, 1, 0xFFFFFFFF, 0, 0}, {639, 480, 0, 1, 0xFFFFFFFF, 0, 0}};
    device_->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    device_->DrawFromMemory(PrimitiveLineStrip, 1, v, sizeof(ScreenVertex));
    Read();
    EXPECT_EQ(Pixel(639, 100), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(638, 100), 0xFF000000u);
}

TEST_F(GlDeviceTest, TextureModulatedByVertexColourAndNullTextureIsWhite) {
    SetGameStates(*device_);
    uint32_t texel = 0xFF8040FF;
    GfxTexture* texture = device_->CreateTexture(1, 1, 1, &texel);
    ASSERT_NE(texture, nullptr);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetTexture(texture);
    DrawQuad(*device_, 0, 0, 100, 100, 0xFF808080);
    device_->SetTexture(nullptr);
    DrawQuad(*device_, 200, 0, 300, 100, 0xFF336699);
    Read();
    // Half of each texel channel: 0x80 * 0x80 / 255 gives 0x40, 0x40 gives 0x20 and 0xFF gives
    // 0x80. The default tolerance of 1 allows for rounding.
    EXPECT_TRUE(Near(Pixel(50, 50), 0xFF402080));
    // Without a texture the multiplication uses white, so the vertex colour comes out exact.
    EXPECT_EQ(Pixel(250, 50), 0xFF336699u);
    device_->ReleaseTexture(texture);
}

TEST_F(GlDeviceTest, AlphaBlendsSourceOverDestination) {
    SetGameStates(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF0000FF, 1.0f);
    DrawQuad(*device_, 0, 0, 100, 100, 0x80FF0000);
    Read();
    // Alpha 0x80 is 128/255, so red becomes 128 and the blue background keeps 127, which is 0x7F.
    // Alpha is masked off because only the colour is of interest here.
    EXPECT_TRUE(Near(Pixel(50, 50) & 0x00FFFFFF, 0x0080007F));
}

TEST_F(GlDeviceTest, AlphaTestDropsTexelsAndTheirDepth) {
    SetGameStates(*device_);
    uint32_t texels[2] = {0x01FF0000, 0x02FF0000};  // alpha 1 left, 2 right
    GfxTexture* texture = device_->CreateTexture(2, 1, 1, texels);
    // Linear filtering would mix the alphas 1 and 2 around the middle of the quad and blur the
    // border between dropped and kept pixels.
    device_->SetTextureStageState(StageMagFilter, FilterPoint);
    device_->SetTextureStageState(StageMinFilter, FilterPoint);
    // With blending on, an alpha of 2 out of 255 would leave the kept half almost invisible.
    device_->SetRenderState(StateAlphaBlend, 0);
    device_->SetRenderState(StateAlphaTest, 1);
    device_->SetRenderState(StateAlphaFunc, CompareGreater);
    // The comparison is strict: alpha 1 is not greater than 1 and is dropped, alpha 2 passes.
    device_->SetRenderState(StateAlphaRef, 1);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetTexture(texture);
    DrawQuad(*device_, 0, 0, 200, 100, 0xFFFFFFFF, 0.5f);
    // Behind the first quad: visible only where the test dropped it.
    device_->SetTexture(nullptr);
    device_->SetRenderState(StateAlphaTest, 0);
    // At 0.7 this lies behind the first quad's 0.5. It can show only where the depth is still the
    // cleared 1.0, so green on the left proves that dropped pixels wrote no depth either.
    DrawQuad(*device_, 0, 0, 200, 100, 0xFF00FF00, 0.7f);
    Read();
    EXPECT_EQ(Pixel(50, 50), 0xFF00FF00u);
    EXPECT_EQ(Pixel(150, 50) & 0x00FFFFFF, 0x00FF0000u);
    device_->ReleaseTexture(texture);
}

TEST_F(GlDeviceTest, LinearFogOnViewDepth) {
    SetGameStates(*device_);
    Set3dView(*device_);
    device_->SetRenderState(StateFog, 1);
    device_->SetRenderState(StateFogColor, 0xFF000000);
    device_->SetRenderState(StateFogMode, FogLinear);
    // Render states are integers, so the distances are passed as the bit patterns of the floats; a
    // plain conversion to integer would give other values.
    device_->SetRenderState(StateFogStart, FloatBits(5.0f));
    device_->SetRenderState(StateFogEnd, FloatBits(70.0f));
    struct {
        float depth;
        int grey;
    } cases[] = {{4.0f, 255}, {5.0f, 255}, {37.5f, 128}, {70.0f, 0}, {75.0f, 0}};
    for (const auto& c : cases) {
        // Clearing to blue tells a fully fogged black square from one that was not drawn at all.
        device_->Clear(ClearTarget | ClearDepth, 0xFF0000FF, 1.0f);
        DrawSquareAtDepth(*device_, c.depth, 0xFFFFFFFF);
        Read();
        uint32_t g = static_cast<uint32_t>(c.grey);
        EXPECT_TRUE(Near(Pixel(320, 240), 0xFF000000u | g << 16 | g << 8 | g)) << c.depth;
    }
}

TEST_F(GlDeviceTest, PretransformedVerticesAreNeverFogged) {
    SetGameStates(*device_);
    device_->SetRenderState(StateFog, 1);
    device_->SetRenderState(StateFogMode, FogLinear);
    device_->SetRenderState(StateFogColor, 0xFF00FF00);
    device_->SetRenderState(StateFogStart, FloatBits(0.0f));
    // With so short a range, fog applied to a quad at z 0.9 would turn it completely green, so any
    // effect on it could not be missed.
    device_->SetRenderState(StateFogEnd, FloatBits(0.001f));
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    DrawQuad(*device_, 0, 0, 100, 100, 0xFFFF0000, 0.9f);
    Read();
    EXPECT_EQ(Pixel(50, 50), 0xFFFF0000u);
}

TEST_F(GlDeviceTest, DepthIsLessOrEqualInTheZeroToOneRange) {
    SetGameStates(*device_);
    Set3dView(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    // 2D at equal depth stacks: the later quad wins.
    DrawQuad(*device_, 0, 0, 100, 100, 0xFFFF0000);
    // Same place and same z of 0 as the red quad. A strict less-than comparison would reject it
    // and leave red.
    DrawQuad(*device_, 0, 0, 100, 100, 0xFF00FF00);
    // 3D: a far square after a near one stays hidden, also near the far plane.
    DrawSquareAtDepth(*device_, 10.0f, 0xFF0000FF);
    // Drawn later but farther away, so the depth test has to reject it at the centre, which the
    // quads in the corner do not reach.
    DrawSquareAtDepth(*device_, 20.0f, 0xFFFFFFFF);
    Read();
    EXPECT_EQ(Pixel(50, 50), 0xFF00FF00u);
    EXPECT_EQ(Pixel(320, 240), 0xFF0000FFu);
    // Beyond the far plane nothing is drawn; just inside it is.
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    // The far plane is at 80, so 81 is clipped and 79 is not. No second clear is needed between
    // the two, because the clipped square leaves colour and depth untouched.
    DrawSquareAtDepth(*device_, 81.0f, 0xFFFFFFFF);
    Read();
    EXPECT_EQ(Pixel(320, 240), 0xFF000000u);
    DrawSquareAtDepth(*device_, 79.0f, 0xFFFFFFFF);
    Read();
    EXPECT_EQ(Pixel(320, 240), 0xFFFFFFFFu);
}

TEST_F(GlDeviceTest, DepthOnlyClearKeepsThePicture) {
    SetGameStates(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    DrawQuad(*device_, 0, 0, 100, 100, 0xFFFF0000, 0.2f);
    device_->SetRenderState(StateDepthWrite, 0);  // a clear ignores it
    device_->Clear(ClearDepth, 0, 1.0f);
    device_->SetRenderState(StateDepthWrite, 1);
    // The red quad left depth 0.2 here. Green at 0.6 can appear only if the clear really put the
    // depth back to 1.0, while the red left half shows that the colour was kept.
    DrawQuad(*device_, 50, 0, 100, 100, 0xFF00FF00, 0.6f);
    Read();
    EXPECT_EQ(Pixel(25, 50), 0xFFFF0000u);
    EXPECT_EQ(Pixel(75, 50), 0xFF00FF00u);
}

TEST_F(GlDeviceTest, CounterClockwiseTrianglesAreCulled) {
    SetGameStates(*device_);
    Set3dView(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    ScreenVertex clockwise[3] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0},
                                 {100, 0, 0, 1, 0xFFFF0000, 0, 0},
                                 {0, 100, 0, 1, 0xFFFF0000, 0, 0}};
    // The same shape as the first triangle, moved 200 pixels to the right, with its last two
    // corners exchanged; that reverses the winding.
    ScreenVertex counter[3] = {{200, 0, 0, 1, 0xFFFF0000, 0, 0},
                               {200, 100, 0, 1, 0xFFFF0000, 0, 0},
                               {300, 0, 0, 1, 0xFFFF0000, 0, 0}};
    device_->DrawFromMemory(PrimitiveTriangleList, 1, clockwise, sizeof(ScreenVertex));
    device_->DrawFromMemory(PrimitiveTriangleList, 1, counter, sizeof(ScreenVertex));
    // In 3D: seen from the camera, (-1,1) -> (1,1) -> (0,-1) is clockwise.
    device_->SetVertexFormat(FormatXyzDiffuseTex1);
    BlockVertex front[3] = {
        {-1, 1, 5, 0xFF00FF00, 0, 0}, {1, 1, 5, 0xFF00FF00, 0, 0}, {0, -1, 5, 0xFF00FF00, 0, 0}};
    // Exchanging two corners turns the triangle round. It is then moved 3 units to the right,
    // clear of the front one, which spans x from -1 to 1.
    BlockVertex back[3] = {front[0], front[2], front[1]};
    for (BlockVertex& v : back)
        v.x += 3;
    device_->DrawFromMemory(PrimitiveTriangleList, 1, front, sizeof(BlockVertex));
    device_->DrawFromMemory(PrimitiveTriangleList, 1, back, sizeof(BlockVertex));
    Read();
    EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(220, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(320, 240), 0xFF00FF00u);
    // At depth 5 the half height of 240 pixels spans 5 units, 48 pixels per unit, so x = 3 lands
    // 144 pixels right of the centre. That point would be inside the back triangle if it were
    // drawn.
    int backX = 320 + static_cast<int>(3.0f / 5.0f * 240.0f);
    EXPECT_EQ(Pixel(backX, 240), 0xFF000000u);
    // With culling off both windings draw.
    device_->SetRenderState(StateCullMode, CullNone);
    device_->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    // Drawing the same vertices again without a clear shows that the black pixel before came from
    // culling and not from a misplaced triangle.
    device_->DrawFromMemory(PrimitiveTriangleList, 1, counter, sizeof(ScreenVertex));
    Read();
    EXPECT_EQ(Pixel(220, 20), 0xFFFF0000u);
}

TEST_F(GlDeviceTest, TextureCoordinatesWrap) {
    SetGameStates(*device_);
    uint32_t texels[2] = {0xFFFF0000, 0xFF00FF00};
    GfxTexture* texture = device_->CreateTexture(2, 1, 1, texels);
    // Point filtering keeps each band one pure colour, so the exact comparisons below hold.
    device_->SetTextureStageState(StageMagFilter, FilterPoint);
    device_->SetTextureStageState(StageMinFilter, FilterPoint);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetTexture(texture);
    // u runs 0..2 over 200 pixels: red, green, red, green in 50-pixel bands.
    DrawQuad(*device_, 0, 0, 200, 10, 0xFFFFFFFF, 0, 2, 1);
    Read();
    EXPECT_EQ(Pixel(25, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(75, 5), 0xFF00FF00u);
    // Here u is 1.25, which wraps to 0.25 and picks the red texel again. Clamping would give
    // green.
    EXPECT_EQ(Pixel(125, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(175, 5), 0xFF00FF00u);
    device_->ReleaseTexture(texture);
}

TEST_F(GlDeviceTest, TexturesSampleWhateverTheirMipCount) {
    SetGameStates(*device_);  // linear mip filter
    // One colour throughout, so each averaged level has that colour too and the expected pixel
    // does not depend on the level chosen.
    std::vector<uint32_t> texels(64 * 64, 0xFF20C040);
    for (int levels : {1, 2, 4, 0}) {
        GfxTexture* texture = device_->CreateTexture(64, 64, levels, texels.data());
        ASSERT_NE(texture, nullptr);
        device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
        device_->SetTexture(texture);
        // Shrinking 64 texels to 16 pixels asks for level 2, which a texture made with one or two
        // levels does not have. OpenGL samples a texture with an incomplete level chain as black,
        // so the device has to limit sampling to the levels present.
        DrawQuad(*device_, 0, 0, 16, 16, 0xFFFFFFFF);  // minified: lower levels in use
        Read();
        EXPECT_TRUE(Near(Pixel(8, 8), 0xFF20C040)) << levels << " levels";
        // The texture is taken off the device before its release, so the next round does not start
        // with a released one bound.
        device_->SetTexture(nullptr);
        device_->ReleaseTexture(texture);
    }
}

TEST_F(GlDeviceTest, BufferDrawsMatchMemoryDraws) {
    SetGameStates(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetVertexFormat(FormatXyzrhwDiffuseTex1);
    GfxVertexBuffer* vb =
        device_->CreateVertexBuffer(6 * sizeof(ScreenVertex), FormatXyzrhwDiffuseTex1);
    ASSERT_NE(vb, nullptr);
    // The vertices are written between lock and unlock, and the buffer is bound and drawn only
    // after that. The bytes are laid out as ScreenVertex, which must agree with the vertex format
    // and with the stride passed to SetVertexBuffer.
    auto* v = reinterpret_cast<ScreenVertex*>(device_->LockVertexBuffer(vb));
    ScreenVertex quad[6] = {{10, 0, 0, 1, 0xFFFF0000, 0, 0},   {10, 10, 0, 1, 0xFFFF0000, 0, 0},
                            {0, 10, 0, 1, 0xFFFF0000, 0, 0},   {100, 0, 0, 1, 0xFF00FF00, 0, 0},
                            {100, 10, 0, 1, 0xFF00FF00, 0, 0}, {90, 10, 0, 1, 0xFF00FF00, 0, 0}};
    std::copy(quad, quad + 6, v);
    device_->UnlockVertexBuffer(vb);
    GfxIndexBuffer* ib = device_->CreateIndexBuffer(3);
    uint16_t* idx = device_->LockIndexBuffer(ib);
    idx[0] = 0;
    idx[1] = 1;
    idx[2] = 2;
    device_->UnlockIndexBuffer(ib);
    device_->SetVertexBuffer(vb, sizeof(ScreenVertex));
    device_->SetIndexBuffer(ib);
    device_->DrawBuffer(PrimitiveTriangleList, 0, 1);
    // The 3 is added to each index, so indices 0, 1, 2 select vertices 3, 4, 5, the green
    // triangle. Were it ignored, the red one would be drawn twice and the right side would stay
    // black.
    device_->DrawIndexedBuffer(PrimitiveTriangleList, 3, 0, 1);
    Read();
    EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
    EXPECT_EQ(Pixel(98, 8), 0xFF00FF00u);
    // The CPU copy reads back as written.
    EXPECT_EQ(reinterpret_cast<const ScreenVertex*>(vb->bytes.data())[3].color, 0xFF00FF00u);
    device_->ReleaseIndexBuffer(ib);
    device_->ReleaseVertexBuffer(vb);
}

TEST_F(GlDeviceTest, SmallDrawsKeepTheirOrderAndTheirOwnWorldTransforms) {
    SetGameStates(*device_);
    Set3dView(*device_);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    // Two squares that differ only in their world transform.
    device_->SetTransform(TransformWorld, MatrixTranslation(-12, 0, 0));
    DrawSquareAtDepth(*device_, 10.0f, 0xFFFF0000);
    // The first square has been submitted but not read back. Changing the transform now must not
    // move it, even if the device gathers small draws before sending them.
    device_->SetTransform(TransformWorld, MatrixTranslation(12, 0, 0));
    DrawSquareAtDepth(*device_, 10.0f, 0xFF00FF00);
    // Then, at equal depth, a buffer draw over the middle and a memory draw
    // over that: each later draw wins.
    device_->SetTransform(TransformWorld, MatrixIdentity());
    GfxVertexBuffer* vb =
        device_->CreateVertexBuffer(4 * sizeof(BlockVertex), FormatXyzDiffuseTex1);
    auto* v = reinterpret_cast<BlockVertex*>(device_->LockVertexBuffer(vb));
    BlockVertex blue[4] = {{1, 1, 5, 0xFF0000FF, 0, 0},
                           {1, -1, 5, 0xFF0000FF, 0, 0},
                           {-1, -1, 5, 0xFF0000FF, 0, 0},
                           {-1, 1, 5, 0xFF0000FF, 0, 0}};
    std::copy(blue, blue + 4, v);
    device_->UnlockVertexBuffer(vb);
    // Bound before the memory draw on the next line and used after it, so drawing from memory must
    // not disturb the bound buffer.
    device_->SetVertexBuffer(vb, sizeof(BlockVertex));
    DrawSquareAtDepth(*device_, 5.0f, 0xFFFFFFFF);
    // Equal depth lets this cover the white square, provided that the draws run in the order of
    // the calls. It spans x from -1 to 1 at depth 5, columns 272 to 368, so column 300 shows blue
    // outside the small yellow quad.
    device_->DrawBuffer(PrimitiveTriangleFan, 0, 2);
    DrawQuad(*device_, 315, 235, 325, 245, 0xFFFFFF00);
    device_->SetVertexFormat(FormatXyzDiffuseTex1);
    Read();
    // The half width at depth 10 is 10 * 4/3, so 12 units are 0.9 of 320 pixels, or 288. Columns
    // 32 and 608 lie outside the white square, which ends at 80 and 560.
    int offset = static_cast<int>(12.0f / 10.0f * 0.75f * 320.0f);  // x = +-12 at depth 10
    EXPECT_EQ(Pixel(320 - offset, 240), 0xFFFF0000u);
    EXPECT_EQ(Pixel(320 + offset, 240), 0xFF00FF00u);
    EXPECT_EQ(Pixel(300, 240), 0xFF0000FFu);
    EXPECT_EQ(Pixel(320, 240), 0xFFFFFF00u);
    device_->ReleaseVertexBuffer(vb);
}

TEST_F(GlDeviceTest, LostDeviceShowsNothingUntilResetAndKeepsTextures) {
    SetGameStates(*device_);
    uint32_t texel = 0xFF00FF00;
    GfxTexture* texture = device_->CreateTexture(1, 1, 0, &texel);
    // With 1, the first Reset fails and the second succeeds. Present reports the loss until then,
    // including after the failed Reset.
    device_->ForceDeviceLoss(1);
    EXPECT_EQ(device_->Present(), PresentResult::DeviceLost);
    EXPECT_FALSE(device_->Reset());
    EXPECT_EQ(device_->Present(), PresentResult::DeviceLost);
    ASSERT_TRUE(device_->Reset());
    // SetGameStates had switched blending on, so 0 here shows that the reset discarded the states.
    // Callers have to set them again after a loss.
    EXPECT_EQ(device_->GetRenderState(StateAlphaBlend), 0u);  // states are back at defaults
    EXPECT_EQ(device_->Present(), PresentResult::Ok);
    device_->Clear(ClearTarget | ClearDepth, 0xFF000000, 1.0f);
    device_->SetTexture(texture);
    // The texture was created before the loss and is not uploaded again by the test, so its green
    // texel must have survived the reset.
    DrawQuad(*device_, 0, 0, 10, 10, 0xFFFFFFFF);
    Read();
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    device_->SetTexture(nullptr);
    device_->ReleaseTexture(texture);
}

TEST_F(GlDeviceTest, ScreenshotOfAFoggedTexturedBlendedScene) {
    SetGameStates(*device_);
    Set3dView(*device_);
    // The texture is a checkerboard with squares of 8 texels, so 4 by 4 squares per repeat.
    std::vector<uint32_t> checker(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            checker[y * 32 + x] = ((x / 8 + y / 8) & 1) ? 0xFFE0E0E0 : 0xFF404080;
    GfxTexture* texture = device_->CreateTexture(32, 32, 0, checker.data());
    device_->Clear(ClearTarget | ClearDepth, 0xFF0F0F0F, 1.0f);
    device_->SetRenderState(StateFog, 1);
    device_->SetRenderState(StateFogColor, 0xFF3C5A50);
    device_->SetRenderState(StateFogMode, FogLinear);
    device_->SetRenderState(StateFogStart, FloatBits(5.0f));
    device_->SetRenderState(StateFogEnd, FloatBits(70.0f));
    device_->SetTexture(texture);
    // A floor running from the camera into the fog.
    BlockVertex floor[4] = {{20, -2, 1, 0xFFFFFFFF, 4, 0},
                            {20, -2, 80, 0xFFFFFFFF, 4, 40},
                            {-20, -2, 80, 0xFFFFFFFF, 0, 40},
                            {-20, -2, 1, 0xFFFFFFFF, 0, 0}};
    // Seen from above the floor is clockwise only in this order.
    std::swap(floor[1], floor[3]);
    device_->SetVertexFormat(FormatXyzDiffuseTex1);
    // The floor has to be visible whichever way its corners run. Culling is switched back on and
    // fog off before the flat panel is drawn.
    device_->SetRenderState(StateCullMode, CullNone);
    device_->DrawFromMemory(PrimitiveTriangleFan, 2, floor, sizeof(BlockVertex));
    device_->SetRenderState(StateCullMode, CullCounterClockwise);
    device_->SetRenderState(StateFog, 0);
    device_->SetTexture(nullptr);
    // Half-transparent orange. It ends at row 200, above the horizon at row 240, so it blends with
    // the clear colour and does not touch the floor pixels checked below.
    DrawQuad(*device_, 40, 40, 240, 200, 0x80FF8000);
    Read();
    // The picture goes to the folder named by the variable, or to the current directory when it is
    // not set.
    const char* dir = std::getenv("KESTRANE_ARTIFACT_DIR");
    std::string path = std::string(dir ? dir : ".") + "/gl_device_scene.png";
    EXPECT_TRUE(SavePng(path.c_str(), GfxScreenWidth, GfxScreenHeight, pixels_.data()));
    // The far floor is (nearly) fog-coloured; the near floor is not. Fog is
    // per vertex and interpolated, so the row near z = 69 is not quite fogged.
    EXPECT_TRUE(Near(Pixel(320, 247), 0xFF3C5A50, 16));
    // Row 470 shows the floor about 2 units away, before the fog starts at 5. Even the darker
    // checker colour differs from the fog by 48 in blue, well beyond the tolerance of 30.
    EXPECT_FALSE(Near(Pixel(320, 470), 0xFF3C5A50, 30));
    device_->ReleaseTexture(texture);
}

}  // namespace
