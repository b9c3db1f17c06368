// SystemInfo from Linux: sysconf, /proc/cpuinfo, statvfs, uname, the host name
// and the locale variables.
#include "platform/system_info.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// Reads the number at the start of `text`, advancing it; 0 when there is none.
uint32_t ReadNumber(const char*& text) {
    uint32_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return value;
}

// The value of the first "key : value" line of /proc/cpuinfo's text whose key
// is exactly `key`, or -1.
long CpuInfoField(const char* text, const char* key) {
    size_t keyLength = std::strlen(key);
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        if (!end) end = line + std::strlen(line);
        const char* colon = static_cast<const char*>(std::memchr(line, ':', end - line));
        if (colon) {
            // Blanks between the key and the colon are cut before comparing. The length has to
            // match too, which keeps "model" from matching the "model name" line.
            const char* keyEnd = colon;
            while (keyEnd > line && (keyEnd[-1] == ' ' || keyEnd[-1] == '\t'))
                --keyEnd;
            if (static_cast<size_t>(keyEnd - line) == keyLength &&
                std::strncmp(line, key, keyLength) == 0) {
                const char* value = colon + 1;
                while (*value == ' ' || *value == '\t')
                    ++value;
                // The first line with the key decides: if its value is not a number, later
                // processors' blocks are not tried.
                if (!std::isdigit(static_cast<unsigned char>(*value))) return -1;
                return static_cast<long>(ReadNumber(value));
            }
        }
        // Steps over the newline, or stays on the final NUL, which ends the loop.
        line = *end ? end + 1 : end;
    }
    return -1;
}

uint16_t ReadProcessorRevision() {
    // The first processor's block is near the start; that is all we need.
    char text[16384];
    FILE* file = std::fopen("/proc/cpuinfo", "rb");
    if (!file) return 0;
    // One byte is held back for the NUL that the parser's string functions need, so at most 16383
    // bytes are looked at.
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    return ProcessorRevisionFromCpuInfo(text);
}

uint32_t ProcessorType() {
#if defined(__x86_64__)
    return 8664;
#elif defined(__i386__)
    return 586;
#else
    return 0;
#endif
}

}  // namespace

// All three parts are zeroed first, so an early return leaves the remaining ones 0. "6.8-rc1"
// gives 6, 8, 0: the '-' after the 8 ends the parse before the third part.
void ParseKernelRelease(const char* release, uint32_t& major, uint32_t& minor, uint32_t& patch) {
    uint32_t* parts[3] = {&major, &minor, &patch};
    for (uint32_t* part : parts)
        *part = 0;
    const char* text = release;
    for (int i = 0; i < 3; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*text))) return;
        *parts[i] = ReadNumber(text);
        if (*text != '.') return;
        ++text;
    }
}

// The character after "ja" is checked so that a longer word starting with these letters does not
// count. A null locale gives 437.
uint32_t CodePageForLocale(const char* locale) {
    // "ja", "ja_JP.UTF-8", "ja_JP@..." and the like are Japanese.
    if (locale && locale[0] == 'j' && locale[1] == 'a' &&
        (locale[2] == '\0' || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'))
        return 932;
    return 437;
}

uint16_t ProcessorRevisionFromCpuInfo(const char* text) {
    long model = CpuInfoField(text, "model");
    long stepping = CpuInfoField(text, "stepping");
    uint32_t revision = 0;
    // A missing field comes back as -1, and the test keeps its sign bits out of the result. Each
    // number is cut to 8 bits so that neither runs into the other: model 158 and stepping 10 give
    // 0x9E0A.
    if (model > 0) revision |= (static_cast<uint32_t>(model) & 0xFFu) << 8;
    if (stepping > 0) revision |= static_cast<uint32_t>(stepping) & 0xFFu;
    return static_cast<uint16_t>(revision);
}

// Each source is asked on its own, and a failed call leaves its fields at their default 0, so the
// other facts are still filled in.
SystemInfo ReadSystemInfo(const char* folder) {
    SystemInfo info;

    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    if (processors > 0) info.processorCount = static_cast<uint32_t>(processors);
    info.processorRevision = ReadProcessorRevision();
    info.processorType = ProcessorType();

    struct statvfs fileSystem;
    // f_blocks counts units of f_frsize, not of f_bsize; both are widened to 64 bits before they
    // are multiplied.
    if (statvfs(folder, &fileSystem) == 0)
        info.driveTotalBytes =
            static_cast<uint64_t>(fileSystem.f_blocks) * static_cast<uint64_t>(fileSystem.f_frsize);

    struct utsname names;
    if (uname(&names) == 0)
        ParseKernelRelease(names.release, info.osMajor, info.osMinor, info.osBuild);

    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    // Multiplied in 64 bits and then cut to 32: 6 GiB is stored as 2 GiB, and 8 GiB as 0.
    if (pages > 0 && pageSize > 0)
        info.totalPhysicalMemory =
            static_cast<uint32_t>(static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize));

    char host[256] = {};
    // The zeroed last byte keeps `host` terminated even when the name fills the rest. Longer names
    // are cut to 15 characters so that the NUL fits.
    if (gethostname(host, sizeof host - 1) == 0) {
        size_t length = strnlen(host, ComputerNameSize - 1);
        std::memcpy(info.computerName, host, length);
        info.computerName[length] = '\0';
    }

    // The locale categories in POSIX order of precedence; the first one set decides.
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset and the next one is tried. If none is
        // set, `locale` stays null.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    info.oemCodePage = CodePageForLocale(locale);
    return info;
}
