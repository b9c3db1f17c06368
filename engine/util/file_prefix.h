// Reading the first bytes of a small data file in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Up to `maxBytes` bytes of the file into `bytes`. False when it cannot be
// opened or a read fails.
bool ReadFilePrefix(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes);
