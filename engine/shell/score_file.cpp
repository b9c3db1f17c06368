// Reading and rewriting the score file.
#include "engine/shell/score_file.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/file_io.h"

namespace {

// Each line is read whole; only its first 127 characters count.
constexpr int LineKeep = 127;
// The number begins after the six-character label.
constexpr int NumberColumn = 6;

// One line without its end; false at the end of the file.
bool ReadLine(std::FILE* file, char (&line)[LineKeep + 1]) {
    int n = 0;
    int ch = std::fgetc(file);
    if (ch == EOF) return false;
    for (; ch != EOF && ch != '\n'; ch = std::fgetc(file))
        if (n < LineKeep) line[n++] = static_cast<char>(ch);
    line[n] = '\0';
    return true;
}

// A decimal integer as the C library reads it (leading blanks, an optional
// sign, digits up to the first non-digit, 0 when there are none), held to
// the 32-bit range.
int64_t ParseNumber(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r')
        ++s;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    int64_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if (v <= std::numeric_limits<int32_t>::max()) v = v * 10 + (*s - '0');
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
    return v;
}

int32_t Total(int64_t old, int16_t add) {
    int64_t v = old + add;
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

bool SaveScoreFile(const PlayerTable& players, const char* path) {
    const int32_t own = players.ownPlayerSlot;
    if (own < 0 || own >= PlayerRecordCount) return true;  // nothing to add
    const PlayerRecord& r = players.records[own];

    int64_t old[3] = {0, 0, 0};  // score, kills, deaths
    if (std::FILE* in = std::fopen(path, "r")) {
        char line[LineKeep + 1];
        for (int64_t& v : old) {
            if (!ReadLine(in, line)) break;
            int n = 0;
            while (n <= NumberColumn && line[n] != '\0')
                ++n;
            if (n > NumberColumn) v = ParseNumber(line + NumberColumn);
        }
        std::fclose(in);
    }

    const int32_t score = Total(old[0], r.score);
    const int32_t kills = Total(old[1], r.kills);
    const int32_t deaths = Total(old[2], r.deaths);
    // The ratio in single precision, like every other number of the game; a
    // player who never died shows the kill total.
    const float ratio = deaths != 0 ? static_cast<float>(kills) / static_cast<float>(deaths)
                                    : static_cast<float>(kills);
    char text[160];
    const int length = std::snprintf(text, sizeof text, "Score:%d\nKill :%d\nDeath:%d\nK/D  :%.2f",
                                     score, kills, deaths, static_cast<double>(ratio));
    if (length < 0 || length >= static_cast<int>(sizeof text) ||
        !WriteFileAtomically(path, text, static_cast<std::size_t>(length))) {
        std::fprintf(stderr, "%s could not be saved; the old totals are kept\n", path);
        return false;
    }
    return true;
}
