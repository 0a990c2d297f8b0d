// The sentence lookup walk: from the sentence start, every reachable position
// is looked up in the open dictionaries, numbers and unknown runs get
// synthetic results, and the results are registered as lattice words. A
// position from which nothing can go on gets one unknown word of its run; a
// walk that is stuck backs up to an earlier position.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_access.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/lattice_reduction.h"
#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/rules/property_area.h"

namespace je {

constexpr int kLookupPositions = 251;

class SentenceLookup {
  public:
    SentenceLookup(const BunsetsuTables& tables, DictionaryLookup& dictionaries,
                   SourceWordRegistration& registration, SourceWordLattice& lattice,
                   const SentenceBuffer& sentence, bool verbose = false,
                   std::ostream& out = std::cout)
        : tables_(tables),
          dictionaries_(dictionaries),
          registration_(registration),
          lattice_(lattice),
          sentence_(sentence),
          verbose_(verbose),
          out_(out) {}

    // Every dictionary of the kinds that are open takes part in the search.
    void SetOpenKinds(std::uint8_t state);
    // The co-occurrence dictionary whose words join the results; none when null.
    void SetCooccurrence(CooccurrenceAccess* dictionary) { cooccurrence_ = dictionary; }
    // The reduction a katakana run's candidates go through, and the words'
    // properties it reads; without them a katakana run is searched whole.
    void SetKatakanaSupport(LatticeReduction* reduction, PropArea* properties) {
        reduction_ = reduction;
        properties_ = properties;
    }

    // 0, -1 when no way through is left or a step failed, -2 when backing up failed.
    int sentence_lookup();

    // The walk for one word (the engine's word interfaces): beyond the first
    // position only the function-word dictionary; 0 (an empty lattice when
    // the word does not reach its end) or -1.
    int single_word_lookup(int mode);

    // Synthetic "数字" results, kept longest first (at most 18).
    static int numeral_hit_add(LookupResult* results, int& count, int span, const char* text,
                               int& n, const BunsetsuTables& tables);
    static int run_hit_add(LookupResult* results, int& count, int digits, const char* text, int n,
                           bool split);

    // The dictionary words and proposed unknown words of the katakana run
    // of n characters at p, reduced to the best chains over it: the number
    // of words added (0: the run is searched as usual), -1 or -2.
    int katakana_candidates(int p, int n);

