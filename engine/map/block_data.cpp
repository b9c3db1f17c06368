// Block data: reading the .bd1 file, deriving the geometry the collision
// queries use, and the textures, vertex buffers and draws of the blocks.
#include "engine/map/block_data.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/util/file_checksum.h"
#include "engine/util/message_box_format.h"
#include "platform/byte_reader.h"

namespace {

// Field by field, in the record's order.
void ReadFloats(ByteReader& in, float* out, int count) {
    for (int i = 0; i < count; i++)
        out[i] = in.F32();
}

void DecodeBlock(ByteReader& in, Block& block) {
    ReadFloats(in, block.x, BlockCornerCount);
    ReadFloats(in, block.y, BlockCornerCount);
    ReadFloats(in, block.z, BlockCornerCount);
    ReadFloats(in, block.u, BlockFaceCount * 4);
    ReadFloats(in, block.v, BlockFaceCount * 4);
    for (int f = 0; f < BlockFaceCount; f++)
        block.texture[f] = in.I32();
    block.reserved = in.I32();
}

// A corner further out than this (in file units), infinite or NaN would make
// the face normals and the shading's angles NaN; within it every product of
// the geometry stays finite.
constexpr float MaxCornerCoordinate = 1.0e6f;

bool CornersInRange(const Block& block) {
    for (const float* axis : {block.x, block.y, block.z})
        for (int c = 0; c < BlockCornerCount; c++)
            if (!(std::fabs(axis[c]) <= MaxCornerCoordinate)) return false;
    return true;
}

// Face f's corner j as a point in file units.
Vector3 FaceCorner(const Block& block, int f, int j) {
    return BlockCorner(block, BlockFaceCorners[f][j]);
}

constexpr int BlockTextureLevels = 4;
constexpr int VerticesPerFace = 6;

}  // namespace

int LoadBlockData(BlockMap& map, GfxDevice& device, TextureTable& textures, const char* directory,
                  const char* fileName) {
    char path[BlockPathSize];
    // The file is read and checked whole before anything of the current map
    // changes: bad data leaves the previous map intact, not half replaced.
    auto file = std::make_unique<BlockFile>();
    if (!JoinBlockPath(path, directory, fileName) || !ReadBlockFile(path, *file)) {
        MessageBoxFormat("error", "block data open failed");
        return 0;
    }
    std::memcpy(map.textureNames, file->textureNames, sizeof map.textureNames);
    map.blockCount = file->blockCount;
    std::memcpy(map.blocks, file->blocks, sizeof(Block) * file->blockCount);
    LoadBlockTextures(map, device, textures, directory);
    BuildBlockGeometry(map, device);
    map.mapChecksum = ComputeMapChecksum(path, directory, map.textureNames);
    return 1;
}

void LoadBlockTextures(const BlockMap& map, GfxDevice& device, TextureTable& textures,
                       const char* directory) {
    for (int t = 0; t < BlockTextureCount; t++) {
        // An empty name names the directory itself, which loads nothing.
        char path[BlockPathSize];
        if (JoinBlockPath(path, directory, map.textureNames[t])) {
            LoadTextureSlot(textures, device, TexBlock0 + t, path, BlockTextureLevels);
        } else {
            ReleaseTextureSlot(textures, device, TexBlock0 + t);
        }
    }
}

uint16_t ComputeMapChecksum(const char* blockPath, const char* directory,
                            const char (&names)[BlockTextureCount][BlockTextureNameSize]) {
    uint16_t sum = FileChecksum(blockPath);
    for (const char* name : names) {
        char path[BlockPathSize];
        // A path too long to build names no file, as a missing one.
        if (name[0] != 0 && JoinBlockPath(path, directory, name)) sum += FileSampleSum(path);
    }
    return sum;
}

int FillBlockVertices(const BlockMap& map, int texture, BlockVertex* out) {
    int n = 0;
    for (int b = 0; b < map.blockCount; b++) {
        const Block& block = map.blocks[b];
        for (int f = 0; f < BlockFaceCount; f++) {
            if (block.texture[f] != texture) continue;
            uint32_t g = FaceGreyLevel(map.faceNormal[b][f]);
            uint32_t color = 0xFF000000u | g << 16 | g << 8 | g;
            // Drawing corner j is the face's corner 3 - j: the two triangles
            // (0, 1, 2) and (0, 2, 3) then face the way the normal points.
            BlockVertex corner[4];
            for (int j = 0; j < 4; j++) {
                int k = BlockFaceCorners[f][3 - j];
                corner[j] = {block.x[k], block.y[k],         block.z[k],
                             color,      block.u[f * 4 + j], block.v[f * 4 + j]};
            }
            for (int j : {0, 1, 2, 0, 2, 3})
                out[n++] = corner[j];
        }
    }
    return n;
}

