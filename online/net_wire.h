// Little-endian field readers and writers for message payloads, and the game's
// 16-bit fixed-point encodings: positions x 50, angles x 31.830996 (100/pi in
// single precision), dropped-weapon speeds x 400, each truncated toward zero
// and saturated to the 16-bit range (a value that is not a number gives 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_reader.h"

int16_t SaturateToInt16(float value);

int16_t EncodePosition(float value);
float DecodePosition(int16_t value);
int16_t EncodeAngle(float radians);
float DecodeAngle(int16_t value);
int16_t EncodeDropSpeed(float value);
float DecodeDropSpeed(int16_t value);

// Writes fields one after the other from the start of a payload. A message's
// layout is written once, as a template over WireWriter and WireReader, which
// offer the same field calls.
struct WireWriter {
    uint8_t* bytes;
    int position = 0;

    explicit WireWriter(uint8_t* out) : bytes(out) {}
    void U8(uint8_t v);
    void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
    void U16(uint16_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Position(float v) { I16(EncodePosition(v)); }
    // `lower` is subtracted from the encoded value (saturating).
    void Angle(float radians, int lower = 0);
    void DropSpeed(float v) { I16(EncodeDropSpeed(v)); }
    void Bytes(const void* data, int count);
    // A fixed-width text field: the text cut to count - 1 bytes, NUL, then
    // zeros up to the width.
    void Text(const char* text, int count);
    void Pad(int count);
};

// Reads fields one after the other through a bounded cursor: a read past the
// payload's end gives zeros and leaves `Ok()` false, so a decoder checks the
// flag once after its layout.
class WireReader {
  public:
    WireReader(const uint8_t* in, size_t size) : in_(in, size) {}
    template <size_t N>
    explicit WireReader(const uint8_t (&in)[N]) : in_(in, N) {}

    bool Ok() const { return in_.Ok(); }
    uint8_t U8() { return in_.U8(); }
    int8_t I8() { return in_.I8(); }
    uint16_t U16() { return in_.U16(); }
    int16_t I16() { return in_.I16(); }
    uint32_t U32() { return in_.U32(); }
    int32_t I32() { return in_.I32(); }
    float F32() { return in_.F32(); }

    void U8(uint8_t& v) { v = U8(); }
    void I8(int8_t& v) { v = I8(); }
    void U16(uint16_t& v) { v = U16(); }
    void I16(int16_t& v) { v = I16(); }
    void U32(uint32_t& v) { v = U32(); }
    void I32(int32_t& v) { v = I32(); }
    void F32(float& v) { v = F32(); }
    void Position(float& v) { v = DecodePosition(I16()); }
    void Angle(float& radians, int /*lower*/ = 0) { radians = DecodeAngle(I16()); }
    void DropSpeed(float& v) { v = DecodeDropSpeed(I16()); }
    void Bytes(void* out, int count) { in_.Bytes(out, count < 0 ? 0 : static_cast<size_t>(count)); }
    // A fixed-width text field; the copy always ends in NUL, even when the
    // field's bytes hold none.
    void Text(char* out, int count);
    void Pad(int count) { in_.Skip(count < 0 ? 0 : static_cast<size_t>(count)); }

  private:
    ByteReader in_;
};
