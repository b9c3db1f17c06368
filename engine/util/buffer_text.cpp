// Character search, percent encoding and buffer shift.
#include "engine/util/buffer_text.h"

#include <cstring>

// Small helpers on plain character and byte buffers. The two text functions stop at the
// terminator, so their input must have one; a search that finds nothing gives the text's length.
unsigned IndexOfChar(const char* text, char c) {
    unsigned i = 0;
    while (text[i] && text[i] != c)
        ++i;
    return i;
}

void PercentEncodeAll(const char* source, char* destination, size_t destinationSize) {
    static const char digits[] = "0123456789abcdef";
    if (destinationSize == 0) return;
    size_t out = 0;
    // Read as unsigned so that bytes above 127 give a digit index from 0 to 15.
    for (const unsigned char* in = reinterpret_cast<const unsigned char*>(source); *in; ++in) {
        // Leaves room for a whole triple and the terminator: size 7 holds two characters, and the
        // rest is dropped.
        if (out + 3 >= destinationSize) break;
        destination[out++] = '%';
        destination[out++] = digits[*in >> 4];
        destination[out++] = digits[*in & 0x0F];
    }
    destination[out] = '\0';
}

int32_t ShiftBufferLeft(uint8_t* buffer, int32_t length, int32_t n) {
    // A negative count would read before the buffer; it moves nothing.
    if (n > 0 && n < length)
        std::memmove(buffer, buffer + n, static_cast<size_t>(length) - static_cast<size_t>(n));
    return static_cast<int32_t>(static_cast<uint32_t>(length) - static_cast<uint32_t>(n));
}
