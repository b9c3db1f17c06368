// Writes block data files (.bd1) for the sample data: the exact mirror of the
// game's reader, little-endian, field by field.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/block_data.h"

// The file's bytes: the ten names (31 bytes each, zero after the name), the
// i16 block count, then the records. False, with `out` empty, for what the
// game would refuse: a count outside 0 to 160 or a name of more than 30
// characters.
bool EncodeBlockFile(const BlockFile& file, std::vector<uint8_t>& out);
// Encodes and writes; false when the file cannot be encoded or written.
bool WriteBlockFile(const char* path, const BlockFile& file);
