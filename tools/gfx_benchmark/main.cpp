// gfx_benchmark: renders a frame the size of a busy round of play on the GL
// device - about 2,000 block triangles from vertex buffers, 60 textured mesh
// draws, 300 billboards and a full HUD of glyph quads, one draw per glyph -
// at 640 x 480 and prints the median frame time. Runs on SDL's offscreen
// driver unless SDL_VIDEODRIVER says otherwise.
//
//   gfx_benchmark [frames]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gfx_device.h"
#include "platform/window.h"

namespace {

// Times a synthetic frame from its first command to a finished picture. main opens a hidden
// window, Build fills a Scene once, and Frame redraws it with a slowly turning camera. Device
// state such as fog, transforms and bound buffers carries over from one step to the next, so the
// order inside Frame matters. With every part on, a frame makes 10 + 60 + 300 + 600 = 970 draws.
constexpr int BlockTriangles = 2000;
constexpr int BlockTextures = 10;
constexpr int MeshDraws = 60;
// Has to equal Sides * Bands * 2 in Build, 15 * 10 * 2 = 300: it sizes the index buffer filled
// there and is the triangle count of each mesh draw.
constexpr int MeshTriangles = 300;
constexpr int Billboards = 300;
constexpr int HudGlyphs = 600;

struct Scene {
    GfxTexture* textures[BlockTextures] = {};
    GfxTexture* glyphs = nullptr;
    GfxVertexBuffer* blocks[BlockTextures] = {};
    GfxVertexBuffer* mesh = nullptr;
    GfxIndexBuffer* meshIndices = nullptr;
};

// One step of a linear congruential generator, which relies on unsigned wrap-around. The low 8
// bits are dropped because they repeat after short periods.
uint32_t Noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void Build(GfxDevice& d, Scene& s) {
    // The fixed seed gives the same scene on each run; an added Noise call shifts all values drawn
    // after it.
    uint32_t seed = 7;
    std::vector<uint32_t> texels(64 * 64);
    for (int t = 0; t < BlockTextures; ++t) {
        for (uint32_t& p : texels)
            p = 0xFF000000u | (Noise(seed) & 0xFFFFFF);
        s.textures[t] = d.CreateTexture(64, 64, 4, texels.data());
    }
    std::vector<uint32_t> font(256 * 256);
    for (uint32_t& p : font)
        p = (Noise(seed) & 1) ? 0xFFFFFFFF : 0x00FFFFFF;
    s.glyphs = d.CreateTexture(256, 256, 1, font.data());

    // Blocks: quads on a floor and walls around the camera, 200 triangles
    // per texture.
    int perTexture = BlockTriangles / BlockTextures;
    for (int t = 0; t < BlockTextures; ++t) {
        s.blocks[t] =
            d.CreateVertexBuffer(perTexture * 3 * sizeof(BlockVertex), FormatXyzDiffuseTex1);
        auto* v = reinterpret_cast<BlockVertex*>(d.LockVertexBuffer(s.blocks[t]));
        for (int q = 0; q < perTexture / 2; ++q) {
            // Positions are in tenths of a world unit, as Frame scales blocks by 0.1: x from -300
            // to 299 becomes -30 to 29.9. The cast to int precedes the subtraction, since an
            // unsigned 100 - 300 would wrap.
            float x = float(int(Noise(seed) % 600) - 300), z = float(Noise(seed) % 600);
            float y = float(int(Noise(seed) % 40) - 20);
            float w = 20, h = 20;
            uint32_t c = 0xFF808080u | (Noise(seed) & 0x3F3F3F);
            BlockVertex quad[4] = {{x, y + h, z, c, 0, 0},
                                   {x + w, y + h, z, c, 2, 0},
                                   {x + w, y, z, c, 2, 2},
                                   {x, y, z, c, 0, 2}};
            // Block draws use no index buffer, so the two corners on the shared diagonal are
            // stored twice: 6 vertices a quad, 100 quads, 600 vertices a buffer.
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int i = 0; i < 6; ++i)
                v[q * 6 + i] = quad[order[i]];
        }
        d.UnlockVertexBuffer(s.blocks[t]);
    }
    // One mesh of 300 triangles the size of a human (a closed cylinder of
    // 15 sides and 10 bands), drawn 60 times.
    constexpr int Sides = 15, Bands = 10;
    // 16 * 11 = 176 vertices. The extra column lies on top of the first but has u = 1 instead of
    // 0, so the texture does not run backwards across the last side.
    int vertices = (Sides + 1) * (Bands + 1);
    s.mesh = d.CreateVertexBuffer(vertices * sizeof(MeshVertex), FormatXyzTex1);
    auto* mv = reinterpret_cast<MeshVertex*>(d.LockVertexBuffer(s.mesh));
    for (int b = 0; b <= Bands; ++b) {
        for (int i = 0; i <= Sides; ++i) {
            float a = float(i) * 6.2831853f / Sides;
            mv[b * (Sides + 1) + i] = {std::sin(a) * 0.3f, float(b) * 0.18f, std::cos(a) * 0.3f,
                                       float(i) / Sides, float(b) / Bands};
        }
    }
    d.UnlockVertexBuffer(s.mesh);
    s.meshIndices = d.CreateIndexBuffer(MeshTriangles * 3);
    uint16_t* idx = d.LockIndexBuffer(s.meshIndices);
    for (int b = 0; b < Bands; ++b) {
        for (int i = 0; i < Sides; ++i) {
            // p0 and p1 lie on one band edge, p2 and p3 on the next one up. Side 0 of band 0 gives
            // the triangles 0, 16, 1 and 1, 16, 17.
            uint16_t p0 = uint16_t(b * (Sides + 1) + i), p1 = uint16_t(p0 + 1);
            uint16_t p2 = uint16_t(p0 + Sides + 1), p3 = uint16_t(p2 + 1);
            uint16_t quad[6] = {p0, p2, p1, p1, p2, p3};
            for (uint16_t q : quad)
                *idx++ = q;
        }
    }
    d.UnlockIndexBuffer(s.meshIndices);
}

