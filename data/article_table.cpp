// The two programs' article rows.
#include "data/article_table.h"

#include <array>

namespace {

// clang-format off
constexpr ArticleSpec OnlineRows[OnlineArticleKindCount] = {
    // mesh, texture, sizeCm, hp, sound, lift
    {37, 41, 10,  6, 10, 10},  // 0 ArticleCan
    {39, 46, 29, 60, 10,  5},  // 1 ArticlePc
    {40, 46, 29, 60, 10,  5},  // 2 ArticlePc2
    {41, 46, 29, 60, 10,  5},  // 3 ArticlePc3
    {42, 46, 29, 60, 10,  5},  // 4 ArticlePcW
    {43, 46, 29, 60, 10,  5},  // 5 ArticlePc2W
    {44, 46, 29, 60, 10,  5},  // 6 ArticlePc3W
    {45, 47, 56, 50, 12,  7},  // 7 ArticleChair
    {46, 49, 28, 30, 12,  8},  // 8 ArticleBox
    {39, 52, 29, 60, 10,  5},  // 9 ArticlePcSw
    {39, 53, 29, 60, 10,  5},  // 10 ArticlePcD
    {61, 57, 35, 30, 12,  7},  // 11 ArticleCone
};
// clang-format on

// The offline rows are the online ones with a lower-tumbling chair, a box
// that takes more hits, and the add-on article, whose size and hit points
// come from the add-on's resource file.
constexpr std::array<ArticleSpec, OfflineArticleKindCount> MakeOfflineRows() {
    std::array<ArticleSpec, OfflineArticleKindCount> rows{};
    for (int i = 0; i < OnlineArticleKindCount; ++i)
        rows[i] = OnlineRows[i];
    rows[ArticleChair].lift = 6;
    rows[ArticleBox].hp = 35;
    rows[ArticleAddon] = {62, 58, 0, 0, 14, 0};
    return rows;
}
constexpr std::array<ArticleSpec, OfflineArticleKindCount> OfflineRows = MakeOfflineRows();

const ArticleTable Online = {OnlineRows, OnlineArticleKindCount};
const ArticleTable Offline = {OfflineRows.data(), OfflineArticleKindCount};

}  // namespace

const ArticleTable& OnlineArticleTable() {
    return Online;
}

const ArticleTable& OfflineArticleTable() {
    return Offline;
}
