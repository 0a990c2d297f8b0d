#include "ej-engine/generation/inflection.h"

#include <gtest/gtest.h>

#include "ej-engine/dictionary/japanese_code.h"
#include "ej-engine/generation/internal_code.h"
#include "platform/win32/codepage.h"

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

}  // namespace
