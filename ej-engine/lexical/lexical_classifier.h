// Turns the pipeline tokens of one sentence into token records: which tokens
// become records, their byte offsets, punctuation class names, abbreviation
// periods, time suffixes, final punctuation around closing quotes, and the
// marks of capitals, capitalised sequences and hyphenated compounds, and the
// verbs to look up for contracted ones ("it's", "you're").
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/lexical/sentence_token_services.h"
#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

class LexicalClassifier {
  public:
    explicit LexicalClassifier(SentenceTokenServices* services) : services_(services) {}

    // Asks the dictionary for its grammatical-form and lower-case word lists.
    void SetDictionary(const Dictionary_EX& dictionary);
    // Appends to the three outputs.
    void Classify(WordLookupResults& records, CompoundCandidates& compoundCandidates,
                  PhraseLookups& phraseLookups, const std::vector<std::uint32_t>& tokens);

  private:
    std::size_t SjisLength(std::uint32_t token) const;
    std::string SjisText(std::uint32_t token) const;
    bool StoreTextIs(std::uint32_t token, std::u16string_view text) const;
    bool IsWhiteSpaceToken(std::size_t p) const;
    bool FollowedBySpace(std::size_t p) const;
    std::size_t NextSignificantToken(std::size_t p) const;
    bool IsConnector(std::uint32_t token) const;
    bool IsHyphenRecord(const WordLookupResult& record) const;
    std::size_t TokenPosition(std::uint32_t token) const;

    void BuildRecords(WordLookupResults& records);
    void AddFinalLineBreak(WordLookupResults& records);
    static void JoinPathsAndOptions(WordLookupResults& records);
    static void JoinNumbersAndUnits(WordLookupResults& records);
    static void JoinRecords(WordLookupResults& records, std::size_t b, std::size_t e);
    static void NameClasses(WordLookupResults& records);
    static void DropTrailingTabs(WordLookupResults& records);
    static void SplitTimeSuffixes(WordLookupResults& records);
    void JoinAbbreviationPeriods(WordLookupResults& records) const;
    static void JoinTypographicContractions(WordLookupResults& records);
    void MoveFinalPunctuation(WordLookupResults& records) const;
    void MarkInnerCapitals(WordLookupResults& records) const;
    static void MarkAllCapitals(WordLookupResults& records);
    void CollectCapitalSequences(const WordLookupResults& records,
                                 CompoundCandidates& candidates) const;
    void MarkHyphenatedCompounds(WordLookupResults& records) const;
    static void CollectColonLookups(const WordLookupResults& records, PhraseLookups& lookups);
    static void CollectContractionLookups(WordLookupResults& records, PhraseLookups& lookups);
    static void MarkPluralPossessives(WordLookupResults& records);

    SentenceTokenServices* services_;
    std::vector<std::uint32_t> tokens_;
    std::unordered_map<std::uint32_t, std::size_t> positionBySerial_;
    Dictionary_EX dictionary_;
    WordListInterface_* grammaticalFormWords_ = nullptr;
    WordListInterface_* lowerCaseWords_ = nullptr;
};

}  // namespace ej
