// The source-word lattice of one sentence: a fixed table of 200 word records
// linked to their left and right neighbours (at most 19 each), entry 0 the
// sentence start and `end` the sentence end. Deleted records (length 0) stay
// in place until compact() squeezes them out and renumbers every link.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "je-engine/lookup/euc_char.h"

namespace je {

constexpr int kMaxSourceWords = 200;
constexpr int kMaxLinks = 19;
constexpr std::uint8_t kLinkEnd = 0xFF;
constexpr std::uint8_t kNoEnd = 0xFF;
constexpr std::size_t kSurfaceBytes = 40;
constexpr int kMaxSentenceChars = 249;

class SourceWordLattice;

class LinkList {
  public:
    LinkList() { items_.fill(kLinkEnd); }
    int size() const { return size_; }
    std::uint8_t operator[](int i) const { return items_[i]; }
    bool Full() const { return size() >= kMaxLinks; }
    // Asked at every link made: inline.
    bool contains(std::uint8_t index) const {
        for (int i = 0; i < size_; ++i) {
            if (items_[i] == index) return true;
        }
        return false;
    }
    bool Push(std::uint8_t index, std::uint8_t attr = 0) {
        if (size_ >= kMaxLinks) return false;
        append(index, attr);
        return true;
    }
    // A push into a list known to have room. The size is read once: the
    // item's byte stored could be it, as far as the compiler knows.
    void append(std::uint8_t index, std::uint8_t attr = 0) {
        const std::uint8_t size = size_;
        items_[size] = index;
        attrs_[size] = attr;
        size_ = static_cast<std::uint8_t>(size + 1);
    }
    std::uint8_t Attr(int i) const { return attrs_[i]; }
    // Sets bits in the attribute byte of the link to `index`.
    void Mark(std::uint8_t index, std::uint8_t bits) {
        for (int i = 0; i < size_; ++i) {
            if (items_[i] == index) attrs_[i] |= bits;
        }
    }

  private:
    // Lists shrink only through the lattice, which notes that a prune may
    // find a dead end again.
    friend class SourceWordLattice;
    // Asked for every link taken out, most in lists of a few items: inline.
    void Remove(std::uint8_t index) {
        // Read once: a byte stored in the list could be the size, as far as the
        // compiler knows. The items before the first that goes stay where they are.
        const int size = size_;
        const int at = FirstOf(index);
        if (at >= size) return;
        // Every item from there is passed on and its place emptied, so that the
        // places past the new end hold kLinkEnd without a loop of their own.
        int out = at;
        for (int i = at; i < size; ++i) {
            const std::uint8_t item = items_[i];
            items_[i] = kLinkEnd;
            if (item == index) continue;
            items_[out] = item;
            attrs_[out++] = attrs_[i];
        }
        size_ = static_cast<std::uint8_t>(out);
    }
    // Every index through `map`, which keeps those below `bound`; an index
    // mapped to kLinkEnd leaves the list. The items before the first at or
    // above `bound` stay where they are: they are passed, not rewritten.
    // Whether an item left.
    template <typename Map>
    bool renumber(const Map& map, std::uint8_t bound) {
        // Read once: a byte stored in the list could be the size, as far as
        // the compiler knows.
        const int size = size_;
        int i = FirstAtOrAbove(bound);
        // Most lists lose no item: theirs are mapped in place until the
        // first that leaves, and only the items after it move up.
        for (; i < size; ++i) {
            const std::uint8_t index = map(items_[i]);
            if (index == kLinkEnd) break;
            items_[i] = index;
        }
        if (i >= size) return false;
        int out = i;
        for (++i; i < size; ++i) {
            const std::uint8_t index = map(items_[i]);
            if (index == kLinkEnd) continue;
            items_[out] = index;
            attrs_[out++] = attrs_[i];
        }
        for (int i = out; i < size; ++i) items_[i] = kLinkEnd;
        size_ = static_cast<std::uint8_t>(out);
        return true;
    }

    using Lanes = std::uint8_t __attribute__((vector_size(16)));
    static constexpr int kLanes = sizeof(Lanes);
    static_assert(kMaxLinks + 1 > kLanes);

