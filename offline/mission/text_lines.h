// The one line reader of the mission's text files (.msg, .mif and the add-on
// resource file), over the bounded byte cursor: lines end in LF or CR LF (the
// CR is dropped, as a text-mode read drops it), a line is taken into a field
// of fixed room, and what does not fit is either the next line's start (the
// message file's rule) or a refusal of the field (the add-on files' rule).
#pragma once

#include <cstddef>

#include "platform/byte_reader.h"

enum class TextLineResult {
    Line,     // a line (possibly empty), its newline removed
    End,      // nothing left to read
    TooLong,  // the line does not fit the field (RefuseLong only)
};

enum class LongLines {
    Spill,       // the rest of an over-long line becomes the next line
    RefuseLong,  // an over-long line is refused and skipped to its end
};

// Reads one line into `out` (room `room`, at least 1, always NUL-ended) of at
// most room - 1 characters. A NUL byte inside a line ends the text there but
// not the line.
TextLineResult ReadTextLine(ByteReader& reader, char* out, std::size_t room, LongLines mode);

// The rest of the input as text into `out` (room `room`): CR LF becomes LF,
// newlines are kept, at most room - 1 characters, a NUL byte ends it.
void ReadTextRest(ByteReader& reader, char* out, std::size_t room);
