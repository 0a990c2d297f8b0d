#include "je-engine/morphology/unknown_word_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

constexpr std::string_view kNumeral = "\xBF\xF4\xBB\xFA";    // 数字
constexpr std::string_view kNotAnItem = "\xC9\xD4\xB9\xE0";  // 不項
constexpr std::string_view kOpenParen = "\xA1\xCA";          // （
constexpr std::string_view kCloseParen = "\xA1\xCB";         // ）

constexpr std::string_view kNotTranslated = "\xC9\xD4\xCC\xF5";  // 不訳

bool IsDigitChar(std::string_view text, std::size_t at) {
    const std::uint16_t ch = EucCode(text, at);
    return ch >= 0xA3B0 && ch <= 0xA3B9;
}
// Digits at the start (or the end) of a text, in characters.
int EdgeDigits(std::string_view text, bool atEnd) {
    int n = 0;
    const int chars = static_cast<int>(text.size() / 2);
    while (n < chars && IsDigitChar(text, 2 * static_cast<std::size_t>(atEnd ? chars - 1 - n : n)))
        ++n;
    return n;
}

// A text of a character or more begins with a katakana: its first byte
// turns most texts away before they are counted.
bool OnlyKatakana(std::string_view text) {
    if (text.empty() ||
        (text.size() > 1 && !euc_is_katakana_lead(static_cast<std::uint8_t>(text[0]))))
        return false;
    return non_katakana_count(text) == 0;
}

}  // namespace

bool UnknownWordRules::NumeralHasClassBits(std::uint16_t ch) const {
    for (const auto& numeral : tables_.KanjiNumerals()) {
        if (numeral.numeral == ch) return numeral.numeralClass != 0;
    }
    return false;
}

// Asked of every word a run goes on to: inline.
[[gnu::always_inline]] inline int UnknownWordRules::RunClass(int w) const {
    const std::string_view surface = lattice_[w].surface;
    const int cls = CharClassOf(EucCode(surface, 0),
                                [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); });
    return cls == kClassComma || cls == kClassStop ? kClassOther : cls;
}

[[gnu::always_inline]] inline int UnknownWordRules::RunClassAfter(int w) const {
    const int cls = RunClass(w);
    return cls == kClassSeparatorDot ? -1 : cls;
}

// Asked of every word a run might start at and of their successors, and
// nearly always no at once (a dictionary word): inline.
[[gnu::always_inline]] inline bool UnknownWordRules::Continues(int previous, int x, int runClass,
                                                               std::uint16_t flags,
                                                               int runLength) const {
    const SourceWord& word = lattice_[x];
    if (!word.Live() || x == lattice_.end() || word.entry_ref != 0 || word.surface[0] == 0 ||
        !(static_cast<std::uint8_t>(word.surface[0]) & 0x60) ||
        (word.word_flags & ~kCharLeadingAlnum) != flags || runLength + word.length >= 20)
        return false;
    if (previous >= 0) {
        const SourceWord& before = lattice_[previous];
        // Dictionary words of the same characters stand beside synthetic
        // ones here, so a run word may have several predecessors.
        if (std::strlen(before.surface) != 2u * before.length) return false;
    }
    const int cls = RunClass(x);
    if (runClass < 0 || cls == runClass) return true;
    if (cls == kClassSeparatorDot) return runClass != kClassKanjiNumeral;
    if (runClass == kClassDigit && cls == kClassKanjiNumeral)
        return NumeralHasClassBits(EucCode(word.surface, 0));
    if (runClass == kClassKanjiNumeral && cls == kClassDigit) {
        const std::string_view last = lattice_[previous].surface;
        return last.size() >= 2 && NumeralHasClassBits(EucCode(last, last.size() - 2));
    }
    return false;
}

