// The .x text reader: fanning, materials as subsets, frame transforms, file
// order of vertices, and refusal of malformed, truncated and binary files.
#include "platform/x_mesh_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "tests/scratch_folder.h"

namespace {

// Mesh text held in strings is parsed into flat arrays of vertices, triangle indices and one
// material number per triangle, and the tests compare these with values worked out by hand. This
// helper passes a string's bytes and length to the parser; the truncation test calls the parser
// itself to pass a shorter length, and the last test goes through a file on disk. Good inputs
// cover fanning, material lists and nested frames. Bad ones must return false, and where the
// output is checked it must be empty.
bool Parse(const std::string& text, XMeshData* out, std::string* error = nullptr) {
    return ParseXMesh(text.data(), text.size(), out, error);
}

// A unit cube with one quad per side, as exporters write it: a template, a
// header object, normals, texture coordinates and a two-material list whose
// face list is short (the last face takes the last index given).
const char* const CubeFile = R"(xof 0302txt 0032
template Header {
 <3D82AB43-62DA-11cf-AB39-0020AF71E433>
 WORD major;
 WORD minor;
 DWORD flags;
}
Header { 1; 0; 1; }
// a comment { with a brace
# another comment }
Mesh Cube {
 8;
 -1.000000;-1.000000;-1.000000;,
 -1.000000;1.000000;-1.000000;,
 1.000000;1.000000;-1.000000;,
 1.000000;-1.000000;-1.000000;,
 -1.000000;-1.000000;1.000000;,
 -1.000000;1.000000;1.000000;,
 1.000000;1.000000;1.000000;,
 1.000000;-1.000000;1.000000;;
 6;
 4;0,1,2,3;,
 4;7,6,5,4;,
 4;4,5,1,0;,
 4;3,2,6,7;,
 4;1,5,6,2;,
 4;4,0,3,7;;
 MeshNormals {
  1;
  0.0;0.0;-1.0;;
  6;
  4;0,0,0,0;,4;0,0,0,0;,4;0,0,0,0;,4;0,0,0,0;,4;0,0,0,0;,4;0,0,0,0;;
 }
 MeshTextureCoords {
  8;
  0.0;1.0;, 0.0;0.0;, 1.0;0.0;, 1.0;1.0;,
  0.25;0.5;, 0.25;0.75;, 0.5;0.75;, 0.5;0.5;;
 }
 MeshMaterialList {
  2;
  4;
  0,
  1,
  0,
  1;;
  Material Red {
   1.0;0.0;0.0;1.0;;
   0.0;
   0.0;0.0;0.0;;
   0.0;0.0;0.0;;
   TextureFilename { "red.bmp"; }
  }
  {Blue}
 }
}
)";

TEST(XMeshFile, CubeKeepsFileOrderAndFansQuads) {
    XMeshData d;
    std::string error;
    ASSERT_TRUE(Parse(CubeFile, &d, &error)) << error;
    ASSERT_EQ(d.vertices.size(), 8u);
    EXPECT_FLOAT_EQ(d.vertices[1].y, 1.0f);
    EXPECT_FLOAT_EQ(d.vertices[4].z, 1.0f);
    // Vertex 5 takes the sixth coordinate pair, since pairs match vertices by position in the
    // list.
    EXPECT_FLOAT_EQ(d.vertices[5].u, 0.25f);
    EXPECT_FLOAT_EQ(d.vertices[5].v, 0.75f);
    // Six quads, two triangles each, fanned from the first corner.
    ASSERT_EQ(d.indices.size(), 36u);
    const uint32_t firstQuad[] = {0, 1, 2, 0, 2, 3};
    const uint32_t secondQuad[] = {7, 6, 5, 7, 5, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(d.indices[i], firstQuad[i]);
        EXPECT_EQ(d.indices[6 + i], secondQuad[i]);
    }
    EXPECT_EQ(d.materialCount, 2u);
    // Faces 0 to 3 as listed, faces 4 and 5 repeat the last index (1).
    const uint32_t faceMaterial[] = {0, 1, 0, 1, 1, 1};
    ASSERT_EQ(d.triangleMaterials.size(), 12u);
    // Materials are stored per triangle while the file lists them per face. Each quad gives two
    // triangles, so triangle t belongs to face t / 2; triangle 9, for example, to face 4.
    for (int t = 0; t < 12; ++t)
        EXPECT_EQ(d.triangleMaterials[t], faceMaterial[t / 2]) << t;
}

