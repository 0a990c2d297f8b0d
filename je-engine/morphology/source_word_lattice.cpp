#include "je-engine/morphology/source_word_lattice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "je-engine/lookup/euc_char_classes.h"

namespace je {

int tail_run_length(std::string_view text, const KanjiNumeralTest& isKanjiNumeral) {
    if (text.size() < 2) return static_cast<int>(text.size());
    std::size_t at = text.size() - 2;
    const int last = char_class(EucCode(text, at), isKanjiNumeral);
    int bytes = 2;
    while (at >= 2 && bytes < 20 && char_class(EucCode(text, at - 2), isKanjiNumeral) == last) {
        at -= 2;
        bytes += 2;
    }
    return bytes;
}

std::string StoredSurface(std::string_view surface, const KanjiNumeralTest& isKanjiNumeral) {
    if (surface.size() < kSurfaceBytes) return std::string(surface);
    const std::size_t tail = static_cast<std::size_t>(tail_run_length(surface, isKanjiNumeral));
    std::string stored(surface.substr(0, 36 - tail));
    stored += "\xA1\xC4";  // …
    stored += surface.substr(surface.size() - tail);
    return stored;
}

int non_katakana_count(std::string_view text) {
    int count = 0;
    bool afterKatakana = false;
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        const std::uint16_t ch = EucCode(text, at);
        // IsKatakanaChar, inline: asked of every character of the text.
        const bool isKatakana = euc_is_katakana_lead(static_cast<std::uint8_t>(ch >> 8));
        if (!isKatakana && !(ch == 0xA1A6 && afterKatakana)) ++count;
        afterKatakana = isKatakana;
    }
    return count;
}

void SentenceTexts::NextBlock(std::size_t bytes) {
    while (++block_ < blocks_.size() && blocks_[block_].size < bytes) {
    }
    if (block_ >= blocks_.size()) {
        block_ = blocks_.size();
        const std::size_t size = std::max(bytes, kBlockBytes);
        blocks_.push_back({std::make_unique<char[]>(size), size});
    }
    next_ = blocks_[block_].bytes.get();
    room_ = blocks_[block_].size;
}

void SourceWordLattice::Reset() {
    texts_.Clear();
    count_ = 0;
    linksChanged_ = true;
    end_ = kNoEnd;
    const int top = Append();
    words_[top].length = 1;
}

int SourceWordLattice::FirstSince(std::uint64_t mark) const {
    int first = count_;
    while (first > 0 && serials_[first - 1] >= mark) --first;
    return first;
}

void SourceWordLattice::TruncateTo(int count) {
    for (int w = count; w < count_; ++w) DropLinksTo(w);
    count_ = count;
    if (end_ != kNoEnd && end_ >= count_) end_ = kNoEnd;
    linksChanged_ = true;
}

void SourceWordLattice::DropLinksTo(int word) {
    linksChanged_ = true;
    const auto index = static_cast<std::uint8_t>(word);
    for (int p = 0; p < words_[word].pred.size(); ++p)
        words_[words_[word].pred[p]].succ.Remove(index);
    for (int s = 0; s < words_[word].succ.size(); ++s)
        words_[words_[word].succ[s]].pred.Remove(index);
}

void SourceWordLattice::RemoveWord(int w) {
    DropLinksTo(w);
    words_[w].succ.clear();
    words_[w].pred.clear();
    words_[w].length = 0;
    words_[w].props = -1;
}

int SourceWordLattice::ListFull(int i) const {
    Message(words_[i].succ.Full() ? "*** forward pointer overflow"
                                  : "*** backward pointer overflow");
    return 0;
}

void SourceWordLattice::Unlink(int from, int to) {
    words_[from].succ.Remove(static_cast<std::uint8_t>(to));
    words_[to].pred.Remove(static_cast<std::uint8_t>(from));
    linksChanged_ = true;
}

void SourceWordLattice::ClearLinks(int w) {
    words_[w].succ.clear();
    words_[w].pred.clear();
    linksChanged_ = true;
}

