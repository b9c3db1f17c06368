// Reader of the text form of the .x model format.
//
// Every Mesh of a file is kept, frames flattened into it: each mesh's vertices
// are moved by the transforms of the frames around it and appended in file
// order, never welded or split, so two key frames made from one model stay
// paired vertex by vertex. Faces of any size are fanned into triangles, and
// the materials of every mesh are numbered one after another; each triangle
// carries the material of its face. Normals, templates and anything else are
// skipped. Binary and compressed files are refused.
//
// The bytes are untrusted: every count and index is checked, and a malformed
// or truncated file gives an error message, never a partial model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct XMeshVertex {
    float x, y, z;
    float u, v;  // (0, 0) where the file gives no texture coordinates
};

struct XMeshData {
    std::vector<XMeshVertex> vertices;
    // Three vertex indexes per triangle, in the file's winding.
    std::vector<uint32_t> indices;
    // The material of each triangle, 0 to materialCount - 1.
    std::vector<uint32_t> triangleMaterials;
    // The sum of the meshes' material counts; a mesh without a material list
    // counts as one material.
    uint32_t materialCount = 0;
};

// Limits of what a file may hold: vertex indexes fit 16 bits, as the meshes of
// the game always have.
constexpr uint32_t XMeshMaxVertices = 65535;
constexpr uint32_t XMeshMaxTriangles = 1u << 20;
constexpr uint32_t XMeshMaxMaterials = 1024;
constexpr size_t XMeshMaxFileBytes = 64u << 20;

// Parses a whole file held in memory. On failure returns false, leaves *out
// empty and writes a message naming the line into *error (when given).
bool ParseXMesh(const char* bytes, size_t size, XMeshData* out, std::string* error);

// Reads and parses a file; a missing file, a directory or an unreadable file
// is an error like a malformed one.
bool LoadXMeshFile(const char* path, XMeshData* out, std::string* error);
