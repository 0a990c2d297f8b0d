// One index over the first-character runs of every open common, technical
// and user dictionary, so a sentence position is searched once instead of
// once a dictionary. Each distinct key of a first character is kept once
// (its bytes read where the first dictionary that has it keeps them), with
// the list of the dictionary records that carry it: by dictionary, in file
// order. Built one first character at a time, when a lookup first reaches
// the character after the dictionaries open or a user dictionary reloads,
// and within it one second character at a time, when a lookup first reads
// it; a run that does not sort (see
// HeadwordIndex) stays out, and its dictionary keeps the sequential read for
// that character. Or loaded whole from the file the dictionary builder saves
// it in (Save, Load), and then checked a character and a group at a time on
// first use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "je-engine/lookup/headword_index.h"

namespace je {

class MergedHeadwordIndex {
  public:
    // One dictionary record that carries a key: where it lies in its
    // dictionary's index area.
    struct Posting {
        std::uint32_t at = 0;
        std::uint16_t size = 0;
        std::uint8_t slot = 0;
    };
    // One dictionary's run of a first character: its number, its index area
    // and the run's bucket words there.
    struct SlotRun {
        int slot = 0;
        std::span<const std::uint8_t> index;
        IndexRun bucket;
    };
    // The keys of one first character that are prefixes of a text, longest
    // first; each gives its postings.
    struct Match {
        std::uint32_t key = 0;
        std::uint16_t keyBytes = 0;
    };
    static constexpr std::size_t kMaxMatches = 48;

    void Clear();
    // Room for `records` records, so the build does not grow its tables by
    // copying.
    void Reserve(std::size_t records);
    // Adds the runs of first character `number` (each number once, in any
    // order), and the slots that have no run of it; a run that does not sort
    // stays out. The runs' records stay where their dictionaries keep them.
    void AddCharacter(std::uint32_t number, std::span<const SlotRun> runs,
                      std::uint32_t emptySlots);

    // Whether slot `slot`'s run of `number` is in the index.
    bool Covers(std::uint32_t number, int slot) const {
        return number < runs_.size() && (runs_[number].slots >> slot & 1u);
    }
    // Whether slot `slot` is known to hold no word beginning with `number`.
    bool Lacks(std::uint32_t number, int slot) const {
        return number < runs_.size() && (runs_[number].emptySlots >> slot & 1u);
    }
    // The keys of `number` that are prefixes of `key` (at least one
    // character), longest first, into `out`; how many.
    std::size_t FindPrefixes(std::uint32_t number, std::string_view key,
                             std::span<Match, kMaxMatches> out) const;
    // The most bytes `key` shares with the start of a key of `number`; a
    // loaded index tells whole characters only (callers cut to them).
    std::size_t LongestSharedStart(std::uint32_t number, std::string_view key) const;
    std::span<const Posting> Postings(std::uint32_t key) const {
        return read_.postings.subspan(read_.postingFirst[key],
                                      read_.postingFirst[key + 1] - read_.postingFirst[key]);
    }
    // A bit per slot that has a posting of `key`: a search asks each of its
    // dictionaries, most of which have none.
    std::uint32_t PostingSlots(std::uint32_t key) const { return read_.keySlots[key]; }
    // The one-character words of `number`: by dictionary (slots ascending),
    // in file order.
    std::span<const Posting> Tails(std::uint32_t number) const {
        if (number >= runs_.size()) return {};
        return read_.tails.subspan(runs_[number].firstTail, runs_[number].tailCount);
    }
    // A bit per slot that has a one-character word of `number`.
    std::uint32_t TailSlots(std::uint32_t number) const {
        return number < runs_.size() ? runs_[number].tailSlots : 0;
    }
    // Bytes held, for reports.
    std::size_t MemoryBytes() const;

    // The file form of the whole index (merged_headword_format.h), every
    // character added and every group merged; `identities` name the
    // dictionaries it covers, by slot.
    std::vector<std::uint8_t> Save(std::span<const std::uint64_t, 32> identities) const;
    // Takes the index from its file form, when that was saved over
    // dictionaries of these identities (0 for a slot not open); `areas` are
    // their index areas, by slot. The big tables are read where they lie:
    // `file` (eight-byte aligned) stays valid while the index is used. False,
    // and the index empty, when it was not or the tables do not hold
    // together.
    bool Load(std::span<const std::uint8_t> file, std::span<const std::uint64_t, 32> identities,
              std::span<const std::span<const std::uint8_t>, 32> areas);
    // Checks a loaded index's character `number` against the areas before
    // its first use: a character whose tables do not lie in them is taken
    // out, and its dictionaries read its runs themselves. Its groups are
    // checked when first read.
    void CheckCharacter(std::uint32_t number);
    // Whether a posting is a record of `area` (its slot's index area) of the
    // size and key length it is read with: a loaded index's postings are
    // checked as they are read.
    static bool PostingHolds(std::span<const std::uint8_t> area, const Posting& posting,
                             std::size_t keyBytes);

