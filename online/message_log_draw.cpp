// Drawing the log's lines and the command line.
#include "online/message_log_draw.h"

#include <cstdio>
#include <cstring>

#include "engine/render/screen_draw.h"

namespace {

// Puts the log on the screen as rows of glyphs. Both public drawing functions find their slots
// from log.next through RingIndex and pass them to DrawRingLine, then draw the command line below.
// Every text ends in DrawLogText, which draws it twice, the shadow one pixel right and down first,
// so that the coloured text lies on top. The log itself is only read.
void DrawLogText(GfxDevice& device, const TextureTable& textures, const char* text, int length,
                 int x, int y, uint32_t colour) {
    const float w = LogGlyphWidth(x, length);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    DrawGlyphText(device, textures, text, TexFont, fx + 1, fy + 1, w, LogRowHeight, LogShadowColor);
    DrawGlyphText(device, textures, text, TexFont, fx, fy, w, LogRowHeight, colour);
}

void DrawRingLine(GfxDevice& device, const TextureTable& textures, const MessageLog& log, int index,
                  int x, int y) {
    const int length = log.lengths[index];
    if (length <= 0) return;
    DrawLogText(device, textures, log.lines[index], length, x, y, log.colours[index]);
}

void DrawCommandLine(GfxDevice& device, const TextureTable& textures, const MessageLog& log, int x,
                     int y) {
    if (!log.commandOpen) return;
    // Two bytes more than the 99 characters: the ">" and the terminator.
    char text[MessageLogLineChars + 2];
    const int length =
        std::snprintf(text, sizeof text, ">%.*s", MessageLogLineChars, log.commandLine);
    DrawLogText(device, textures, text, length, x, y, CommandLineColor);
}

// The ring index `offset` lines after `next`, in 0 to 9.
int RingIndex(const MessageLog& log, int offset) {
    // The remainder keeps the sign in C++: next 0 and offset -1 give -1, which becomes slot 9.
    const int i = (log.next + offset) % MessageLogLines;
    return i < 0 ? i + MessageLogLines : i;
}

}  // namespace

float LogGlyphWidth(int x, int length) {
    if (length <= 0) return 14.0f;
    // From x = 10, 63 characters get 630 / 63 = 10 pixels each; 20 characters would get 31.5 and
    // are held to 14.
    const float w = static_cast<float>(640 - x) / static_cast<float>(length);
    return w < 14.0f ? w : 14.0f;
}

void DrawMessageLog(GfxDevice& device, const TextureTable& textures, const MessageLog& log, int x,
                    int y) {
    for (int i = 0; i < MessageLogLines; ++i)
        DrawRingLine(device, textures, log, RingIndex(log, i), x, y + LogRowHeight * i);
    DrawCommandLine(device, textures, log, x, y + LogRowHeight * MessageLogLines);
}

void DrawRecentLogLines(GfxDevice& device, const TextureTable& textures, const MessageLog& log,
                        int x, int y, int n) {
    if (n > MessageLogLines) n = MessageLogLines;
    // With n = 3 the newest line is at y + 36 and the third newest at y; with n = 0 only the
    // command line is drawn, at y.
    const int bottom = y + LogRowHeight * (n - 1);
    for (int i = 0; i < n; ++i)
        DrawRingLine(device, textures, log, RingIndex(log, -1 - i), x, bottom - LogRowHeight * i);
    DrawCommandLine(device, textures, log, x, bottom + LogRowHeight);
}
