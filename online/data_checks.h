// The two checks by which the server notices a client whose data folder
// differs from its own: the map token over the current map's files, and the
// table of model sizes (the largest absolute x, y and z of each mesh slot).
#pragma once

#include <cstdint>

#include "data/map_table.h"
#include "engine/assets/mesh_table.h"
#include "online/net_limits.h"

struct NetGame;
struct ModelExtentsMessage;

// Per mesh slot the largest |x|, |y| and |z| of its vertices; (0, 0, 0) for
// an empty slot.
struct MeshExtents {
    float extent[NetMeshSlots][3] = {};
};

// A ratio above this marks the client's models as too large.
constexpr float MeshExtentsRatioLimit = 2.0f;

// The three maxima over the mesh's vertices, each starting at 0.
void ComputeMeshExtents(const Mesh& mesh, float out[3]);
// Every slot of the table; slots beyond the table's count are empty.
void ComputeAllMeshExtents(const MeshTable& meshes, MeshExtents& extents);
// The largest received / server value over all 186 values, 0 where the
// server's value is exactly 0; starts from 0. Only client models larger than
// the server's raise it above 1.
float CompareMeshExtents(const MeshExtents& server, const MeshExtents& received);

// FileChecksum of row mapIndex's point data "<directory><baseName>.pd1" plus
// the block map's checksum, modulo 65536. A missing point data file, or a
// mapIndex outside the rows, contributes 0.
uint16_t ComputeMapToken(const MapEntry* rows, int rowCount, int32_t mapIndex,
                         uint16_t mapChecksum);

// The network game's side. The map token of the current shell.mapIndex with
// the world's block map (0 without one).
uint16_t ComputeMapToken(const NetGame& g);
// The peer's own table into the message that a client sends on joining.
void FillMeshExtents(const NetGame& g, ModelExtentsMessage& m);
// The server's table against a client's.
float CompareMeshExtents(const NetGame& g, const ModelExtentsMessage& received);
