// list.dat and data/rwt.dat.
#include "online/lobby_files.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/byte_reader.h"
#include "platform/file_io.h"

namespace {

// list.dat lines are read 512 bytes at a time: a line longer than that is
// not a server line.
constexpr int32_t ListLineSize = 512;
// More than ten lines of that size is not a list this program wrote.
constexpr size_t ListFileReadMax = 16 * 1024;

// A file that cannot be opened gives 0 bytes, just as an empty one does, so the loaders need no
// separate case for it.
size_t ReadUpTo(const char* path, uint8_t* bytes, size_t size) {
    const ScopedFile file = OpenScopedFile(path, "rb");
    if (!file) return 0;
    return std::fread(bytes, 1, size, file.get());
}

}  // namespace

// The fields are joined without escaping: SplitLobbyServerLine cuts at the first two '&', so a
// text that holds '&' still loads whole.
bool SaveServerList(const char* path, const LobbyServerEntry* servers, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count && i < LobbyServerMax; ++i) {
        text += servers[i].address;
        text += '&';
        text += servers[i].port;
        text += '&';
        text += servers[i].text;
        text += '\n';
    }
    return WriteFileAtomically(path, text);
}

// `servers` needs room for LobbyServerMax entries. A last line without its LF is still taken.
int32_t LoadServerList(const char* path, LobbyServerEntry* servers) {
    auto bytes = std::make_unique<uint8_t[]>(ListFileReadMax);
    const size_t size = ReadUpTo(path, bytes.get(), ListFileReadMax);
    ByteReader reader(bytes.get(), size);
    int32_t count = 0;
    char line[ListLineSize];
    while (count < LobbyServerMax && !reader.AtEnd()) {
        int32_t length = 0;
        bool overlong = false;
        while (!reader.AtEnd()) {
            const char c = static_cast<char>(reader.U8());
            if (c == '\n') break;
            // Characters past 511 are read and dropped, so the next line still starts after the
            // LF: of 600 characters, 511 are kept, 89 dropped and the line skipped.
            if (length < ListLineSize - 1)
                line[length++] = c;
            else
                overlong = true;
        }
        if (length == 0 && !overlong) break;  // an empty line ends the list
        if (overlong) continue;
        // A refused line leaves the slot untouched and count as it was, so the next line reuses
        // it.
        if (SplitLobbyServerLine(line, length, servers[count]) == LobbyLineSplit::Ok) ++count;
    }
    return count;
}

bool SaveLobbyWait(const char* path, int32_t wait) {
    // The shifts work on the unsigned value, low byte first whatever the machine's own order: 290
    // is written as 22 01 00 00 in hex.
    const uint32_t v = static_cast<uint32_t>(wait);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return WriteFileAtomically(path, bytes, sizeof bytes);
}

int32_t LoadLobbyWait(const char* path) {
    uint8_t bytes[4];
    const size_t size = ReadUpTo(path, bytes, sizeof bytes);
    ByteReader reader(bytes, size);
    const int32_t wait = reader.I32();
    // Checked before wait is used, because a short file leaves the rest of `bytes` unset.
    if (!reader.Ok()) return LobbyWaitWhenMissing;
    return wait < 0 ? 0 : wait > LobbyWaitMax ? LobbyWaitMax : wait;
}
