// The ban list: reading and writing banlist.txt, adding and matching ids.
#include "online/ban_list.h"

#include <climits>
#include <cstdio>
#include <string>

#include "platform/file_io.h"

namespace {

// An id line is eight characters (and perhaps a CR); a longer line is no id,
// whatever it holds, and is read to its end but not kept.
constexpr int IdTextLength = EnvIdTextSize - 1;
constexpr int LineKeep = IdTextLength + 2;

// One line without its LF: at most LineKeep characters into `line`, their
// number into `length`, and whether the line had more. False at the end of
// the file when nothing more was read.
bool ReadLine(FILE* file, char (&line)[LineKeep], int& length, bool& overlong) {
    length = 0;
    overlong = false;
    int c = std::fgetc(file);
    if (c == EOF) return false;
    while (c != EOF && c != '\n') {
        if (length < LineKeep)
            line[length++] = static_cast<char>(c);
        else
            overlong = true;
        c = std::fgetc(file);
    }
    return true;
}

}  // namespace

bool ParseBanListLine(const char* text, int length, EnvId& id) {
    if (length > 0 && text[length - 1] == '\r') --length;
    if (length != IdTextLength) return false;
    for (int i = 0; i < IdTextLength; ++i) {
        const bool separator = i % 3 == 2;
        if (separator ? text[i] != '-' : HexDigitValue(text[i]) > 15) return false;
    }
    ParseEnvId(text, id);
    return true;
}

int LoadBanList(EnvIdBanList& list, const char* path) {
    list.count = 0;
    const ScopedFile file = OpenScopedFile(path, "r");
    if (!file) return 0;
    int skipped = 0;
    long long lineNumber = 0;
    char line[LineKeep];
    int length = 0;
    bool overlong = false;
    while (list.count < BanListCapacity && ReadLine(file.get(), line, length, overlong)) {
        ++lineNumber;
        // An empty line ends the list.
        if (length == 0 || (length == 1 && line[0] == '\r')) break;
        if (!overlong && ParseBanListLine(line, length, list.entries[list.count])) {
            ++list.count;
        } else {
            std::fprintf(stderr, "%s: line %lld is not an id and was ignored\n", path, lineNumber);
            if (skipped < INT_MAX) ++skipped;
        }
    }
    return skipped;
}

bool SaveBanList(const EnvIdBanList& list, const char* path) {
    const int count = list.count < BanListCapacity ? list.count : BanListCapacity;
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        char text[EnvIdTextSize];
        FormatEnvId(list.entries[i], text);
        bytes += text;
        bytes += '\n';
    }
    return WriteFileAtomically(path, bytes);
}

void AddBannedEnvId(EnvIdBanList& list, const EnvId& id) {
    if (list.count >= BanListCapacity) {
        for (int i = 1; i < BanListCapacity; ++i)
            list.entries[i - 1] = list.entries[i];
        list.count = BanListCapacity - 1;
    }
    if (list.count < 0) list.count = 0;
    list.entries[list.count] = id;
    ++list.count;
}

bool IsEnvIdBanned(const EnvIdBanList& list, const EnvId& id) {
    for (int i = 0; i < list.count && i < BanListCapacity; ++i)
        if (list.entries[i] == id) return true;
    return false;
}