int UnknownWordRules::group_unknown_runs() {
    const int endStart = lattice_[lattice_.end()].start;
    // Only a live word of no dictionary can begin a run: those words, by
    // start and then index, are visited in one pass. A run joined here
    // starts at the position being visited, so no later position would see
    // it; and a word dead now stays dead. They are few and mostly in start
    // order already: an insertion sort, index order kept within a start.
    const int count = lattice_.count();
    std::array<std::uint8_t, kMaxSourceWords> order;
    int starts = 0;
    // Walked by record, the index worked out only for a word kept.
    for (const SourceWord& word : lattice_.RecordsBelow(count)) {
        // Most words are of a dictionary: that is asked first.
        if (word.entry_ref != 0 || !word.Live() || word.start < 1 || word.start >= endStart)
            continue;
        const int w = lattice_.IndexOf(word);
        int at = starts++;
        for (; at > 0 && lattice_[order[at - 1]].start > word.start; --at)
            order[at] = order[at - 1];
        order[at] = static_cast<std::uint8_t>(w);
    }
    std::vector<int>& span = span_;  // one buffer for every run tried
    for (int o = 0; o < starts; ++o) {
        const int w = order[o];
        const std::uint16_t flags = lattice_[w].word_flags & ~kCharLeadingAlnum;
        if (!Continues(-1, w, -1, flags, 0)) continue;
        span.assign(1, w);
        int runClass = RunClassAfter(w);
        // No number before "・": a kanji numeral after it starts a word of its
        // own, no decimals (単項・二項).
        const bool leadingDot = runClass < 0 && RunClass(w) == kClassSeparatorDot;
        int runLength = lattice_[w].length;
        for (;;) {
            const int previous = span.back();
            const SourceWord& last = lattice_[previous];
            // Numbers first, then the other successors, each in list order:
            // one pass keeps the first other that continues until a number does.
            // Whether a successor is a number is asked only once it
            // continues the run, or once another does: most do not continue.
            int next = -1;
            for (int k = 0; k < last.succ.size(); ++k) {
                const int x = last.succ[k];
                const auto isNumber = [&] { return FieldIs(lattice_[x].category, kNumeral); };
                if ((next >= 0 && !isNumber()) ||
                    !Continues(previous, x, runClass, flags, runLength) ||
                    (leadingDot && span.size() == 1 && RunClass(x) == kClassKanjiNumeral))
                    continue;
                next = x;
                if (isNumber()) break;
            }
            if (next < 0) break;
            span.push_back(next);
            runLength += lattice_[next].length;
            runClass = RunClassAfter(next);
        }
        if (span.size() < 2) continue;
        const int merged = lattice_.swlist_merge(
            span, [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); });
        if (merged < 0) return -1;
        SourceWord& word = lattice_[merged];
        for (const int part : span) {
            if (std::string_view(lattice_[part].category) != word.category)
                std::memcpy(word.category, kMixedUnknown.data(), kMixedUnknown.size() + 1);
        }
        for (const int part : span) lattice_.RemoveWord(part);
    }
    return 0;
}

bool UnknownWordRules::CoveredBySpan(int word, bool singleOther) const {
    const SourceWord& w = lattice_[word];
    const auto coveredBy = [&](std::span<const int> others) {
        const auto inSome = [&](std::uint8_t index, bool successor) {
            for (const int o : others) {
                const LinkList& list = successor ? lattice_[o].succ : lattice_[o].pred;
                if (list.contains(index)) return true;
            }
            return false;
        };
        for (int k = 0; k < w.succ.size(); ++k) {
            if (!inSome(w.succ[k], true)) return false;
        }
        for (int k = 0; k < w.pred.size(); ++k) {
            if (!inSome(w.pred[k], false)) return false;
        }
        return true;
    };
    // Asked of most unknown words: the other words live on the stack.
    std::array<int, kMaxSourceWords> others;
    std::size_t count = 0;
    // Walked by record, the index worked out only for a word of the span.
    for (const SourceWord& other : lattice_.RecordsBelow(lattice_.count())) {
        // The span first: it turns most words away at once (a removed word
        // has no length).
        if (other.start != w.start || other.length != w.length) continue;
        const int o = lattice_.IndexOf(other);
        if (o == word || o == lattice_.end() || !other.Live()) continue;
        if (singleOther) {
            const int one[] = {o};
            if (coveredBy(one)) return true;
        } else {
            others[count++] = o;
        }
    }
    return count > 0 && coveredBy(std::span<const int>(others.data(), count));
}

// Both passes walk by record, the index worked out only for a word that
// passes the first tests; a deletion adds or drops no record.
void UnknownWordRules::drop_covered_unknowns() {
    for (const SourceWord& word : lattice_.RecordsBelow(lattice_.count())) {
        // A katakana text of a character or more begins with a katakana:
        // that byte turns most words away at once, then the category.
        const auto lead = static_cast<std::uint8_t>(word.surface[0]);
        if (lead == 0 || (lead != 0xA5 && word.surface[1] != 0) || !word.Live()) continue;
        const int w = lattice_.IndexOf(word);
        if (w == lattice_.end() || !IsUnknownCategory(word.category) ||
            non_katakana_count(word.surface) != 0)
            continue;
        if (CoveredBySpan(w, true)) lattice_.swlist_delete(1, w, word.start);
    }
}

