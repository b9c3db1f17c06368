// The map token and the model-size table.
#include "online/data_checks.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/map/block_data.h"
#include "engine/util/file_checksum.h"
#include "online/net_game.h"

// Computes the two values by which game data can be compared between machines: a 16-bit token for
// the map and a table of model sizes. The table is filled from the loaded meshes, copied into a
// message by FillMeshExtents, and compared with a received one as a largest ratio. The versions
// taking a NetGame only gather their inputs from the game and pass them to the plain ones.
// ComputeAllMeshExtents has to fill the game's table before it is sent or compared.
static_assert(sizeof(MeshExtents::extent) == sizeof(ModelExtentsMessage::extents));

// Takes the largest distance from the origin on each axis, not the width: x from -3 to 1 gives 3.
// A mesh without vertices gives zeros.
void ComputeMeshExtents(const Mesh& mesh, float out[3]) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (const MeshVertex& v : mesh.vertices) {
        x = std::fmax(x, std::fabs(v.x));
        y = std::fmax(y, std::fabs(v.y));
        z = std::fmax(z, std::fabs(v.z));
    }
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

void ComputeAllMeshExtents(const MeshTable& meshes, MeshExtents& extents) {
    for (int slot = 0; slot < NetMeshSlots; ++slot) {
        float* out = extents.extent[slot];
        out[0] = out[1] = out[2] = 0.0f;
        // The count is tested before the index is used; slots past it or without a mesh keep the
        // zeros set above.
        const Mesh* mesh = slot < meshes.slotCount ? meshes.mesh[slot].get() : nullptr;
        if (mesh) ComputeMeshExtents(*mesh, out);
    }
}

// Only the largest ratio counts: 3 received against 2 gives 1.5, and a smaller model elsewhere
// does not lower it. An extent of 0 in the server's table gives 0 instead of a division by zero.
float CompareMeshExtents(const MeshExtents& server, const MeshExtents& received) {
    float largest = 0.0f;
    for (int slot = 0; slot < NetMeshSlots; ++slot) {
        for (int axis = 0; axis < 3; ++axis) {
            const float s = server.extent[slot][axis];
            // In double, so that equal values give exactly 1 and a model of
            // exactly twice the size exactly 2.
            const float ratio =
                s == 0.0f ? 0.0f
                          : static_cast<float>(1.0 / s * double{received.extent[slot][axis]});
            if (ratio > largest) largest = ratio;
        }
    }
    return largest;
}

// Without a table, or with an index outside it, the token is the map checksum alone.
uint16_t ComputeMapToken(const MapEntry* rows, int rowCount, int32_t mapIndex,
                         uint16_t mapChecksum) {
    uint32_t token = mapChecksum;
    if (rows && mapIndex >= 0 && mapIndex < rowCount) {
        const MapEntry& row = rows[mapIndex];
        const std::string path = std::string(row.directory) + row.baseName + ".pd1";
        token += FileChecksum(path.c_str());
    }
    // The sum wraps at 16 bits: 0xFFF0 plus 0x20 becomes 0x0010.
    return static_cast<uint16_t>(token);
}

// Without a mapStart the built-in map table is used, and without loaded blocks the checksum counts
// as 0.
uint16_t ComputeMapToken(const NetGame& g) {
    const MapEntry* rows = g.mapStart ? g.mapStart->maps : MapTable;
    const int count = g.mapStart ? g.mapStart->mapCount : MapCount;
    const uint16_t mapChecksum = g.world.blocks ? g.world.blocks->mapChecksum : 0;
    return ComputeMapToken(rows, count, g.shell.mapIndex, mapChecksum);
}

void FillMeshExtents(const NetGame& g, ModelExtentsMessage& m) {
    // The whole table is copied as bytes, which relies on the equal sizes asserted at the top.
    std::memcpy(m.extents, g.meshExtents.extent, sizeof m.extents);
}

float CompareMeshExtents(const NetGame& g, const ModelExtentsMessage& received) {
    MeshExtents table;
    std::memcpy(table.extent, received.extents, sizeof table.extent);
    return CompareMeshExtents(g.meshExtents, table);
}
