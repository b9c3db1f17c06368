// Reading text lines of the mission files.
#include "offline/mission/text_lines.h"

namespace {

// The next character as a text-mode read sees it: CR LF is one LF.
char NextChar(ByteReader& r) {
    const char c = static_cast<char>(r.U8());
    if (c == '\r' && r.Has(1) && r.Here()[0] == '\n') return static_cast<char>(r.U8());
    return c;
}

bool NextIsNewline(const ByteReader& r) {
    if (!r.Has(1)) return false;
    if (r.Here()[0] == '\n') return true;
    return r.Here()[0] == '\r' && r.Has(2) && r.Here()[1] == '\n';
}

}  // namespace

TextLineResult ReadTextLine(ByteReader& r, char* out, std::size_t room, LongLines mode) {
    out[0] = 0;
    if (r.AtEnd()) return TextLineResult::End;
    std::size_t n = 0;
    while (!r.AtEnd()) {
        if (n + 1 >= room) {
            // Full. The message file's next line starts here, even when it
            // is only this line's newline (a line of exactly the room is
            // followed by an empty one).
            if (mode == LongLines::Spill) break;
            if (NextIsNewline(r)) {
                NextChar(r);
                break;
            }
            while (!r.AtEnd() && NextChar(r) != '\n') {
            }
            out[0] = 0;
            return TextLineResult::TooLong;
        }
        const char c = NextChar(r);
        if (c == '\n') break;
        out[n++] = c;  // a NUL ends the text here
    }
    out[n] = 0;
    return TextLineResult::Line;
}

void ReadTextRest(ByteReader& r, char* out, std::size_t room) {
    std::size_t n = 0;
    while (!r.AtEnd() && n + 1 < room)
        out[n++] = NextChar(r);
    out[n] = 0;
}
