// The 2D draws of a recording device read back as what a person would see:
// glyph texts (runs of glyph quads in the font texture, one colour, one row,
// cell after cell), rectangles and lines, in drawing order; and a ScreenLog
// that records what the screens ask of the message log.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/screens.h"
#include "tests/engine/recording_device.h"

struct DrawnItem {
    enum Kind { Text, Rect, Line } kind;
    float x1, y1, x2, y2;  // a text: its first cell's top left, then its cell size
    uint32_t colour;
    const GfxTexture* texture = nullptr;  // rectangles
    std::string text;
};

struct DrawnScreen {
    std::vector<DrawnItem> items;
    int otherDraws = 0;  // draws outside the ScreenVertex format

    // The texts with this content, in drawing order.
    std::vector<const DrawnItem*> Texts(const std::string& text) const {
        std::vector<const DrawnItem*> found;
        for (const DrawnItem& i : items)
            if (i.kind == DrawnItem::Text && i.text == text) found.push_back(&i);
        return found;
    }
    bool HasText(const std::string& text) const { return !Texts(text).empty(); }
    // The one text with this content in this colour, or null.
    const DrawnItem* Text(const std::string& text, uint32_t colour) const {
        for (const DrawnItem* i : Texts(text))
            if (i->colour == colour) return i;
        return nullptr;
    }
    std::vector<std::string> AllTexts() const {
        std::vector<std::string> out;
        for (const DrawnItem& i : items)
            if (i.kind == DrawnItem::Text) out.push_back(i.text);
        return out;
    }
    int Count(DrawnItem::Kind kind) const {
        int n = 0;
        for (const DrawnItem& i : items)
            n += i.kind == kind;
        return n;
    }
    // Index of the first rectangle with these corners and colour, or -1.
    int RectIndex(float x1, float y1, float x2, float y2, uint32_t colour) const {
        for (size_t k = 0; k < items.size(); ++k) {
            const DrawnItem& i = items[k];
            if (i.kind == DrawnItem::Rect && i.x1 == x1 && i.y1 == y1 && i.x2 == x2 && i.y2 == y2 &&
                i.colour == colour)
                return static_cast<int>(k);
        }
        return -1;
    }
    bool HasRect(float x1, float y1, float x2, float y2, uint32_t colour) const {
        return RectIndex(x1, y1, x2, y2, colour) >= 0;
    }
    bool HasLine(float x1, float y1, float x2, float y2, uint32_t colour) const {
        for (const DrawnItem& i : items)
            if (i.kind == DrawnItem::Line && i.x1 == x1 && i.y1 == y1 && i.x2 == x2 && i.y2 == y2 &&
                i.colour == colour)
                return true;
        return false;
    }
};

inline DrawnScreen ReadDrawnScreen(const std::vector<RecordedDraw>& draws, const GfxTexture* font) {
    DrawnScreen s;
    for (const RecordedDraw& d : draws) {
        if (d.screen.empty()) {
            ++s.otherDraws;
            continue;
        }
        const std::vector<ScreenVertex>& v = d.screen;
        if (d.type == PrimitiveLineStrip && v.size() == 2) {
            s.items.push_back(
                {DrawnItem::Line, v[0].x, v[0].y, v[1].x, v[1].y, v[0].color, nullptr, {}});
            continue;
        }
        if (v.size() != 4) continue;
        const float x1 = v[3].x, y1 = v[3].y, x2 = v[1].x, y2 = v[1].y;
        if (d.texture != font || !font) {
            s.items.push_back({DrawnItem::Rect, x1, y1, x2, y2, v[0].color, d.texture, {}});
            continue;
        }
        const char c = static_cast<char>(static_cast<int>(std::floor(v[3].u * 16)) +
                                         16 * static_cast<int>(std::floor(v[3].v * 16)));
        const float w = x2 - x1, h = y2 - y1;
        DrawnItem* last = s.items.empty() ? nullptr : &s.items.back();
        if (last && last->kind == DrawnItem::Text && last->colour == v[0].color && last->y1 == y1 &&
            std::fabs(last->x2 - w) < 0.01f && std::fabs(last->y2 - h) < 0.01f &&
            std::fabs(last->x1 + w * static_cast<float>(last->text.size()) - x1) < 0.01f) {
            last->text += c;
        } else {
            s.items.push_back({DrawnItem::Text, x1, y1, w, h, v[0].color, font, std::string(1, c)});
        }
    }
    return s;
}

struct RecordingScreenLog final : ScreenLog {
    std::vector<std::string> calls;
    void DrawMessageLog(GfxDevice&, int x, int y) override {
        calls.push_back("DrawMessageLog " + std::to_string(x) + " " + std::to_string(y));
    }
    void DrawRecentLogLines(GfxDevice&, int x, int y, int n) override {
        calls.push_back("DrawRecentLogLines " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(n));
    }
};
