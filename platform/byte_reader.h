// A bounded little-endian cursor over bytes that came from a file or a peer.
// Every read checks the end: a read past it returns zeros, reads nothing and
// sets `overrun`, which stays set. A parser reads its fields one after the
// other and checks `Ok()` once at the end (or where a count decides how much
// follows), so a truncated input can never read out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class ByteReader {
  public:
    ByteReader(const void* data, size_t size)
        : bytes_(static_cast<const uint8_t*>(data)), size_(size) {}

    bool Ok() const { return !overrun_; }
    bool Overrun() const { return overrun_; }
    size_t Position() const { return position_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - position_; }
    bool AtEnd() const { return position_ == size_; }
    // True when `count` more bytes can be read.
    bool Has(size_t count) const { return count <= Remaining(); }
    const uint8_t* Here() const { return bytes_ + position_; }

    uint8_t U8() {
        uint8_t v = 0;
        Read(&v, 1);
        return v;
    }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        uint8_t b[2] = {0, 0};
        Read(b, 2);
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        uint8_t b[4] = {0, 0, 0, 0};
        Read(b, 4);
        return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
               (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Copies `count` bytes, or zeros them all and flags the overrun when fewer remain.
    void Bytes(void* out, size_t count) { Read(out, count); }
    // Moves on `count` bytes, or to the end with the overrun flagged.
    void Skip(size_t count) {
        if (!Has(count)) {
            Fail();
            return;
        }
        position_ += count;
    }

  private:
    void Read(void* out, size_t count) {
        if (!Has(count)) {
            std::memset(out, 0, count);
            Fail();
            return;
        }
        // A plain loop: GCC's bounds warnings misread memcpy behind the check.
        uint8_t* to = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < count; ++i)
            to[i] = bytes_[position_ + i];
        position_ += count;
    }
    void Fail() {
        overrun_ = true;
        position_ = size_;
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
    bool overrun_ = false;
};
