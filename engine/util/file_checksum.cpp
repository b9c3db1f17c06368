// File checksums: the whole-file sum is taken in fixed chunks, so no buffer of
// the file's size is needed.
#include "engine/util/file_checksum.h"

#include <cstdio>

#include "platform/file_io.h"

namespace {

// Sums `count` bytes that start at an even or odd file position.
uint32_t AddAlternating(uint32_t sum, const uint8_t* bytes, long count, bool oddStart) {
    for (long i = 0; i < count; ++i) {
        bool odd = ((i & 1) != 0) != oddStart;
        sum = odd ? sum - bytes[i] : sum + bytes[i];
    }
    return sum;
}

long FileSize(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

// The byte at `offset`, or -1.
int ByteAt(FILE* file, long offset) {
    if (std::fseek(file, offset, SEEK_SET) != 0) return -1;
    return std::fgetc(file);
}

}  // namespace

int32_t AlternatingByteSum(const uint8_t* bytes, int32_t length) {
    if (length < 1) return 0;
    return static_cast<int32_t>(AddAlternating(0, bytes, length, false));
}

uint16_t FileChecksum(const char* path) {
    const ScopedFile file = OpenScopedFile(path, "rb");
    if (!file) return 0;
    long size = FileSize(file.get());
    if (size < 0) return 0;
    uint8_t chunk[8192];
    uint32_t sum = 0;
    long done = 0;
    while (done < size) {
        long want = size - done < static_cast<long>(sizeof chunk) ? size - done
                                                                  : static_cast<long>(sizeof chunk);
        size_t got = std::fread(chunk, 1, static_cast<size_t>(want), file.get());
        if (static_cast<long>(got) != want) return 0;  // shrank or unreadable
        sum = AddAlternating(sum, chunk, want, (done & 1) != 0);
        done += want;
    }
    return static_cast<uint16_t>(sum);
}

uint16_t FileSampleSum(const char* path) {
    const ScopedFile file = OpenScopedFile(path, "rb");
    if (!file) return 0;
    long size = FileSize(file.get());
    if (size <= 0) return 0;
    int first = ByteAt(file.get(), 0);
    int last = ByteAt(file.get(), size - 1);
    int middle = ByteAt(file.get(), size / 2);
    if (first < 0 || last < 0 || middle < 0) return 0;
    return static_cast<uint16_t>(first + last + middle);
}
