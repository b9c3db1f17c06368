// Mesh slots: loading .x files into slots, subsets, the in-between blend (and
// its short-B and empty-source cases), the world transform of a draw, drawing
// by subset, empty slots, release, and the start-up table.
#include "engine/assets/mesh_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/recording_device.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A quad in the x-y plane at z = z0 (two triangles) and a triangle, in
// `materials` materials: face f has material f % materials.
std::string MeshText(float z0, int materials, int extraVertices = 0) {
    // Three faces, a quad and two triangles, share five vertices, so the loaded mesh has four
    // triangles. The z of every base vertex is z0, which lets a blend be checked by one number: z0
    // = 8 mixed half and half with z0 = 4 gives 6.
    std::string s = "xof 0302txt 0032\nMesh {\n " + std::to_string(5 + extraVertices) + ";\n";
    const float v[5][3] = {{0, 0, z0}, {0, 1, z0}, {1, 1, z0}, {1, 0, z0}, {2, 0, z0}};
    for (auto& p : v) {
        s += " " + std::to_string(p[0]) + ";" + std::to_string(p[1]) + ";" + std::to_string(p[2]) +
             ";,\n";
    }
    for (int i = 0; i < extraVertices; ++i)
        s += " 9;9;9;,\n";
    // The quad 0,1,2,3 must be split by the loader into the triangles 0,1,2 and 0,2,3; the other
    // two faces already are triangles.
    s += " ;\n 3;\n 4;0,1,2,3;,\n 3;3,2,4;,\n 3;0,3,4;;\n";
    s += " MeshTextureCoords { " + std::to_string(5 + extraVertices) + ";";
    // The u of vertex i is written as 0.i, so vertex 3 has u = 0.3 and a mix-up between vertices
    // shows; v is 0.5 throughout.
    for (int i = 0; i < 5 + extraVertices; ++i)
        s += " 0." + std::to_string(i) + ";0.5;,";
    s += ";}\n";
    // With zero materials the whole list is left out, not written with a count of 0.
    if (materials > 0) {
        s += " MeshMaterialList { " + std::to_string(materials) + "; 3; ";
        // With two materials the faces get 0, 1, 0. Subset 0 then owns faces that are not
        // neighbours in the file, and the loader has to regroup the indices.
        for (int f = 0; f < 3; ++f)
            s += std::to_string(f % materials) + (f < 2 ? "," : ";;");
        for (int m = 0; m < materials; ++m)
            s += " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }";
        s += " }\n";
    }
    return s + "}\n";
}

// Each test gets a new device, table and scratch folder, so slots filled by one test never reach
// the next.
class MeshTableTest : public ::testing::Test {
  protected:
    RecordingDevice device;
    MeshTable table;
    fs::path dir;

    void SetUp() override { dir = MakeScratchFolder("kestrane_mesh_"); }
    void TearDown() override {
        // The meshes hold buffers made by the device, so they are released here, while device and
        // table both still exist.
        ReleaseMeshes(device, table);
        fs::remove_all(dir);
    }
    // Returns the full path of the file. The temporary stream closes at the end of its statement,
    // so the text is completely on disk before a test hands the path to the loader.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // Names such as "data/model/walk01.x" need their folders first; for a plain name the
        // parent is the scratch folder, which already exists.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
};

