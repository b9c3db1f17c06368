// The built-in ArticleSpec rows: for every ArticleKind the model, texture,
// size, starting hit points, hit sound and debris lift of a destructible prop.
// The online program has 12 rows, the offline program 13 (its last row is the
// add-on article). A world's profile selects one of the two tables.
#pragma once

#include <cstdint>

// A row of ArticleSpec (stored as a signed 8-bit value in Article.kind).
enum ArticleKind : int8_t {
    ArticleCan = 0,
    ArticlePc = 1,
    ArticlePc2 = 2,
    ArticlePc3 = 3,
    ArticlePcW = 4,
    ArticlePc2W = 5,
    ArticlePc3W = 6,
    ArticleChair = 7,
    ArticleBox = 8,
    ArticlePcSw = 9,
    ArticlePcD = 10,
    ArticleCone = 11,
    ArticleAddon = 12,  // offline only
};

constexpr int OnlineArticleKindCount = 12;
constexpr int OfflineArticleKindCount = 13;

struct ArticleSpec {
    int8_t mesh;     // MeshSlot
    int8_t texture;  // TextureSlot
    int8_t sizeCm;   // bullet-hit radius and floor offset, hundredths of a world unit
    int8_t hp;       // starting hit points
    int8_t sound;    // SoundId played when hit
    int8_t lift;     // base upward debris speed, hundredths per frame
};

struct ArticleTable {
    const ArticleSpec* rows;
    int count;

    // Article kinds arrive from map files and peers.
    bool Has(int kind) const { return kind >= 0 && kind < count; }
};

const ArticleTable& OnlineArticleTable();
const ArticleTable& OfflineArticleTable();