    Lanes FirstSixteen() const {
        Lanes items;
        std::memcpy(&items, items_.data(), sizeof items);
        return items;
    }
    // The first lane a comparison of FirstSixteen() holds true in, or kLanes.
    template <typename Mask>
    static int FirstTrueLane(const Mask& mask) {
        static_assert(sizeof mask == 16);
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, &mask, 8);
        std::memcpy(&high, reinterpret_cast<const char*>(&mask) + 8, 8);
        if (low != 0) return std::countr_zero(low) / 8;
        if (high != 0) return 8 + std::countr_zero(high) / 8;
        return kLanes;
    }

    // The first item at or above `bound`, sixteen at a time: the items past
    // the list's end are kLinkEnd, at or above any bound, so no size is
    // tested (the answer is size() or more when every item is below it).
    int FirstAtOrAbove(std::uint8_t bound) const {
        int first = FirstTrueLane(FirstSixteen() >= bound);
        if (first < kLanes) return first;
        while (items_[first] < bound) ++first;  // the last item is past the end
        return first;
    }

    // The place of the first `index` (never kLinkEnd), sixteen at a time:
    // the items past the list's end are kLinkEnd and match nothing. kMaxLinks
    // when the list lacks it.
    int FirstOf(std::uint8_t index) const {
        const int lane = FirstTrueLane(FirstSixteen() == index);
        if (lane < kLanes) return lane;
        for (int i = kLanes; i < kMaxLinks; ++i) {
            if (items_[i] == index) return i;
        }
        return kMaxLinks;
    }

    void clear() {
        items_.fill(kLinkEnd);
        attrs_.fill(0);
        size_ = 0;
    }

    std::array<std::uint8_t, kMaxLinks + 1> items_;
    std::array<std::uint8_t, kMaxLinks + 1> attrs_{};
    std::uint8_t size_ = 0;
};

// A record's fields but its target text, which a fresh record takes in one
// block.
struct SourceWordFields {
    std::int32_t entry_ref = 0;
    std::uint8_t start = 0;
    std::uint8_t length = 0;
    std::uint16_t word_flags = 0;
    char surface[kSurfaceBytes] = {};
    char pos[5] = {};
    char conj[5] = {};
    std::int16_t props = -1;
    std::uint8_t hit_mark = 0;
    std::uint8_t gender = 0;
    char category[6] = {};
    std::int32_t tw_count = -1;
    std::array<std::int32_t, 7> tw_refs{-1, -1, -1, -1, -1, -1, -1};
    std::uint8_t mark = 0;
    std::int32_t saved_entry_ref = 0;
    LinkList succ;  // with the successors' attribute bytes
    LinkList pred;
    std::int16_t hit_index = -1;
    std::int16_t long_surface = -1;
    std::uint8_t ending_length = 0;  // characters of the ending a registration rule took in

    bool Live() const { return length > 0; }
    int End() const { return start + length; }
};

static_assert(std::is_trivially_copyable_v<SourceWordFields>);

struct SourceWord : SourceWordFields {
    // Kept by the lattice until it is reset (SetTargetText), so that records
    // copy and move as plain bytes and a fresh one writes no text buffer.
    std::string_view tw_text;
    // The record keeps its size: a multiple of 8 that is not a power of two
    // spreads the records over the cache sets.
    char padding_[16] = {};
};

static_assert(std::is_trivially_copyable_v<SourceWord> && sizeof(SourceWord) == 232);

// The target texts of one sentence's words, each copied once and kept in
// blocks until Clear: a block is reused sentence after sentence, so that
// its memory stays warm.
class SentenceTexts {
  public:
    std::string_view Keep(std::string_view text) {
        if (text.size() > room_) NextBlock(text.size());
        char* const at = next_;
        // An empty text may have no bytes to copy from.
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        next_ += text.size();
        room_ -= text.size();
        return {at, text.size()};
    }
    // Every text kept so far goes; the blocks stay.
    void Clear() {
        block_ = 0;
        next_ = blocks_.empty() ? nullptr : blocks_[0].bytes.get();
        room_ = blocks_.empty() ? 0 : blocks_[0].size;
    }

  private:
    static constexpr std::size_t kBlockBytes = 32 * 1024;
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    // Moves on to the next block that holds `bytes`, made when none does.
    void NextBlock(std::size_t bytes);