TEST_F(MeshTableTest, LoadsAFileIntoASlotGroupedBySubset) {
    ASSERT_TRUE(LoadXMesh(device, table, Write("a.x", MeshText(0, 2)).c_str(), 5, FormatXyzTex1));
    ASSERT_TRUE(table.mesh[5]);
    const Mesh& m = *table.mesh[5];
    EXPECT_EQ(table.subsetCount[5], 2u);
    ASSERT_EQ(m.vertices.size(), 5u);
    EXPECT_FLOAT_EQ(m.vertices[4].x, 2.0f);
    EXPECT_FLOAT_EQ(m.vertices[3].u, 0.3f);
    // Faces 0 and 2 (three triangles) in subset 0, face 1 in subset 1.
    ASSERT_EQ(m.subsets.size(), 2u);
    EXPECT_EQ(m.subsets[0].startIndex, 0u);
    EXPECT_EQ(m.subsets[0].triangleCount, 3u);
    // Subset 1 starts after the three triangles of subset 0: 3 x 3 indices = 9.
    EXPECT_EQ(m.subsets[1].startIndex, 9u);
    EXPECT_EQ(m.subsets[1].triangleCount, 1u);
    // Within a subset the faces keep their file order: face 0 as 0,1,2 and 0,2,3, then face 2 as
    // 0,3,4. Face 1, 3,2,4, comes last because it belongs to subset 1.
    EXPECT_EQ(m.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 3, 2, 4}));
    // The device holds the same data.
    ASSERT_NE(m.vertexBuffer, nullptr);
    ASSERT_EQ(m.vertexBuffer->bytes.size(), 5 * sizeof(MeshVertex));
    // 100 bytes are the five vertices at 20 bytes each, for x, y, z, u and v.
    EXPECT_EQ(std::memcmp(m.vertexBuffer->bytes.data(), m.vertices.data(), 100), 0);
    ASSERT_NE(m.indexBuffer, nullptr);
    EXPECT_EQ(m.indexBuffer->indices, m.indices);
}

TEST_F(MeshTableTest, MalformedOrMissingFilesLeaveTheSlotEmpty) {
    const std::string good = Write("good.x", MeshText(0, 3));
    // The last two files parse as text but hold no usable mesh: "bad.x" has a face that names
    // vertex 7 of only three, and "faceless.x" has vertices but a face count of 0.
    const std::string cases[] = {
        (dir / "missing.x").string(),
        dir.string(),  // a folder opens like a file on Linux
        Write("bad.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,7;; }"),
        Write("faceless.x", "xof 0302txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }"),
    };
    for (const std::string& path : cases) {
        // The slot is filled before every failing load. Starting from an empty slot, the test
        // would also pass if a failed load left the old mesh or its count of 3 in place.
        ASSERT_TRUE(LoadXMesh(device, table, good.c_str(), 3, FormatXyzTex1));
        EXPECT_FALSE(LoadXMesh(device, table, path.c_str(), 3, FormatXyzTex1)) << path;
        EXPECT_FALSE(table.mesh[3]) << path;
        EXPECT_EQ(table.subsetCount[3], 0u) << path;
    }
    // Only the one mesh format exists; slots outside the table are ignored.
    EXPECT_FALSE(LoadXMesh(device, table, good.c_str(), 3, FormatXyzDiffuseTex1));
    EXPECT_FALSE(LoadXMesh(device, table, good.c_str(), -1, FormatXyzTex1));
    // MeshSlotCount is one past the last slot, so together with -1 this covers both edges of the
    // range.
    EXPECT_FALSE(LoadXMesh(device, table, good.c_str(), MeshSlotCount, FormatXyzTex1));
    // The upper limit is read from the table, not fixed: with the offline count set, MeshSlotAddon
    // is a valid slot.
    table.slotCount = MeshSlotCountOffline;
    EXPECT_TRUE(LoadXMesh(device, table, good.c_str(), MeshSlotAddon, FormatXyzTex1));
}

// Builds a mesh in memory only, without device buffers, so a blend that uses it as a source must
// read the vertex vector. The three indices are the same however many vertices are given; meshes
// with two or no vertices serve only as malformed blend sources.
Mesh HandMesh(std::vector<MeshVertex> vertices) {
    Mesh m;
    m.vertices = std::move(vertices);
    m.indices = {0, 1, 2};
    m.subsets = {MeshSubset{0, 1}};
    return m;
}