int SourceWordLattice::swlist_delete(int mode, int word, int from) {
    linksChanged_ = true;
    SourceWord& w = words_[word];
    const LinkList preds = w.pred;
    int highest = word;
    for (int k = 0; k < preds.size(); ++k) {
        const int p = preds[k];
        SourceWord& left = words_[p];
        if (p != 0 && left.Live() && left.start >= from && left.succ.size() == 1 &&
            left.succ[0] == word) {
            highest = std::max(highest, swlist_delete(mode, p, from));
        } else {
            left.succ.Remove(static_cast<std::uint8_t>(word));
        }
    }
    if (mode == 1) {
        for (int k = 0; k < w.succ.size(); ++k) {
            SourceWord& right = words_[w.succ[k]];
            right.pred.Remove(static_cast<std::uint8_t>(word));
            if (right.pred.size() == 0 && w.succ[k] != end_) right.length = 0;
        }
    }
    w.props = -1;
    w.succ.clear();
    w.pred.clear();
    w.length = 0;
    return highest;
}

int SourceWordLattice::swlist_remove_dead_ends(int from, int to) {
    // A position is covered when a word starting at or before it ends after
    // it: the furthest end of the words starting at each position (those
    // before `from` counted at `from`), then one sweep.
    const bool sweep = to < 251;
    const int first = std::max(from, 0);
    // Only the positions swept are read: only they start at zero.
    std::array<std::int16_t, 256> furthest;
    const auto clear = [&] {
        std::fill(furthest.begin() + first, furthest.begin() + std::max(first, to), 0);
    };
    const auto note = [&](const SourceWord& word) {
        const int start = std::max<int>(word.start, first);
        if (start < to)
            furthest[start] = static_cast<std::int16_t>(std::max<int>(furthest[start], word.End()));
    };
    if (sweep) clear();
    // Which words end dead does not hang on the order they are met in.
    // Walked from the back, the predecessors a deletion takes with it nearly
    // always have lower indices and are not counted yet: one walk deletes and
    // counts. One with a higher index, counted already, makes the counts
    // start again.
    bool recount = false;
    // Whether a prune may find a word to remove. A deletion here takes a
    // word without successors out of its predecessors' lists alone, and a
    // predecessor left with none goes too, unless it starts before `from`:
    // the words kept have the predecessors they had, and successors, if
    // they start at or after `from` and the end is known. A word kept may
    // be deleted after it was looked at, which only makes the answer yes.
    // The end is read once: a deletion keeps it where it is.
    const int end = end_;
    bool mayPrune = end == kNoEnd;
    for (int w = count_ - 1; w >= 1; --w) {
        const SourceWord& word = words_[w];
        if (w == end || !word.Live()) continue;
        if (word.succ.size() == 0 && word.start >= from && (end != kNoEnd || word.End() < to)) {
            recount = swlist_delete(0, w, from) > w || recount;
            continue;
        }
        mayPrune = mayPrune || word.pred.size() == 0 || word.start < from;
        if (sweep) note(word);
    }
    DropDeletedTail();
    if (!mayPrune) linksChanged_ = false;
    if (!sweep) return 0;
    if (recount) {
        clear();
        for (int w = 1; w < count_; ++w) {
            if (w != end_ && words_[w].Live()) note(words_[w]);
        }
    }
    int reach = 0;
    for (int position = first; position < to; ++position) {
        reach = std::max<int>(reach, furthest[position]);
        if (position >= reach) {
            Message("***** pointer not connected");
            return -1;
        }
    }
    return 0;
}

int SourceWordLattice::Prune() {
    for (bool changed = linksChanged_; changed;) {
        changed = false;
        // Walked by record, the index worked out only for a word without a
        // neighbour; a removal drops no record.
        for (const SourceWord& word : RecordsBelow(count_)) {
            // Most words have both neighbours: asked first.
            if (word.succ.size() != 0 && word.pred.size() != 0) continue;
            const int w = IndexOf(word);
            if (w == end_ || !word.Live()) continue;
            RemoveWord(w);
            changed = true;
            break;
        }
    }
    linksChanged_ = false;
    if (EndsConnected()) return 0;
    Message(words_[0].succ.size() == 0 ? "***** top pointer not connected"
                                       : "***** end pointer not connected");
    return -1;
}

