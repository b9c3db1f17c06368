// EnvId: the three-byte environment id of a player's machine, its text form
// "%02X-%02X-%02X" and its parser.
#pragma once

#include <cstdint>

#include "platform/system_info.h"

constexpr int EnvIdTextSize = 9;  // eight characters and a NUL

struct EnvId {
    // 0: processor and drive size; 1: system version and memory;
    // 2: computer name (bits 0-6) and code page (bit 7 set unless 932).
    uint8_t bytes[3] = {};

    bool operator==(const EnvId&) const = default;
};

// The id of the machine described by `info`. The arithmetic is that of a
// processor whose floating-point unit rounds every product and sum to single
// precision, so every build on every machine gives the same bytes.
void ComputeEnvId(const SystemInfo& info, EnvId& id);
// The id of this machine.
void ComputeEnvId(EnvId& id);

// "0A-1B-FF": each byte as two upper-case hexadecimal digits.
void FormatEnvId(const EnvId& id, char out[EnvIdTextSize]);
// 0-9 for '0'-'9', 10-15 for 'A'-'F' and 'a'-'f', 16 for anything else.
int HexDigitValue(char c);
// Reads the digit pairs at positions 0-1, 3-4 and 6-7; the separators are not
// examined and nothing is validated. A text shorter than eight characters is
// read as if padded with non-digits (never past its end).
void ParseEnvId(const char* text, EnvId& id);