// The weight t belongs to A: a position is A x t + B x (1 - t). For t = 0.25 the first x is 0 x
// 0.25 + 10 x 0.75 = 7.5 and the second is 2 x 0.25 - 2 x 0.75 = -1.
TEST_F(MeshTableTest, BlendMixesPositionsAndKeepsTheFirstTextureCoordinates) {
    const Mesh a = HandMesh({{0, 0, 0, 0.1f, 0.2f}, {2, 4, 6, 0.3f, 0.4f}, {1, 1, 1, 0.5f, 0.6f}});
    // B has one vertex more than A; the extra one is not used.
    const Mesh b = HandMesh({{10, 20, 30, 0.9f, 0.9f},
                             {-2, -4, -6, 0.9f, 0.9f},
                             {1, 1, 1, 0.9f, 0.9f},
                             {7, 7, 7, 0.9f, 0.9f}});
    struct Case {
        float t;
        MeshVertex first, second;
    };
    const Case cases[] = {
        {1.0f, {0, 0, 0, 0.1f, 0.2f}, {2, 4, 6, 0.3f, 0.4f}},        // A
        {0.0f, {10, 20, 30, 0.1f, 0.2f}, {-2, -4, -6, 0.3f, 0.4f}},  // B's places, A's UVs
        {0.5f, {5, 10, 15, 0.1f, 0.2f}, {0, 0, 0, 0.3f, 0.4f}},
        {0.25f, {7.5f, 15, 22.5f, 0.1f, 0.2f}, {-1, -2, -3, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Mesh> dest;
        BlendMesh(device, &a, &b, dest, c.t);
        ASSERT_TRUE(dest) << c.t;
        // The result has as many vertices as A, although B has four.
        ASSERT_EQ(dest->vertices.size(), 3u);
        const MeshVertex* expected[] = {&c.first, &c.second};
        // Two vertices are enough here: the third has the same position in A and B, so no weight
        // would move it.
        for (int i = 0; i < 2; ++i) {
            const MeshVertex& v = dest->vertices[i];
            EXPECT_FLOAT_EQ(v.x, expected[i]->x) << c.t;
            EXPECT_FLOAT_EQ(v.y, expected[i]->y) << c.t;
            EXPECT_FLOAT_EQ(v.z, expected[i]->z) << c.t;
            // Texture coordinates are compared exactly because they are copied from A. Positions
            // are computed, so they get a float tolerance.
            EXPECT_EQ(v.u, expected[i]->u);
            EXPECT_EQ(v.v, expected[i]->v);
        }
        EXPECT_EQ(dest->indices, a.indices);
        ASSERT_NE(dest->vertexBuffer, nullptr);
        EXPECT_EQ(std::memcmp(dest->vertexBuffer->bytes.data(), dest->vertices.data(),
                              3 * sizeof(MeshVertex)),
                  0);
        // This destination is a local and not a table slot, so TearDown would not release it.
        ReleaseMesh(device, dest);
    }
}

TEST_F(MeshTableTest, BlendOfMalformedPairsLeavesTheDestinationEmpty) {
    const Mesh a = HandMesh({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}});
    // Two vertices against A's three: blending this pair would read past the end of B, so it has
    // to be refused.
    const Mesh shortB = HandMesh({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}});
    const Mesh none = HandMesh({});
    struct Case {
        const char* name;
        const Mesh* a;
        const Mesh* b;
    } cases[] = {
        {"B shorter than A", &a, &shortB},
        {"no A", nullptr, &a},
        {"no B", &a, nullptr},
        {"A without vertices", &none, &a},
    };
    for (const Case& c : cases) {
        // The destination held a frame before: it is released, not kept.
        std::unique_ptr<Mesh> dest;
        // Blending a with itself always succeeds and fills the destination, which gives the
        // malformed blend after it an old frame to drop.
        BlendMesh(device, &a, &a, dest, 0.5f);
        ASSERT_TRUE(dest);
        BlendMesh(device, c.a, c.b, dest, 0.5f);
        EXPECT_FALSE(dest) << c.name;
    }
}

// The destination is the same pointer that owns source A. The new mesh must be finished before the
// old one is released, or the blend would read freed vertices. Half of z = 0 and half of z = 4
// give 2.
TEST_F(MeshTableTest, BlendIntoOneOfItsSources) {
    ASSERT_TRUE(LoadXMesh(device, table, Write("a.x", MeshText(0, 1)).c_str(), 0, FormatXyzTex1));
    ASSERT_TRUE(LoadXMesh(device, table, Write("b.x", MeshText(4, 1)).c_str(), 1, FormatXyzTex1));
    BlendMesh(device, table.mesh[0].get(), table.mesh[1].get(), table.mesh[0], 0.5f);
    ASSERT_TRUE(table.mesh[0]);
    EXPECT_FLOAT_EQ(table.mesh[0]->vertices[2].z, 2.0f);
}

