/*
 * Looks a sentence up in a list of translation archives and does the text work around that.
 * TMASearch asks its archives in list order and passes itself along, so that matches found further
 * down land in its spans, scores and match kind. SimilarityProbe normalises the sought sentence
 * once, scores candidates by the words they share in order and reports those that pass through
 * AddMatch. RelaxPunctuation reshapes a sentence for the relaxed exact search, while FindByPattern
 * rewrites a stored translation with the sought numbers and names. Texts are Shift-JIS, so scans
 * step by characters, not bytes.
 */
#include "ej-engine/dictionary/tma_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/tbe_dictionary.h"
#include "ej-engine/dictionary/tbe_file.h"

namespace ej {

namespace {

constexpr std::size_t kMaxWordTableCells = std::size_t{1} << 24;

// Punctuation of the relaxed search; with the space, the word delimiters.
constexpr std::string_view kPunctuation = ".,?\"'?<>{}()*&#`|[]\\/$@~-_=+^%";

constexpr std::array<bool, 256> kIsPunctuation = [] {
    std::array<bool, 256> table{};
    for (char c : kPunctuation) table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool IsPunctuationByte(unsigned char byte) { return kIsPunctuation[byte]; }

// Start offsets of the characters of a Shift-JIS text.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += SJISCharLength(text, at)) starts.push_back(at);
    return starts;
}

// `at` must be a character start: the second byte of a Shift-JIS pair can equal a backslash or
// bracket and would pass for punctuation.
bool IsPunctuationCharacter(const std::string& text, std::size_t at) {
    return SJISCharLength(text, at) == 1 && IsPunctuationByte(static_cast<unsigned char>(text[at]));
}

// Takes ASCII digits and the two-byte full-width ones. An offset past the end is no digit, so
// callers may ask about the place after a match unchecked.
bool IsDigitAt(const std::string& text, std::size_t at) {
    if (at >= text.size()) return false;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= '0' && byte <= '9') return true;
    return byte == 0x82 && at + 1 < text.size() &&
           static_cast<unsigned char>(text[at + 1]) >= 0x4F &&
           static_cast<unsigned char>(text[at + 1]) <= 0x58;
}

using Word = SimilarityProbe::Word;

// The words with a hash of their bytes, so the word table compares numbers
// first.
void SplitWords(const std::string& text, std::vector<Word>& words) {
    words.clear();
    constexpr std::uint64_t kOffsetBasis = 14695981039346656037u;
    constexpr std::uint64_t kPrime = 1099511628211u;
    std::size_t start = 0;
    std::uint64_t hash = kOffsetBasis;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SJISCharLength(text, at);
        const bool delimiter =
            length == 1 &&
            (text[at] == ' ' || IsPunctuationByte(static_cast<unsigned char>(text[at])));
        if (delimiter && inWord) words.push_back({start, at, hash});
        if (!delimiter && !inWord) {
            start = at;
            hash = kOffsetBasis;
        }
        if (!delimiter) {
            for (std::size_t k = at; k < at + length; ++k)
                hash = (hash ^ static_cast<unsigned char>(text[k])) * kPrime;
        }
        inWord = !delimiter;
        at += length;
    }
    if (inWord) words.push_back({start, text.size(), hash});
}

std::uint16_t Clamp16(std::size_t value) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(value, 0xFFFF));
}

}  // namespace

// ---------------------------------------------------------------------------
// TMASearch

TMASearch& TMASearch::Instance() {
    static TMASearch search;
    return search;
}

void TMASearch::AddArchive(TBEDictionary* archive) { archives_.push_back(archive); }

void TMASearch::MoveArchive(TBEDictionary* archive, std::size_t position) {
    const auto it = std::find(archives_.begin(), archives_.end(), archive);
    if (it == archives_.end()) return;
    // `position` counts without the archive, so the erase comes first: with a, b, c and a moved to
    // 99, it is cut to 2 and a lands behind c.
    archives_.erase(it);
    archives_.insert(archives_.begin() + std::min(position, archives_.size()), archive);
}

void TMASearch::RemoveArchive(TBEDictionary* archive) {
    const auto it = std::find(archives_.begin(), archives_.end(), archive);
    if (it != archives_.end()) archives_.erase(it);
}

void TMASearch::ClearResults() {
    spans_.clear();
    scores_.clear();
    bestScore_ = 0;
}

