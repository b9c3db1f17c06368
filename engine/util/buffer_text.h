// Small text and buffer helpers of the lobby exchange and the replay reader:
// a character search, a percent encoder and a left shift of a byte buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// Index of the first `c` in `text`, or the text's length when there is none.
unsigned IndexOfChar(const char* text, char c);
// Every source byte as "%" and two lower-case hexadecimal digits, then a NUL.
// A destination of 3 × strlen(source) + 1 bytes holds it all; a smaller one
// receives as many whole encoded bytes as fit, still NUL-terminated.
void PercentEncodeAll(const char* source, char* destination, size_t destinationSize);
// When 0 < n < length, moves bytes n .. length-1 down to the start; otherwise
// changes nothing. Returns length - n either way.
int32_t ShiftBufferLeft(uint8_t* buffer, int32_t length, int32_t n);