void UnknownWordRules::drop_covered_mixed_unknowns() {
    const std::uint16_t mixed = LeadPair(kMixedUnknown.data());
    for (const SourceWord& word : lattice_.RecordsBelow(lattice_.count())) {
        if (LeadPair(word.category) != mixed || !word.Live()) continue;
        const int w = lattice_.IndexOf(word);
        if (w == lattice_.end() || !FieldIs(word.category, kMixedUnknown)) continue;
        if (CoveredBySpan(w, false)) lattice_.swlist_delete(1, w, word.start);
    }
}

bool UnknownWordRules::IsKanaUnknown(int w) const {
    const SourceWord& word = lattice_[w];
    return w != 0 && w != lattice_.end() && word.Live() && IsUnknownCategory(word.category) &&
           OnlyKatakana(word.surface);
}

bool UnknownWordRules::IsOneChar(int w, std::string_view ch) const {
    return w != 0 && w != lattice_.end() && lattice_[w].Live() && lattice_[w].length == 1 &&
           lattice_[w].surface == ch;
}

int UnknownWordRules::join_katakana_around_short_words() {
    const auto isNumeral = [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); };
    const int count = lattice_.count();
    // Walked by record, the index worked out only for a word past the first
    // tests; the words joined here come after `count`.
    for (const SourceWord& word : lattice_.RecordsBelow(count)) {
        // The links first: they turn most words away at once.
        if (!word.Live() || word.length > 3 || word.pred.size() != 1 || word.succ.size() != 1)
            continue;
        const int w = lattice_.IndexOf(word);
        if (w == lattice_.end() || !OnlyKatakana(word.surface) ||
            IsUnknownCategory(word.category) || !IsKanaUnknown(word.pred[0]) ||
            !IsKanaUnknown(word.succ[0]))
            continue;
        const int parts[] = {word.pred[0], w, word.succ[0]};
        const int joined = lattice_.swlist_merge(parts, isNumeral);
        if (joined < 0) return -1;
        // The copy shares the first part's properties, counted.
        lattice_[joined].props = -1;
        if (properties_)
            prop_handle_copy(*properties_, &lattice_[joined].props, &lattice_[parts[0]].props);
    }
    return 0;
}

int UnknownWordRules::join_parenthesized_katakana() {
    const auto isNumeral = [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); };
    const int count = lattice_.count();
    // Most sentences have no "（" of their own, and the joins make none.
    bool anyOpen = false;
    for (int w = 1; w < count && !anyOpen; ++w)
        anyOpen = FieldIs(lattice_[w].surface, kOpenParen) && IsOneChar(w, kOpenParen);
    if (!anyOpen) return 0;
    for (int w = 1; w < count; ++w) {
        const SourceWord& word = lattice_[w];
        if (word.length != 1 || !IsKanaUnknown(w) || word.pred.size() == 0 || word.succ.size() == 0)
            continue;
        int open = -1;
        int close = -1;
        for (int k = 0; k < word.pred.size() && open < 0; ++k)
            if (IsOneChar(word.pred[k], kOpenParen)) open = word.pred[k];
        for (int k = 0; k < word.succ.size() && close < 0; ++k)
            if (IsOneChar(word.succ[k], kCloseParen)) close = word.succ[k];
        if (open < 0 || close < 0) continue;
        const int parts[] = {open, w, close};
        const int joined = lattice_.swlist_merge(parts, isNumeral);
        if (joined < 0) return -1;
        SourceWord& item = lattice_[joined];
        std::snprintf(item.pos, sizeof item.pos, "MNT");
        std::snprintf(item.category, sizeof item.category, "%s", kNotAnItem.data());
        item.tw_text = {};
        item.tw_count = -1;
        item.tw_refs.fill(-1);
        item.entry_ref = 0;
        item.props = -1;
        if (properties_)
            prop_update(*properties_, &item.props, "swfrm", "kata", kPropAddWithoutLooking);
        for (const int part : parts) lattice_.RemoveWord(part);
    }
    return 0;
}

