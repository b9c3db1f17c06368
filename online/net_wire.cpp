// Field readers and writers, and the fixed-point encodings.
#include "online/net_wire.h"

#include <cstring>

namespace {

// Single-precision factors: the worked numbers of the encodings (a yaw of pi
// encodes as 100 and decodes as 3.1415917) hold only in float arithmetic.
constexpr float PositionScale = 50.0f;
constexpr float PositionUnit = 0.02f;
constexpr float AngleScale = 31.830996f;
constexpr float AngleUnit = 0.031415917f;
constexpr float DropSpeedScale = 400.0f;
constexpr float DropSpeedUnit = 0.0025f;

}  // namespace

// The order of the tests matters. NaN fails both range tests and so must be caught first, and the
// range must hold before the casts, because converting an out-of-range float to an integer is
// undefined. A position of 700 scales to 35000, is stored as 32767 and decodes to about 655.34.
int16_t SaturateToInt16(float value) {
    if (value != value) return 0;
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    return static_cast<int16_t>(static_cast<int32_t>(value));  // truncates toward zero
}

int16_t EncodePosition(float value) {
    return SaturateToInt16(value * PositionScale);
}

float DecodePosition(int16_t value) {
    return static_cast<float>(value) * PositionUnit;
}

int16_t EncodeAngle(float radians) {
    return SaturateToInt16(radians * AngleScale);
}

float DecodeAngle(int16_t value) {
    return static_cast<float>(value) * AngleUnit;
}

int16_t EncodeDropSpeed(float value) {
    return SaturateToInt16(value * DropSpeedScale);
}

float DecodeDropSpeed(int16_t value) {
    return static_cast<float>(value) * DropSpeedUnit;
}

// The writer knows no buffer size, so the caller's buffer must hold the whole layout. Every other
// writer method advances through here, Bytes or Pad.
void WireWriter::U8(uint8_t v) {
    bytes[position++] = v;
}

void WireWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>(v >> 8));
}

void WireWriter::U32(uint32_t v) {
    U16(static_cast<uint16_t>(v & 0xFFFF));
    U16(static_cast<uint16_t>(v >> 16));
}

void WireWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void WireWriter::Bytes(const void* data, int count) {
    std::memcpy(bytes + position, data, static_cast<size_t>(count));
    position += count;
}

// A null text gives a field of zeros. With a count of 8, a ten-letter text keeps 7 letters and Pad
// adds the closing zero.
void WireWriter::Text(const char* text, int count) {
    int n = 0;
    if (text != nullptr) {
        while (n < count - 1 && text[n] != '\0')
            ++n;
        Bytes(text, n);
    }
    Pad(count - n);
}

// The subtraction runs in 32 bits so that it cannot wrap: -32768 with a lower of 100 stays -32768
// instead of turning positive.
void WireWriter::Angle(float radians, int lower) {
    int32_t v = EncodeAngle(radians) - lower;
    I16(static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)));
}

void WireWriter::Pad(int count) {
    std::memset(bytes + position, 0, static_cast<size_t>(count));
    position += count;
}

// The early return also keeps the terminator from being written in front of the buffer.
void WireReader::Text(char* out, int count) {
    if (count <= 0) return;
    Bytes(out, count);
    out[count - 1] = '\0';
}
