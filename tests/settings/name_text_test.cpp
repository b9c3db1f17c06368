// The name box's byte limit over UTF-8 text: whole characters are kept or
// refused, bytes of other encodings are kept as they are.
#include "settings/name_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(NameText, CharacterLengthsOfWellFormedAndMalformedText) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"\xC3\xA9", 2},          // é
        {"\xEA\xB0\x80", 3},      // 가
        {"\xF0\x9F\x98\x80", 4},  // outside the 16-bit range
        {"\xEA\xB0", 1},          // cut short by the end
        {"\xB0\xA1", 1},          // a CP949 syllable: not UTF-8
        {"\xC0\xAF", 1},          // overlong '/'
        {"\xED\xA0\x80", 1},      // a surrogate
        {"\xF4\x90\x80\x80", 1},  // above U+10FFFF
        {"\xFF", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameCharLength(c.text), c.length) << c.text;
}

TEST(NameText, FitKeepsWholeCharactersWithinTwentyBytes) {
    struct Case {
        const char* text;
        const char* fitted;
    } cases[] = {
        {"vavozudodo", "vavozudodo"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"가나다라마바사", "가나다라마바"},                // 21 bytes: the 7th is refused
        {"abcdefghijklmnopq가나", "abcdefghijklmnopq가"},  // exactly 20
        {"abcdefghijklmnopqrs\xC3\xA9", "abcdefghijklmnopqrs"},
        // Bytes of another encoding count one each and are kept.
        {"\xB0\xA1\xB3\xAA abc", "\xB0\xA1\xB3\xAA abc"},
    };
    for (const Case& c : cases) {
        char out[ConfigNameSize];
        std::memset(out, 'x', sizeof out);
        FitNameText(c.text, out);
        EXPECT_STREQ(out, c.fitted);
        for (std::size_t i = std::strlen(out); i < sizeof out; ++i)
            EXPECT_EQ(out[i], 0);
    }
}

TEST(NameText, EditsThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        const char* result;
        int cursor;
    } cases[] = {
        {"fits", "abc", "abcd", "abcd", 4},
        {"typed at the end of a full box", "abcdefghijklmnopqrst", "abcdefghijklmnopqrstu",
         "abcdefghijklmnopqrst", 20},
        {"three bytes into two free", "abcdefghijklmnopqr", "abcdefghijklmnopqr가",
         "abcdefghijklmnopqr", 18},
        {"two bytes into two free", "abcdefghijklmnopqr", "abcdefghijklmnopqr\xC3\xA9",
         "abcdefghijklmnopqr\xC3\xA9", 20},
        {"typed in the middle", "가나다라마바", "가나다X라마바", "가나다X라마바", 10},
        {"middle, full", "가나다라마바xy", "가나다라가마바xy", "가나다라마바xy", 12},
        // 1 + 18 + 1 bytes: six of the seven pasted syllables fit.
        {"paste keeps what fits", "ab", "a가나다라마바사b", "a가나다라마바b", 19},
        {"replacing a selection", "abcdefghijklmnopqrst", "abcde가나다라마바사qrst",
         "abcde가나다qrst", 14},
        {"deleting", "가나다라마바", "가나라마바", "가나라마바", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char out[128];
        int cursor = ApplyNameEdit(c.before, c.after, out, sizeof out);
        EXPECT_STREQ(out, c.result);
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST(NameText, ForeignTextIsShownWithReplacementsAndEditedWithinTheLimit) {
    char shown[128];
    NameDisplayText("a\xB0\xA1z\xF0\x9F\x98\x80", shown, sizeof shown);
    EXPECT_STREQ(shown, "a\xEF\xBF\xBD\xEF\xBF\xBDz\xEF\xBF\xBD");

    // Ten foreign bytes show as 30 bytes; deleting one character leaves 27,
    // cut to the whole characters that fit.
    std::string before;
    for (int i = 0; i < 10; ++i)
        before += "\xEF\xBF\xBD";
    std::string after = before.substr(3);
    char out[128];
    int cursor = ApplyNameEdit(before.c_str(), after.c_str(), out, sizeof out);
    EXPECT_EQ(std::strlen(out), 18u);
    EXPECT_LE(cursor, 18);
}

}  // namespace
