// The compiler writes translations with the engine's kana tables: every kana
// it codes reads back as the same kana through the engine's conversion.
#include "tools/dictionary_compiler/japanese_code.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"
#include "tools/dictionary_compiler/dictionary_source_parser.h"

namespace {

std::string Sjis(std::u16string_view text) { return WideToMultiByte(kShiftJISCodePage, text); }

// The text as the engine reads a compiled translation back.
std::u16string ReadBack(const std::string& code) {
    return MultiByteToWide(kShiftJISCodePage, ej::CodeToSjis(code, false));
}

std::u16string Range(char16_t first, char16_t last) {
    std::u16string text;
    for (char16_t c = first; c <= last; ++c) text.push_back(c);
    return text;
}

TEST(JapaneseToCode, EveryKanaSurvivesCompileAndReadBack) {
    std::vector<std::u16string> words;
    // Every hiragana, alone and all in one word; the small ゃ ゅ ょ only
    // follow a kana of the i-column.
    std::u16string hiragana;
    for (char16_t c : Range(u'ぁ', u'ん')) {
        if (std::u16string_view(u"ゃゅょ").find(c) != std::u16string_view::npos) continue;
        words.emplace_back(1, c);
        hiragana.push_back(c);
    }
    words.push_back(hiragana);
    // Each contracted syllable, alone and in a word.
    for (char16_t kana : std::u16string_view(u"きぎしじちぢにひびぴみり")) {
        for (char16_t small : std::u16string_view(u"ゃゅょ")) {
            words.push_back({kana, small});
            words.push_back({u'お', kana, small, u'う'});
        }
    }
    // Small vowels and the small tsu in words.
    for (std::u16string_view word :
         {u"ふぁいる", u"うぃすきー", u"ちぇっく", u"でぃすく", u"うぉっか", u"がっこう"}) {
        words.emplace_back(word);
    }
    // Katakana stay Shift-JIS, next to coded hiragana too.
    words.push_back(Range(u'ァ', u'ヶ') + u"ー");
    words.push_back(u"ファイルを開く");
    words.push_back(u"ヴァイオリンのきょく");

    for (const std::u16string& word : words) {
        SCOPED_TRACE(Utf16ToUtf8(word));
        EXPECT_EQ(ReadBack(JapaneseToCode(Utf16ToUtf8(word))), word);
    }
}

// The code the compiler writes is the format's.
TEST(JapaneseToCode, WritesTheFormatsCode) {
    const std::pair<const char16_t*, std::u16string_view> cases[] = {
        {u"ふぁいる", u"huAiru"},
        {u"きょうと", u"kyouto"},
        {u"がっこう", u"gaQkou"},
        {u"しんぶん", u"siNbuN"},
        {u"ファイルを開く", u"ファイルwo開ku"},
        {u"ゐ", u"ゐ"},
    };
    for (auto [text, code] : cases)
        EXPECT_EQ(JapaneseToCode(Utf16ToUtf8(text)), Sjis(code)) << Utf16ToUtf8(text);
}

// Through the compiler and the compiled dictionary reader.
TEST(JapaneseToCode, TranslationReadsBackFromACompiledDictionary) {
    std::istringstream source(
        "entry\tfile\n"
        "pos\t#22\n"
        "tr\tふぁいる\n"
        "tr\tファイル\n");
    const std::vector<std::uint8_t> bytes = WriteCompiledDictionary(
        ParseDictionarySource(source, "file", SourceNames{}), ej::CompiledDictVersion::V50);
    win32::testing::TempDir dir;
    const auto path = dir / "file.sdej";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    ej::CompiledDictionaryFile file(path, ej::CompiledDictVersion::V50);
    const ej::SortedEntryRange entries = file.Lookup("file");
    ASSERT_EQ(entries.size(), 1u);
    const ej::CompiledFinePOSRecord finePOS =
        file.FinePOS(file.FinePOSAt(file.Entry(entries.at(0)), 0));
    ASSERT_EQ(finePOS.ParaphraseCount(), 2u);
    const std::string hiragana =
        file.ParaphraseText(file.Paraphrase(file.ParaphraseAt(finePOS, 0)));
    const std::string katakana =
        file.ParaphraseText(file.Paraphrase(file.ParaphraseAt(finePOS, 1)));
    EXPECT_EQ(hiragana, "huAiru");
    EXPECT_EQ(ReadBack(hiragana), u"ふぁいる");
    EXPECT_EQ(ReadBack(katakana), u"ファイル");
}

}  // namespace