TEST(MeshWorldMatrix, ScalesTurnsAndMoves) {
    struct Case {
        const char* name;
        float pitch, yaw, roll, scale;
        Float3 in, out;
    };
    const float halfPi = 1.5707964f;
    // The last case fixes the order of the turns. (1, 0, 0) scaled by 2 is (2, 0, 0); roll makes
    // it (0, 2, 0), pitch (0, 0, 2) and yaw (2, 0, 0), and the move by (5, -1, 2) ends at (7, -1,
    // 2). In the reverse order x would end at 3.
    const Case cases[] = {
        {"a tenth, unrotated", 0, 0, 0, 0.1f, {10, 20, 30}, {1 + 5, 2 - 1, 3 + 2}},
        {"yaw pi/2: the front turns from +z to +x", 0, halfPi, 0, 1, {0, 0, 1}, {1 + 5, -1, 2}},
        {"pitch pi/2 tilts +z down to -y", halfPi, 0, 0, 1, {0, 0, 1}, {5, -1 - 1, 2}},
        {"roll pi/2 turns +x to +y", 0, 0, halfPi, 1, {1, 0, 0}, {5, 1 - 1, 2}},
        {"roll before pitch before yaw", halfPi, halfPi, halfPi, 2, {1, 0, 0}, {5 + 2, -1, 2}},
    };
    for (const Case& c : cases) {
        Matrix w = MeshWorldMatrix(5, -1, 2, c.pitch, c.yaw, c.roll, c.scale);
        Float3 p = TransformCoord(c.in, w);
        // halfPi is a rounded float, so its cosine is not exactly zero and the results need a
        // tolerance.
        EXPECT_NEAR(p.x, c.out.x, 1e-5f) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-5f) << c.name;
        EXPECT_NEAR(p.z, c.out.z, 1e-5f) << c.name;
    }
}

TEST_F(MeshTableTest, DrawsEverySubsetWithTheCallersTexture) {
    ASSERT_TRUE(LoadXMesh(device, table, Write("a.x", MeshText(0, 3)).c_str(), 7, FormatXyzTex1));
    GfxTexture skin;
    TextureTable textures;
    textures.slot[TexSkin0 + 3] = &skin;
    // Starts from a different vertex format, so the format check below proves that the draw sets
    // its own.
    device.SetVertexFormat(FormatXyzDiffuseTex1);
    DrawMeshTextured(device, table, textures, 1, 2, 3, 0, 0, 0, 0.5f, TexSkin0 + 3, 7);
    ASSERT_EQ(device.draws.size(), 3u);
    const Mesh& m = *table.mesh[7];
    // One draw is made per subset, in subset order, and all of them share the mesh's buffers,
    // texture and world matrix.
    for (uint32_t i = 0; i < 3; ++i) {
        const RecordedDraw& d = device.draws[i];
        EXPECT_EQ(d.type, PrimitiveTriangleList);
        EXPECT_EQ(d.primitives, m.subsets[i].triangleCount);
        EXPECT_EQ(d.startIndex, m.subsets[i].startIndex);
        EXPECT_EQ(d.vertexBuffer, m.vertexBuffer);
        EXPECT_EQ(d.indexBuffer, m.indexBuffer);
        EXPECT_EQ(d.texture, &skin);
        EXPECT_EQ(d.format, FormatXyzTex1);
        EXPECT_FLOAT_EQ(d.world.m[0][0], 0.5f);
        // Points are row vectors, so the translation sits in the last row: m[3][2] is the z of 3.
        EXPECT_FLOAT_EQ(d.world.m[3][2], 3.0f);
    }
    // DrawMesh keeps the texture of the previous draw; the transform stays.
    DrawMesh(device, table, 9, 0, 0, 0, 0, 0, 1, 7);
    ASSERT_EQ(device.draws.size(), 6u);
    EXPECT_EQ(device.draws[5].texture, &skin);
    EXPECT_FLOAT_EQ(device.GetTransform(TransformWorld).m[3][0], 9.0f);
    EXPECT_EQ(device.GetVertexFormat(), FormatXyzTex1);
}

