// Builds the Japanese tree of a sentence from the chosen parse of its forest:
// one node per parse node, every word node with its reading, the translation
// chosen for it (the chart cell's preferred reading may win), its Japanese text
// in the internal code and class, and the byte range of its English words.
// Spans whose part of speech the user set come out as their English words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/parse_forest.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// The translation text that makes generation keep the English surface form.
inline constexpr std::string_view kSurfaceFormMarker = "zxqUSE_SURFACE_FORM";

// A byte of 0x80 or more: the text has a double-byte character.
bool HasHighByte(std::string_view text);

// The marker at the start of a translation expanded for the word whose last
// token reads `lastTokenText`: "{word}" followed by the rest of the text, with
// a blank inside the braces before a rest when the word is plain ASCII.
std::string SurfaceFormText(std::string_view translation, std::string_view lastTokenText);

class JapaneseTreeBuilder {
  public:
    // Walks deeper than this are cut, as the forest builder refuses them.
    static constexpr std::size_t kMaxDepth = 400;

    // With showArts off, a user-set span over an article and its noun keeps
    // only the noun's node.
    JapaneseTreeBuilder(EJAnalysisSession& session, const GrammarTables& grammar,
                        bool showArts = true)
        : session_(session), grammar_(grammar), showArts_(showArts) {}

    // The tree of the forest's reading, or null without one. With a score
    // table it is the table's chosen whole-sentence reading; without one, the
    // first head and every node's first derivation: the best ones in
    // single-best mode only, as other modes keep every derivation unranked.
    JapaneseNodePtr BuildJapaneseTree(const ParseForest& forest, const KBestTable* table = nullptr);
    JapaneseNodePtr MakeJapaneseNode(const ParseNode& parseNode) {
        return MakeJapaneseNode(parseNode, 0, 0);
    }

    // Where a word's translation comes from: its own reading or the chart
    // cell's preferred reading.
    void ChooseTranslation(JapaneseTreeNode& node, const FinePOS_EX& reading,
                           const Paraphrase_EX& translation);
    void SetTranslation(JapaneseTreeNode& node, const FinePOS_EX& reading,
                        const Paraphrase_EX& translation) const;
    // A word whose reading has no translation: its English word in braces with
    // the ending its class needs.
    void SetUntranslatedText(JapaneseTreeNode& node) const;
    // Byte range of the node's tokens in the sentence; kNoOffset when outside
    // the records or beyond what 16 bits hold.
    std::pair<std::uint16_t, std::uint16_t> NodeSourceRange(const JapaneseTreeNode& node) const;

  private:
    // `entry` is the node's reading in the score table, when there is one.
    JapaneseNodePtr MakeJapaneseNode(const ParseNode& parseNode, unsigned entry, std::size_t depth);
    // The node's derivation for its reading `entry`, with its children's readings.
    KBestChoice Derivation(const ParseNode& parseNode, unsigned entry) const;
    void MakeWord(JapaneseTreeNode& node, const ParseNode& parseNode);
    // A past form's own reading when its translation comes from the verb it
    // refers to ("left" to "leave"): only its attributes carry the past mark.
    FinePOS_EX PastFormReading(const JapaneseTreeNode& node, const FinePOS_EX& reading) const;
    // An intransitive reading whose Japanese verb is also the word's transitive
    // translation ("pressed": 押す) takes that translation's object slot, so
    // that the rules can tell a Japanese verb that takes を.
    void KeepLetterName(JapaneseTreeNode& node) const;
    void TakeObjectOfTransitiveTwin(JapaneseTreeNode& node) const;
    std::uint16_t RuleStatistics(std::uint32_t rule) const;
    std::string SpanWords(const JapaneseTreeNode& node) const;
    void RewriteUserSetSpans(JapaneseTreeNode& root);
    void RewriteUserSetSpan(JapaneseTreeNode& node);

    EJAnalysisSession& session_;
    const GrammarTables& grammar_;
    bool showArts_;
    const KBestTable* table_ = nullptr;  // while a tree is built from it
};

}  // namespace ej