void Release(GfxDevice& d, Scene& s) {
    for (GfxTexture* t : s.textures)
        d.ReleaseTexture(t);
    d.ReleaseTexture(s.glyphs);
    for (GfxVertexBuffer* b : s.blocks)
        d.ReleaseVertexBuffer(b);
    d.ReleaseVertexBuffer(s.mesh);
    d.ReleaseIndexBuffer(s.meshIndices);
}

// main can replace this mask from the second argument: 6 leaves meshes and billboards, 360 draws.
// A cleared bit skips only the draws of its part; the state around them is still set.
int parts = 15;  // 1 blocks, 2 meshes, 4 billboards, 8 HUD

void Frame(GfxDevice& d, Scene& s, int frame) {
    d.Clear(ClearTarget | ClearDepth, 0xFF0F0F0F, 1.0f);
    d.BeginScene();
    // Needed in each frame, because the HUD step below leaves fog switched off.
    d.SetRenderState(StateFog, 1);
    d.SetRenderState(StateFogColor, 0xFF3C5A50);
    d.SetRenderState(StateFogMode, FogLinear);
    d.SetRenderState(StateFogStart, FloatBits(5.0f));
    d.SetRenderState(StateFogEnd, FloatBits(70.0f));
    d.SetTransform(TransformProjection,
                   MatrixPerspectiveFovLH(65 * 0.017453289f, 1.3333334f, 0.08f, 80.0f));
    // A full turn takes about 628 frames, so the frame count also decides which views are timed.
    float yaw = float(frame) * 0.01f;
    d.SetTransform(TransformView,
                   MatrixLookAtLH({0, 1.7f, 0}, {std::sin(yaw), 1.7f, std::cos(yaw)}, {0, 1, 0}));
    d.SetVertexFormat(FormatXyzDiffuseTex1);

    d.SetTransform(TransformWorld, MatrixScaling(0.1f, 0.1f, 0.1f));
    for (int t = 0; t < BlockTextures && (parts & 1); ++t) {
        d.SetTexture(s.textures[t]);
        d.SetVertexBuffer(s.blocks[t], sizeof(BlockVertex));
        d.DrawBuffer(PrimitiveTriangleList, 0, BlockTriangles / BlockTextures);
    }
    d.SetVertexFormat(FormatXyzTex1);
    d.SetVertexBuffer(s.mesh, sizeof(MeshVertex));
    d.SetIndexBuffer(s.meshIndices);
    for (int m = 0; m < MeshDraws && (parts & 2); ++m) {
        float a = float(m) * 0.1f;
        d.SetTransform(TransformWorld,
                       MatrixMultiply(MatrixRotationYawPitchRoll(a + yaw, 0, 0),
                                      MatrixTranslation(std::sin(a) * 8, 0, 4 + float(m % 12))));
        d.SetTexture(s.textures[m % BlockTextures]);
        d.DrawIndexedBuffer(PrimitiveTriangleList, 0, 0, MeshTriangles);
    }
    d.SetVertexFormat(FormatXyzDiffuseTex1);
    // Without this the billboards would inherit the world matrix of the last mesh; their corners
    // are already in world units.
    d.SetTransform(TransformWorld, MatrixIdentity());
    d.SetTexture(s.textures[0]);
    for (int b = 0; b < Billboards && (parts & 4); ++b) {
        float x = float(b % 20) - 10, z = 3 + float(b / 20), y = 1;
        BlockVertex v[4] = {{x + 0.3f, y + 0.3f, z, 0x80FFFFFF, 1, 0},
                            {x + 0.3f, y - 0.3f, z, 0x80FFFFFF, 1, 1},
                            {x - 0.3f, y - 0.3f, z, 0x80FFFFFF, 0, 1},
                            {x - 0.3f, y + 0.3f, z, 0x80FFFFFF, 0, 0}};
        d.DrawFromMemory(PrimitiveTriangleFan, 2, v, sizeof(BlockVertex));
    }
    d.SetRenderState(StateFog, 0);
    d.SetVertexFormat(FormatXyzrhwDiffuseTex1);
    d.SetTexture(s.glyphs);
    for (int g = 0; g < HudGlyphs && (parts & 8); ++g) {
        // Corners are screen pixels, so the camera matrices do not apply. The texture is split
        // into 16 x 16 cells, each 1/16 = 0.0625 wide: glyph 61 lands at x = 10, y = 50 and shows
        // column 13, row 3. Cells repeat after 256 glyphs.
        float x = float(g % 60) * 10, y = float(g / 60) * 40 + 10;
        float u = float(g % 16) / 16, v = float((g / 16) % 16) / 16;
        ScreenVertex q[4] = {{x + 10, y, 0, 1, 0xFFFFFFFF, u + 0.0625f, v},
                             {x + 10, y + 16, 0, 1, 0xFFFFFFFF, u + 0.0625f, v + 0.0625f},
                             {x, y + 16, 0, 1, 0xFFFFFFFF, u, v + 0.0625f},
                             {x, y, 0, 1, 0xFFFFFFFF, u, v}};
        d.DrawFromMemory(PrimitiveTriangleFan, 2, q, sizeof(ScreenVertex));
    }
    d.EndScene();
    d.Present();
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number counts as 0 and is raised to 10, so the percentile lookups below have
    // values to index.
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    if (argc > 2) parts = std::atoi(argv[2]);
    // The final 0 keeps a value that is already set. SDL reads the variable when video starts, so
    // this precedes SDL_Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The same rasteriser threads as the game's window gets.
    LimitSoftwareRendererThreads();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("gfx_benchmark", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    const char* error = nullptr;
    GfxDevice* device =
        window ? CreateGlDevice(window, GfxPresentParams{}, GfxDeviceChoice::Hardware, &error)
               : nullptr;
    // Without a window no device is tried and error stays null, so SDL's own message is printed
    // instead.
    if (!device) {
        std::fprintf(stderr, "no device: %s\n", error ? error : SDL_GetError());
        return 1;
    }
    Scene scene;
    Build(*device, scene);
    // glFinish through a read-back, so that each frame's time includes its
    // rendering and not only the queued commands.
    std::vector<uint32_t> pixels(640 * 480);
    std::vector<double> times;
    for (int f = 0; f < frames + 10; ++f) {
        auto start = std::chrono::steady_clock::now();
        Frame(*device, scene, f);
        device->ReadPixels(pixels.data());
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (f >= 10) times.push_back(ms);  // the first frames warm up shaders and caches
    }
    std::sort(times.begin(), times.end());
    // Sorted times are picked by index: 300 frames give entries 150 and 270. Draws are divided by
    // frames + 10 because the warm-up frames drew as well.
    std::printf("frames %d  median %.2f ms  90th percentile %.2f ms  (%llu draws per frame)\n",
                frames, times[times.size() / 2], times[times.size() * 9 / 10],
                static_cast<unsigned long long>(device->DrawCallCount() / (frames + 10)));
    // Scene has no destructor, so its resources go back by hand while the device still exists, and
    // the device goes before its window.
    Release(*device, scene);
    DestroyDevice(device);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