TEST_F(MeshTableTest, EmptySlotsDrawNothingWhateverTheirSubsetCount) {
    ASSERT_TRUE(LoadXMesh(device, table, Write("a.x", MeshText(0, 2)).c_str(), 4, FormatXyzTex1));
    ReleaseMeshes(device, table);
    EXPECT_FALSE(table.mesh[4]);
    EXPECT_EQ(table.subsetCount[4], 2u);  // release keeps the count
    GfxTexture skin;
    TextureTable textures;
    textures.slot[TexBullet] = &skin;
    device.SetVertexFormat(FormatXyzDiffuseTex1);
    // The slot still has a count of 2 but no mesh. The draw must be stopped by the missing mesh,
    // as looping over the count would go through a null pointer.
    DrawMeshTextured(device, table, textures, 4, 0, 0, 0, 0, 0, 1, TexBullet, 4);
    // Slot 99 lies beyond the table and must be ignored without reading it.
    DrawMesh(device, table, 0, 0, 0, 0, 0, 0, 1, 99);
    EXPECT_TRUE(device.draws.empty());
    // The texture is still chosen for the draws that follow.
    EXPECT_EQ(device.GetTexture(), &skin);
    // The vertex format is left alone when there is no mesh to draw, unlike the texture.
    EXPECT_EQ(device.GetVertexFormat(), FormatXyzDiffuseTex1);
}

TEST_F(MeshTableTest, AMaterialCountAboveTheMeshsSubsetsDrawsOnlyWhatExists) {
    ASSERT_TRUE(LoadXMesh(device, table, Write("a.x", MeshText(0, 1)).c_str(), 2, FormatXyzTex1));
    table.subsetCount[2] = 4;  // an in-between slot may carry another mesh's count
    // The number of draws is the smaller of the slot's count and the mesh's own subsets: here 4
    // and 1, so one draw. Trusting the count would read past the subset list.
    DrawMesh(device, table, 0, 0, 0, 0, 0, 0, 1, 2);
    EXPECT_EQ(device.draws.size(), 1u);
}

TEST_F(MeshTableTest, StartUpLoadsTheTableAndBuildsInBetweenFrames) {
    // A data folder with the walking frames (walk02 one vertex short), the
    // standing legs and the sky; every other model is missing.
    Write("data/model/walk01.x", MeshText(0, 2));
    Write("data/model/walk03.x", MeshText(8, 1));
    Write("data/model/walk04.x", MeshText(4, 1));
    Write("data/model/leg.x", MeshText(1, 1));
    Write("data/sky/sky.x", MeshText(1, 3));
    // walk02 loses a vertex: its pair with walk01 cannot be blended.
    Write("data/model/walk02.x",
          "xof 0302txt 0032\nMesh { 3; 0;0;8;, 0;1;8;, 1;1;8;; 1; 3;0,1,2;; }\n");
    const fs::path previous = fs::current_path();
    // The start-up file names are relative ("./data/..."), so the loader finds these files only
    // from inside the scratch folder.
    fs::current_path(dir);
    LoadStartupMeshes(device, table);
    // Goes back before the checks: a failing ASSERT leaves the test at once, and TearDown must not
    // delete the folder the process is working in.
    fs::current_path(previous);

    EXPECT_TRUE(table.mesh[1]);
    EXPECT_EQ(table.subsetCount[MeshSlotSky], 3u);
    EXPECT_FALSE(table.mesh[0]);
    EXPECT_EQ(table.subsetCount[0], 0u);
    // 47 = walk01 + walk02: walk02 is short, so no frame, but the count of
    // its first source is still copied.
    EXPECT_FALSE(table.mesh[47]);
    EXPECT_EQ(table.subsetCount[47], 2u);
    // 48 = walk02 + walk03: A is the short one, B has enough vertices.
    ASSERT_TRUE(table.mesh[48]);
    // Three vertices as in walk02, the first source; the last two of walk03's five are not used.
    EXPECT_EQ(table.mesh[48]->vertices.size(), 3u);
    // 49 = walk03 + walk04: the mean of z = 8 and z = 4.
    ASSERT_TRUE(table.mesh[49]);
    EXPECT_FLOAT_EQ(table.mesh[49]->vertices[0].z, 6.0f);
    // The count comes from walk03, the first source of the pair.
    EXPECT_EQ(table.subsetCount[49], 1u);
    // 50 = walk04 + walk01.
    ASSERT_TRUE(table.mesh[50]);
    EXPECT_FLOAT_EQ(table.mesh[50]->vertices[0].z, 2.0f);
    // The running frames are all missing.
    for (int slot = 51; slot <= 56; ++slot) {
        EXPECT_FALSE(table.mesh[slot]) << slot;
        EXPECT_EQ(table.subsetCount[slot], 0u) << slot;
    }
}