  private:
    // Covers the collected spans of a katakana run with unknown words; the
    // words of `marked` that a span reuses leave it. 0 or -1.
    int fill_unknown_gaps(int p, std::vector<std::uint64_t>& marked);
    // After a failed registration of the run's candidates: 0 with the
    // candidates taken out again when the word table is full, else -1.
    int TakeBack(int p, int n);
    // Among the first `count` results, a dictionary word that begins with
    // the whole run of n characters as written.
    bool WholeRunWord(const char* text, int n, int count) const;
    // Registers `count` results at q as katakana candidates: -1 or the
    // number registered; `reached` and `wordEnds` get the words' ends.
    using Positions = std::array<std::uint8_t, kLookupPositions>;
    int RegisterCandidates(int q, int runEnd, int count, Positions& reached, Positions& wordEnds);
    // Asked at every position and by every class read: inline.
    std::uint16_t WorkChar(int p) const {
        if (p < 0 || static_cast<std::size_t>(2 * p + 1) >= working_.size()) return 0;
        return EucCode(working_, 2 * static_cast<std::size_t>(p));
    }
    // The class of the working text's character p, worked out once a
    // sentence: the run measures ask it again for every position they pass.
    int Class(int p) const {
        if (p >= 0 && static_cast<std::size_t>(p) < classes_.size()) {
            std::int16_t& known = classes_[p];
            if (known == kClassUnread) known = static_cast<std::int16_t>(ClassOf(p));
            return known;
        }
        return ClassOf(p);
    }
    int ClassOf(int p) const;
    // The working text from character p to its first zero byte (or its
    // end), as a search reads it: searched for at every position, so the
    // end found is kept while the walk stays before it.
    std::string_view TextFrom(int p) {
        const std::size_t at = 2 * static_cast<std::size_t>(p);
        if (at < textFrom_ || at > textEnd_) {
            const void* zero = std::memchr(working_.data() + at, 0, working_.size() - at);
            textEnd_ =
                zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - working_.data())
                     : working_.size();
            textFrom_ = at;
        }
        return std::string_view(working_.data() + at, textEnd_ - at);
    }
    // The working text is set: its zero bytes and row-13 bytes are not known.
    void ForgetText() {
        textFrom_ = std::string::npos;
        mayHoldRow13_ = std::memchr(working_.data(), 0xAD, working_.size()) != nullptr;
    }
    // The working text is set: no class is known yet.
    void ForgetClasses() { classes_.assign(working_.size() / 2, kClassUnread); }
    // Asked at every position, and mostly of a class whose run is one
    // character: inline, the runs measured out of line.
    int RunLength(int p, int cls, bool fallback) {
        if (cls != kClassKanjiNumeral && cls != kClassDigit) separatorFlag_ = false;
        if (cls != kClassKatakana && cls != kClassLetter && cls != kClassDigit &&
            cls != kClassKanjiNumeral)
            return 1;
        return MeasureRun(p, cls, fallback);
    }
    int MeasureRun(int p, int cls, bool fallback);
    int DigitRunLength(int p, int cls);
    int SpanOfNumerals(int p) const;
    void UnknownResult(int p, int n, const char* category);
    int Register(int p, int n, int count);
    // The first position after p that a word reaches; kLookupPositions - 1
    // when none does. Asked after every position: inlined, defined and used
    // in the .cpp only.
    [[gnu::always_inline]] inline int NextReached(int p) const;
    int BackUpTarget(int p) const;
    // A case word among the last results makes a dead end at `p` (reached
    // by an advance of n) a reason to back up rather than to guess.
    bool CaseWordBacksUp(int p, int n, int count) const;
    bool MayStartUnknown(int p) const;
    // A co-occurrence word takes its rule's English as its target word.
    void CooccurrenceTarget(SourceWord& word);
    // The co-occurrence words at p go in front of the count results. A
    // lock that cannot be taken adds none.
    void AddCooccurrenceWords(int p, int& count) {
        if (cooccurrence_ != nullptr)
            cooccurrence_->kyoki_apply(working_, 2 * static_cast<std::size_t>(p), results_.data(),
                                       count);
    }

    const BunsetsuTables& tables_;
    DictionaryLookup& dictionaries_;
    SourceWordRegistration& registration_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    bool verbose_;
    std::ostream& out_;
    std::string working_;
    static constexpr std::int16_t kClassUnread = -2;
    mutable std::vector<std::int16_t> classes_;
    std::size_t textFrom_ = std::string::npos;  // TextFrom's last search, from here
    std::size_t textEnd_ = 0;                   // to the first zero byte here
    bool mayHoldRow13_ = true;
    std::array<std::uint8_t, kLookupPositions> posHits_{};
    std::array<std::uint8_t, kLookupPositions> posReached_{};
    std::array<std::uint8_t, kLookupPositions> posFreeLen_{};
    // Room for as many co-occurrence words as dictionary results.
    std::array<LookupResult, 2 * kMaxLookupResults> results_{};
    CooccurrenceAccess* cooccurrence_ = nullptr;
    LatticeReduction* reduction_ = nullptr;
    PropArea* properties_ = nullptr;
    // The working sets of a katakana run, kept from run to run so that a run
    // takes no allocations once they have grown.
    struct KatakanaRoom {
        Positions reached{};
        Positions proposalEnds{};
        Positions wordEnds{};
        std::vector<int> added;
        std::vector<int> strict;
        std::vector<int> withAddress;
        std::vector<int> starts;
        std::vector<int> chain;
        std::vector<std::uint64_t> marked;
    };
    KatakanaRoom katakana_;
    // Spans of a katakana run (start, end) that no best chain covers.
    std::vector<std::pair<int, int>> unknownSpans_;
    // The lattice records the katakana search of the run added, by serial.
    std::uint64_t candidatesFrom_ = 0;
    std::uint32_t openKinds_ = 0;
    bool separatorFlag_ = false;
    bool splitFlag_ = false;
};

}  // namespace je
