/*
 * Cuts a long sentence into stretches and flags their chart cells with kCellParsedAlone. Bracketed
 * stretches are marked first, and their positions are kept because the later search for split
 * points must respect them. That search matches a table of word patterns against the tokens and
 * recurses into the ranges on both sides of a match. The lexical chart has to be built beforehand,
 * since the noun test reads its single-token cells and the marks are written into it.
 */
#include "ej-engine/lexical/sentence_segmenter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/split_patterns.h"

namespace ej {

namespace {

constexpr std::ptrdiff_t kNoIndex = -1;
// A split is looked for only in ranges longer than this.
constexpr std::ptrdiff_t kShortestSplitRange = 10;
constexpr std::uint16_t kSegmentBlockingFlags = kCellParsedAlone | kCellClassFourOnly;
constexpr std::array<std::uint16_t, 2> kNounCategories = {8, 33};
constexpr std::uint16_t kProperNounCategory = 22;

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kDays = {"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAsciiLower(static_cast<unsigned char>(x)) ==
                      FoldAsciiLower(static_cast<unsigned char>(y));
           });
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return EqualNoCase(word, name); });
}

// One dash token serves as both opening and closing, so the caller's dashOpen decides which it is.
bool IsOpening(std::string_view text, bool dashOpen) {
    return text == "(" || text == "[" || text == "{" || text == "zxjOPENQ" ||
           (text == "zxjDASH" && !dashOpen);
}

bool IsClosing(std::string_view text, bool dashOpen) {
    return text == ")" || text == "]" || text == "}" || text == "zxjCLOSEQ" ||
           (text == "zxjDASH" && dashOpen);
}

// Openings and closings that pair share a class; other texts never pair.
char BracketClass(std::string_view text, bool opening) {
    // Without the prefix, "zxjOPENQ" starts with O and "zxjCLOSEQ" with C, which share class 'C',
    // while "zxjDASH" gives 'D' on both sides.
    if (text.starts_with("zxj")) text.remove_prefix(3);
    switch (text.empty() ? '\0' : text.front()) {
        case '(':
        case ')':
            return ')';
        case 'C':
        case 'O':
            return 'C';
        case 'D':
            return 'D';
        case '[':
        case ']':
            return ']';
        case '{':
        case '}':
            return '}';
        default:
            return opening ? 'a' : 'b';
    }
}

}  // namespace

// A row of the table cut into its words, with the exception rows that follow it.
struct SentenceSegmenter::PreparedPattern {
    // These are views into the table's text, which must outlive the pattern.
    std::vector<std::string_view> words;
    std::uint16_t flags = 0;
    std::int16_t offset = 0;
    std::vector<PreparedPattern> exceptions;
};

namespace {

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        // A space at position 0 would give an empty word, so doubled or leading spaces add
        // nothing.
        if (space != 0) words.push_back(text.substr(0, space));
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return words;
}

}  // namespace

void SegmentLongSentence(EJAnalysisSession& session) {
    SentenceSegmenter(session).SegmentLongSentence();
}

SentenceSegmenter::SentenceSegmenter(EJAnalysisSession& session) : session_(session) {}

void SentenceSegmenter::SegmentLongSentence() {
    const std::size_t n = session_.tokenRecords.size();
    // Chart cells are addressed by token index, so the chart and the records must agree on the
    // number of tokens.
    if (n < kMinimumTokens || n != session_.chart.TokenCount()) return;
    count_ = static_cast<Index>(n);
    dashPairSeen_ = false;
    bracketPairs_.clear();
    lastSplit_ = {kNoIndex, kNoIndex};
    Index last = count_ - 1;
    // Final punctuation stays outside the segmentation; closing brackets do not.
    const std::string& final = Word(last);
    // An empty last token is read as a space and so is dropped like punctuation.
    const auto firstByte = static_cast<unsigned char>(final.empty() ? ' ' : final.front());
    if (!std::isalnum(firstByte) && final != ")" && final != "]" && final != "}" &&
        final != "zxjCLOSEQ") {
        --last;
    }
    ScanBrackets(0, last);
    // FindSplitPoint compares against these outer bounds to tell the sentence's real edges from
    // the edges that earlier splits made.
    outerFirst_ = 0;
    outerLast_ = last;
    SplitRange(0, last, false);
    // SplitRange marks only what lies before a split, so the stretch after the last split is
    // marked here. After any split, lastSplit_.point equals last, because the rightmost recursion
    // writes it last; with no split it is still kNoIndex.
    if (lastSplit_.point == last && lastSplit_.position > 0) {
        MarkSegment(lastSplit_.position, last - 1);
    }
}

