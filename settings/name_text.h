// The rules of the name box: the record holds at most 20 bytes of text, and a
// character that does not fit whole is refused rather than cut. Text is UTF-8;
// a byte that is not part of a well-formed sequence (a name written by an
// older tool in another encoding) counts as a character of its own and is
// kept as it is.
#pragma once

#include <cstddef>

#include "data/config_data.h"

constexpr int NameTextLimit = ConfigNameSize - 1;

// Length in bytes of the character at `text` (1 to 4), one for a byte that
// does not start a well-formed sequence; 0 at the terminating NUL.
int NameCharLength(const char* text);

// Copies the longest run of whole characters of `text` that fits in 20 bytes
// into `out`, NUL-terminated; the rest of `out` is zero.
void FitNameText(const char* text, char out[ConfigNameSize]);

// Applies one edit of the box: `before` is the text the box held, `after` the
// text the edit produced. When `after` is too long, the inserted part keeps
// only the whole characters that still fit and the rest of the insertion is
// refused; the result never exceeds 20 bytes. It goes to `out` (capacity
// `outSize`, at least ConfigNameSize); returns the byte offset just after the
// kept insertion, where the cursor belongs.
int ApplyNameEdit(const char* before, const char* after, char* out, std::size_t outSize);

// The text as the box shows it: every byte that is not well-formed UTF-8, and
// every character beyond the 16-bit range the font can hold, becomes U+FFFD.
void NameDisplayText(const char* text, char* out, std::size_t outSize);
