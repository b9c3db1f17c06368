// .pd1 writer, field by field.
#include "tools/sample_data/pd1_writer.h"

#include "tools/sample_data/byte_writer.h"

// Builds the whole file in memory; WritePointData checks the number of points first and then hands
// these bytes to WriteFileBytes.
std::vector<uint8_t> EncodePointData(const std::vector<PointRecord>& points) {
    std::vector<uint8_t> out;
    PutU16(out, static_cast<uint16_t>(points.size()));
    for (const PointRecord& p : points) {
        PutF32(out, p.x);
        PutF32(out, p.y);
        PutF32(out, p.z);
        PutF32(out, p.r);
        for (int8_t b : {p.kind, p.param1, p.param2, p.id})
            out.push_back(static_cast<uint8_t>(b));
    }
    return out;
}

bool WritePointData(const std::string& path, const std::vector<PointRecord>& points) {
    // EncodePointData cuts the size to 16 bits unchecked, so this test keeps count and records in
    // step.
    if (points.size() > 32767) return false;
    return WriteFileBytes(path, EncodePointData(points));
}
