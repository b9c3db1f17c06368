// SystemInfo: the facts about this machine from which its environment id is
// made, read from Linux's own sources. A fact whose source is missing is 0.
#pragma once

#include <cstdint>

constexpr int ComputerNameSize = 16;  // at most 15 characters and a NUL

struct SystemInfo {
    uint32_t processorCount = 0;
    uint16_t processorRevision = 0;  // model << 8 | stepping
    uint32_t processorType = 0;      // 8664 on x86-64, 586 on 32-bit x86
    uint64_t driveTotalBytes = 0;    // the file system of the working folder
    uint32_t osMajor = 0;            // kernel release major.minor.patch
    uint32_t osMinor = 0;
    uint32_t osBuild = 0;
    uint32_t totalPhysicalMemory = 0;  // low 32 bits of the byte count
    char computerName[ComputerNameSize] = {};
    uint32_t oemCodePage = 0;  // 932 for a Japanese locale, else 437
};

// Reads the facts; `folder` is the folder whose file system stands for drive C.
SystemInfo ReadSystemInfo(const char* folder = ".");

// Parses "major.minor.patch..." as the kernel reports its release; missing
// or non-numeric parts are 0.
void ParseKernelRelease(const char* release, uint32_t& major, uint32_t& minor, uint32_t& patch);
// The OEM code page that a locale name (as in LC_ALL, LC_CTYPE or LANG) implies.
uint32_t CodePageForLocale(const char* locale);
// Model and stepping from the text of /proc/cpuinfo, as model << 8 | stepping.
uint16_t ProcessorRevisionFromCpuInfo(const char* text);
