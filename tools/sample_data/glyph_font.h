// The glyph font char.dds: 16 x 16 cells of white glyphs on transparent
// black. Cells 0x20-0x7E hold the printable characters; cells 0xB0-0xD2 the
// HUD's frame pieces and symbols.
#pragma once

#include <string>

bool WriteGlyphFont(const std::string& path, const std::string& ttfPath);
