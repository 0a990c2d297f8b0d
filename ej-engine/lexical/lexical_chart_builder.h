// Builds a session's lexical chart: every span of the sentence looked up in
// the dictionaries, special tokens and entries, reading filters and subject
// domains, user settings and pruning by priority, in a fixed order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"

namespace ej {

// Number of guessed words in a single-best chart; 65,535 at most.
class LexicalChartBuilder {
  public:
    explicit LexicalChartBuilder(EJAnalysisSession& session) : session_(session) {}

    // Returns the number of words no dictionary knew. `value` is the caller's
    // and unused here.
    std::uint32_t InitLexicalChart(std::uint32_t value, const Dictionary_EX& mainDictionary,
                                   const Dictionary_EX& tempDictA, const Dictionary_EX& tempDictB);

    // The chart's building blocks, shared by all passes.
    void AddLexicalItem(const LexicalItemValue& reading, std::size_t start, std::size_t extra,
                        bool markCell);
    void SetPruneParameters();
    void MarkSingleTokenCells();
    static void ShrinkCellItems(LexicalChartCell& cell);
    static void RemoveCellItem(LexicalChartCell& cell, std::size_t index);
    using CellVisitor = std::function<int(std::size_t extra, std::size_t last)>;
    int ForEachRelatedCell(std::size_t extra, std::size_t last, bool containing, bool crossing,
                           bool contained, bool same, const CellVisitor& visit);
    void ClearRelatedCells(std::size_t extra, std::size_t last, bool containing, bool crossing,
                           bool contained = false, bool same = false);
    void ClearCell(std::size_t extra, std::size_t last);
    void ClearBuiltMarks();
    const LexicalItemValue& ItemReading(const ChartItem& item) const {
        return session_.lexicalItems[item.left];
    }
    // The priority class as the session's switches let it count.
    int GatedClass(const LexicalItemValue& reading) const;

    // Multiword lookup.
    std::uint32_t LookupMultiwordTokens(const Dictionary_EX& mainDictionary,
                                        const Dictionary_EX& tempDictA,
                                        const Dictionary_EX& tempDictB);
    void LookupPhraseRecords(const Dictionary_EX& mainDictionary);
    std::uint32_t PerTokenLexicalPass(const Dictionary_EX& tempDictA,
                                      const Dictionary_EX& tempDictB);
    void MarkSpanCase(std::size_t first, std::size_t pastLast, const std::string& headword,
                      const std::string& joinedText);

    // Special tokens and entries.
    // For every token, whether some cell whose span contains it holds items.
    std::vector<bool> TokensCoveredByItems() const;
    bool AddNumberItems(const WordLookupResult& record, std::size_t index,
                        const Dictionary_EX& tempDict);
    bool AddIdentifierItem(const WordLookupResult& record, std::size_t index,
                           const Dictionary_EX& tempDict);
    void AddGuessedItems(const WordLookupResult& record, std::size_t index,
                         const Dictionary_EX& tempDict);
    bool AddInternetAddress(const WordLookupResult& word, std::size_t index,
                            const Dictionary_EX& tempDictA);
    bool AddPhoneNumber(const WordLookupResult& word, std::size_t index,
                        const Dictionary_EX& tempDictA);
    bool AddInitialSequence(const WordLookupResult& word, std::size_t index,
                            const Dictionary_EX& tempDictB);
    bool AddPossessive(const WordLookupResult& word, std::size_t index,
                       const Dictionary_EX& tempDictB);
    void MarkAllCapitalWords(const Dictionary_EX& tempDictA);
    void CollectHyphenSequences();
    void ProcessCompoundCandidates(const Dictionary_EX& tempDictA);
    void MarkSequenceEdges(const std::vector<std::uint16_t>& starts,
                           const std::vector<std::uint16_t>& ends);

    // Reading filters.
    void RequireCompanionNames();
    void DropRefusedReadings();
    // Inside a sentence in small letters, a word spelled with a capital that
    // an entry of its own spelling reads (Use Frames like open dialogs) is
    // that name, not the common word its small letters spell.
    void PreferNamesInsideSentences();
    void ChoosePreferredReadings();
    void ReconcileUserReadings();
    LexicalItemValue CopyReadingWithSlots(const LexicalItemValue& reading, const CaseSlots& slots);

    // Subject domains.
    void CountDomains();
    void FilterByDomain();

    // User part-of-speech settings.
    void ApplySetPOS(const Dictionary_EX& tempDictA, std::size_t first, std::size_t last,
                     std::uint16_t code);
    void ApplyUserPOSSettings(const Dictionary_EX& tempDictA);
    void ApplyInTextSettings(const Dictionary_EX& tempDictA);
    // The first word record starting (or ending) at the offset; kNoToken when none does.
    static constexpr std::size_t kNoToken = static_cast<std::size_t>(-1);
    std::size_t FindTokenByOffset(std::uint32_t offset, bool useEnd) const;

    // Pruning by priority.
    int CompareHeldReadings(const LexicalItemValue* a, const LexicalItemValue* b) const;
    void PreferLearnedReadings();
    void ForceClassFourReadings();
    bool SpanCrossedByFlagged(std::size_t extra, std::size_t last, std::uint16_t mask);
    std::size_t ForceSpan(std::size_t extra, std::size_t last);

  private:
    std::size_t TokenCount() const { return session_.tokenCount; }
    LexicalChartCell& Cell(std::size_t extra, std::size_t last) {
        return session_.chart.Cell(extra, last);
    }
    void FindBestPreferredEnds(std::vector<std::int64_t>& bestEnds);
    std::int64_t PickBestPreferredStart(const std::vector<std::int64_t>& bestEnds);
    void UpdatePreferredEnds(std::vector<std::int64_t>& bestEnds, std::int64_t start,
                             std::int64_t last);
    void KeepPreferredReadingOnly(std::size_t extra, std::size_t last);
    void MarkPreferredCoverage(std::size_t extra, std::size_t last);

    EJAnalysisSession& session_;
};

// A synthetic entry in the temporary dictionary with one reading of the named
// part of speech carrying the translation; returns the translation.
Paraphrase_EX MakeSyntheticReading(const Dictionary_EX& tempDict, const std::string& headword,
                                   const std::string& translation, const char* partOfSpeech);
// score x factor, held within the 16 bits of a score.
void ScaleScore(const FinePOS_EX& reading, int factor);
std::uint16_t CountDigits(const std::string& text);
bool IsInitialSequence(const std::string& text, bool nextIsPeriod);
bool IsDeciHyphenDeci(const std::string& text);
bool OrdinalDigits(const std::string& text, std::string* digits);
bool IsYearNumber(const std::string& text);
bool IsDecimalNumber(const std::string& text);

}  // namespace ej
