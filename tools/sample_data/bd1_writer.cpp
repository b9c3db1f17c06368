// Block data writer.
#include "tools/sample_data/bd1_writer.h"

#include <cstdio>
#include <cstring>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; i++)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutFloats(std::vector<uint8_t>& out, const float* values, int count) {
    for (int i = 0; i < count; i++) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        PutU32(out, bits);
    }
}

}  // namespace

bool EncodeBlockFile(const BlockFile& file, std::vector<uint8_t>& out) {
    out.clear();
    if (file.blockCount < 0 || file.blockCount > MaxBlocks) return false;
    for (const char* name : file.textureNames) {
        std::size_t length = strnlen(name, BlockTextureNameSize);
        if (length >= static_cast<std::size_t>(BlockTextureNameSize)) {
            out.clear();
            return false;
        }
        out.insert(out.end(), name, name + length);
        out.insert(out.end(), BlockTextureNameSize - length, 0);
    }
    out.push_back(static_cast<uint8_t>(file.blockCount & 0xFF));
    out.push_back(static_cast<uint8_t>(file.blockCount >> 8));
    for (int b = 0; b < file.blockCount; b++) {
        const Block& block = file.blocks[b];
        PutFloats(out, block.x, BlockCornerCount);
        PutFloats(out, block.y, BlockCornerCount);
        PutFloats(out, block.z, BlockCornerCount);
        PutFloats(out, block.u, BlockFaceCount * 4);
        PutFloats(out, block.v, BlockFaceCount * 4);
        for (int32_t texture : block.texture)
            PutU32(out, static_cast<uint32_t>(texture));
        PutU32(out, static_cast<uint32_t>(block.reserved));
    }
    return true;
}

bool WriteBlockFile(const char* path, const BlockFile& file) {
    std::vector<uint8_t> bytes;
    if (!EncodeBlockFile(file, bytes)) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
