// Reading the machine facts behind the environment id.
#include "platform/system_info.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fixed strings go through the parsers for the kernel release, the locale and the CPU text, so
// those three tests give the same result on any machine. The last test reads the real machine,
// where exact values are mostly unknown, and so checks mainly that fields are filled and within
// bounds.
TEST(SystemInfo, KernelRelease) {
    struct Case {
        const char* release;
        uint32_t major, minor, patch;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.133+", 5, 15, 133}, {"4.19", 4, 19, 0}, {"", 0, 0, 0},
        {"x.1.2", 0, 0, 0},          {"3.10.0.1160", 3, 10, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that the parser writes all three outputs itself: "4.19" must set
        // patch to 0, and "" must set all three to 0.
        uint32_t major = 99, minor = 99, patch = 99;
        ParseKernelRelease(c.release, major, minor, patch);
        EXPECT_EQ(major, c.major) << c.release;
        EXPECT_EQ(minor, c.minor) << c.release;
        EXPECT_EQ(patch, c.patch) << c.release;
    }
}

TEST(SystemInfo, CodePageOfTheLocale) {
    EXPECT_EQ(CodePageForLocale("ja_JP.UTF-8"), 932u);
    EXPECT_EQ(CodePageForLocale("ja"), 932u);
    EXPECT_EQ(CodePageForLocale("ja_JP.eucJP@x"), 932u);
    EXPECT_EQ(CodePageForLocale("jam_JM"), 437u);  // another language
    EXPECT_EQ(CodePageForLocale("en_US.UTF-8"), 437u);
    EXPECT_EQ(CodePageForLocale("C"), 437u);
    EXPECT_EQ(CodePageForLocale(nullptr), 437u);
}

TEST(SystemInfo, RevisionFromCpuInfo) {
    // "model name" must not be taken for "model".
    const char* text =
        "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
        "model name\t: Some CPU 3.0GHz\nmodel\t\t: 158\nstepping\t: 10\n"
        "\nprocessor\t: 1\nmodel\t\t: 1\nstepping\t: 1\n";
    // Model goes above the low byte and stepping into it: 158 * 256 + 10 = 40458. The second
    // processor's 1 and 1 would give 257, so the first entry has to win.
    EXPECT_EQ(ProcessorRevisionFromCpuInfo(text), (158 << 8) | 10);
    EXPECT_EQ(ProcessorRevisionFromCpuInfo("processor : 0\nBogoMIPS : 50.00\n"), 0);
    // A model that is no number counts as 0, and the stepping is still read.
    EXPECT_EQ(ProcessorRevisionFromCpuInfo("model : unknown\nstepping : 3\n"), 3);
}

TEST(SystemInfo, ThisMachine) {
    SystemInfo info = ReadSystemInfo(".");
    EXPECT_GT(info.processorCount, 0u);
#if defined(__x86_64__)
    EXPECT_EQ(info.processorType, 8664u);
#endif
    EXPECT_GT(info.driveTotalBytes, 0u);
    EXPECT_GT(info.osMajor, 0u);
    EXPECT_LT(std::strlen(info.computerName), static_cast<size_t>(ComputerNameSize));
    EXPECT_EQ(ReadSystemInfo("/no/such/folder").driveTotalBytes, 0u);
}

}  // namespace
