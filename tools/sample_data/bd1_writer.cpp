// .bd1 writer, field by field.
#include "tools/sample_data/bd1_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back((v >> (8 * i)) & 0xFF);
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(out, v);
}

}  // namespace

bool WriteBlockData(const std::string& path, const MapLayout& layout) {
    if (layout.textureNames.size() > 10 || layout.blocks.size() > 160) return false;
    std::vector<uint8_t> out;
    for (int i = 0; i < 10; ++i) {
        char name[31] = {};
        if (i < static_cast<int>(layout.textureNames.size())) {
            const std::string& n = layout.textureNames[i];
            if (n.size() > 30) return false;
            std::memcpy(name, n.data(), n.size());
        }
        out.insert(out.end(), name, name + 31);
    }
    const uint16_t count = static_cast<uint16_t>(layout.blocks.size());
    out.push_back(count & 0xFF);
    out.push_back(count >> 8);
    for (const MapBlock& b : layout.blocks) {
        for (float f : b.x)
            PutF32(out, f);
        for (float f : b.y)
            PutF32(out, f);
        for (float f : b.z)
            PutF32(out, f);
        for (float f : b.u)
            PutF32(out, f);
        for (float f : b.v)
            PutF32(out, f);
        for (int32_t t : b.texture)
            PutU32(out, static_cast<uint32_t>(t));
        PutU32(out, 0);  // reserved
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}
