// Environment id arithmetic, its text form and parser.
#include "engine/util/env_id.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// integer × constant rounded once to float: the integer enters exactly, as an
// integer loaded into the floating-point unit does. The exact product has at
// most 56 significant bits, so it is formed in integers and rounded in one
// conversion; a double product could round twice.
float MultiplyExact(int64_t integer, float constant) {
    int exponent = 0;
    float fraction = std::frexp(constant, &exponent);  // constant = fraction × 2^exponent
    int64_t mantissa = static_cast<int64_t>(std::ldexp(fraction, 24));
    float rounded = static_cast<float>(integer * mantissa);
    return std::ldexp(rounded, exponent - 24);
}

// A sum rounded to float. Its operands are floats or 32-bit integers, whose
// exact sum a double holds (or, for two floats, whose double rounding to float
// is the single rounding), so the one rounding is the float rounding.
float Add(double a, double b) {
    return static_cast<float>(a + b);
}

// The four bytes of the float's representation, summed modulo 256.
uint8_t ByteSum(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint8_t>((bits & 0xFF) + ((bits >> 8) & 0xFF) + ((bits >> 16) & 0xFF) +
                                (bits >> 24));
}

}  // namespace

void ComputeEnvId(const SystemInfo& info, EnvId& id) {
    float p = Add(MultiplyExact(info.processorCount, 3.12f),
                  MultiplyExact(info.processorRevision, 2.31f));
    p = Add(p, MultiplyExact(info.processorType, 1.23f));
    p = Add(p, 92.0f);
    uint32_t low = static_cast<uint32_t>(info.driveTotalBytes);
    uint32_t high = static_cast<uint32_t>(info.driveTotalBytes >> 32);
    float q = Add(low, -static_cast<double>(MultiplyExact(high, 0.5f)));
    q = Add(q, p);
    id.bytes[0] = ByteSum(q);

    uint32_t buildSteps = (info.osBuild & 0xFFFFu) / 200u;
    float r = Add(MultiplyExact(buildSteps, 9.2f), MultiplyExact(info.osMinor, 1.3f));
    r = Add(r, MultiplyExact(info.osMajor, 0.7f));
    r = Add(r, 92.0f);
    float s = Add(MultiplyExact(info.totalPhysicalMemory, 3.14f), r);
    id.bytes[1] = ByteSum(s);

    float c = 92.0f;
    for (int i = 0; i < ComputerNameSize && info.computerName[i]; ++i)
        c = Add(c, MultiplyExact(static_cast<int8_t>(info.computerName[i]), 0.721f));
    id.bytes[2] = ByteSum(c) % 128;
    if (info.oemCodePage != 932) id.bytes[2] += 128;
}

void ComputeEnvId(EnvId& id) {
    ComputeEnvId(ReadSystemInfo("."), id);
}

void FormatEnvId(const EnvId& id, char out[EnvIdTextSize]) {
    std::snprintf(out, EnvIdTextSize, "%02X-%02X-%02X", id.bytes[0], id.bytes[1], id.bytes[2]);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 16;
}

void ParseEnvId(const char* text, EnvId& id) {
    // A ban-list line may be short; stop at its NUL instead of reading past it.
    char padded[8];
    size_t length = strnlen(text, sizeof padded);
    std::memset(padded, 0, sizeof padded);
    std::memcpy(padded, text, length);
    for (int i = 0; i < 3; ++i)
        id.bytes[i] = static_cast<uint8_t>((HexDigitValue(padded[3 * i]) << 4) |
                                           HexDigitValue(padded[3 * i + 1]));
}
