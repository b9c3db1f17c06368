// Environment id: the single-precision arithmetic on hand-made machines, the
// text form and the parser.
#include "engine/util/env_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

void PrintTo(const EnvId& id, std::ostream* out) {
    char text[EnvIdTextSize];
    FormatEnvId(id, text);
    *out << text;
}

namespace {

SystemInfo Machine(const char* name, uint32_t codePage) {
    SystemInfo info;
    size_t length = strnlen(name, ComputerNameSize - 1);
    std::memcpy(info.computerName, name, length);
    info.oemCodePage = codePage;
    return info;
}

TEST(EnvId, EmptyMachineShowsTheCodePageBit) {
    // C = 92.0f = 0x42B80000: bytes 0x42 + 0xB8 = 0xFA, modulo 128 = 0x7A.
    EnvId id;
    ComputeEnvId(Machine("", 932), id);
    EXPECT_EQ(id.bytes[2], 0x7A);
    ComputeEnvId(Machine("", 437), id);
    EXPECT_EQ(id.bytes[2], 0xFA);
    // Every other input 0: P = Q = R = S = 92.0f as well.
    EXPECT_EQ(id.bytes[0], 0xFA);
    EXPECT_EQ(id.bytes[1], 0xFA);
}

TEST(EnvId, WorkstationRoundsEveryStepToFloat) {
    // Expected bytes worked out with exact rational arithmetic, rounding each
    // product and sum to the nearest float:
    //   P = ((8 × 3.12 + 40458 × 2.31) + 8664 × 1.23) + 92 = 104231.65625
    //   Q = (0x70C06000 - 116 × 0.5) + P = 1891759872 (0x4EE183EE) -> 0xA0
    //   R = ((1234 / 200 = 6) × 9.2 + 15 × 1.3) + 5 × 0.7 + 92 = 170.2f
    //   S = 0xD6EBA2EB × 3.14 + R = 11322108928 (0x5028B66B)      -> 0x99
    //   C over "kestr\xE9ne-host0" (0xE9 counts as -23) = 1014.88f (0x447DB852)
    //     -> 0x4B, plus 128 for code page 437                         -> 0xCB
    // The memory product is one whose exact value lies so close to a float
    // midpoint that forming it in double first rounds it the other way
    // (11322107904, byte 1 = 0x98).
    SystemInfo info = Machine("kestr\xE9ne-host0", 437);
    info.processorCount = 8;
    info.processorRevision = (158 << 8) | 10;
    info.processorType = 8664;
    info.driveTotalBytes = 500107862016ull;  // high half 116, low half 0x70C06000
    info.osMajor = 5;
    info.osMinor = 15;
    info.osBuild = 1234;
    info.totalPhysicalMemory = 0xD6EBA2EBu;
    EnvId id;
    ComputeEnvId(info, id);
    EXPECT_EQ(id, (EnvId{{0xA0, 0x99, 0xCB}}));
}

TEST(EnvId, DriveHighHalfAndCodePage932) {
    // P = (1 × 3.12 + 0) + 586 × 1.23 + 92 = 815.9f; Q = (1 - 1 × 0.5) + P =
    // 816.4f (0x444C199A) -> 0x43; R = 1 × 1.3 + 6 × 0.7 + 92 = 97.5 (0x42C30000)
    // -> 0x05; empty name with code page 932 -> 0x7A.
    SystemInfo info = Machine("", 932);
    info.processorCount = 1;
    info.processorType = 586;
    info.driveTotalBytes = 0x100000001ull;
    info.osMajor = 6;
    info.osMinor = 1;
    EnvId id;
    ComputeEnvId(info, id);
    EXPECT_EQ(id, (EnvId{{0x43, 0x05, 0x7A}}));
}

TEST(EnvId, ThisMachineIsStable) {
    EnvId first, second;
    ComputeEnvId(first);
    ComputeEnvId(second);
    EXPECT_EQ(first, second);
}

TEST(EnvId, TextForm) {
    char text[EnvIdTextSize];
    FormatEnvId(EnvId{{0x0A, 0x1B, 0xFF}}, text);
    EXPECT_STREQ(text, "0A-1B-FF");
    FormatEnvId(EnvId{{0, 0, 0}}, text);
    EXPECT_STREQ(text, "00-00-00");
}

TEST(EnvId, HexDigitValue) {
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('f'), 15);
    for (char c : std::string("gG:-/@`\x80\0", 10))
        EXPECT_EQ(HexDigitValue(c), 16) << int(c);
}

TEST(EnvId, ParseIgnoresSeparatorsAndValidatesNothing) {
    struct Case {
        const char* text;
        EnvId want;
    };
    const Case cases[] = {
        {"0A-1b-FF", {{0x0A, 0x1B, 0xFF}}},
        {"0A:1B:FF", {{0x0A, 0x1B, 0xFF}}},
        // A non-digit first of a pair adds nothing; second of a pair sets bit 4.
        {"zA-1z-zz", {{0x0A, 0x10, 0x10}}},
        // Short texts end at their NUL: the missing digits read as non-digits.
        {"0A-1", {{0x0A, 0x10, 0x10}}},
        {"", {{0x10, 0x10, 0x10}}},
    };
    for (const Case& c : cases) {
        EnvId id{{1, 2, 3}};
        ParseEnvId(c.text, id);
        EXPECT_EQ(id, c.want) << c.text;
    }
}

TEST(EnvId, ParseOfAShortTextReadsNothingBeyondIt) {
    // The text sits at the very end of its buffer; a reader that looked at
    // eight characters regardless would run past it (the sanitizer build sees it).
    char* text = new char[3]{'7', 'F', '\0'};
    EnvId id;
    ParseEnvId(text, id);
    delete[] text;
    EXPECT_EQ(id, (EnvId{{0x7F, 0x10, 0x10}}));
}

}  // namespace