int UnknownWordRules::CopyPart(int from, int offset, int chars) {
    const int w = lattice_.Append();
    if (w < 0) return -1;
    lattice_[w] = lattice_[from];
    lattice_.Connection(w) = lattice_.Connection(from);
    SourceWord& word = lattice_[w];
    const std::string surface =
        std::string(word.surface).substr(2 * static_cast<std::size_t>(offset), 2 * chars);
    std::snprintf(word.surface, sizeof word.surface, "%s", surface.c_str());
    word.start = static_cast<std::uint8_t>(word.start + offset);
    word.length = static_cast<std::uint8_t>(chars);
    word.ending_length = 0;
    lattice_.ClearLinks(w);
    word.props = -1;
    return w;
}

void UnknownWordRules::regroup_edge_digits() {
    const auto complete = [&](int w) {
        const SourceWord& word = lattice_[w];
        return w != 0 && w != lattice_.end() && word.Live() && word.length > 0 &&
               std::strlen(word.surface) == 2u * word.length &&
               !FieldIs(word.category, kNotTranslated);
    };
    const int count = lattice_.count();
    for (int a = 1; a < count; ++a) {
        // Either way the left word ends in a digit: where a whole word's
        // last character stands, asked before the surface is measured.
        const SourceWord& word = lattice_[a];
        const std::size_t last = 2u * word.length;
        if (last < 2 || last >= sizeof word.surface ||
            !IsDigitChar(std::string_view(word.surface, sizeof word.surface), last - 2) ||
            !complete(a))
            continue;
        for (int k = 0; k < lattice_[a].succ.size(); ++k) {
            const int b = lattice_[a].succ[k];
            if (!complete(b)) continue;
            const std::string_view left = lattice_[a].surface;
            const std::string_view right = lattice_[b].surface;
            const int leftDigits = EdgeDigits(left, true);
            const int rightDigits = EdgeDigits(right, false);
            const bool leftAllDigits = leftDigits == lattice_[a].length;
            const bool rightAllDigits = rightDigits == lattice_[b].length;
            // One side all digits, the other with digits at the edge and
            // something else.
            int rest = -1;  // the word that keeps its other characters
            if (rightAllDigits && leftDigits > 0 && !leftAllDigits) rest = a;
            if (leftAllDigits && rightDigits > 0 && !rightAllDigits) rest = b;
            if (rest < 0 || lattice_.count() + 2 > kMaxSourceWords) continue;
            const int moved = rest == a ? leftDigits : rightDigits;
            // The two new words in text order: the rest and the digits, or
            // the digits and the rest.
            const int first = rest == a ? CopyPart(a, 0, lattice_[a].length - moved)
                                        : CopyPart(a, 0, lattice_[a].length);
            const int second = rest == a ? CopyPart(b, 0, lattice_[b].length)
                                         : CopyPart(b, moved, lattice_[b].length - moved);
            const int digits = rest == a ? second : first;
            const int kept = rest == a ? first : second;
            SourceWord& d = lattice_[digits];
            const std::string joined =
                rest == a ? std::string(left.substr(left.size() - 2 * moved)) + std::string(right)
                          : std::string(left) + std::string(right.substr(0, 2 * moved));
            std::snprintf(d.surface, sizeof d.surface, "%s", joined.c_str());
            d.start = static_cast<std::uint8_t>(rest == a ? lattice_[a].End() - moved
                                                          : lattice_[a].start);
            d.length = static_cast<std::uint8_t>(joined.size() / 2);
            SourceWord& part = lattice_[kept];
            std::snprintf(part.category, sizeof part.category, "%s",
                          (euc_alnum_text(part.surface) ? kAlphaUnknown : kMixedUnknown).data());
            std::snprintf(part.pos, sizeof part.pos, "MUD");
            std::snprintf(part.conj, sizeof part.conj, "nil");
            // Neither is the dictionary word it was copied from.
            for (SourceWord* w : {&d, &part}) {
                w->entry_ref = 0;
                w->tw_text = {};
                w->tw_count = -1;
            }
            for (int p = 0; p < lattice_[a].pred.size(); ++p)
                lattice_.swlist_link(lattice_[a].pred[p], first);
            lattice_.swlist_link(first, second);
            for (int s = 0; s < lattice_[b].succ.size(); ++s)
                lattice_.swlist_link(second, lattice_[b].succ[s]);
            lattice_.Unlink(a, b);
            --k;  // the list closed up
        }
    }
}

}  // namespace je
