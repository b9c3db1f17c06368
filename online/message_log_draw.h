// The message log on the screen: its ten lines, or its newest few, each over
// a dark shadow in the glyph font, and the open command line under them. The
// screens reach it through MessageLogScreen, their ScreenLog.
#pragma once

#include "engine/assets/texture_table.h"
#include "engine/render/screens.h"
#include "online/message_log.h"
#include "platform/gfx_device.h"

constexpr uint32_t LogShadowColor = 0x8C000000u;
constexpr uint32_t CommandLineColor = 0xFFC8DCFFu;
constexpr int LogRowHeight = 18;

// The cell width of a line of `length` characters drawn from x: the rest of
// the screen's width shared out, at most 14 pixels.
float LogGlyphWidth(int x, int length);

// The ten lines oldest first at y, y + 18, ...; empty lines leave their row
// empty. The open command line follows at y + 180 as ">" and its text.
void DrawMessageLog(GfxDevice& device, const TextureTable& textures, const MessageLog& log, int x,
                    int y);
// The n newest lines (at most ten), the newest on the bottom row
// y + 18 x (n - 1) and each older one a row higher; the open command line
// one row below the bottom row.
void DrawRecentLogLines(GfxDevice& device, const TextureTable& textures, const MessageLog& log,
                        int x, int y, int n);

class MessageLogScreen final : public ScreenLog {
  public:
    MessageLogScreen(const MessageLog& log, const TextureTable& textures)
        : log_(log), textures_(textures) {}
    void DrawMessageLog(GfxDevice& device, int x, int y) override {
        ::DrawMessageLog(device, textures_, log_, x, y);
    }
    void DrawRecentLogLines(GfxDevice& device, int x, int y, int n) override {
        ::DrawRecentLogLines(device, textures_, log_, x, y, n);
    }

  private:
    const MessageLog& log_;
    const TextureTable& textures_;
};
