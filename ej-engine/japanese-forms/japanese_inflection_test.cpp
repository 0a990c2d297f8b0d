#include "ej-engine/japanese-forms/japanese_inflection.h"

#include <gtest/gtest.h>

#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

std::string Sjis(const char* utf8) { return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}

// A consonant at the end of an ending waits for more text (させてお|く); the
// round trip gives it some.
std::string TrailingFor(std::string_view ending) {
    return !ending.empty() &&
                   std::string_view("kgsztdnhbpmrwy").find(ending.back()) != std::string_view::npos
               ? "u"
               : "";
}

struct Generated {
    std::string text;
    TargetWordRecord record;
};

// A dictionary translation in a form, as the alternative-word list makes it.
Generated Generate(const std::string& translation, const ConjugationTable& table, int row, int form,
                   const std::string& trailing = "") {
    const auto classCode = static_cast<std::uint16_t>(table.ClassCode(row));
    CopulaMemory copula;
    const SynthesizedWord word =
        SynthesizeInflectedWord(translation, table, row, form, trailing, classCode, copula);
    TargetWordRecord record;
    record.targetPOS = static_cast<std::uint16_t>(classCode | table.Entry(row, form).Features());
    record.dictionaryWordLength = static_cast<std::uint16_t>(translation.size());
    return {word.text, record};
}

