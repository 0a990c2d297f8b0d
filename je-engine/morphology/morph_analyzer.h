// The morphological analysis of one cut sentence: the lookup walk builds the
// source-word lattice, then words that lead nowhere are pruned and the table
// is compacted for the structure analysis. Holds the one lattice of the
// engine; not re-entrant.
#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/morphology/alphabetic_word_joins.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/definition_expansion.h"
#include "je-engine/morphology/deletion_rules.h"
#include "je-engine/morphology/kanji_name_rules.h"
#include "je-engine/morphology/katakana_estimation.h"
#include "je-engine/morphology/lattice_reduction.h"
#include "je-engine/morphology/name_number_rules.h"
#include "je-engine/morphology/number_join_rules.h"
#include "je-engine/morphology/place_name_analysis.h"
#include "je-engine/morphology/proper_noun_list.h"
#include "je-engine/morphology/proper_noun_words.h"
#include "je-engine/morphology/sentence_lookup.h"
#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/morphology/unknown_word_rules.h"
#include "je-engine/morphology/word_form_rules.h"

namespace je {

class MorphAnalyzer {
  public:
    MorphAnalyzer(BunsetsuTables& tables, const TranslationDictionaries& dictionaries,
                  bool verbose = false, std::ostream& out = std::cout);

    // Fills the sentence buffer (EUC-JP, two bytes a character) with zero
    // flags; false when it is not whole two-byte characters or longer than
    // the driver accepts.
    bool SetSentence(std::string_view euc);
    SentenceBuffer& Sentence() { return sentence_; }
    void SetDocumentKind(std::string kind) { registration_.SetDocumentKind(std::move(kind)); }

    // 0 when the lattice is ready, -1 a failed step, -2 a broken lattice,
    // another value a position at which the driver should cut the sentence.
    std::int16_t morph_analyze(std::uint8_t mode, std::uint16_t kindMask);

    // The mask-dictionary switch and the mask it consults, for the lookup
    // and the names of the proper-noun list.
    void SetMaskSwitch(bool on, const MaskDictionary* mask = nullptr);
    // The co-occurrence dictionary the lookup consults; none when null.
    void SetCooccurrenceDictionary(CooccurrenceAccess* dictionary) {
        sentenceLookup_.SetCooccurrence(dictionary);
    }

    const SourceWordLattice& Lattice() const { return lattice_; }
    // For the stages that add words of their own (translation patterns).
    SourceWordLattice& EditableLattice() { return lattice_; }
    const TranslationDictionaries& Dictionaries() const { return dictionaries_; }
    // Names carried from sentence to sentence while the dictionaries are open.
    ProperNounList& ProperNouns() { return properNouns_; }
    const SourceWordRegistration& Registration() const { return registration_; }
    // The property cells of the lattice's words (`SourceWord::props`).
    PropArea& Properties() const { return *properties_; }
    // Empties the cells; the sets shared from them go too.
    void ResetProperties();
    const std::vector<AddressBlock>& Addresses() const { return places_.Blocks(); }
    // After the analysis: the address blocks go into the translation's node
    // list before their address words (and are gone from Addresses()).
    int twlink_build(TwLink& links) { return places_.twlink_build(links); }
    // The letters of a kana reading (EUC-JP), each word capitalised as a
    // name is: ジョン・スミス "John Sumisu".
    std::string ReadingLetters(std::string_view reading);
    // The path from the sentence start to its end with the fewest words
    // (an ending a rule took in counting as one), unknown words counting
    // three and a lone kanji a little more than one word: indexes of the
    // words in order.
    std::vector<int> BestSegmentation() const;
    // The same into `path`, whose room is kept for a caller that segments
    // sentence after sentence.
    void BestSegmentation(std::vector<int>& path) const;

  private:
    // Whether a lookalike of katakana is left beside katakana.
    bool normalize_sentence_chars();
    // Character n, one of those normalize_sentence_chars changes, changed
    // where its neighbours ask for it; whether it is a lookalike left beside
    // katakana.
    bool NormalizeChar(int n);
    void ReleaseProperties();
    // The list follows the dictionaries: open while they are, and a new
    // sentence clears the previous one's marks.
    void BeginProperNouns();
    std::int16_t AnalyzeSingleWord(std::uint16_t kindMask);
    static int WordCost(const SourceWord& word);
    bool fix_kana_lookalikes();
    // The characters some passes begin at, found in one walk of the
    // sentence: a word's surface is a piece of the sentence, so a pass whose
    // character the sentence lacks would find nothing to do.
    struct SentenceTriggers {
        bool digit = false;          // a full-width digit: edge digits, years
        bool katakana = false;       // row 0xA5: the katakana unknown-word rules, アン
        bool middleDot = false;      // "・": middle dots between katakana, number ranges
        bool wave = false;           // "〜": number expressions
        bool alnum = false;          // rows 0xA3 and 0xA6: letter and garbage runs
        bool marker = false;         // a lead byte below 0xA0: marker words
        bool openParen = false;      // "（": katakana explained by letters or in parentheses
        bool openBracket = false;    // the opening brackets of bracketed letters
        bool apostrophe = false;     // "’", "‘", "´": words with an apostrophe
        bool doubledSymbol = false;  // a symbol of row 0xA1 twice: separator runs
    };
    SentenceTriggers FindTriggers() const;
    void SetChar(int n, std::uint16_t ch);
    bool IsKatakanaAt(int n) const { return IsKatakanaChar(sentence_.Char(n)); }

    BunsetsuTables& tables_;
    const TranslationDictionaries& dictionaries_;
    SentenceBuffer sentence_;
    std::unique_ptr<PropArea> properties_;
    SharedPropertySets sharedSets_;
    SourceWordLattice lattice_;
    DictionaryLookup lookup_;
    SourceWordRegistration registration_;
    SentenceLookup sentenceLookup_;
    DefinitionExpansion expansion_;
    PlaceNameAnalysis places_;
    ProperNounList properNouns_;
    ProperNounWords properNounWords_;
    UnknownWordRules unknownRules_;
    NameNumberRules nameRules_;
    RuleTermMatcher reductionRule_;
    LatticeReduction reduction_;
    WordFormRules wordForms_;
    LatticeProperties latticeProperties_;
    UndefinedWordRegistration undefinedWords_;
    KanjiNameRules kanjiNames_;
    NumberJoinRules numberJoins_;
    KatakanaEstimation katakanaEstimation_;
    DeletionRules deletionRules_;
    AlphabeticWordJoins alphabeticJoins_;
};

}  // namespace je
