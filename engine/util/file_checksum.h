// Checksums of data files that peers compare to make sure they play the same
// map: the alternating byte sum over a whole file and the sum of three bytes.
#pragma once

#include <cstdint>

// Bytes at even positions minus bytes at odd positions (unsigned bytes);
// 0 when length is below 1.
int32_t AlternatingByteSum(const uint8_t* bytes, int32_t length);
// Low 16 bits of AlternatingByteSum over the whole file; 0 when the file
// cannot be opened or read whole.
uint16_t FileChecksum(const char* path);
// First byte + last byte + the byte at offset size / 2; 0 when the file
// cannot be opened or read, and for an empty file.
uint16_t FileSampleSum(const char* path);
