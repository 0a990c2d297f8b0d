// A sentence of the test grammar with several readings, parsed and scored
// for k best readings, for the tests of the score table and its selector.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ej-engine/parse/forest_trees.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/sentence_driver.h"

namespace ej::testing {

using Ranked = std::vector<std::pair<float, std::string>>;

// "dog" a noun or a transitive verb, "barks" a verb or a noun: the sentence
// reads as a subject and verb, or as an imperative with an object, and the
// last phrase attaches to the verb phrase or to the object.
inline const std::vector<TestWord> kAmbiguous = {{"dog", {{"N", "S"}, {"VT01", "S"}}},
                                                 {"barks", {{"VI01", "S"}, {"N", "S"}}},
                                                 {"of", {{"PREP", "of"}}},
                                                 {"the", {{"ART", "C"}}},
                                                 {"cat", {{"N", "S"}}}};

struct Scored {
    EJAnalysisSession session{EJTranslationSettings()};
    SessionParseState state;
    std::unique_ptr<KBestTable> table;

    Scored(const std::vector<TestWord>& words, std::uint16_t k) {
        SetTestSentence(session, words);
        // Words one space apart, so that nodes have source stretches.
        std::uint32_t at = 0;
        for (const TestWord& word : words) {
            WordLookupResult record;
            record.text = word.text;
            record.start = at;
            record.end = at + static_cast<std::uint32_t>(word.text.size());
            session.tokenRecords.push_back(record);
            at = record.end + 1;
        }
        session.mode = k;
        session.flags = 0;
        EXPECT_EQ(SentenceDriver(session, TestGrammar(), state).AnalyzeEnglishSentence(),
                  kAnalysisParsed);
        table = SetUpScoreTable(session, state.forest);
    }
    Ranked KBest() const {
        Ranked list;
        const ForestTrees trees(TestGrammar(), state.chart);
        for (std::size_t j = 0; j < table->sentence.size(); ++j) {
            const auto [head, entry] = table->SentenceChoice(state.forest.heads, j);
            list.emplace_back(table->sentence[j].score, trees.Ranked(*head, entry, *table));
        }
        return list;
    }
};

}  // namespace ej::testing
