// A translation pattern applied to the part-of-speech sequence search: each
// match in preference order has its words marked, and while the search runs
// the successors are chosen so that the match's words are used as matched.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/patterns/pattern_matching.h"
#include "je-engine/translation/pos_sequence_search.h"
#include "je-engine/translation/sentence_translation.h"

namespace je {

class PatternSequences {
  public:
    // Installs itself as the search's follower; the search, lattice, area
    // and tables outlive it.
    PatternSequences(PosSequenceSearch& search, SourceWordLattice& lattice, PropArea& area,
                     PatternMatchTables& tables, const PatternDiagnostics& diagnostics = {});
    ~PatternSequences();
    PatternSequences(const PatternSequences&) = delete;
    PatternSequences& operator=(const PatternSequences&) = delete;

    void SetPhraseMode(bool on) { phraseMode_ = on; }

    // Tries the matches (the selected one again first on a retry): 1 when a
    // sequence translated, 0 when none did; the depth goes to 0 and the used
    // positions are cleared either way.
    int ptn_try_patterns(bool retry, int& depth);
    // The enumeration at `word`, `depth` while a match is applied: true with
    // its result; false when no match is applied.
    bool ptn_follow_pattern(int word, int depth, int& blamedStart, int& result);

  private:
    // The start words of the sentence tried in turn; false when a result
    // ended the match's try, with `translated` set by a translation.
    bool TryStartWords(int from, bool& translated);
    void ClearSaved(int from);

    PosSequenceSearch& search_;
    SourceWordLattice& lattice_;
    PropArea& area_;
    PatternMatchTables& tables_;
    PatternDiagnostics diagnostics_;
    bool phraseMode_ = false;
    // Per depth, the successor index chosen last.
    std::array<int, kSequenceDepth> saved_{};
};

// The patterns of the sentence the analyser holds, as the sentence
// translation tries them.
class SentencePatterns : public SentencePatternStage {
  public:
    explicit SentencePatterns(MorphAnalyzer& analyzer) : analyzer_(analyzer) {}
    bool Match(bool phraseMode) override;
    int Try(PosSequenceSearch& search) override;
    void Drop() override;
    const PatternMatchTables& Tables() const { return tables_; }

  private:
    MorphAnalyzer& analyzer_;
    PatternMatchTables tables_;
    std::uint64_t mark_ = 0;
    bool added_ = false;
};

// The settings the pattern transfer runs with.
struct PatternTransferParams {
    std::int16_t value = -1;
    std::uint8_t flag = 1;
    int mode = 5;
};

// The pattern transfer as a step of the sentence translation: an abort is
// looked for (the poll does not come back then), the pattern transfer runs
// over the sentence's structures, and unless it failed (below 0) the next
// step follows with the same two arguments.
struct PatternTransferStages {
    std::function<void()> pollAbort;
    std::function<int(const PatternTransferParams&)> patternTransfer;
    std::function<std::int16_t(std::uint8_t, std::uint8_t)> nextStep;
};
std::int16_t ptn_transfer_step(const PatternTransferStages& stages, std::uint8_t first,
                               std::uint8_t second);

}  // namespace je
