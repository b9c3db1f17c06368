// The two programs' article rows.
#include "data/article_table.h"

namespace {

// clang-format off
const ArticleSpec OnlineRows[OnlineArticleKindCount] = {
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

// The chair tumbles a little lower and the box takes more hits; the add-on
// article's size and hit points come from the add-on's resource file.
const ArticleSpec OfflineRows[OfflineArticleKindCount] = {
    // mesh, texture, sizeCm, hp, sound, lift
    {37, 41, 10,  6, 10, 10},  // 0 ArticleCan
    {39, 46, 29, 60, 10,  5},  // 1 ArticlePc
    {40, 46, 29, 60, 10,  5},  // 2 ArticlePc2
    {41, 46, 29, 60, 10,  5},  // 3 ArticlePc3
    {42, 46, 29, 60, 10,  5},  // 4 ArticlePcW
    {43, 46, 29, 60, 10,  5},  // 5 ArticlePc2W
    {44, 46, 29, 60, 10,  5},  // 6 ArticlePc3W
    {45, 47, 56, 50, 12,  6},  // 7 ArticleChair
    {46, 49, 28, 35, 12,  8},  // 8 ArticleBox
    {39, 52, 29, 60, 10,  5},  // 9 ArticlePcSw
    {39, 53, 29, 60, 10,  5},  // 10 ArticlePcD
    {61, 57, 35, 30, 12,  7},  // 11 ArticleCone
    {62, 58,  0,  0, 14,  0},  // 12 ArticleAddon
};
// clang-format on

const ArticleTable Online = {OnlineRows, OnlineArticleKindCount};
const ArticleTable Offline = {OfflineRows, OfflineArticleKindCount};

}  // namespace

const ArticleTable& OnlineArticleTable() {
    return Online;
}

const ArticleTable& OfflineArticleTable() {
    return Offline;
}
