/*
 * Checks that a translation picked from the alternatives list is the one chosen when the same
 * sentence is translated again. The fixture fills one small dictionary, Translate runs a sentence
 * over it with hand-built token records and chart cells, and AlternativesOf lists the choices for
 * "dog" from the same dictionary. Translate makes a new session on each call, so what LearnChoice
 * records can't reach the second translation through the session and has to come by way of the
 * dictionary.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_test_support.h"
#include "ej-engine/generation/alternative_words.h"
#include "ej-engine/generation/sentence_translator.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/transfer_test_support.h"

namespace ej {
namespace {

using testing::CategoryNamed;
using testing::TestGrammar;

// One word serves twice: as a dictionary entry with its translations and as a token of the test
// sentence.
struct Word {
    const char* text;
    const char* category;
    std::vector<std::string> translations;  // internal code
    const char* japaneseClass = "N";
};

// The order here is the word order of the sentence, because Translate pairs kWords[i] with
// readings_[i].
const std::vector<Word> kWords = {
    {"dog", "N", {TreeTextFromUtf8("犬"), TreeTextFromUtf8("猟犬")}},
    {"barks", "VI01", {"hoeru"}, "VCr"},
};

// "dog barks" where "dog" has two translations, with every word in one
// small dictionary whose learning lives as long as the fixture.
class LearnedChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const Word& word : kWords) {
            const FinePOS_EX reading = GetOrAddEntry(dictionary_, word.text).AddFinePOS();
            reading.rep().SetPOSCode(reading.key(), CategoryNamed(word.category));
            reading.rep().SetFeatureStrings(reading.key(), {"S", "", ""});
            for (const std::string& text : word.translations) {
                // Each translation becomes a paraphrase of its own under one reading, so "dog"
                // offers two choices that differ in nothing but their text.
                const Paraphrase_EX p = reading.AddParaphrase();
                p.rep().SetParaphraseText(p.key(), text);
                p.rep().SetJapaneseConjugationClass(p.key(),
                                                    FindJapaneseSymbol(word.japaneseClass));
            }
            readings_.push_back(reading);
        }
    }

    // Each translation is a new session over the same dictionary, as the
    // engine makes one for every sentence.
    std::string Translate() {
        EJAnalysisSession session{EJTranslationSettings()};
        session.flags = kSingleBestMode;
        session.chart = LexicalChart(readings_.size());
        session.tokenCount = readings_.size();
        // Offsets count one blank between words: "dog" takes 0 to 3, so "barks" starts at 4 and
        // ends at 9.
        std::uint32_t at = 0;
        for (std::size_t i = 0; i < readings_.size(); ++i) {
            WordLookupResult record;
            record.text = kWords[i].text;
            record.start = at;
            record.end = at + static_cast<std::uint32_t>(record.text.size());
            record.token = WithTokenKind(static_cast<std::uint32_t>(i) << 8, kWordKind);
            session.tokenRecords.push_back(record);
            at = record.end + 1;
            ChartItem item;
            // The index is taken before the push_back below, so it is the place the reading is
            // about to get. Cell(0, i) is the cell for the single word at token i.
            item.left = static_cast<std::uint32_t>(session.lexicalItems.size());
            item.split = kLexicalSplit;
            session.lexicalItems.push_back(readings_[i]);
            session.chart.Cell(0, i).items.push_back(item);
        }
        const TranslatedSentence out = TranslateSentence(
            session, TestGrammar(), TestTables(), TransferOptions(), JapaneseOutputSettings());
        EXPECT_EQ(out.analysis, kAnalysisParsed);
        return TreeTextToUtf8(out.japanese);
    }

    // The alternatives of "dog" as the user sees them, its current
    // translation first.
    std::vector<ReportedAlternative> AlternativesOf(const std::string& currentUtf8) {
        DictionarySetup setup;
        setup.dictionaries = {dictionary_};
        TargetWordRecord current;
        current.sourcePOS = static_cast<std::uint32_t>(POSTagCode(CategoryNamed("N")));
        std::vector<ReportedAlternative> reported;
        // The list is kept in the fixture because the test calls LearnChoice on it after this
        // function has returned. A further call replaces it.
        list_.emplace(std::string("dog"), TreeTextFromUtf8(currentUtf8), current, setup,
                      [&](ReportedAlternative a) { reported.push_back(std::move(a)); });
        return reported;
    }

    Dictionary_EX dictionary_ = MakeTemporary({}, 1);
    std::vector<FinePOS_EX> readings_;
    std::optional<AlternativeWordList> list_;
};

TEST_F(LearnedChoice, TheTranslationLearnedFromTheAlternativesComesFirstNextTime) {
    // Unlearned, the two translations score alike and either may be chosen;
    // the user picks the other one from the list.
    const std::string before = Translate();
    // Which translation wins at first is not fixed, so the test reads it from the output and takes
    // the other one as the user's choice. It then holds for either starting point.
    const bool hound = before.starts_with("猟犬");
    const std::string chosen = hound ? "猟犬" : "犬";
    const std::string other = hound ? "犬" : "猟犬";
    ASSERT_EQ(before, chosen + "をほえる");
    std::vector<ReportedAlternative> alternatives = AlternativesOf(chosen);
    // The size is asserted, not just expected, because the lines below index the second element.
    ASSERT_EQ(alternatives.size(), 2u);
    EXPECT_EQ(TreeTextToUtf8(alternatives[0].text), chosen);
    ASSERT_EQ(TreeTextToUtf8(alternatives[1].text), other);
    list_->LearnChoice(alternatives[1].pair);

    // If learning had no effect, this would give the first translation again, as nothing else
    // changed between the two calls.
    EXPECT_EQ(Translate(), other + "をほえる");
    alternatives = AlternativesOf(other);
    ASSERT_EQ(alternatives.size(), 2u);
    EXPECT_EQ(TreeTextToUtf8(alternatives[0].text), other);
    EXPECT_EQ(TreeTextToUtf8(alternatives[1].text), chosen);
}

}  // namespace
}  // namespace ej