TEST(XMeshFile, PentagonFansInWindingOrder) {
    XMeshData d;
    ASSERT_TRUE(Parse(R"(xof 0303txt 0032
Mesh {
 5; 0;0;0;, 1;0;0;, 2;1;0;, 1;2;0;, 0;1;0;;
 1; 5;0,1,2,3,4;;
})",
                      &d));
    // A face of n corners gives n - 2 triangles that share corner 0, so five corners give three
    // triangles and nine indices.
    const uint32_t expected[] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
    ASSERT_EQ(d.indices.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d.indices[i], expected[i]);
    // No material list: one subset; no texture coordinates: (0, 0).
    EXPECT_EQ(d.materialCount, 1u);
    EXPECT_EQ(d.triangleMaterials, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(d.vertices[2].u, 0.0f);
    EXPECT_EQ(d.vertices[2].v, 0.0f);
}

TEST(XMeshFile, ThreeMaterialsGiveThreeSubsets) {
    XMeshData d;
    // One material is defined outside the mesh and referred to three times by name. The count must
    // still be 3, because subsets follow the entries of the list and not the distinct materials.
    ASSERT_TRUE(Parse(R"(xof 0302txt 0032
Material M0 { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }
Mesh {
 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;
 3; 3;0,1,2;, 3;0,2,3;, 3;1,2,3;;
 MeshMaterialList { 3; 3; 2, 0, 1;; {M0} {M0} {M0} }
})",
                      &d));
    EXPECT_EQ(d.materialCount, 3u);
    // The numbers stay in face order, 2 first; triangles are not regrouped by material.
    EXPECT_EQ(d.triangleMaterials, (std::vector<uint32_t>{2, 0, 1}));
}

TEST(XMeshFile, FramesMoveTheirMeshesAndConcatenate) {
    // The outer frame moves by +10 on x; the inner one scales by 2 first.
    // A second mesh numbers its vertices and materials after the first.
    XMeshData d;
    std::string error;
    // Both matrices stand after the objects they move, so a frame's transform can't be known while
    // its mesh is being read. The move is in the last row of the matrix, as for row vectors.
    ASSERT_TRUE(Parse(R"(xof 0302txt 0064
Frame Outer {
 Frame Inner {
  Mesh A {
   3; 1;0;0;, 0;1;0;, 0;0;1;;
   1; 3;0,1,2;;
   MeshMaterialList { 2; 1; 1;; }
  }
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }
 }
 FrameTransformMatrix {
  1.0,0.0,0.0,0.0,
  0.0,1.0,0.0,0.0,
  0.0,0.0,1.0,0.0,
  10.0,0.0,0.0,1.0;;
 }
}
Mesh B {
 3; 5;5;5;, 6;5;5;, 5;6;5;;
 1; 3;2,1,0;;
}
)",
                      &d, &error))
        << error;
    ASSERT_EQ(d.vertices.size(), 6u);
    // Inner first, then outer: 1 * 2 + 10 = 12. The opposite order would give (1 + 10) * 2 = 22.
    EXPECT_FLOAT_EQ(d.vertices[0].x, 12.0f);
    EXPECT_FLOAT_EQ(d.vertices[1].x, 10.0f);
    EXPECT_FLOAT_EQ(d.vertices[1].y, 2.0f);
    EXPECT_FLOAT_EQ(d.vertices[2].z, 2.0f);
    EXPECT_FLOAT_EQ(d.vertices[3].x, 5.0f);  // outside every frame
    // Mesh B lists 2, 1, 0; the three vertices of mesh A before it shift these to 5, 4, 3, with
    // the winding kept.
    EXPECT_EQ(d.indices, (std::vector<uint32_t>{0, 1, 2, 5, 4, 3}));
    // Mesh A declares two materials though its one face uses just the second. Mesh B has no list
    // and counts as one, which makes three; its material 0 becomes 2 after the shift.
    EXPECT_EQ(d.materialCount, 3u);
    EXPECT_EQ(d.triangleMaterials, (std::vector<uint32_t>{1, 2}));
}