// spans_ and scores_ run in parallel, so both change at the same end. Only the front is ordered;
// an equal score goes to the back, so the earlier match stays first.
void TMASearch::AddMatch(MatchSpanList spans, int score) {
    if (score > bestScore_) {
        bestScore_ = score;
        lastWasBest_ = true;
        spans_.insert(spans_.begin(), std::move(spans));
        scores_.insert(scores_.begin(), score);
    } else {
        lastWasBest_ = false;
        spans_.push_back(std::move(spans));
        scores_.push_back(score);
    }
}

// A hit without text of the wanted kind does not end the search; the next archive is asked. After
// a false result `record` may still hold such a hit.
bool TMASearch::FindExact(std::string& sentence, TBERecord& record, int kind, bool tryPatterns) {
    for (TBEDictionary* archive : archives_) {
        if (archive->FindExactOrPattern(sentence, record, kind, tryPatterns, *this) &&
            !record.TargetOfKind(kind).empty()) {
            return true;
        }
    }
    return false;
}

bool TMASearch::FindSimilarSentences(const std::string& sentence, TBERecordArray& results, int kind,
                                     int minimumSimilarity) {
    ClearResults();
    TBERecordArray found;
    int matchKind = kNone;
    for (TBEDictionary* archive : archives_) {
        std::set<std::uint32_t> visited;
        TBERecordArray fromArchive;
        archive->SearchSimilar(sentence, fromArchive, visited, minimumSimilarity, kind, *this);
        if (fromArchive.empty()) continue;
        // An archive can set matchKind_ through the reference it gets. The kind from the first one
        // with records is kept and put back after the loop, so a later archive without a hit
        // cannot overwrite it.
        if (matchKind == kNone) matchKind = matchKind_;
        found.insert(found.end(), fromArchive.begin(), fromArchive.end());
    }
    matchKind_ = matchKind;
    TBERecordArray kept;
    // Only the records are filtered, not spans_ and scores_, so MatchCount() can exceed the result
    // size and indexes need not correspond.
    std::copy_if(found.begin(), found.end(), std::back_inserter(kept),
                 [kind](const TBERecord& record) { return !record.TargetOfKind(kind).empty(); });
    if (kept.empty() && tryOtherKinds && !found.empty()) kept.push_back(found.front());
    results = std::move(kept);
    return !results.empty();
}

// ---------------------------------------------------------------------------
// Similarity

SimilarityProbe::SimilarityProbe(const std::string& sentence) : text_(sentence) {
    NormalizeKey(text_, true);
    SplitWords(text_, words_);
    // A clear bit proves a word absent from the sentence; a set one proves nothing, as words can
    // share it.
    for (const Word& word : words_) wordBits_ |= std::uint64_t{1} << (word.hash & 63);
}

bool IsSimilarSentence(const std::string& sentence, const std::string& candidateKey,
                       int minimumSimilarity, TMASearch& search) {
    return SimilarityProbe(sentence).Matches(candidateKey, minimumSimilarity, search);
}

bool SimilarityProbe::Matches(const std::string& candidateKey, int minimumSimilarity,
                              TMASearch& search) const {
    std::string candidate = candidateKey;
    NormalizeKey(candidate, true);
    return MatchesNormalized(candidate, minimumSimilarity, search);
}