int SourceWordLattice::swlist_compact() {
    // The new index of every index a list can hold: past the records each
    // stays itself, so that a list item is mapped without a bounds test.
    static constexpr auto kSame = [] {
        std::array<std::uint8_t, 256> same{};
        for (std::size_t i = 0; i < same.size(); ++i) same[i] = static_cast<std::uint8_t>(i);
        return same;
    }();
    // Most calls find no deleted record: the first one is looked for
    // before anything is mapped. The top record always stays.
    int firstDeleted = 1;
    while (firstDeleted < count_ && (words_[firstDeleted].Live() || firstDeleted == end_))
        ++firstDeleted;
    if (firstDeleted >= count_) return 0;  // every index stays as it is
    // The indices below the first deleted record stay.
    std::array<std::uint8_t, 256> moved;
    std::memcpy(moved.data(), kSame.data(), static_cast<std::size_t>(firstDeleted));
    int live = firstDeleted;
    // The size and the end read once: the byte stores below could be either
    // as far as the compiler knows.
    const int count = count_;
    const int end = end_;
    for (int w = firstDeleted; w < count; ++w) {
        const bool keep = words_[w].Live() || w == end;
        moved[w] = keep ? static_cast<std::uint8_t>(live++) : kLinkEnd;
    }
    std::memcpy(moved.data() + count, kSame.data() + count, moved.size() - count);
    const auto map = [&](std::uint8_t index) { return moved[index]; };
    // The indices below the first deleted record stay: a list is rewritten
    // from its first index past them, in the one walk that finds it.
    const auto bound = static_cast<std::uint8_t>(firstDeleted);
    // Links to deleted records leave the lists, which may leave a word
    // dead. Without that the live words and their links stay as they were,
    // and so does whether a prune would find one.
    bool linkLeft = false;
    const auto renumber = [&](int w, std::uint8_t from) {
        linkLeft = words_[w].succ.renumber(map, from) || linkLeft;
        linkLeft = words_[w].pred.renumber(map, from) || linkLeft;
    };
    // The records below the first deleted one stay where they are; those
    // kept after it move down. Their neighbours are mostly near them, past
    // the bound too: their lists are mapped whole, without looking for the
    // first index past it.
    for (int w = 0; w < firstDeleted; ++w) renumber(w, bound);
    for (int w = firstDeleted; w < count; ++w) {
        const int to = moved[w];
        if (to == kLinkEnd) continue;
        renumber(w, 0);
        words_[to] = std::move(words_[w]);
        connections_[to] = connections_[w];
        serials_[to] = serials_[w];
    }
    if (linkLeft) linksChanged_ = true;
    const int removed = count - live;
    if (end != kNoEnd) end_ = moved[end];
    count_ = live;
    return removed;
}

int SourceWordLattice::swlist_merge(std::span<const int> parts,
                                    const KanjiNumeralTest& isKanjiNumeral) {
    if (parts.empty()) return -1;
    if (Full()) {
        Message("***** swlist overflow");
        return -1;
    }
    const int merged = count_++;
    serials_[merged] = nextSerial_++;
    words_[merged] = words_[parts.front()];
    connections_[merged] = connections_[parts.front()];
    SourceWord& word = words_[merged];
    std::string surface;
    int length = 0;
    for (const int part : parts) {
        surface += words_[part].surface;
        length += words_[part].length;
    }
    const std::string stored = StoredSurface(surface, isKanjiNumeral);
    std::memcpy(word.surface, stored.c_str(), stored.size() + 1);
    word.length = static_cast<std::uint8_t>(length);
    word.ending_length = 0;
    word.succ = words_[parts.back()].succ;
    connections_[merged].right = connections_[parts.back()].right;
    const auto index = static_cast<std::uint8_t>(merged);
    for (int k = 0; k < word.pred.size(); ++k) words_[word.pred[k]].succ.Push(index, 0);
    for (int k = 0; k < word.succ.size(); ++k) words_[word.succ[k]].pred.Push(index);
    return merged;
}

int SourceWordLattice::word_count_check() const {
    if (end_ == kNoEnd || words_[end_].start <= 100 || count_ <= 101) return 0;
    std::array<bool, 256> ends{};
    int live = 0;
    for (int w = 1; w < count_; ++w) {
        if (w == end_ || !words_[w].Live()) continue;
        ++live;
        ends[std::min(words_[w].End(), 255)] = true;
    }
    if (live < 100) return 0;
    int marked = 0;
    for (int position = 0; position <= 250; ++position) {
        if (ends[position] && ++marked == 100) {
            if (position >= words_[end_].start) return 0;  // at the sentence end: no cut
            if (verbose_) out_ << "***** word count overflow (at " << position << ")\n";
            return position;
        }
    }
    return 0;
}

}  // namespace je