    std::vector<Block> blocks_;
    std::size_t block_ = 0;  // the block next_ lies in, when there is one
    char* next_ = nullptr;
    std::size_t room_ = 0;
};

struct SourceWordConnection {
    std::array<std::int32_t, 16> merged{};
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::uint8_t conn_kind = 0;
    std::uint8_t attr = 0;
};

// Whether a text field holds exactly `text` (which has no NUL): compared in
// place, without measuring the field first. The rule passes ask this of
// every word.
template <std::size_t N>
constexpr bool FieldIs(const char (&field)[N], std::string_view text) {
    return text.size() < N && std::memcmp(field, text.data(), text.size()) == 0 &&
           field[text.size()] == '\0';
}

// The first two bytes of a text (of two or more bytes, or a field), in one
// number. A pass looking for words of one category tests them together: a
// lead byte alone is shared by many categories, and a test that fails only
// at the second byte is often mispredicted.
constexpr std::uint16_t LeadPair(const char* text) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) |
                                      static_cast<std::uint8_t>(text[1]) << 8);
}

// A marker word stands for something the sentence cutter put in; its
// surface starts with a control byte (0x01-0x1F or 0x80-0x9F).
inline bool IsMarkerWord(const SourceWord& word) {
    const auto first = static_cast<std::uint8_t>(word.surface[0]);
    return (first >= 0x01 && first <= 0x1F) || (first >= 0x80 && first <= 0x9F);
}

// Length in bytes (2 to 20) of the final run of same-class characters.
int tail_run_length(std::string_view text, const KanjiNumeralTest& isKanjiNumeral);

// The stored form of a surface: 40 bytes or more become the first 36 - t
// bytes, "…" and the last t bytes.
std::string StoredSurface(std::string_view surface, const KanjiNumeralTest& isKanjiNumeral);

// Characters that are neither katakana nor a "・" after a katakana.
int non_katakana_count(std::string_view text);

// The fields of a fresh record.
inline const SourceWordFields kFreshFields{};

class SourceWordLattice {
  public:
    explicit SourceWordLattice(bool verbose = false, std::ostream& out = std::cout)
        : verbose_(verbose), out_(out) {}

    // The top node alone.
    void Reset();
    int count() const { return count_; }
    int end() const { return end_; }
    void SetEnd(int index) {
        end_ = static_cast<std::uint8_t>(index);
        linksChanged_ = true;
    }
    SourceWord& operator[](int i) { return words_[i]; }
    const SourceWord& operator[](int i) const { return words_[i]; }
    // The records from index 1 to below `end`, for a walk that works out a
    // word's index (IndexOf) only for the few records its first tests let
    // through; the walk's end is fixed when it starts.
    std::span<const SourceWord> RecordsBelow(int end) const {
        return {words_.data() + 1, static_cast<std::size_t>(std::max(end - 1, 0))};
    }
    int IndexOf(const SourceWord& word) const { return static_cast<int>(&word - words_.data()); }
    SourceWordConnection& Connection(int i) { return connections_[i]; }
    const SourceWordConnection& Connection(int i) const { return connections_[i]; }
    bool Full() const { return count_ >= kMaxSourceWords; }
    // A fresh record at index count(); -1 when the table is full. Asked for
    // every word registered: inline.
    int Append() {
        if (Full()) return -1;
        connections_[count_] = SourceWordConnection{};
        return AppendFields();
    }
    // Append with the new record's connection given, as registration makes
    // one for nearly every word: written once, not cleared first.
    int Append(const std::array<std::uint32_t, 16>& merged, std::int16_t left, std::int16_t right,
               std::uint8_t connectionKind) {
        if (Full()) return -1;
        SourceWordConnection& connection = connections_[count_];
        static_assert(sizeof connection.merged == sizeof merged);
        std::memcpy(connection.merged.data(), merged.data(), sizeof merged);
        connection.left = left;
        connection.right = right;
        connection.conn_kind = connectionKind;
        connection.attr = 0;
        return AppendFields();
    }
    // A copy of `text` that stays until the next Reset.
    std::string_view KeepText(std::string_view text) { return texts_.Keep(text); }
    // Gives a record of this lattice a copy of `text` as its target text.
    void SetTargetText(SourceWord& word, std::string_view text) {
        word.tw_text = texts_.Keep(text);
    }
    // Drops the records from `count` on (a registration taken back).
    void TruncateTo(int count);
    // Marks the records appended from now on. A registration into a full
    // table compacts it and renumbers the words, so a count taken before
    // would go stale; the mark finds them all the same.
    std::uint64_t MarkNewRecords() const { return nextSerial_; }
    // The serial number of record i: new for every record appended, and
    // moved with the record when compaction renumbers it.
    std::uint64_t Serial(int i) const { return serials_[i]; }
    // Index of the first record appended since `mark`; count() when none.
    int FirstSince(std::uint64_t mark) const;

