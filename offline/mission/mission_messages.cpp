// The mission's message lines.
#include "offline/mission/mission_messages.h"

#include <vector>

#include "engine/util/file_prefix.h"
#include "offline/mission/text_lines.h"

namespace {

// Sixteen full lines with CR LF ends and room to spare; the rest of a larger
// file is never read.
constexpr std::size_t MaxMessageFileRead = 4096;

}  // namespace

void DecodeMissionMessages(const uint8_t* bytes, std::size_t size, MissionMessages& m) {
    m = MissionMessages{};
    ByteReader reader(bytes, size);
    for (auto& line : m.lines)
        if (ReadTextLine(reader, line, sizeof line, LongLines::Spill) == TextLineResult::End) break;
}

void LoadMissionMessages(MissionMessages& m, const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadFilePrefix(path, MaxMessageFileRead, bytes)) bytes.clear();
    DecodeMissionMessages(bytes.data(), bytes.size(), m);
}

void ShowMissionMessage(MissionMessages& m, int line) {
    if (line < 0 || line >= MissionMessageLineCount) return;
    m.index = line;
    m.frames = 0;
}

void TickMissionMessage(MissionMessages& m) {
    if (m.index == -1) return;
    m.frames += 1;
    if (m.frames >= MissionMessageFramesShown) m.index = -1;
}

const char* MissionMessageOnShow(const MissionMessages& m, int32_t& frames) {
    frames = m.frames;
    if (m.index < 0 || m.index >= MissionMessageLineCount) return nullptr;
    return m.lines[m.index];
}
