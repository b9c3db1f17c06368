// Reading the first bytes of a file.
#include "engine/util/file_prefix.h"

#include <cstdio>

// Sizes the buffer to the maximum, then trims it to the count actually read; an unopened file or a
// read error leaves it empty.
bool ReadFilePrefix(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bytes.resize(maxBytes);
    const std::size_t size = std::fread(bytes.data(), 1, maxBytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    bytes.resize(failed ? 0 : size);
    return !failed;
}
