// A sentence of hand-made words parsed with the test grammar, for the tests of
// the Japanese tree and the output: token records with their byte offsets,
// one reading per word with a translation in the internal code, the parse
// forest and the Japanese tree of its best parse.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/parse/forest_builder.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/sentence_parser.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej::testing {

struct TreeTestWord {
    std::string text;  // ASCII
    std::string category;
    std::string features;
    std::string translation;  // internal code, Shift-JIS for kanji
    std::string japaneseClass = "N";
    std::uint16_t dictionary = 1;
    std::string headword = {};  // the text when empty
    std::string phrasePattern = {};
};

struct TreeTestSentence {
    EJAnalysisSession session{EJTranslationSettings()};
    std::unique_ptr<ParseChart> chart;
    ParseForest forest;
    JapaneseNodePtr tree;
    std::string source;  // the tokens' texts joined by blanks

    explicit TreeTestSentence(const std::vector<TreeTestWord>& words,
                              std::uint8_t flags = kSingleBestMode) {
        session.flags = flags;
        session.chart = LexicalChart(words.size());
        session.tokenCount = words.size();
        for (std::size_t i = 0; i < words.size(); ++i) AddWord(words[i], i);
        chart = std::make_unique<ParseChart>(words.size());
        const TokenClassFlags marks = MarkTokenClassFlags(session);
        SentenceParser(session, TestGrammar(), *chart).ParseAllSpans();
        ForestBuilder(session, TestGrammar(), *chart, forest, marks).BuildTrees();
    }

    // Builds the tree of the best parse.
    JapaneseTreeNode& Build(bool showArts = true) {
        tree = JapaneseTreeBuilder(session, TestGrammar(), showArts).BuildJapaneseTree(forest);
        if (!tree) throw std::logic_error("the test sentence has no parse");
        return *tree;
    }

    // The word node of the token; null when none.
    const JapaneseTreeNode* WordNode(std::size_t token) const {
        for (const JapaneseTreeNode* n = tree.get(); n; n = NextInPreOrder(n, tree.get())) {
            if (n->HasFlag(node_flags::kWord) && n->spanLength == 0 && n->spanEnd == token)
                return n;
        }
        return nullptr;
    }

  private:
    void AddWord(const TreeTestWord& word, std::size_t index) {
        if (!source.empty()) source += ' ';
        WordLookupResult record;
        record.text = word.text;
        record.start = static_cast<std::uint32_t>(source.size());
        source += word.text;
        record.end = static_cast<std::uint32_t>(source.size());
        record.token = WithTokenKind(static_cast<std::uint32_t>(index) << 8, kWordKind);
        session.tokenRecords.push_back(record);

        const Dictionary_EX dictionary = session.TemporaryDictionaryFor(word.dictionary);
        const Entry_EX entry =
            GetOrAddEntry(dictionary, word.headword.empty() ? word.text : word.headword);
        const FinePOS_EX reading = entry.AddFinePOS();
        reading.rep().SetPOSCode(reading.key(), CategoryNamed(word.category));
        reading.rep().SetFeatureStrings(reading.key(), {word.features, "", ""});
        const Paraphrase_EX translation = reading.AddParaphrase();
        translation.rep().SetParaphraseText(translation.key(), word.translation);
        translation.rep().SetParaphrasePhrasePattern(translation.key(), word.phrasePattern);
        translation.rep().SetJapaneseConjugationClass(translation.key(),
                                                      FindJapaneseSymbol(word.japaneseClass));
        ChartItem item;
        item.left = static_cast<std::uint32_t>(session.lexicalItems.size());
        item.split = kLexicalSplit;
        session.lexicalItems.push_back(reading);
        session.chart.Cell(0, index).items.push_back(item);
    }
};

}  // namespace ej::testing