    // 1 when i precedes j (linked now or before), 0 when a list is full.
    // Asked for every link the lookup makes: inline.
    int swlist_link(int i, int j) {
        const auto index = static_cast<std::uint8_t>(j);
        if (words_[i].succ.contains(index)) return 1;
        if (words_[i].succ.Full() || words_[j].pred.Full()) return ListFull(i);
        words_[i].succ.Push(index, connections_[j].attr);
        words_[j].pred.Push(static_cast<std::uint8_t>(i));
        return 1;
    }
    // Deletes the word and, back from it, the words left without a
    // successor; the highest index deleted.
    int swlist_delete(int mode, int word, int from);
    // Takes the link from `from` to `to` out of both lists.
    void Unlink(int from, int to);
    // Empties both lists of a record (a copy that gets links of its own).
    void ClearLinks(int w);
    // Takes the word out of its neighbours' lists and deletes it.
    void RemoveWord(int w);
    int swlist_remove_dead_ends(int from, int to);
    // After a prune every live word has both neighbours and no link changed
    // since: no word ends dead.
    bool Pruned() const { return !linksChanged_ && EndsConnected(); }
    // After a change that the caller found left every live word both
    // neighbours and the ends connected: a prune would remove nothing.
    void KeepPruned() { linksChanged_ = false; }
    // The deleted records at the top of the table leave it.
    void DropDeletedTail() {
        while (count_ > 1 && !words_[count_ - 1].Live() && count_ - 1 != end_) --count_;
    }
    // The passes ask for one after nearly every step, most of which changed
    // no link: that is answered inline.
    int lattice_prune() {
        if (!linksChanged_ && EndsConnected()) return 0;
        return Prune();
    }
    // Removes deleted records and renumbers all links: the number removed.
    int swlist_compact();
    int word_count_check() const;
    // One new word made of consecutive words: the first's record and
    // predecessors, the last's successors, the surfaces joined. Its index, or
    // -1 when the table is full. The parts stay.
    int swlist_merge(std::span<const int> parts, const KanjiNumeralTest& isKanjiNumeral);

  private:
    // Append of the record, its connection set.
    int AppendFields() {
        // The fields copied from a fresh record in one block.
        SourceWord& word = words_[count_];
        static_cast<SourceWordFields&>(word) = kFreshFields;
        word.tw_text = {};
        serials_[count_] = nextSerial_++;
        linksChanged_ = true;
        return count_++;
    }
    // lattice_prune after a change, or with a message to give.
    int Prune();
    // Whether the top has a successor and the end a predecessor.
    bool EndsConnected() const {
        return words_[0].succ.size() != 0 && end_ != kNoEnd && words_[end_].pred.size() != 0;
    }
    // 0, with the message of the list that is full.
    int ListFull(int i) const;
    void Message(const char* text) const {
        if (verbose_) out_ << text << '\n';
    }
    void DropLinksTo(int word);

    bool verbose_;
    std::ostream& out_;
    std::array<SourceWord, kMaxSourceWords> words_;
    SentenceTexts texts_;
    std::array<SourceWordConnection, kMaxSourceWords> connections_;
    // Serial number of each record, rising with the index.
    std::array<std::uint64_t, kMaxSourceWords> serials_{};
    std::uint64_t nextSerial_ = 0;
    int count_ = 0;
    std::uint8_t end_ = kNoEnd;
    // Whether a list may have been emptied, a record added or the end moved
    // since the last prune: without that a prune finds nothing to remove.
    bool linksChanged_ = true;
};

}  // namespace je
