// Saving a whole file so that a crash, a kill or a full disk never leaves it
// half written: the bytes go to a temporary file in the same folder, which
// is flushed to the disk and then renamed over the old one. And a C file
// handle that closes itself, for the readers.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// Null when the open failed; closed on every way out of the reader.
using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;

inline ScopedFile OpenScopedFile(const char* path, const char* mode) {
    return ScopedFile(std::fopen(path, mode));
}

// True once the new file has replaced the old one. On false the old file is
// untouched and no temporary file is left behind.
bool WriteFileAtomically(const char* path, const void* bytes, std::size_t size);
inline bool WriteFileAtomically(const char* path, const std::string& text) {
    return WriteFileAtomically(path, text.data(), text.size());
}
