// The translation-memory lookup: the archives in search order, the settings
// of the current translation and the matches of the last search. One object
// serves the engine process (Instance), used under the engine's lock.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ej-engine/dictionary/tbe_record.h"

namespace ej {

class TBEDictionary;
class TMASearch;

// Byte range of a matched word (or sentence) in the normalised sentence.
struct MatchSpan {
    std::uint16_t start;
    std::uint16_t end;
    bool operator==(const MatchSpan&) const = default;
};
using MatchSpanList = std::vector<MatchSpan>;

// (text in the stored sentence, text in the sought one)
using PatternSubstitutions = std::vector<std::pair<std::string, std::string>>;

// The sentence patterns of the compiled dictionaries: sentences that differ
// only in numbers, clock times, month or day names.
class SentencePatternRules {
  public:
    virtual ~SentencePatternRules() = default;
    // On success fills the substitutions and registers the matched word spans.
    virtual bool MatchSentencePattern(const std::string& sentence, const std::string& candidateKey,
                                      PatternSubstitutions& substitutions, TMASearch& search) = 0;
    virtual bool IsDayNameAt(const char* text) = 0;
    virtual bool IsMonthNameAt(const char* text) = 0;
};

class TMASearch {
  public:
    enum MatchKind { kExact = 1, kExactByPattern = 2, kRelaxedOrSimilar = 3, kNone = 4 };

    static TMASearch& Instance();

    void AddArchive(TBEDictionary* archive);
    // A position past the end means the last place; unknown archives are ignored.
    void MoveArchive(TBEDictionary* archive, std::size_t position);
    void RemoveArchive(TBEDictionary* archive);
    const std::vector<TBEDictionary*>& Archives() const { return archives_; }

    void ClearResults();
    void AddMatch(MatchSpanList spans, int score);
    const MatchSpanList& GetSpans(std::size_t index) const { return spans_.at(index); }
    MatchSpanList& MutableSpans(std::size_t index) { return spans_.at(index); }
    const std::vector<int>& Scores() const { return scores_; }
    std::size_t MatchCount() const { return spans_.size(); }
    int BestScore() const { return bestScore_; }
    bool LastWasBest() const { return lastWasBest_; }
    int GetMatchKind() const { return matchKind_; }
    void SetMatchKind(int kind) { matchKind_ = kind; }

    // Exact search over the archives in order; true when a record with a
    // target text of the kind was found. The sentence is normalised in place.
    bool FindExact(std::string& sentence, TBERecord& record, int kind, bool tryPatterns);
    bool FindSimilarSentences(const std::string& sentence, TBERecordArray& results, int kind,
                              int minimumSimilarity);

    bool useSimilarSearch = true;
    bool tryOtherKinds = false;
    int minimumSimilarity = 60;
    // Null: no pattern matches.
    SentencePatternRules* patternRules = nullptr;

  private:
    std::vector<TBEDictionary*> archives_;
    std::vector<MatchSpanList> spans_;
    std::vector<int> scores_;
    int matchKind_ = kNone;
    int bestScore_ = 0;
    bool lastWasBest_ = false;
};

// A sought sentence normalised and split into words once, to be scored
// against the many candidates of one search.
class SimilarityProbe {
  public:
    explicit SimilarityProbe(const std::string& sentence);
    // Whether the candidate shares enough words in order with the sentence:
    // registers the match (one span per shared word of the sentence) with its
    // score when it does.
    bool Matches(const std::string& candidateKey, int minimumSimilarity, TMASearch& search) const;
    // The same for a candidate normalised already (NormalizeKey with upper case).
    bool MatchesNormalized(const std::string& candidate, int minimumSimilarity,
                           TMASearch& search) const;

    struct Word {
        std::size_t start;
        std::size_t end;
        std::uint64_t hash;
    };

  private:
    std::string text_;
    std::vector<Word> words_;
    // One bit per word hash modulo 64: whether a word may be in the sentence.
    std::uint64_t wordBits_ = 0;
    // Scratch of the last candidate, kept to spare allocations.
    mutable std::vector<Word> candidateWords_;
    mutable std::vector<std::uint8_t> table_;
};

// SimilarityProbe(sentence).Matches(candidateKey, ...).
bool IsSimilarSentence(const std::string& sentence, const std::string& candidateKey,
                       int minimumSimilarity, TMASearch& search);

// Blanks the punctuation around a sentence, or quotes a sentence that starts
// without any, for the relaxed exact search; returns the count of leading
// bytes blanked.
std::size_t RelaxPunctuation(std::string& text);

// The stored target text with the stored numbers and names replaced by the
// sought ones.
std::string ApplySubstitutions(const std::string& target, const PatternSubstitutions& substitutions,
                               SentencePatternRules& rules);

}  // namespace ej
