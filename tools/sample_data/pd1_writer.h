// Writer of point data files (.pd1): an i16 count and 20-byte records
// {f32 x, y, z, r; i8 kind, param1, param2, id}, little-endian, positions in
// file units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PointRecord {
    float x, y, z;  // file units
    float r;        // yaw, radians
    int8_t kind, param1, param2, id;
};

// The file's bytes; at most 32767 points.
std::vector<uint8_t> EncodePointData(const std::vector<PointRecord>& points);
// False when there are too many points or the file cannot be written.
bool WritePointData(const std::string& path, const std::vector<PointRecord>& points);
