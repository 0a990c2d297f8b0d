#include "je-engine/auxdic/transliteration.h"

#include <gtest/gtest.h>

#include "platform/win32/codepage.h"

namespace je {
namespace {

std::string euc(const char16_t* text) { return WideToMultiByte(20932, text, InvalidText::Strict); }

TEST(Transliteration, KatakanaAndEnglishWords) {
    struct Case {
        const char16_t* katakana;
        const char* english;
        int result;
    };
    const Case cases[] = {
        {u"アップル", "apple", 0},
        {u"ツリー", "tree", 0},
        {u"バス", "Bus", 0},  // capitalised: lower-cased first
        {u"コンピューター", "computer", 0},
        {u"テーブル", "table", 0},
        {u"ナイフ", "knife", 0},  // kn at the start reads N
        {u"フォト", "photo", 0},
        {u"サイエンス", "science", 0},
        {u"ボム", "bomb", 0},  // mb at the end reads M
        {u"アップル", "apples", 1},
        {u"ツリー", "three", 1},
        {u"ヵ", "ka", 1},  // no row covers it
        {u"ヒット", "hit", 0},
        {u"エー・ビー", "AB", 1},  // capitals read as themselves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(katakana_english_match(euc(c.katakana), c.english), c.result);
    }
}

TEST(Transliteration, Units) {
    const auto apple = english_units("apple");
    ASSERT_EQ(apple.size(), 3u);
    EXPECT_EQ(apple[0].letters, "a");
    EXPECT_EQ(apple[1].letters, "pp");
    EXPECT_EQ(apple[1].consonants, std::vector<std::string>{"P"});
    EXPECT_TRUE(apple[1].vowels.empty());
    EXPECT_EQ(apple[2].letters, "le");
    EXPECT_TRUE(apple[2].vowels.empty());  // the silent e

    const auto capitals = english_units("USA");
    ASSERT_EQ(capitals.size(), 3u);
    EXPECT_EQ(capitals[1].vowels, std::vector<std::string>{"S"});

    // Several words make one sequence of at most 20 units.
    EXPECT_EQ(english_units("one two").size(), 4u);
    EXPECT_EQ(english_units("banana banana banana banana banana banana banana banana").size(), 20u);

    // The silent e of "eye" has no readings: it ends the English side, so the
    // words after it are not matched.
    const auto eye = english_units("eye sight");
    ASSERT_GE(eye.size(), 2u);
    EXPECT_TRUE(eye[1].Ends());
    EXPECT_EQ(katakana_english_match(euc(u"エイ"), "eye sight"), 0);

    const auto kana = katakana_units(euc(u"ウィッシュ"));
    ASSERT_EQ(kana.size(), 2u);  // ウィ and シュ; the small ッ is dropped
    EXPECT_EQ(kana[0].vowels, std::vector<std::string>{"WI"});
    EXPECT_EQ(kana[1].vowels, (std::vector<std::string>{"SHU", "SH", "SYU"}));
    EXPECT_EQ(katakana_units(euc(u"ヵ"))[0].vowels, std::vector<std::string>{"*"});
}

}  // namespace
}  // namespace je
