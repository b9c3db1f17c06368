// UTF-8 character boundaries and the 20-byte rule of the name box.
#include "settings/name_text.h"

#include <cstring>

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Appends `length` bytes when they fit before the terminating NUL.
bool Append(char* out, std::size_t outSize, std::size_t& used, const char* bytes,
            std::size_t length) {
    if (used + length + 1 > outSize) return false;
    std::memcpy(out + used, bytes, length);
    used += length;
    out[used] = '\0';
    return true;
}

}  // namespace

int NameCharLength(const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    unsigned char c = s[0];
    if (c == 0) return 0;
    if (c < 0x80) return 1;
    // The second byte's range depends on the lead: that rules out overlong
    // forms, surrogates and code points above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    int length = 1;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 1;
    }
    if (s[1] < low || s[1] > high) return 1;
    for (int i = 2; i < length; ++i)
        if (!IsContinuation(s[i])) return 1;
    return length;
}

void FitNameText(const char* text, char out[ConfigNameSize]) {
    std::memset(out, 0, ConfigNameSize);
    int used = 0;
    for (int length; (length = NameCharLength(text + used)) > 0; used += length) {
        if (used + length > NameTextLimit) break;
        std::memcpy(out + used, text + used, static_cast<std::size_t>(length));
    }
}

int ApplyNameEdit(const char* before, const char* after, char* out, std::size_t outSize) {
    const int lengthBefore = static_cast<int>(std::strlen(before));
    const int lengthAfter = static_cast<int>(std::strlen(after));

    // The unchanged head, ending on a character boundary of the new text.
    int prefix = 0;
    for (int length; (length = NameCharLength(after + prefix)) > 0; prefix += length) {
        if (prefix + length > lengthBefore ||
            std::memcmp(after + prefix, before + prefix, static_cast<std::size_t>(length)) != 0)
            break;
    }
    // The unchanged tail, not overlapping the head.
    int tail = 0;
    while (prefix + tail < lengthBefore && prefix + tail < lengthAfter &&
           after[lengthAfter - 1 - tail] == before[lengthBefore - 1 - tail])
        ++tail;
    // The insertion ends on the first character boundary at or after the tail.
    int insertEnd = prefix;
    while (insertEnd < lengthAfter - tail)
        insertEnd += NameCharLength(after + insertEnd);

    int room = NameTextLimit - (prefix + (lengthAfter - insertEnd));
    int kept = 0;
    for (int length; prefix + kept < insertEnd; kept += length) {
        length = NameCharLength(after + prefix + kept);
        if (kept + length > room) break;
    }

    std::size_t used = 0;
    if (outSize == 0) return 0;
    out[0] = '\0';
    Append(out, outSize, used, after, static_cast<std::size_t>(prefix));
    Append(out, outSize, used, after + prefix, static_cast<std::size_t>(kept));
    Append(out, outSize, used, after + insertEnd,
           static_cast<std::size_t>(lengthAfter - insertEnd));
    int cursor = prefix + kept;
    if (used > static_cast<std::size_t>(NameTextLimit)) {
        // Still too long without the insertion (a text shown with replacement
        // characters): keep the whole characters that fit.
        char fitted[ConfigNameSize];
        FitNameText(out, fitted);
        std::memcpy(out, fitted, ConfigNameSize);
        int length = static_cast<int>(std::strlen(out));
        if (cursor > length) cursor = length;
    }
    return cursor;
}

void NameDisplayText(const char* text, char* out, std::size_t outSize) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::size_t used = 0;
    if (outSize == 0) return;
    out[0] = '\0';
    for (int length; (length = NameCharLength(text)) > 0; text += length) {
        bool shown = length == 1 ? static_cast<unsigned char>(text[0]) < 0x80 : length < 4;
        bool fits = shown ? Append(out, outSize, used, text, static_cast<std::size_t>(length))
                          : Append(out, outSize, used, replacement, 3);
        if (!fits) return;
    }
}