// Goes from cheap to dear: word counts, hash bits, then the table. A false result has registered
// nothing. Though const, it writes the scratch members, so two threads must not share a probe.
bool SimilarityProbe::MatchesNormalized(const std::string& candidate, int minimumSimilarity,
                                        TMASearch& search) const {
    const std::string& text = text_;
    const auto& words = words_;
    auto& candidateWords = candidateWords_;
    SplitWords(candidate, candidateWords);
    const std::size_t m = words.size();
    const std::size_t n = candidateWords.size();
    if (m == 0 || n == 0) return false;
    // Shared words cannot outnumber the shorter text, so the score is at most shorter / longer x
    // 100 and no candidate that could pass is dropped here. For 10 words against 4, the second
    // quotient is 400 / 10 = 40, too low for a minimum of 50.
    if (m * 100 / n < static_cast<std::size_t>(minimumSimilarity) ||
        n * 100 / m < static_cast<std::size_t>(minimumSimilarity)) {
        return false;
    }
    // The word table is m x n bytes; texts of thousands of words are no
    // sentences, and their 8-bit counts would wrap anyway.
    if (m * n > kMaxWordTableCells) return false;
    // The shared part of one text times that of the other, as a truncated percentage: 4 shared
    // words of 5 and 5 give 16 / 25, so 64.
    const auto scoreOf = [m, n](std::size_t shared) {
        const double s = static_cast<double>(shared);
        return static_cast<int>(s * s / (static_cast<double>(m) * static_cast<double>(n)) * 100);
    };
    // Only candidate words that may occur in the sentence can be shared: most
    // neighbours in the archive fail on that count without the word table.
    std::size_t possible = 0;
    for (const Word& word : candidateWords) possible += wordBits_ >> (word.hash & 63) & 1;
    // `possible` may be too high but never too low, so no match is lost. Repeated candidate words
    // count each time, hence the cap at m. With 5 words on both sides and a minimum of 60, 3
    // possible words score 36 and end here.
    if (scoreOf(std::min(possible, m)) < minimumSimilarity) return false;
    const auto same = [&](const Word& a, const Word& b) {
        return a.hash == b.hash && a.end - a.start == b.end - b.start &&
               text.compare(a.start, a.end - a.start, candidate, b.start, b.end - b.start) == 0;
    };
    // Longest common subsequence of the words, in 8-bit cells.
    auto& table = table_;
    // Clears what the last candidate left; row 0 and column 0 must be 0, since the recurrence
    // starts from them.
    table.assign((m + 1) * (n + 1), 0);
    const auto cell = [&](std::size_t i, std::size_t j) -> std::uint8_t& {
        return table[i * (n + 1) + j];
    };
    for (std::size_t i = 1; i <= m; ++i) {
        for (std::size_t j = 1; j <= n; ++j) {
            cell(i, j) = same(words[i - 1], candidateWords[j - 1])
                             ? static_cast<std::uint8_t>(cell(i - 1, j - 1) + 1)
                             : std::max(cell(i - 1, j), cell(i, j - 1));
        }
    }
    std::vector<std::size_t> matched;
    std::size_t i = m;
    std::size_t j = n;
    // Walks back from the last cell. Where a cell is one above its diagonal, upper and left
    // neighbours, only a word match can have raised it, so the words are not compared again.
    // Otherwise it moves to the larger neighbour, up on a tie. If only the last of 5 words
    // differs, (5, 5) leads to (4, 5), then (4, 4), where word 3 is taken.
    while (matched.size() < cell(m, n) && i > 0 && j > 0) {
        const std::uint8_t diagonal = cell(i - 1, j - 1);
        if (cell(i, j - 1) == diagonal && cell(i - 1, j) == diagonal &&
            cell(i, j) == static_cast<std::uint8_t>(diagonal + 1)) {
            matched.push_back(i - 1);
            --i;
            --j;
        } else if (cell(i - 1, j) >= cell(i, j - 1)) {
            --i;
        } else {
            --j;
        }
    }
    const int score = scoreOf(matched.size());
    if (score < minimumSimilarity) return false;
    MatchSpanList spans;
    // The walk collected words last to first; reversing puts the spans in ascending order.
    for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
        spans.push_back({Clamp16(words[*it].start), Clamp16(words[*it].end)});
    }
    search.AddMatch(std::move(spans), score);
    return true;
}

// ---------------------------------------------------------------------------
// Relaxed punctuation

namespace {

// Blanks trailing punctuation (a full stop after a word stays) and returns
// the end of what is kept.
std::size_t RelaxEnd(std::string& text, std::size_t begin) {
    const auto starts = CharacterStarts(text);
    std::size_t index = starts.size();  // characters before `index` remain
    const auto skipSpace = [&] {
        while (index > 0 && starts[index - 1] >= begin &&
               WhitespaceLengthAt(text, starts[index - 1]) != 0) {
            --index;
        }
    };
    const auto startsTwoByte = [&](std::size_t at) {
        const auto it = std::lower_bound(starts.begin(), starts.end(), at);
        return it != starts.end() && *it == at && SJISCharLength(text, at) == 2;
    };
    skipSpace();
    while (index > 0 && starts[index - 1] >= begin &&
           IsPunctuationCharacter(text, starts[index - 1])) {
        const std::size_t at = starts[index - 1];
        if (text[at] == '.') {
            bool keep = false;
            if (at == 1 || (at >= 2 && startsTwoByte(at - 2))) {
                keep = !IsPunctuationCharacter(text, 0);
            } else if (at >= 2) {
                // The byte two before the stop decides. In "now..." the last stop sees another
                // stop and is blanked; the middle one sees the w and stays, so two remain.
                keep = !IsPunctuationByte(static_cast<unsigned char>(text[at - 2]));
            }
            if (keep) break;
        }
        text[at] = ' ';
        --index;
    }
    skipSpace();
    return index == 0 ? 0 : starts[index - 1] + SJISCharLength(text, starts[index - 1]);
}

}  // namespace