void BuildBlockGeometry(BlockMap& map, GfxDevice& device) {
    ComputeBlockGeometry(map);
    for (int t = 0; t < BlockTextureCount; t++) {
        if (map.vertexBuffers[t]) device.ReleaseVertexBuffer(map.vertexBuffers[t]);
        map.vertexBuffers[t] = nullptr;
        int count = 0;
        for (int b = 0; b < map.blockCount; b++) {
            for (int32_t texture : map.blocks[b].texture)
                count += texture == t;
        }
        map.faceCountByTexture[t] = count;
        if (count == 0) continue;
        uint32_t size = static_cast<uint32_t>(count * VerticesPerFace * sizeof(BlockVertex));
        GfxVertexBuffer* buffer = device.CreateVertexBuffer(size, FormatXyzDiffuseTex1);
        if (!buffer) continue;
        std::vector<BlockVertex> vertices(static_cast<std::size_t>(count) * VerticesPerFace);
        FillBlockVertices(map, t, vertices.data());
        uint8_t* bytes = device.LockVertexBuffer(buffer);
        if (!bytes) {
            device.ReleaseVertexBuffer(buffer);
            continue;
        }
        std::memcpy(bytes, vertices.data(), size);
        device.UnlockVertexBuffer(buffer);
        map.vertexBuffers[t] = buffer;
    }
}

void DrawBlocks(const BlockMap& map, GfxDevice& device, const TextureTable& textures) {
    // The buffers hold file units.
    device.SetTransform(TransformWorld,
                        MatrixMultiply(MatrixScaling(FileToWorld, FileToWorld, FileToWorld),
                                       MatrixTranslation(0, 0, 0)));
    for (int t = 0; t < BlockTextureCount; t++) {
        if (!map.vertexBuffers[t]) continue;
        device.SetTexture(textures.slot[TexBlock0 + t]);
        device.SetVertexBuffer(map.vertexBuffers[t], sizeof(BlockVertex));
        device.DrawBuffer(PrimitiveTriangleList, 0,
                          static_cast<uint32_t>(2 * map.faceCountByTexture[t]));
    }
}

void ReleaseBlockResources(BlockMap& map, GfxDevice& device, TextureTable& textures) {
    for (int t = 0; t < BlockTextureCount; t++) {
        ReleaseTextureSlot(textures, device, TexBlock0 + t);
        if (map.vertexBuffers[t]) device.ReleaseVertexBuffer(map.vertexBuffers[t]);
        map.vertexBuffers[t] = nullptr;
    }
}

bool DecodeBlockFile(const uint8_t* bytes, std::size_t size, BlockFile& out) {
    ByteReader in(bytes, size);
    if (!in.Has(BlockHeaderSize)) return false;
    for (int t = 0; t < BlockTextureCount; t++) {
        char* name = out.textureNames[t];
        in.Bytes(name, BlockTextureNameSize);
        if (!std::memchr(name, 0, BlockTextureNameSize)) return false;
    }
    const int16_t count = in.I16();
    if (count < 0) return false;
    int n = count > MaxBlocks ? MaxBlocks : count;
    if (!in.Has(static_cast<std::size_t>(n) * BlockRecordSize)) return false;
    for (int b = 0; b < n; b++) {
        DecodeBlock(in, out.blocks[b]);
        if (!CornersInRange(out.blocks[b])) return false;
    }
    if (!in.Ok()) return false;
    out.blockCount = n;
    return true;
}

bool ReadBlockFile(const char* path, BlockFile& out) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    // Only what can be used is read: the header and at most 160 records.
    std::vector<uint8_t> bytes(MaxBlockFileRead);
    std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed && DecodeBlockFile(bytes.data(), size, out);
}

bool JoinBlockPath(char* out, const char* directory, const char* name) {
    std::size_t a = std::strlen(directory);
    std::size_t b = std::strlen(name);
    if (a + b >= static_cast<std::size_t>(BlockPathSize)) {
        out[0] = 0;
        return false;
    }
    std::memcpy(out, directory, a);
    std::memcpy(out + a, name, b + 1);
    return true;
}