// Code addresses models by slot number, so a name inserted or moved in the table would draw the
// wrong model; these samples pin the positions.
TEST(MeshFiles, TableOfStartUpFilesAndPairs) {
    EXPECT_STREQ(MeshFileNames[0], "./data/model/up0.x");
    EXPECT_STREQ(MeshFileNames[7], "./data/model/run06.x");
    EXPECT_STREQ(MeshFileNames[17], "./data/model/walk01.x");
    EXPECT_STREQ(MeshFileNames[MeshSlotSky], "./data/sky/sky.x");
    EXPECT_STREQ(MeshFileNames[46], "./data/article/dan.x");
    EXPECT_STREQ(MeshFileNames[57], "./data/model/weapon/m1.x");
    EXPECT_STREQ(MeshFileNames[61], "./data/article/cone.x");
    int files = 0;
    for (int slot = 0; slot < MeshSlotCount; ++slot) {
        // Slots 47 to 56 are filled by blending and have no file. The other 52 of the 62 slots
        // must each name one.
        const bool inBetween = slot >= 47 && slot <= 56;
        EXPECT_EQ(MeshFileNames[slot] == nullptr, inBetween) << slot;
        files += MeshFileNames[slot] != nullptr;
    }
    EXPECT_EQ(files, 52);
    // Each in-between slot pairs two key frames of one cycle, in a ring.
    EXPECT_EQ(InBetweenFrames[3].slot, 50);
    // Entry i fills slot 47 + i. Entry 3 closes the walking ring from its last frame, slot 20,
    // back to its first, slot 17; entry 9 does the same for running, from 7 to 2.
    EXPECT_EQ(InBetweenFrames[3].first, 20);
    EXPECT_EQ(InBetweenFrames[3].second, 17);
    EXPECT_EQ(InBetweenFrames[9].slot, 56);
    EXPECT_EQ(InBetweenFrames[9].first, 7);
    EXPECT_EQ(InBetweenFrames[9].second, 2);
}

}  // namespace

namespace {

TEST(SampleModels, EveryStartUpModelOfTheRunFolderLoads) {
    namespace fs = std::filesystem;
    const fs::path run = KESTRANE_RUN_DIR;
    // Stops with a clear message when the sample data is absent, instead of failing later on an
    // empty slot.
    ASSERT_TRUE(fs::exists(run / "data/model/up0.x")) << "no sample data in " << run;
    RecordingDevice device;
    MeshTable table;
    const fs::path previous = fs::current_path();
    fs::current_path(run);
    LoadStartupMeshes(device, table);
    fs::current_path(previous);
    for (int slot = 0; slot < MeshSlotCount; ++slot) {
        // This includes slots 47 to 56, so it also proves that every pair of key frames could be
        // blended.
        ASSERT_TRUE(table.mesh[slot]) << slot;
        EXPECT_GE(table.subsetCount[slot], 1u) << slot;
    }
    // Key frames of one cycle pair vertex by vertex.
    EXPECT_EQ(table.mesh[51]->vertices.size(), table.mesh[2]->vertices.size());
    EXPECT_EQ(table.mesh[47]->vertices.size(), table.mesh[17]->vertices.size());
    // There is no fixture here, so the test releases its own meshes.
    ReleaseMeshes(device, table);
}

}  // namespace
