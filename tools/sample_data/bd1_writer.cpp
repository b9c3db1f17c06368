// .bd1 writer, field by field.
#include "tools/sample_data/bd1_writer.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/sample_data/byte_writer.h"

// Builds the whole block file in memory and writes it in one go, so a layout that breaks a limit
// returns false before the file is opened. With n blocks the buffer holds 310 + 2 + 316 * n bytes,
// for example 944 for two blocks.
bool WriteBlockData(const std::string& path, const MapLayout& layout) {
    if (layout.textureNames.size() > 10 || layout.blocks.size() > 160) return false;
    std::vector<uint8_t> out;
    for (int i = 0; i < 10; ++i) {
        char name[31] = {};
        if (i < static_cast<int>(layout.textureNames.size())) {
            const std::string& n = layout.textureNames[i];
            // At most 30 characters, so the zeroed 31-byte field still ends in a zero.
            if (n.size() > 30) return false;
            std::memcpy(name, n.data(), n.size());
        }
        out.insert(out.end(), name, name + 31);
    }
    const uint16_t count = static_cast<uint16_t>(layout.blocks.size());
    PutU16(out, count);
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
    return WriteFileBytes(path, out);
}