// Pairs brackets with a stack over the tokens from first up to, but not including, last, and
// returns whether an opening was left without its closing.
bool SentenceSegmenter::ScanBrackets(Index first, Index last) {
    std::vector<std::pair<Index, char>> open;
    bool dashOpen = false;
    for (Index p = first; p < last; ++p) {
        const std::string& word = Word(p);
        if (IsOpening(word, dashOpen)) {
            // Openings beyond the limit are ignored, and a dash ignored this way does not set
            // dashOpen.
            if (open.size() < kMaxOpenBrackets) {
                open.emplace_back(p, BracketClass(word, true));
                if (word == "zxjDASH") dashOpen = true;
            }
        } else if (IsClosing(word, dashOpen)) {
            // Only the innermost opening can be closed. In "( [ )" the ")" meets "[" and is
            // skipped, leaving both openings on the stack.
            if (open.empty() || open.back().second != BracketClass(word, false)) continue;
            const Index s = open.back().first;
            open.pop_back();
            if (word == "zxjDASH") {
                dashOpen = false;
                dashPairSeen_ = true;
            }
            // A closing quote after the sentence's own period closes before it.
            Index t = p;
            if (word == "zxjCLOSEQ" && p > 0 && Word(p - 1) == "zxjPRDor0") t = p - 1;
            // At least two tokens must lie inside. With "(" at 4 and ")" at 7, tokens 5 to 6 are
            // marked and the pair is stored as (4, 8), its second index one past the closing.
            if (t - s >= 3) {
                MarkSegment(s + 1, t - 1);
                bracketPairs_.emplace_back(s, t + 1);
            }
        }
    }
    return !open.empty();
}

// Flags the cell of tokens first to last, both included. Empty or outside ranges are ignored, so
// callers need not check them. A cell is addressed by its extra tokens and its end: tokens 5 to 7
// are Cell(2, 7).
void SentenceSegmenter::MarkSegment(Index first, Index last) {
    if (first < 0 || last >= count_ || first > last) return;
    const auto extra = static_cast<std::size_t>(last - first);
    const auto end = static_cast<std::size_t>(last);
    LexicalChartCell& cell = session_.chart.Cell(extra, end);
    if (cell.flags & kCellCoveredByPreferred) return;
    // The blocking flags include the one set below, so earlier marks, with the brackets' first
    // among them, can keep later ones out.
    if (LexicalChartBuilder(session_).SpanCrossedByFlagged(extra, end, kSegmentBlockingFlags)) {
        return;
    }
    cell.flags |= kCellParsedAlone;
}

// Tests a stretch from x to y against each bracket pair. Neither end may sit on a pair's boundary
// unless its flag permits it, x may not lie inside a pair, and y may not lie inside one that opens
// after x. For the pair (4, 8), 2 to 6 is refused, but 2 to 9 encloses it and passes.
bool SentenceSegmenter::BracketsAllow(Index x, bool xMayTouch, Index y, bool yMayTouch) const {
    return std::none_of(bracketPairs_.begin(), bracketPairs_.end(), [&](const auto& pair) {
        const auto [o, c] = pair;
        return ((x == o || x == c) && !xMayTouch) || ((y == o || y == c) && !yMayTouch) ||
               (o < x && x < c) || (x < o && o < y && y < c);
    });
}

std::optional<SentenceSegmenter::Split> SentenceSegmenter::FindSplitPoint(Index first, Index last,
                                                                          bool skipFirst) const {
    if (last - first <= kShortestSplitRange) return std::nullopt;
    // Next to an earlier split, two tokens are kept clear at that edge: a range from 12 to 30
    // inside the sentence is searched from 14. The sentence's own edges need no such margin.
    const Index s = first == outerFirst_ ? first : first + 2;
    const Index e = last == outerLast_ ? last : last - 2;
    for (Index h = s; h < e; ++h) {
        if (skipFirst && h == first) continue;
        const auto offset = MatchPatternAt(h);
        // The range's ends may touch a bracket pair, but the split position itself may not.
        if (offset && BracketsAllow(s, true, h, false) && BracketsAllow(h, false, e, true)) {
            return Split{h, h + *offset};
        }
    }
    return std::nullopt;
}