  private:
    struct CharacterRun {
        std::uint32_t slots = 0;       // bit per slot whose run is merged
        std::uint32_t emptySlots = 0;  // bit per slot without a run
        std::uint32_t firstTail = 0;
        std::uint32_t tailCount = 0;
        std::uint32_t tailSlots = 0;  // bit per slot with a tail
        // The run's keys by their first character (its second one), so a
        // search halves over the few keys that can be prefixes.
        std::uint32_t firstGroup = 0;
        std::uint32_t groupCount = 0;
    };
    // A distinct key: its head, and where its bytes lie.
    struct Key {
        std::uint64_t head = 0;
        std::uint32_t at = 0;  // in the slot's index area
        std::uint16_t keyBytes = 0;
        std::uint8_t slot = 0;
    };
    // One run's records of a group: the bytes they take in the slot's index area.
    struct GroupPart {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint8_t slot = 0;
    };
    // The keys of one first and second character. A sentence reads few of a
    // character's groups: each is merged from its runs' records (its parts)
    // when first read, or, loaded, checked then.
    struct KeyGroup {
        std::uint32_t firstKey = 0;
        std::uint32_t keyCount = 0;
    };
    struct GroupParts {
        std::uint32_t firstPart = 0;
        std::uint32_t partCount = 0;
    };
    enum class GroupState : std::uint8_t { Unread, Read, Empty };
    // A loaded index's key tree: each first character's keys character by
    // character in one double array (merged_headword_format.h), so that one
    // walk along a text finds the keys that begin it and how far any key
    // agrees with it, a step (one cell, its key in it) a character, without
    // a read of the keys' bytes.
    // The walk along `key` from the root of `number`: the keys met, longest
    // first, into `out` when it is given; the bytes walked.
    std::size_t WalkTree(std::uint32_t number, std::string_view key, Match* out,
                         std::size_t& count) const;
    // Whether the postings of a key the tree names lie in the table (the
    // key's bytes are never read: each posting is checked where it is read).
    bool PostingsHold(std::uint32_t key) const {
        if (key >= read_.keys.size()) return false;
        const std::uint32_t first = read_.postingFirst[key];
        const std::uint32_t end = read_.postingFirst[key + 1];
        return first <= end && end <= read_.postings.size();
    }
    // The key tree's tables in file form, over every merged group.
    struct Tree {
        std::vector<std::uint32_t> roots;
        std::vector<std::uint64_t> cells;
    };
    Tree BuildTree() const;
    // The keys of `number` that begin with the first two bytes of `key`.
    std::span<const Key> Group(std::uint32_t number, std::string_view key) const;
    std::string_view KeyText(const Key& key) const {
        return {reinterpret_cast<const char*>(areas_[key.slot].data() + key.at), key.keyBytes};
    }
    std::string_view KeyText(const HeadwordIndex::Record& record, int slot) const {
        return record.Key(areas_[slot]);
    }
    void MergeGroup(std::size_t group) const;
    // Whether a loaded character's tables and its tails, or a loaded group's
    // keys and the ranges of their postings, lie in the areas and tables.
    bool CharacterHolds(const CharacterRun& run) const;
    bool GroupHolds(const KeyGroup& group) const;
    // A loaded group on its first use: one that does not hold is read as empty.
    void CheckGroup(std::size_t group) const;
    bool loaded_ = false;
    // Adds a record of a group whose keys begin at `firstKey`: a posting of
    // the last key when it is the same, else of a new key.
    void AddPosting(std::uint32_t firstKey, const HeadwordIndex::Record& record, int slot) const;
    // Interleaves several runs' records of a group by key: those of part p
    // are groupRecords_[starts[p], starts[p + 1]).
    void MergeParts(std::uint32_t firstKey, std::span<const GroupPart> parts,
                    std::span<const std::uint32_t> starts) const;

    std::array<std::span<const std::uint8_t>, 32> areas_{};  // index areas by slot
    // The tables the lookups read: the ones below as they are merged, or a
    // loaded file's.
    struct Tables {
        std::span<const Key> keys;
        std::span<const std::uint32_t> postingFirst;
        std::span<const Posting> postings;
        std::span<const std::uint32_t> keySlots;
        std::span<const Posting> tails;
        std::span<const std::uint16_t> groupCodes;
        std::span<const KeyGroup> groups;
        // A loaded file's key tree; none while the index is merged here.
        std::span<const std::uint32_t> roots;
        std::span<const std::uint64_t> cells;
    };
    mutable Tables read_;
    // After the tables below grow.
    void ReadMerged() const {
        read_ = {keys_, postingFirst_, postings_, keySlots_, tails_, groupCodes_, groups_, {}, {}};
    }
    // Filled as groups are merged.
    mutable std::vector<Key> keys_;
    mutable std::vector<std::uint32_t> postingFirst_{0};  // per key, then one past the last
    mutable std::vector<Posting> postings_;
    mutable std::vector<std::uint32_t> keySlots_;  // per key, bit per slot of its postings
    std::vector<Posting> tails_;
    std::vector<CharacterRun> runs_;
    // Group by group, where its runs' records lie; read again when it is merged.
    std::vector<GroupPart> parts_;
    mutable std::vector<HeadwordIndex::Record> groupRecords_;  // of the group being merged
    // Per group: the first two key bytes (descending, as the keys sort).
    std::vector<std::uint16_t> groupCodes_;
    mutable std::vector<KeyGroup> groups_;
    std::vector<GroupParts> groupParts_;
    mutable std::vector<GroupState> groupStates_;
    // A character's parts before they are put in group order.
    struct CodedPart {
        std::uint16_t code = 0;
        GroupPart part;
    };
    std::vector<CodedPart> coded_;
};

}  // namespace je
