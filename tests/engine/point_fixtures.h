// Point data files spelled out byte by byte for the point data and map start
// tests: an i16 count, then per point four little-endian floats (file units)
// and the kind, param1, param2 and id bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct PointBytes {
    std::vector<uint8_t> bytes = {0, 0};

    void Count(int16_t n) {
        bytes[0] = static_cast<uint8_t>(n & 0xFF);
        bytes[1] = static_cast<uint8_t>((n >> 8) & 0xFF);
    }
    void Float(float f) {
        uint8_t b[4];
        std::memcpy(b, &f, 4);  // the test machines are little-endian
        bytes.insert(bytes.end(), b, b + 4);
    }
    // Appends a record and counts it.
    PointBytes& Add(float x, float y, float z, float r, int8_t kind, int8_t p1, int8_t p2,
                    int8_t id) {
        Float(x);
        Float(y);
        Float(z);
        Float(r);
        for (int8_t v : {kind, p1, p2, id})
            bytes.push_back(static_cast<uint8_t>(v));
        Count(static_cast<int16_t>((bytes.size() - 2) / 20));
        return *this;
    }
};
