// BlockMap: a map's solid geometry, at most 160 convex eight-cornered blocks
// read from the map's block data file (.bd1), and what is derived from them
// at load: face normals, centres and planes, the coarse band filter that the
// collision queries use, one vertex buffer per block texture, and the 16-bit
// map checksum of the map token. The block textures are texture slots 0-9.
//
// Units: corners are in file units; world units are file units x 0.1. Face
// centres, planes and band thresholds are in world units; normals have unit
// length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/assets/texture_table.h"
#include "engine/util/vector_math.h"
#include "platform/gfx_device.h"
#include "platform/matrix.h"

constexpr int MaxBlocks = 160;
constexpr int BlockCornerCount = 8;
constexpr int BlockFaceCount = 6;
constexpr int BlockTextureCount = 10;
// 30 characters and the terminator.
constexpr int BlockTextureNameSize = 31;
// Object ids of the entry-face cache (the collision queries' callers pick them).
constexpr int CollisionObjectIds = 200;
// Paths are built in a buffer of this size: at most 99 characters.
constexpr int BlockPathSize = 100;

// File layout: the ten names, the i16 block count, then the records.
constexpr std::size_t BlockNamesSize = BlockTextureCount * BlockTextureNameSize;  // 310
constexpr std::size_t BlockHeaderSize = BlockNamesSize + 2;                       // 312
constexpr std::size_t BlockRecordSize = 316;
constexpr std::size_t MaxBlockFileRead = BlockHeaderSize + MaxBlocks * BlockRecordSize;

constexpr float FileToWorld = 0.1f;

struct Block {
    float x[BlockCornerCount];
    float y[BlockCornerCount];
    float z[BlockCornerCount];
    // Face f's drawing corner j at f * 4 + j.
    float u[BlockFaceCount * 4];
    float v[BlockFaceCount * 4];
    // 0 to 9 are drawn with that block texture; any other number is never
    // drawn but still collides.
    int32_t texture[BlockFaceCount];
    int32_t reserved;
};

// The corners of each face. Corners 0-3 form one ring and 4-7 the other,
// corner k + 4 opposite corner k. Corners are ordered so that the computed
// normals point out of the block.
inline constexpr int BlockFaceCorners[BlockFaceCount][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {5, 6, 2, 1}, {6, 7, 3, 2}, {7, 4, 0, 3},
};

// What a block data file holds.
struct BlockFile {
    char textureNames[BlockTextureCount][BlockTextureNameSize];
    int32_t blockCount;
    Block blocks[MaxBlocks];
};

struct BlockMap {
    Block blocks[MaxBlocks];
    int32_t blockCount = 0;
    char textureNames[BlockTextureCount][BlockTextureNameSize] = {};

    Vector3 faceNormal[MaxBlocks][BlockFaceCount];
    Vector3 faceCenter[MaxBlocks][BlockFaceCount];
    Plane facePlane[MaxBlocks][BlockFaceCount];
    // Bits 0-3: the x (z) bands that the block's corners reach.
    uint8_t bandMaskX[MaxBlocks] = {};
    uint8_t bandMaskZ[MaxBlocks] = {};
    float bandThresholdX = 0.0f;
    float bandThresholdZ = 0.0f;

    int32_t faceCountByTexture[BlockTextureCount] = {};
    // Six vertices per face of that texture number; null when no face uses
    // it (or the buffer could not be made: those faces are not drawn).
    GfxVertexBuffer* vertexBuffers[BlockTextureCount] = {};

    // Per block and object id, the face that last separated the object's
    // probe point from the block (see FindBlockContaining). Lives as long as
    // the program: a map load does not clear it.
    int8_t entryFaceCache[MaxBlocks][CollisionObjectIds] = {};

    uint16_t mapChecksum = 0;
};

// Reads directory + fileName (directory with its trailing separator) and
// builds the map: texture slots 0-9, geometry, vertex buffers, checksum.
// Returns 1. When the file cannot be opened or read, holds bad data, or the
// path is longer than 99 characters, shows "block data open failed" (caption
// "error") and returns 0; the map is then left exactly as it was. The caller
// ends the program after the frame, as for any missing map file.
// Run ReleaseBlockResources first.
int LoadBlockData(BlockMap& map, GfxDevice& device, TextureTable& textures, const char* directory,
                  const char* fileName);
// Texture slots 0-9 from directory + each name, 4 mip levels; a name that
// cannot be loaded leaves its slot empty (its faces are drawn untextured).
void LoadBlockTextures(const BlockMap& map, GfxDevice& device, TextureTable& textures,
                       const char* directory);
// ComputeBlockGeometry, then the vertex buffer of each texture number.
void BuildBlockGeometry(BlockMap& map, GfxDevice& device);
// The map's blocks, at most one draw per texture number. Expects the block
// vertex format and the frame's render states to be set.
void DrawBlocks(const BlockMap& map, GfxDevice& device, const TextureTable& textures);
// Empties texture slots 0-9 and releases the vertex buffers.
void ReleaseBlockResources(BlockMap& map, GfxDevice& device, TextureTable& textures);

// FileChecksum of the block file plus FileSampleSum of every named texture
// file, modulo 65536.
uint16_t ComputeMapChecksum(const char* blockPath, const char* directory,
                            const char (&names)[BlockTextureCount][BlockTextureNameSize]);

// The six vertices of each face with that texture number, in block and face
// order, into out (6 * faceCountByTexture[texture] entries). Returns the
// number of vertices written.
int FillBlockVertices(const BlockMap& map, int texture, BlockVertex* out);

// Decodes a block data file's bytes (the first `size` bytes of the file, or
// all of them). False for bad data: fewer bytes than the header, a name
// without its terminator, a negative count, or fewer records than the count
// (above 160 only the first 160 are wanted; the rest is never looked at).
bool DecodeBlockFile(const uint8_t* bytes, std::size_t size, BlockFile& out);
// Opens and decodes the file; false when it cannot be opened or read, or
// holds bad data.
bool ReadBlockFile(const char* path, BlockFile& out);

// directory followed by name into out (BlockPathSize bytes); false, with out
// empty, when the result would not fit. Never truncates into another name.
bool JoinBlockPath(char* out, const char* directory, const char* name);

// The band of coordinate c against threshold t: 0 below -t, 1 from -t to 0,
// 2 above 0 up to t, 3 above t.
int BandOf(float c, float t);

// Derived geometry, in this order; ComputeBlockGeometry runs all four.
void ComputeFaceNormals(BlockMap& map);
void ComputeFaceCenters(BlockMap& map);
void ComputeFacePlanes(BlockMap& map);
void ComputeBandMasks(BlockMap& map);
void ComputeBlockGeometry(BlockMap& map);

// Corner k of block b in file units.
Vector3 BlockCorner(const Block& block, int k);

// The grey level of a face with the given normal under the fixed light.
uint8_t FaceGreyLevel(const Vector3& normal);
