// Field writers and the file write.
#include "tools/sample_data/byte_writer.h"

#include <cstdio>
#include <cstring>

// Appends numbers to a byte buffer lowest byte first, whatever the host's byte order, and writes a
// finished buffer to disk.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}

void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk at fclose, so its result counts too; it runs even after a
    // short write.
    return std::fclose(f) == 0 && ok;
}
