// Writer of block data files (.bd1): ten texture names of 31 bytes, an i16
// block count and 316-byte block records, all little-endian.
#pragma once

#include <string>

#include "tools/sample_data/map_kit.h"

// False when the layout does not fit the format (more than ten names, a name
// over 30 characters, more than 160 blocks) or the file cannot be written.
bool WriteBlockData(const std::string& path, const MapLayout& layout);
