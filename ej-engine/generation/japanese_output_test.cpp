#include "ej-engine/generation/japanese_output.h"

#include <gtest/gtest.h>

#include <utility>

#include "ej-engine/generation/translation_code_length.h"
#include "ej-engine/generation/word_alignment.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/tree_test_sentence.h"
#include "platform/win32/codepage.h"

namespace ej {
namespace {

using testing::TreeTestSentence;
using testing::TreeTestWord;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const TreeTestWord kThe{"the", "ART", "C", "sono", "ADJ"};
const TreeTestWord kDog{"dog", "N", "S", "inu"};
const TreeTestWord kBarks{"barks", "VI01", "S", "hoeru", "VCr"};
const std::string kTokyoKanji = TreeTextFromUtf8("東京");
const TreeTestWord kTokyo{"Tokyo", "N", "S", kTokyoKanji};

// A sentence translated without transfer: its Japanese text (UTF-8) and the
// words each alignment record ties together, Japanese then English.
struct Output {
    std::string japanese;
    Pairs aligned;
    std::vector<WordAlignmentRecord> records;
};

WordLookupResult TokenText(const std::string& text) {
    WordLookupResult record;
    record.text = text;
    return record;
}

Output Translate(TreeTestSentence& sentence, const JapaneseOutputSettings& settings) {
    JapaneseTreeNode& root = sentence.Build(settings.showArts);
    const std::string sjis = WriteJapaneseSentence(root, sentence.session.tokenRecords, settings);
    Output out{TreeTextToUtf8(sjis), {}, BuildWordAlignment(root, sentence.session, settings)};
    for (const WordAlignmentRecord& r : out.records) {
        EXPECT_LE(r.targetStart + r.targetLength, sjis.size());
        EXPECT_LE(r.sourceStart + r.sourceLength, sentence.source.size());
        out.aligned.emplace_back(TreeTextToUtf8(sjis.substr(r.targetStart, r.targetLength)),
                                 sentence.source.substr(r.sourceStart, r.sourceLength));
    }
    return out;
}

Output Translate(const std::vector<TreeTestWord>& words, const JapaneseOutputSettings& settings) {
    TreeTestSentence sentence(words);
    return Translate(sentence, settings);
}

TEST(JapaneseOutput, EveryWordIsAlignedWithItsEnglishWords) {
    struct Case {
        std::vector<TreeTestWord> words;
        bool showArts;
        const char* japanese;
        Pairs aligned;
    };
    const Case cases[] = {
        {{kThe, kDog, kBarks}, false, "いぬほえる", {{"いぬ", "dog"}, {"ほえる", "barks"}}},
        {{kThe, kDog, kBarks},
         true,
         "そのいぬほえる",
         {{"その", "the"}, {"いぬ", "dog"}, {"ほえる", "barks"}}},
        // "sono" is left out only when it translates "the".
        {{{"this", "ART", "C", "sono", "ADJ"}, kDog, kBarks},
         false,
         "そのいぬほえる",
         {{"その", "this"}, {"いぬ", "dog"}, {"ほえる", "barks"}}},
        // Foreign words keep their blanks, but none starts the sentence; the
        // blank a word needs after it belongs to its range.
        {{{"Linux", "N", "S", "zxqUSE_SURFACE_FORM"}, kBarks},
         false,
         "Linux ほえる",
         {{"Linux ", "Linux"}, {"ほえる", "barks"}}},
        // A braced number needs no blanks; a foreign word with figures does.
        {{kDog, {"june", "N", "S", TreeTextFromUtf8("{6}月")}, {"5", "N", "S", "{5}"}, kBarks},
         false,
         "いぬ6月5ほえる",
         {{"いぬ", "dog"}, {"6月", "june"}, {"5", "5"}, {"ほえる", "barks"}}},
        {{kDog, {"bzip2", "N", "S", "{bzip2}"}, kBarks},
         false,
         "いぬ bzip2 ほえる",
         {{"いぬ", "dog"}, {"bzip2 ", "bzip2"}, {"ほえる", "barks"}}},
    };
    for (const Case& c : cases) {
        JapaneseOutputSettings settings;
        settings.showArts = c.showArts;
        const Output out = Translate(c.words, settings);
        EXPECT_EQ(out.japanese, c.japanese);
        EXPECT_EQ(out.aligned, c.aligned) << c.japanese;
    }
}

TEST(JapaneseOutput, ProperNounsFollowTheSetting) {
    struct Case {
        TreeTestWord noun;
        std::uint16_t properNouns;
        const char* japanese;
    };
    const TreeTestWord kanaOnly{"Pochi", "N", "S", "poti"};
    const TreeTestWord temporary{"Tokyo", "N", "S", kTokyoKanji, "N", kTempDictANumber};
    const Case cases[] = {
        {kTokyo, kProperNounsEnglish, "Tokyo ほえる"},
        {kTokyo, kProperNounsBoth, "東京 (Tokyo) ほえる"},
        {kTokyo, kProperNounsJapanese, "東京ほえる"},
        // Kana alone make no proper noun, nor does a word the analysis made.
        {kanaOnly, kProperNounsEnglish, "ぽちほえる"},
        {temporary, kProperNounsEnglish, "東京ほえる"},
    };
    for (const Case& c : cases) {
        JapaneseOutputSettings settings;
        settings.properNouns = c.properNouns;
        EXPECT_EQ(Translate({c.noun, kBarks}, settings).japanese, c.japanese) << c.properNouns;
    }
}

// A heading in title case capitalises every word: names in both languages
// write a proper noun there in Japanese alone, while the English setting
// keeps its English.
TEST(JapaneseOutput, TitleCaseCapitalsMarkNoNames) {
    const TreeTestWord titleBarks{"Barks", "VI01", "S", "hoeru", "VCr"};
    const TreeTestWord the{"the", "ART", "C", "sono"};
    struct Case {
        std::vector<TreeTestWord> words;
        std::uint16_t properNouns;
        const char* japanese;
    };
    const Case cases[] = {
        {{kTokyo, titleBarks}, kProperNounsBoth, "東京ほえる"},
        {{the, kTokyo, titleBarks}, kProperNounsBoth, "東京ほえる"},
        {{kTokyo, titleBarks}, kProperNounsEnglish, "Tokyo ほえる"},
        {{kTokyo, kBarks}, kProperNounsBoth, "東京 (Tokyo) ほえる"},
    };
    for (const Case& c : cases) {
        JapaneseOutputSettings settings;
        settings.properNouns = c.properNouns;
        EXPECT_EQ(Translate(c.words, settings).japanese, c.japanese) << c.properNouns;
    }
}

// Full-width letters, digits and slashes within a translation are written in
// half width, unless the style writes numbers in full width.
TEST(JapaneseOutput, FullWidthLatinInTranslationsIsWrittenInHalfWidth) {
    const TreeTestWord decimal{"decimal", "N", "S", TreeTextFromUtf8("１０進数")};
    const TreeTestWord cdrom{"disc", "N", "S", TreeTextFromUtf8("ＣＤ盤")};
    const TreeTestWord inOut{"input/output", "N", "S", TreeTextFromUtf8("入力／出力")};
    struct Case {
        TreeTestWord word;
        int digits;
        const char* japanese;
        std::uint16_t stem;  // the word's stem length, of what is written
    };
    const Case cases[] = {
        // A spelling of the English word itself keeps the word's case.
        {{"html", "N", "S", TreeTextFromUtf8("ＨＴＭＬ")}, 0, "html ほえる", 6},
        {{"page", "N", "S", TreeTextFromUtf8("ＨＴＭＬ")}, 0, "HTML ほえる", 6},
        {decimal, 0, "10進数ほえる", 8},
        {cdrom, 0, "CD盤ほえる", 6},
        {decimal, 2, "１０進数ほえる", 8},
        {inOut, 0, "入力/出力ほえる", 11},
        {inOut, 2, "入力／出力ほえる", 10},
    };
    for (const Case& c : cases) {
        JapaneseOutputSettings settings;
        settings.digitTranslation = c.digits;
        const Output out = Translate({c.word, kBarks}, settings);
        EXPECT_EQ(out.japanese, c.japanese);
        ASSERT_FALSE(out.records.empty());
        EXPECT_EQ(out.records.front().dictionaryWordLength, c.stem) << c.japanese;
    }
}

// An acronym among words in small letters is kept as it is, not spelled
// out; in a text all in capitals, or when it is no noun, it is translated.
TEST(JapaneseOutput, AcronymsAreKeptInRunningText) {
    const std::string court = TreeTextFromUtf8("国際刑事裁判所");
    const TreeTestWord icc{"ICC", "N", "S", court};
    const TreeTestWord loudBarks{"BARKS", "VI01", "S", "hoeru", "VCr"};
    const TreeTestWord loudNot{"NOT", "ADV", "C", "nai", "ADJ"};
    struct Case {
        std::vector<TreeTestWord> words;
        const char* japanese;
        std::uint16_t stem;  // the first word's stem length, of what is written
    };
    const Case cases[] = {
        {{icc, kBarks}, "ICC ほえる", 5},
        {{icc, loudBarks}, "国際刑事裁判所ほえる", 14},
        {{kDog, loudNot, kBarks}, "いぬないほえる", 3},
    };
    for (const Case& c : cases) {
        const Output out = Translate(c.words, JapaneseOutputSettings());
        EXPECT_EQ(out.japanese, c.japanese);
        ASSERT_FALSE(out.records.empty());
        EXPECT_EQ(out.records.front().dictionaryWordLength, c.stem) << c.japanese;
    }
}

TEST(JapaneseOutput, EnglishWordsEqualToTheTranslationAreNotRepeated) {
    JapaneseOutputSettings settings;
    settings.properNouns = kProperNounsBoth;
    const TreeTestWord latin{"Tokyo", "N", "S", TreeTextFromUtf8("{Tokyo}東")};
    EXPECT_EQ(Translate({latin, kBarks}, settings).japanese, "Tokyo東 (Tokyo) ほえる");
    // White space aside, the same words: nothing added.
    EXPECT_TRUE(SourceEqualsTranslation(*ParseJapaneseTree("(N (N \"{To}\") (N \"{ kyo}\"))"),
                                        {TokenText("Tokyo")}));
    EXPECT_FALSE(
        SourceEqualsTranslation(*ParseJapaneseTree("(N \"{Tokyo}東\")"), {TokenText("Tokyo")}));
}

TEST(JapaneseOutput, RecordsCarryDictionaryClassesAndStemLength) {
    TreeTestSentence sentence({kDog, {"barks", "VI01", "S", "hoeru", "VCr", kTempDictANumber}});
    const Output out = Translate(sentence, {});
    ASSERT_EQ(out.records.size(), 2u);
    const WordAlignmentRecord& dog = out.records[0];
    EXPECT_EQ(dog.dictionaryId, 1);
    EXPECT_EQ(dog.targetPOS, 11);  // class N
    EXPECT_EQ(dog.dictionaryWordLength, 3);
    EXPECT_EQ(dog.sourcePOS, static_cast<std::uint32_t>(POSTagCode(testing::CategoryNamed("N"))));
    EXPECT_EQ(dog.wordFlags, 0);
    // The analysis's own dictionary stands for no dictionary.
    EXPECT_EQ(out.records[1].dictionaryId, 30001);
    EXPECT_EQ(out.records[1].targetPOS, 37);  // class VCr

    const std::string bytes = EncodeWordAlignment(out.records);
    ASSERT_EQ(bytes.size(), 2 * kWordAlignmentRecordSize);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\0\0\4\0\0\0\3\0\1\0\x0b\0", 12));
    EXPECT_EQ(static_cast<unsigned char>(bytes[24 + 8]), 0x31);  // 30001 little-endian
    EXPECT_EQ(static_cast<unsigned char>(bytes[24 + 9]), 0x75);
}

TEST(JapaneseOutput, ALearnedTranslationIsMarkedShared) {
    TreeTestSentence sentence({kDog, kBarks});
    JapaneseTreeNode& root = sentence.Build();
    WriteJapaneseSentence(root, sentence.session.tokenRecords, {});
    // The scorer marks the leaf whose translation the learning data knows.
    const_cast<ParseNode*>(sentence.WordNode(0)->parseNode)->flags |= kNodeLearned;
    const std::vector<WordAlignmentRecord> records = BuildWordAlignment(root, sentence.session, {});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].wordFlags, kAlignedSharedParse);
    EXPECT_EQ(records[1].wordFlags, 0);
}