// Every form of every class that has a code, generated from a stem and read
// back: the same form, the dictionary form and the text that followed.
TEST(JapaneseInflection, EveryClassAndFormIsAnalysedBackToItsBaseAndForm) {
    const struct {
        int tableNumber;
        ClassKind kind;
    } tables[] = {{kVerbTable, kVerbKind}, {kAdjectivalTable, kAdjectivalKind}};
    const char* stems[] = {"試", "ため", "テスト"};
    int checked = 0;
    for (const auto& [tableNumber, kind] : tables) {
        const ConjugationTable& table = *ConjugationTableOf(tableNumber);
        for (int row = 0; row < table.ClassCount(); ++row) {
            if (table.ClassCode(row) == 0) continue;
            for (const char* stem : stems) {
                const std::string translation =
                    SjisToCode(Sjis(stem), true) + table.Entry(row, 0).stemEnd;
                // The code keeps no katakana: the translation comes out in hiragana.
                const std::string expectedBase =
                    CodeToSjis(translation + "-" + *table.Entry(row, 0).ending, false);
                for (int form = 0; form < table.FormCount(); ++form) {
                    const ConjugationEntry& entry = table.Entry(row, form);
                    if (!entry.ending) continue;
                    const std::string trailing = TrailingFor(*entry.ending);
                    const Generated generated = Generate(translation, table, row, form, trailing);
                    SCOPED_TRACE(std::string(table.ClassName(row)) + " " +
                                 std::string(table.FormName(form)) + " " + Utf8(generated.text));
                    std::string base, trailingOut;
                    CopulaMemory copula;
                    EXPECT_EQ(AnalyzeInflectedWord(base, trailingOut, generated.text,
                                                   generated.record, kind, copula),
                              form);
                    EXPECT_EQ(Utf8(base), Utf8(expectedBase));
                    EXPECT_EQ(trailingOut, trailing);
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TargetWordRecord Record(int classCode, std::uint16_t stemLength, std::uint16_t features = 0) {
    TargetWordRecord record;
    record.targetPOS = static_cast<std::uint16_t>(classCode | features);
    record.dictionaryWordLength = stemLength;
    return record;
}

struct Analysis {
    int form;
    std::string base, trailing;
};
Analysis Analyse(const char* word, const TargetWordRecord& record, ClassKind kind) {
    Analysis analysis;
    CopulaMemory copula;
    analysis.form =
        AnalyzeInflectedWord(analysis.base, analysis.trailing, Sjis(word), record, kind, copula);
    analysis.base = Utf8(analysis.base);
    return analysis;
}

int FormOf(int tableNumber, const char* name) {
    return ConjugationTableOf(tableNumber)->FormNumber(name);
}

TEST(JapaneseInflection, AnalysisOfWordsAsSentencesHoldThem) {
    struct Case {
        const char* word;
        int classCode;
        std::uint16_t stemLength, features;
        ClassKind kind;
        const char* form;  // nullptr: none
        const char* base;
        const char* trailing;
    };
    const Case cases[] = {
        // A w-row verb whose kana lost the "w" before a vowel.
        {"かう", 40, 3, 0, kVerbKind, "Present", "かう", ""},
        {"かいます", 40, 3, 0, kVerbKind, "Polite", "かう", "su"},
        {"買いました", 40, 3, 0, kVerbKind, "Polite", "買う", "sita"},
        // Kanji and katakana of the stem stay as the word wrote them.
        {"書かなかった", 34, 3, 0, kVerbKind, "Neg", "書く", "kaQta"},
        {"ファイルした", 44, 8, 0, kVerbKind, "Past", "ファイルする", ""},
        // Equal endings: the entry whose features the word has wins, and one
        // whose features it lacks is never considered.
        {"高い", 101, 2, kIPFeature, kAdjectivalKind, "Present-IP", "高い", ""},
        {"高い", 101, 2, 0, kAdjectivalKind, "Present", "高い", ""},
        {"高い", 101, 2, kAttributiveFeature, kAdjectivalKind, "Attributive", "高い", ""},
        // The copula of class 37 read through its table spelling.
        {"じゃない", 37, 4, 0, kVerbKind, "Neg", "である", "i"},
        // Unusable input gives the word itself.
        {"書く", 34, kUnknownStemLength, 0, kVerbKind, nullptr, "書く", ""},
        {"書く", 34, 9, 0, kVerbKind, nullptr, "書く", ""},
        {"書く", 99, 3, 0, kVerbKind, nullptr, "書く", ""},
        {"書く", 34, 3, 0, kNounKind, nullptr, "書く", ""},
        {"書け", 34, 3, 0, kAdjectivalKind, nullptr, "書け", ""},
        // An empty word still finds the empty ending of a form.
        {"", 141, 0, 0, kAdjectivalKind, "Gerund", "ている", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ConjugationTable& table =
            *ConjugationTableOfKind(c.kind == kAdjectivalKind ? kAdjectivalKind : kVerbKind);
        const Analysis analysis =
            Analyse(c.word, Record(c.classCode, c.stemLength, c.features), c.kind);
        EXPECT_EQ(analysis.form, c.form ? table.FormNumber(c.form) : -1);
        EXPECT_EQ(analysis.base, c.base);
        EXPECT_EQ(analysis.trailing, c.trailing);
    }
}

TEST(JapaneseInflection, APreferredEntryWithItsStemEndBeatsALongerPlainEnding) {
    ConjugationEntry plain{"r", "anaiyou", kMoreTextMayFollow};
    ConjugationEntry preferred{"ra", "na", kMoreTextMayFollow | kPreferredEntry};
    ConjugationMatch best;
    const std::string stem = "hasira", ending = "naiyouni";
    EXPECT_FALSE(
        MatchConjugationEntry(plain, 0, stem, ending, best));  // "naiyouni" does not start so
    plain.ending = "naiyou";
    EXPECT_TRUE(MatchConjugationEntry(plain, 0, stem, ending, best));
    EXPECT_TRUE(MatchConjugationEntry(preferred, 0, stem, ending, best));
    EXPECT_TRUE(best.preferred);
    // A preferred best yields only to a preferred entry.
    ConjugationEntry longer{"", "naiyouni", kMoreTextMayFollow};
    EXPECT_FALSE(MatchConjugationEntry(longer, 0, stem, ending, best));
    // Without its stem end a preferred entry is a plain one.
    ConjugationMatch other;
    EXPECT_TRUE(MatchConjugationEntry(plain, 0, "hasir", ending, other));
    EXPECT_FALSE(MatchConjugationEntry(preferred, 0, "hasir", ending, other));

    // In the table: the preferred negative of an r-row word whose stem
    // already ends in the a of the negative base.
    const Analysis analysis = Analyse("走らない", Record(152, 4), kAdjectivalKind);
    EXPECT_EQ(analysis.form, FormOf(kAdjectivalTable, "Neg"));
    EXPECT_EQ(analysis.base, "走る");
}

TEST(JapaneseInflection, TheStemEndOfASynthesisFollowsTheStem) {
    struct Case {
        const char* word;
        const char* baseStemEnd;
        std::size_t position, skip;
        bool mismatch;
    };
    const Case cases[] = {
        {"書k", "k", 2, 0, false},
        {"勉強su", "su", 4, 0, false},
        {"かk", "k", 2, 0, false},
        // The last double-byte characters stand for the first letters of
        // the base stem end: the new one goes right after them, also when
        // the stem has several characters.
        {"為", "su", 2, 2, false},  // shorter than the stem end
        {"勉強", "su", 4, 1, false},
        {"お勉強", "su", 6, 1, false},
        {"a勉強", "su", 5, 1, false},
        // A stem wholly in kanji that does not end with the stem end.
        {"来", "u", 2, 1, true},
        {"書", "ku", 2, 2, false},
        {"書kk", "u", 4, 1, true},
        {"k", "su", 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::string word = Sjis(c.word);
        const StemEndPlacement placement = SynthesisStemEndPosition(word, c.baseStemEnd);
        EXPECT_EQ(placement.position, c.position);
        EXPECT_EQ(placement.skip, c.skip);
        EXPECT_LE(placement.position, word.size());
        EXPECT_EQ(!placement.mismatch.empty(), c.mismatch) << placement.mismatch;
    }
    const StemEndPlacement placement = SynthesisStemEndPosition("kau", "su");
    EXPECT_EQ(placement.mismatch, "In synthesis, word kau should end with su but ends with au");
    EXPECT_EQ(placement.briefMismatch, "kau, su, au");

    // 来 stands for the whole stem end of a ku verb.
    const ConjugationTable& verbs = *ConjugationTableOf(kVerbTable);
    const int vku = *verbs.RowOfClass(43);
    CopulaMemory copula;
    const SynthesizedWord past =
        SynthesizeInflectedWord(Sjis("来"), verbs, vku, FormOf(kVerbTable, "Past"), "", 43, copula);
    EXPECT_EQ(Utf8(past.text), "来た");
    EXPECT_NE(past.mismatch, "");
    // A multi-character kanji stem keeps every kanji.
    const int vsu = *verbs.RowOfClass(44);
    EXPECT_EQ(Utf8(SynthesizeInflectedWord(Sjis("勉強"), verbs, vsu, FormOf(kVerbTable, "Neg"), "i",
                                           44, copula)
                       .text),
              "勉強いない");
}

TEST(JapaneseInflection, AChosenAlternativeTakesTheFormOfTheCurrentWord) {
    const std::uint16_t vck = 34;
    const TargetWordRecord current = [&] {
        TargetWordRecord record = Record(vck, 3);
        record.dictionaryId = 5;
        record.sourcePOS = 77;
        return record;
    }();
    AlternativeWordForms forms;
    forms.currentWordForms.push_back({Sjis("書かなかった"), "kaQta",
                                      static_cast<std::int16_t>(FormOf(kVerbTable, "Neg")),
                                      current.targetPOS, current.dictionaryWordLength});
    AlternativeTranslation alternative{"kak", 34, 12, 20000};
    CopulaMemory copula;

    InflectedAlternative result =
        InflectAlternative(Sjis("書かなかった"), current, forms, &alternative, copula);
    ASSERT_TRUE(result.text);
    EXPECT_EQ(Utf8(*result.text), "かかなかった");
    EXPECT_EQ(result.record.dictionaryId, 20000);
    EXPECT_EQ(result.record.targetPOS, vck);
    EXPECT_EQ(result.record.dictionaryWordLength, 3);
    EXPECT_EQ(result.record.sourcePOS, 12u);

    // A word that is not among the analysed ones: the dictionary spelling.
    result = InflectAlternative(Sjis("書く"), current, forms, &alternative, copula);
    EXPECT_EQ(Utf8(*result.text), "かk");
    // The session's temporary dictionaries.
    alternative.dictionaryNumber = 30003;
    EXPECT_EQ(
        InflectAlternative(Sjis("書く"), current, forms, &alternative, copula).record.dictionaryId,
        kNoDictionaryEntry);
    alternative.dictionaryNumber = 30002;
    EXPECT_EQ(
        InflectAlternative(Sjis("書く"), current, forms, &alternative, copula).record.dictionaryId,
        5);
    // Widths of letters and digits follow the list's mode.
    forms.alphanumericWidthMode = kFullWidth;
    alternative.code = "{CD}";
    alternative.conjugationClass = 11;
    EXPECT_EQ(Utf8(*InflectAlternative(Sjis("書く"), current, forms, &alternative, copula).text),
              "ＣＤ");
    // No alternative: the word is cleared.
    result = InflectAlternative(Sjis("書く"), Record(vck, 3, kIPFeature), forms, nullptr, copula);
    EXPECT_FALSE(result.text);
    EXPECT_EQ(result.record.targetPOS, vck);
    EXPECT_EQ(result.record.dictionaryWordLength, kUnknownStemLength);
    EXPECT_EQ(result.record.dictionaryId, kNoDictionaryEntry);
}

TEST(JapaneseInflection, AlphanumericWidth) {
    EXPECT_EQ(Utf8(ApplyAlphanumericWidth(Sjis("Ａ１ｚ本"), kHalfWidth)), "A1z本");
    EXPECT_EQ(Utf8(ApplyAlphanumericWidth(Sjis("A1z本-"), kFullWidth)), "Ａ１ｚ本-");
    EXPECT_EQ(Utf8(ApplyAlphanumericWidth(Sjis("Ａ1"), kWidthUnchanged)), "Ａ1");
}

}  // namespace

}  // namespace ej