// Has two outcomes: a text with leading punctuation is stripped and normalised to upper case,
// while any other keeps its case and is put in quotes.
std::size_t RelaxPunctuation(std::string& text) {
    std::size_t first = 0;
    while (first < text.size()) {
        const std::size_t space = WhitespaceLengthAt(text, first);
        if (space == 0) break;
        first += space;
    }
    if (first < text.size() && IsPunctuationCharacter(text, first)) {
        std::size_t leading = 0;
        std::size_t at = first;
        while (at < text.size() && IsPunctuationCharacter(text, at)) {
            do {
                text[at++] = ' ';
                ++leading;
            } while (at < text.size() && IsPunctuationCharacter(text, at));
            while (at < text.size()) {
                const std::size_t space = WhitespaceLengthAt(text, at);
                if (space == 0) break;
                for (std::size_t k = 0; k < space; ++k) text[at++] = ' ';
                leading += space;
            }
        }
        RelaxEnd(text, at);
        NormalizeKey(text, true);
        return leading;
    }
    const std::size_t end = RelaxEnd(text, first);
    if (end <= first) {
        text.clear();
        return 0;
    }
    text = '"' + text.substr(first, end - first) + '"';
    return 0;
}

// ---------------------------------------------------------------------------
// Patterns

std::string ApplySubstitutions(const std::string& target, const PatternSubstitutions& substitutions,
                               SentencePatternRules& rules) {
    // One pass from left to right. Replaced text goes straight to `out` and is not scanned again,
    // so the pairs 5 to 3 and 3 to 5 turn "5 3" into "3 5".
    std::string out;
    std::size_t previous = std::string::npos;  // start of the character before
    for (std::size_t at = 0; at < target.size();) {
        const bool candidate = IsDigitAt(target, at) || rules.IsDayNameAt(target.c_str() + at) ||
                               rules.IsMonthNameAt(target.c_str() + at);
        std::size_t replaced = 0;
        if (candidate) {
            const bool digitBefore = previous != std::string::npos && IsDigitAt(target, previous);
            for (const auto& [stored, sought] : substitutions) {
                const std::size_t n = stored.size();
                // A number is left alone only with digits on both sides: for 5 to 3, "151" stays
                // but "15" becomes "13". An empty stored text would fit everywhere.
                if (n == 0 || (digitBefore && IsDigitAt(target, at + n))) continue;
                if (target.compare(at, n, stored) == 0) {
                    out += sought;
                    replaced = n;
                    break;
                }
            }
        }
        const std::size_t step = replaced ? replaced : SJISCharLength(target, at);
        if (!replaced) out.append(target, at, step);
        // Steps by characters through a replaced part too, so that `previous` is a character start
        // and never a trail byte that looks like a digit.
        for (std::size_t k = at; k < at + step; k += SJISCharLength(target, k)) previous = k;
        at += step;
    }
    return out;
}

// `record` comes in as the stored candidate and leaves, on success, as the answer. If no pattern
// fits, it is unchanged.
bool TBE_File::FindByPattern(const std::string& sentence, TBERecord& record, int kind,
                             TMASearch& search) {
    if (search.patternRules == nullptr || TBERecord::TargetIndexOfKind(kind) < 0) return false;
    std::string candidateKey = record.source;
    NormalizeKey(candidateKey, true);
    PatternSubstitutions substitutions;
    if (!search.patternRules->MatchSentencePattern(sentence, candidateKey, substitutions, search)) {
        return false;
    }
    // Has to be built before the targets are cleared, as it reads the stored one.
    std::string rewritten =
        ApplySubstitutions(record.TargetOfKind(kind), substitutions, *search.patternRules);
    record.forwardNode = 0;
    record.backwardNode = 0;
    for (auto& target : record.targets) target.clear();
    record.SetTargetOfKind(kind, std::move(rewritten));
    return !record.TargetOfKind(kind).empty();
}

}  // namespace ej
