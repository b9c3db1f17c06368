// Little-endian field writers for the sample data's binary files, and the
// writing of a whole file in one piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutF32(std::vector<uint8_t>& out, float f);
// False when the file cannot be written completely.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