int BandOf(float c, float t) {
    if (c <= 0.0f) return c >= -t ? 1 : 0;
    return c <= t ? 2 : 3;
}

Vector3 BlockCorner(const Block& block, int k) {
    return {block.x[k], block.y[k], block.z[k]};
}

void ComputeFaceNormals(BlockMap& map) {
    for (int b = 0; b < map.blockCount; b++) {
        const Block& block = map.blocks[b];
        for (int f = 0; f < BlockFaceCount; f++) {
            Vector3 c[4];
            for (int j = 0; j < 4; j++)
                c[j] = FaceCorner(block, f, j);
            // Three corners on one line give no normal; the other three do.
            const Vector3* p = &c[1];
            if (!IsNonDegenerateTriangle(c[3], c[2], c[1])) p = &c[0];
            Vector3& n = map.faceNormal[b][f];
            TriangleNormal(n, p[0], p[1], p[2]);
            Normalize(n);
        }
    }
}

void ComputeFaceCenters(BlockMap& map) {
    for (int b = 0; b < map.blockCount; b++) {
        const Block& block = map.blocks[b];
        for (int f = 0; f < BlockFaceCount; f++) {
            Vector3 sum;
            for (int j = 0; j < 4; j++) {
                Vector3 c = FaceCorner(block, f, j);
                sum.x += c.x;
                sum.y += c.y;
                sum.z += c.z;
            }
            map.faceCenter[b][f] = {sum.x * 0.25f * FileToWorld, sum.y * 0.25f * FileToWorld,
                                    sum.z * 0.25f * FileToWorld};
        }
    }
}

void ComputeFacePlanes(BlockMap& map) {
    for (int b = 0; b < map.blockCount; b++) {
        for (int f = 0; f < BlockFaceCount; f++) {
            const Vector3& c = map.faceCenter[b][f];
            const Vector3& n = map.faceNormal[b][f];
            map.facePlane[b][f] = PlaneFromPointNormal({c.x, c.y, c.z}, {n.x, n.y, n.z});
        }
    }
}

void ComputeBandMasks(BlockMap& map) {
    if (map.blockCount < 1) {
        map.bandThresholdX = map.bandThresholdZ = 0.0f;
        return;
    }
    float sumX = 0.0f;
    float sumZ = 0.0f;
    for (int b = 0; b < map.blockCount; b++) {
        for (int k = 0; k < BlockCornerCount; k++) {
            sumX += std::fabs(map.blocks[b].x[k]) * 0.125f;
            sumZ += std::fabs(map.blocks[b].z[k]) * 0.125f;
        }
    }
    float scale = 1.0f / static_cast<float>(map.blockCount);
    float tx = sumX * scale;
    float tz = sumZ * scale;
    // A block's mask covers every band from its lowest corner to its
    // highest, so that a point inside it always finds its bit set.
    auto mask = [](const float* c, float t) {
        int low = 3, high = 0;
        for (int k = 0; k < BlockCornerCount; k++) {
            int band = BandOf(c[k], t);
            if (band < low) low = band;
            if (band > high) high = band;
        }
        uint8_t bits = 0;
        for (int band = low; band <= high; band++)
            bits |= static_cast<uint8_t>(1 << band);
        return bits;
    };
    for (int b = 0; b < map.blockCount; b++) {
        map.bandMaskX[b] = mask(map.blocks[b].x, tx);
        map.bandMaskZ[b] = mask(map.blocks[b].z, tz);
    }
    // Scaled the way face centres are, so that a corner on the threshold and
    // a face centre on it meet the same world value.
    map.bandThresholdX = tx * FileToWorld;
    map.bandThresholdZ = tz * FileToWorld;
}

void ComputeBlockGeometry(BlockMap& map) {
    ComputeFaceNormals(map);
    ComputeFaceCenters(map);
    ComputeFacePlanes(map);
    ComputeBandMasks(map);
}

uint8_t FaceGreyLevel(const Vector3& normal) {
    Vector3 light{6.0f, -10.0f, 2.0f};
    Normalize(light);
    double alpha = AngleBetween(light, normal);
    auto shade = static_cast<int>((180.0 - alpha * 57.29579f) * 0.7);
    return static_cast<uint8_t>(255 - shade);
}
