// Segmentation of long sentences: stretches inside brackets, quotation marks
// and dash pairs, and the stretches between the clause boundaries that the
// split patterns find, are marked (cell flag 0x20) to be parsed on their own
// before the whole sentence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"

namespace ej {

// Acts only on sentences of kMinimumTokens tokens or more.
void SegmentLongSentence(EJAnalysisSession& session);

class SentenceSegmenter {
  public:
    static constexpr std::size_t kMinimumTokens = 60;
    static constexpr std::size_t kMaxOpenBrackets = 9;

    explicit SentenceSegmenter(EJAnalysisSession& session);

    void SegmentLongSentence();

  private:
    using Index = std::ptrdiff_t;
    struct Split {
        Index position;
        Index point;
    };
    struct PreparedPattern;
    // The split patterns cut into words, once per process; read-only afterwards.
    static const std::vector<PreparedPattern>& PreparedPatterns();

    bool ScanBrackets(Index first, Index last);
    void MarkSegment(Index first, Index last);
    std::optional<Split> FindSplitPoint(Index first, Index last, bool skipFirst) const;
    void SplitRange(Index first, Index last, bool skipFirst);
    std::optional<Index> MatchPatternAt(Index index) const;
    bool MatchWords(const std::vector<std::string_view>& words, Index index) const;
    bool MatchPatternWord(Index index, std::string_view patternWord) const;
    bool IsNounWord(Index index) const;
    bool BracketsAllow(Index x, bool xMayTouch, Index y, bool yMayTouch) const;
    const std::string& Word(Index index) const {
        return session_.tokenRecords[static_cast<std::size_t>(index)].text;
    }

    EJAnalysisSession& session_;
    Index count_ = 0;  // tokens: the word array is sized by the sentence
    bool dashPairSeen_ = false;
    std::vector<std::pair<Index, Index>> bracketPairs_;  // opening, token after the closing
    Index outerFirst_ = 0;
    Index outerLast_ = 0;
    Split lastSplit_{-1, -1};  // position and the end of its range
};

}  // namespace ej