TEST(XMeshFile, MalformedFilesAreRefused) {
    const std::string head = "xof 0302txt 0032\n";
    // Ends with the mesh still open after its vertices, so that a case can add its own faces,
    // child objects and closing brace.
    const std::string tri = "Mesh {\n 3; 0;0;0;, 1;0;0;, 0;1;0;;\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Most cases break one rule in text that is otherwise well formed. The huge counts, such as
    // 4294967295, must be turned down by comparison with what can follow, not by trying to reserve
    // room for them.
    const Case cases[] = {
        {"empty", ""},
        {"binary", "xof 0302bin 0032\x01\x02\x03"},
        {"compressed", "xof 0303tzip0032abcd"},
        {"no header", "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"},
        {"no mesh", head + "Header { 1; 0; 1; }\n"},
        {"index out of range", head + tri + " 1; 3;0,1,3;;\n}\n"},
        {"two-corner face", head + tri + " 1; 2;0,1;;\n}\n"},
        {"vertex count beyond the data", head + "Mesh {\n 9; 0;0;0;, 1;0;0;;\n 0;;\n}\n"},
        {"negative count", head + "Mesh {\n -3; 0;0;0;;\n 0;;\n}\n"},
        {"huge vertex count", head + "Mesh {\n 4294967295; 0;0;0;;\n}\n"},
        {"huge corner count", head + tri + " 1; 4294967295;0,1,2;;\n}\n"},
        {"truncated in vertices", head + "Mesh {\n 3; 0;0;0;, 1;0"},
        {"truncated in faces", head + tri + " 1; 3;0,1"},
        {"unclosed mesh", head + tri + " 1; 3;0,1,2;;\n"},
        {"unclosed skipped object", head + tri + " 1; 3;0,1,2;;\n MeshNormals { 1; 0;0;1;;\n"},
        {"texture coordinate count differs",
         head + tri + " 1; 3;0,1,2;;\n MeshTextureCoords { 2; 0;0;, 1;1;; }\n}\n"},
        {"material index out of range",
         head + tri + " 1; 3;0,1,2;;\n MeshMaterialList { 2; 1; 2;; }\n}\n"},
        {"more face materials than faces",
         head + tri + " 1; 3;0,1,2;;\n MeshMaterialList { 1; 2; 0, 0;; }\n}\n"},
        {"no materials", head + tri + " 1; 3;0,1,2;;\n MeshMaterialList { 0; 0;; }\n}\n"},
        {"huge material count",
         head + tri + " 1; 3;0,1,2;;\n MeshMaterialList { 4294967295; 1; 0;; }\n}\n"},
        {"float as count", head + "Mesh {\n 3.5; 0;0;0;;\n}\n"},
        {"word as number", head + "Mesh {\n 3; 0;zero;0;, 1;0;0;, 0;1;0;;\n 0;;\n}\n"},
        {"short transform",
         head + "Frame { FrameTransformMatrix { 1,0,0,0;; }\n" + tri + " 1; 3;0,1,2;;\n}\n}\n"},
        {"unterminated string", head + "Material { \"red.bmp }\n" + tri + " 1; 3;0,1,2;;\n}\n"},
        {"stray character", head + "@\n" + tri + " 1; 3;0,1,2;;\n}\n"},
        {"stray brace", head + tri + " 1; 3;0,1,2;;\n}\n}\n"},
    };
    for (const Case& c : cases) {
        XMeshData d;
        std::string error;
        EXPECT_FALSE(Parse(c.text, &d, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refused file must leave nothing behind, even when the fault comes after good vertices
        // and faces, so a caller never sees half a mesh.
        EXPECT_TRUE(d.vertices.empty() && d.indices.empty() && d.materialCount == 0) << c.name;
    }
}

TEST(XMeshFile, MalformedDeepFrameNestingIsRefusedNotOverflowed) {
    std::string text = "xof 0302txt 0032\n";
    // The frames are never closed, so a reader that calls itself for each level would go 100000
    // deep unless it stops at a limit.
    for (int i = 0; i < 100000; ++i)
        text += "Frame {";
    XMeshData d;
    std::string error;
    EXPECT_FALSE(Parse(text, &d, &error));
    // The word in the message tells a refusal for depth from one for the missing closing braces,
    // which this text would also earn.
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

TEST(XMeshFile, MalformedTruncationsOfAGoodFileFailCleanly) {
    // Any prefix that cuts the mesh must be refused; the sanitizer build
    // checks that no prefix reads out of bounds.
    const std::string text = CubeFile;
    // The last brace closes the mesh, so no prefix tested below contains it, and even the longest
    // is an unclosed mesh.
    size_t meshEnd = text.rfind('}');
    for (size_t n = 0; n < meshEnd; ++n) {
        XMeshData d;
        // The rest of the file still lies behind the first n bytes, so the parser must stop at the
        // given length and can't count on a terminator. No error string is passed, which has to be
        // allowed.
        EXPECT_FALSE(ParseXMesh(text.data(), n, &d, nullptr)) << n;
    }
}

TEST(XMeshFile, LoadingReadsFilesAndRefusesMissingOnesAndFolders) {
    namespace fs = std::filesystem;
    const ScratchFolder scratch("kestrane_xmesh_");
    const fs::path& dir = scratch.Path();
    std::string path = (dir / "cube.x").string();
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the load below. Binary mode keeps the bytes as they are.
    std::ofstream(path, std::ios::binary) << CubeFile;

    XMeshData d;
    std::string error;
    EXPECT_TRUE(LoadXMeshFile(path.c_str(), &d, &error)) << error;
    EXPECT_EQ(d.vertices.size(), 8u);
    EXPECT_FALSE(LoadXMeshFile((dir / "missing.x").string().c_str(), &d, &error));
    // d still held the cube's eight vertices from the load before, so a failed load must clear old
    // content and not just leave the output alone.
    EXPECT_TRUE(d.vertices.empty());
    EXPECT_FALSE(LoadXMeshFile(dir.string().c_str(), &d, &error));
    fs::remove_all(dir);
}

}  // namespace
