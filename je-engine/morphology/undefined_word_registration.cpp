/*
 * Puts undefined words into the lattice in two ways that share one step for building and appending
 * the record. One sets the new word beside an existing one and copies that word's links; the other
 * removes a run of adjoining words first and finds the new links by position. Both rely on the new
 * record being the last one, and both work with record indexes, which must stay put while they
 * run.
 */
#include "je-engine/morphology/undefined_word_registration.h"

#include <cstring>

#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

bool Unknown(const SourceWord& word) { return IsUnknownCategory(word.category); }

}  // namespace

// Follows successors depth first, with k bounding the depth. A word without successors counts as
// stopping short before its own end is looked at, while a link to the end record counts as
// reaching `end`.
bool UndefinedWordRegistration::chain_stops_short(int word, int end, int k) const {
    const SourceWord& w = lattice_[word];
    if (k == 0 || w.succ.size() == 0) return true;
    if (w.End() >= end) return false;
    for (int i = 0; i < w.succ.size(); ++i) {
        const int next = w.succ[i];
        if (next == lattice_.end() || !chain_stops_short(next, end, k - 1)) return false;
    }
    return true;
}

bool UndefinedWordRegistration::SpanTaken(int i) const {
    const SourceWord& word = lattice_[i];
    // Both walks go by record, the index worked out only for a word of the
    // start asked for: the start turns most words away.
    const std::span<const SourceWord> records = lattice_.RecordsBelow(lattice_.count());
    for (const SourceWord& other : records) {
        if (other.start != word.start) continue;
        const int w = lattice_.IndexOf(other);
        if (w == i || w == lattice_.end()) continue;
        // A live word from the same start that is at least as long already covers the span.
        if (other.Live() && other.length >= word.length) return true;
        // A removed unknown word with the same surface counts too, so the span is not registered
        // again after its word was dropped.
        if (!other.Live() && std::strcmp(other.surface, word.surface) == 0 && Unknown(other))
            return true;
        // Only shorter words get this far. A known word over characters 3 and 4 takes a span over
        // 3 to 6 if its successors lead on to position 7.
        if (other.Live() && !Unknown(other) && !chain_stops_short(w, word.End(), word.length))
            return true;
    }
    // A live word that starts with a predecessor but is longer runs on into the characters after
    // it; it counts only with conn_kind 0.
    for (int k = 0; k < word.pred.size(); ++k) {
        const SourceWord& p = lattice_[word.pred[k]];
        for (const SourceWord& other : records) {
            if (other.start != p.start || other.length <= p.length) continue;
            const int w = lattice_.IndexOf(other);
            if (w != lattice_.end() && other.Live() && lattice_.Connection(w).conn_kind == 0)
                return true;
        }
    }
    return false;
}

int UndefinedWordRegistration::AddUndefined(const char* surface, int start, int length,
                                            std::string_view conjugation, std::int16_t left,
                                            std::int16_t right) {
    // A full table is no reason to compact here: the rules hold indexes.
    if (lattice_.Full()) {
        if (verbose_) out_ << "***** swlist overflow\n";
        return -1;
    }
    LookupResult hit;
    std::strncpy(hit.word, surface, sizeof hit.word - 1);
    // The extra byte is the NUL that ends the literal behind the view.
    std::memcpy(hit.attribute, kMixedUnknown.data(), kMixedUnknown.size() + 1);
    hit.left = static_cast<std::uint16_t>(left);
    hit.right = static_cast<std::uint16_t>(right);
    hit.length = static_cast<std::uint8_t>(length);
    if (registration_.swlist_add_hit(hit, conjugation, "MUD", start, length) < 0) return -1;
    const int added = lattice_.count() - 1;
    const SourceWord& word = lattice_[added];
    // The callback gets the record's index, and only for a non-empty surface that is all katakana
    // and not marked kCharExcluded.
    if (!(word.word_flags & kCharExcluded) && word.surface[0] != 0 &&
        non_katakana_count(word.surface) == 0)
        romanize_(added);
    return added;
}

int UndefinedWordRegistration::register_undefined_word(int i) {
    if (SpanTaken(i)) return 0;
    const int added =
        AddUndefined(lattice_[i].surface, lattice_[i].start, lattice_[i].length, lattice_[i].conj,
                     lattice_.Connection(i).left, lattice_.Connection(i).right);
    if (added < 0) return -1;
    SourceWord& undefined = lattice_[added];
    const SourceWord& original = lattice_[i];
    // The copied lists give the new word its own side of the links; the loops below enter it in
    // the neighbours' lists.
    undefined.succ = original.succ;
    undefined.pred = original.pred;
    // Link lists take one-byte indexes, so the index must not exceed 255.
    const auto index = static_cast<std::uint8_t>(added);
    for (int k = 0; k < original.pred.size(); ++k) {
        // Push has to stand before verbose_ in the condition: the other way round, a quiet run
        // would make no links. A full list costs only this link and does not change the return
        // value.
        if (!lattice_[original.pred[k]].succ.Push(index, 0) && verbose_)
            out_ << "*** udword swlist pointer overflow\n";
    }
    for (int k = 0; k < original.succ.size(); ++k) {
        if (!lattice_[original.succ[k]].pred.Push(index) && verbose_)
            out_ << "*** udword rev pointer overflow\n";
    }
    return 0;
}

int UndefinedWordRegistration::register_span_word(const std::vector<int>& span) {
    constexpr int kMaxChars = 19;
    if (span.empty()) return -1;
    // The words must adjoin. This is checked before anything is removed, so a refusal here leaves
    // the lattice as it was.
    for (std::size_t k = 1; k < span.size(); ++k) {
        if (lattice_[span[k]].start != lattice_[span[k - 1]].End()) return -1;
    }
    const int start = lattice_[span.front()].start;
    int length = lattice_[span.back()].End() - start;
    if (length > kMaxChars) {
        if (verbose_) out_ << "*** source word too long\n";
        length = kMaxChars;
    }
    // The outer connection numbers and the last word's conjugation are copied out while the words
    // still stand in the lattice.
    const std::int16_t left = lattice_.Connection(span.front()).left;
    const std::int16_t right = lattice_.Connection(span.back()).right;
    const std::string conjugation = lattice_[span.back()].conj;
    for (const int w : span) lattice_.RemoveWord(w);
    // Starts count from 1 and characters take two bytes: start 5 with length 3 reads 6 bytes from
    // byte 8.
    const std::string surface = sentence_.sentence_chars.substr(
        2 * static_cast<std::size_t>(start - 1), 2 * static_cast<std::size_t>(length));
    const int added = AddUndefined(surface.c_str(), start, length, conjugation, left, right);
    if (added < 0) {
        if (verbose_) out_ << "***** undefined word cannot accept\n";
        return -1;
    }
    const int end = start + length;
    // Links are found by position among the records before the new one. Record 0 and the end
    // record take part without being live, but the end record is never a predecessor and record 0
    // never a successor.
    for (int x = 0; x < added; ++x) {
        const SourceWord& other = lattice_[x];
        const bool live = x == 0 || x == lattice_.end() || other.Live();
        if (live && x != lattice_.end() && other.End() == start) lattice_.swlist_link(x, added);
        if (live && x != 0 && other.start == end) lattice_.swlist_link(added, x);
    }
    return 0;
}

}  // namespace je