// Splits at the leftmost match and recurses into the parts, where each range's last is the first
// of the next. For 0 to 30 with a match at 12 and offset 1, it marks 0 to 11, then searches 0 to
// 12, 12 to 13 and 13 to 30.
void SentenceSegmenter::SplitRange(Index first, Index last, bool skipFirst) {
    const auto split = FindSplitPoint(first, last, skipFirst);
    if (!split) return;
    Index pos = split->position;
    if (pos > first) {
        MarkSegment(first, pos - 1);
        SplitRange(first, pos, false);
    }
    // When the match is at first, the flag keeps the recursion from finding it again; with offset
    // 0 the last call below would otherwise repeat the same range without end.
    SplitRange(pos, split->point, pos == first);
    pos = split->point;
    // Written after the left parts and before the right one, so that a further split on the right
    // replaces it.
    lastSplit_ = {pos, last};
    SplitRange(pos, last, pos == first);
}

// The first row in table order that matches without an exception gives the offset; an excepted row
// only passes the search on to the next.
std::optional<SentenceSegmenter::Index> SentenceSegmenter::MatchPatternAt(Index index) const {
    for (const PreparedPattern& pattern : PreparedPatterns()) {
        if (!MatchWords(pattern.words, index)) continue;
        const auto length = static_cast<Index>(pattern.words.size());
        const bool excepted = std::any_of(
            pattern.exceptions.begin(), pattern.exceptions.end(), [&](const PreparedPattern& row) {
                const auto rowLength = static_cast<Index>(row.words.size());
                // An exception ends just before the match or starts just after it. For a two-word
                // pattern at 9, a one-word exception is tried at 8 or at 11.
                return MatchWords(row.words, (row.flags & kSplitExceptionBefore) ? index - rowLength
                                                                                 : index + length);
            });
        if (!excepted) return pattern.offset;
    }
    return std::nullopt;
}

bool SentenceSegmenter::MatchWords(const std::vector<std::string_view>& words, Index index) const {
    // Exception rows can reach past either end of the sentence, where they simply do not match.
    if (index < 0 || index + static_cast<Index>(words.size()) > count_) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!MatchPatternWord(index + static_cast<Index>(i), words[i])) return false;
    }
    return true;
}

bool SentenceSegmenter::MatchPatternWord(Index index, std::string_view pattern) const {
    const std::string& word = Word(index);
    if (pattern == "*") return true;
    if (pattern == "NN") return IsNounWord(index);
    if (pattern == "HASDIGIT") {
        return std::any_of(word.begin(), word.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    }
    // The length limit keeps out short words: "during" matches, "being" does not.
    if (pattern == "*ING")
        return word.size() >= 6 && EqualNoCase(word.substr(word.size() - 3), "ing");
    if (pattern == "MONTH") return IsOneOf(word, kMonths);
    if (pattern == "DAYOFWEEK") return IsOneOf(word, kDays);
    return EqualNoCase(word, pattern);
}

// Looks for a noun among the readings in the token's own chart cell, so one noun reading is enough
// even if the word has others.
bool SentenceSegmenter::IsNounWord(Index index) const {
    const std::string& word = Word(index);
    const bool capital = !word.empty() && IsAsciiUpper(static_cast<unsigned char>(word.front()));
    for (const ChartItem& item : session_.chart.Cell(0, static_cast<std::size_t>(index)).items) {
        if (item.left >= session_.lexicalItems.size()) continue;
        const LexicalItemValue& reading = session_.lexicalItems[item.left];
        // Entries of several words do not say what this single token is.
        if (reading.GetEntry().GetText().find(' ') != std::string::npos) continue;
        const std::uint16_t category = reading.rep().GetPOSCode(reading.key());
        // Codes 8 and 33 count in any spelling, code 22 only with a capital: such a reading counts
        // for "Mark" but not for "mark".
        if (std::find(kNounCategories.begin(), kNounCategories.end(), category) !=
                kNounCategories.end() ||
            (category == kProperNounCategory && capital)) {
            return true;
        }
    }
    return false;
}

const std::vector<SentenceSegmenter::PreparedPattern>& SentenceSegmenter::PreparedPatterns() {
    // The table is prepared once, on first use, and shared by all segmenters.
    static const std::vector<PreparedPattern> patterns = [] {
        std::vector<PreparedPattern> prepared;
        for (const SplitPatternRow& row : SplitPatternRows()) {
            PreparedPattern pattern{SplitWords(row.text), row.flags, row.offset, {}};
            // A row with flags is an exception to the nearest row above without flags, so the
            // order of the table matters.
            if (row.flags == 0 || prepared.empty()) {
                prepared.push_back(std::move(pattern));
            } else {
                prepared.back().exceptions.push_back(std::move(pattern));
            }
        }
        return prepared;
    }();
    return patterns;
}

}  // namespace ej