TEST(JapaneseOutput, NodesWithoutARangeGiveNoRecord) {
    TreeTestSentence sentence({kThe, kDog, kBarks});
    JapaneseTreeNode& root = sentence.Build(false);
    WriteJapaneseSentence(root, sentence.session.tokenRecords, {});
    // "sono" was left out: an empty target range. Without a source range the
    // dog gives none either.
    const_cast<JapaneseTreeNode*>(sentence.WordNode(1))->sourceEnd = kNoOffset;
    const std::vector<WordAlignmentRecord> records = BuildWordAlignment(root, sentence.session, {});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].sourceStart, 8);
}

TEST(TranslationCodeLength, MeasuresTheTranslationAsGenerationWritesIt) {
    struct Case {
        const char* translation;
        int widthMode;
        std::uint16_t length;
    };
    const Case cases[] = {
        {"zxqUSE_SURFACE_FORM", 0, 9},  // {Windows}
        {"123ko", 0, 5},
        {"123ko", 2, 8},       // full-width digits take two bytes each
        {"\x8f\x91k", 0, 3},   // a stem keeps its final consonant
        {"\x82\x60ko", 0, 5},  // Ａ written in half width: {A}
        {"\x82\x60ko", 2, 4},
    };
    for (const Case& c : cases) {
        TreeTestSentence sentence({{"Windows", "N", "S", c.translation}, kBarks});
        sentence.Build();
        const JapaneseTreeNode& word = *sentence.WordNode(0);
        EXPECT_EQ(TranslationCodeLength(word, *word.translation, sentence.session.tokenRecords,
                                        c.widthMode),
                  c.length)
            << c.translation << " " << c.widthMode;
    }
}

TEST(JapaneseOutput, TextChecks) {
    EXPECT_TRUE(IsLatinOnlyText("abc"));
    EXPECT_TRUE(IsLatinOnlyText("\x82\x60\x82\x4f"));  // Ａ０
    EXPECT_FALSE(IsLatinOnlyText(""));
    EXPECT_FALSE(IsLatinOnlyText("\x82\xa0"));  // あ
    EXPECT_FALSE(IsLatinOnlyText("a\x82"));
    EXPECT_FALSE(IsLatinOnlyText(kTokyoKanji));
}

}  // namespace
}  // namespace ej
