// Multi-dictionary word lookup: every dictionary word that the text at a
// sentence position begins with, in the dictionaries the caller selects, at
// most 18 result records, longest first, the same word of several
// dictionaries merged into one record. Works on the tables that
// TranslationDictionaries holds; no allocation on the exact path.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "je-engine/lookup/area_memory.h"
#include "je-engine/lookup/dictionary_key_compare.h"
#include "je-engine/lookup/headword_index.h"
#include "je-engine/lookup/merged_headword_index.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace je {

constexpr int kMaxLookupResults = 18;
constexpr int kMaxLookupHits = 54;

// All of a result but its digit groups.
struct LookupResultHead {
    std::uint32_t address = 0;
    std::array<std::uint32_t, 16> merged{};
    char word[80] = {};
    char attribute[6] = {};
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::uint8_t classBytes[3] = {};
    char properties[22] = {};
    char connectionKind = 0;
    std::uint8_t length = 0;
};

static_assert(std::is_trivially_copyable_v<LookupResultHead>);

struct LookupResult : LookupResultHead {
    char digitGroups[502] = {};

    LookupResult() = default;
    LookupResult(const LookupResult&) = default;
    // Results are copied as the lookup orders them: the digit groups, mostly
    // empty, only up to their end.
    LookupResult& operator=(const LookupResult& other);
};

// Dictionary address fields.
constexpr std::uint32_t AddressKind(std::uint32_t address) { return address >> 22 & 3; }
constexpr std::uint32_t AddressNumber(std::uint32_t address) { return address >> 24 & 7; }
constexpr std::uint32_t AddressEntry(std::uint32_t address) { return address & 0x3FFFFF; }
constexpr std::uint32_t AddressPages(std::uint32_t address) { return address >> 30; }
constexpr int AddressSlot(std::uint32_t address) {
    return DictionarySlot(static_cast<int>(AddressKind(address)),
                          static_cast<int>(AddressNumber(address)));
}

// The mask dictionary of the engine interface: operation 4 asks for a word
// with its attribute, operation 5 also for the entry's label.
class MaskDictionary {
  public:
    virtual ~MaskDictionary() = default;
    virtual bool Holds(std::string_view word, std::string_view attribute,
                       const std::string_view* label) const = 0;
};

class DictionaryLookup {
  public:
    static constexpr std::uint32_t kUserFirst = 0x01;
    static constexpr std::uint32_t kTechnical = 0x10;
    static constexpr std::uint32_t kUser = 0x20;
    static constexpr std::uint32_t kCommon = 0x40;
    static constexpr std::uint32_t kFunctionWords = 0x80;

    explicit DictionaryLookup(const TranslationDictionaries& dictionaries)
        : dictionaries_(dictionaries) {}

    // The mask-dictionary switch (on while a translation call runs) and the
    // mask dictionary it consults, which may be none.
    void SetMaskSwitch(bool on, const MaskDictionary* mask = nullptr) {
        maskSwitch_ = on;
        mask_ = mask;
    }
    // Read from SOKUON_MODE once per sentence by the analysis.
    void SetSokuonMode(int mode) { sokuonMode_ = mode; }

    // Number of result records, the user-first split, or -1.
    int multidic_search(std::uint32_t flags, const char* word, LookupResult* results,
                        std::uint8_t minimumLength) {
        return multidic_search(flags, std::string_view(word, strnlen(word, kMaxKeyBytes)), true,
                               results, minimumLength);
    }
    // The same for a text that ends where `text` does (a zero byte or the
    // end of the caller's text follows it): a walk along a sentence knows
    // where that is, and whether any byte 0xAD (row 13) lies in it.
    int multidic_search(std::uint32_t flags, std::string_view text, bool mayHoldRow13,
                        LookupResult* results, std::uint8_t minimumLength);
    // The most bytes of a text a search reads.
    static constexpr std::size_t kMaxKeyBytes = 80;
    // Searches answered from the memo of earlier ones, and all searches, for
    // tests and reports.
    std::uint64_t MemoHits() const { return memoHits_; }
    std::uint64_t Searches() const { return searches_; }
    // Of the memo hits, those found by the first bytes of the text alone.
    std::uint64_t FrontHits() const { return frontHits_; }

  private:
    using Bucket = IndexRun;
    // Where a dictionary keeps the words of the position's first character:
    // nowhere, in the merged index (bucket.number the character) or in a run.
    struct SlotRun {
        enum Path { kNone, kMerged, kRun } path = kNone;
        Bucket bucket{};
    };
    SlotRun FindSlotRun(int m, int kind, std::string_view key) const;
    int SearchSlotRun(int m, int kind, const SlotRun& run, std::string_view key,
                      std::uint8_t minimumLength);
    // Calls visit (m, kind) for each dictionary a search of `flags` reads, in
    // its order; a negative result, or a kind the state lacks (-1), ends it.
    template <typename Visit>
    int ForEachSearchedSlot(std::uint32_t flags, std::uint8_t state, Visit&& visit) const;
    int tdic_search_slot(int m, int kind, std::string_view key, std::uint8_t minimumLength);
    int tdic_search_run(int m, int kind, const Bucket& bucket, std::string_view key,
                        std::uint8_t minimumLength);
    int tdic_scan_run(int m, int kind, const Bucket& bucket, std::string_view key,
                      std::uint8_t minimumLength, bool loose, const std::string* lengthMarks);
    int tdic_add_hit(int m, int kind, std::span<const std::uint8_t> record, std::size_t keyAt,
                     std::size_t keyBytes, const KeyComparison& comparison);
    void tdic_merge_hit_group(LookupResult* records, int begin, int end);
    // The exact hits of a run in the merged index: its words that begin the
    // key, longest first, then (tdic_add_merged_tails) its one-character words.
    int tdic_add_merged_hits(int m, int kind, std::uint32_t number, std::string_view key,
                             int minimumKey);
    int tdic_add_merged_tails(int m, int kind, std::uint32_t number);
    // The hits of this slot's postings of one key (keyBytes long).
    int tdic_add_postings(int m, int kind, std::span<const std::uint8_t> index,
                          std::span<const MergedHeadwordIndex::Posting> postings,
                          std::size_t keyBytes);
    // The merged index's keys under first character `number` that are
    // prefixes of `key`; kept while the position's dictionaries are searched,
    // with the slots that hold any of them or a one-character word
    // (matchSlots_) and the slots of each key's postings (matchKeySlots_).
    std::span<const MergedHeadwordIndex::Match> MergedMatches(std::uint32_t number,
                                                              std::string_view key);
    // The names of the record's property bits, cut to its field; their length.
    std::size_t PropertyText(const LookupResult& record,
                             char (&out)[sizeof LookupResult::properties]) const;
    void PropertyNames(LookupResult& record) const;
    bool tdic_hit_masked(const LookupResult& record) const;
    // The steps after the searches, in order; each returns the hits kept.
    int RemoveDuplicateHits(std::string_view key);
    void GroupEqualWords(int count);
    int SetDisplayStrings(int count);
    int OrderHits(int count, std::string_view input, LookupResult* results);
    // Whether the hits are all exact ones, each the key's first characters
    // as many as its length (so one word a length), and the input begins
    // with all of them or with none: then, without a mask and with fewer
    // than kMaxLookupResults, GroupEqualWords, SetDisplayStrings and
    // OrderHits come to OrderExactHits.
    bool ExactHits(int count, std::string_view key, std::string_view input) const;
    int OrderExactHits(int count, LookupResult* results);

    struct DecidingRuns;
    // The runs a search of the position's first character reads, as
    // RunsRead finds them; `runs` none for a key of one character. Most
    // characters' searches read the merged index alone: that, and the
    // character's number there, are told without a read of `runs`.
    struct RunsKnown {
        const DecidingRuns* runs = nullptr;
        bool mergedAlone = false;
        std::uint32_t number = 0;
    };
    // The bytes of `key` that decide a search: the first character and the
    // most that any key read shares with the text (a word the text begins
    // with lies within them, so texts that agree on them and share no more
    // find the same words); none when a dictionary read has a run that is
    // not sorted (searched record by record, under digit placeholders).
    std::optional<std::size_t> DecidingBytes(RunsKnown read, std::string_view key) const;
    // The runs a search reads beyond the tails, which the first character,
    // the flags and the state decide: whether the merged index is read (of
    // character `number`), and the sorted runs; not `decided` when a run
    // read is not sorted. Kept until the dictionaries change.
    struct DecidingRuns {
        bool decided = false;
        bool merged = false;
        std::uint32_t number = 0;
        std::vector<std::pair<int, std::span<const HeadwordIndex::Record>>> sorted;
        // Every dictionary read, in order: m, kind and where it keeps the words.
        std::vector<std::tuple<int, int, SlotRun>> walk;
    };
    // Asked at most positions and nearly always known: inline.
    RunsKnown RunsRead(std::uint32_t flags, std::uint8_t state, std::string_view rest) const {
        if (runsFlags_ == RunsId(flags, state) && !runsByCharacter_.empty()) {
            if (const std::uint32_t known = runsByCharacter_[RunsIndex(firstCharacter_)])
                return Known(known);
        }
        return ReadRuns(flags, state, rest);
    }
    static std::uint64_t RunsId(std::uint32_t flags, std::uint8_t state) {
        return std::uint64_t{flags} << 8 | state | std::uint64_t{1} << 40;
    }
    // RunsRead for runs not known yet.
    RunsKnown ReadRuns(std::uint32_t flags, std::uint8_t state, std::string_view rest) const;
    // By first character (both its bytes 0xA1 to 0xFE), for the flags and
    // state of the last search: a few lines hold the usual characters'.
    // Each the runs' place in decidingRuns_ + 1 (0 none, kKnownPlaceBits),
    // the character's number, and kKnownMergedAlone.
    static constexpr std::size_t kRunsCharacters = 94 * 94;
    static std::size_t RunsIndex(std::uint16_t character) {
        return ((character >> 8) - 0xA1u) * 94 + ((character & 0xFF) - 0xA1u);
    }
    static constexpr int kKnownPlaceBits = 16;
    static constexpr std::uint32_t kKnownMergedAlone = 1u << 31;
    RunsKnown Known(std::uint32_t known) const {
        return {&decidingRuns_[(known & ((1u << kKnownPlaceBits) - 1)) - 1],
                (known & kKnownMergedAlone) != 0, (known & ~kKnownMergedAlone) >> kKnownPlaceBits};
    }
    mutable std::vector<std::uint32_t> runsByCharacter_;
    mutable std::vector<DecidingRuns> decidingRuns_;
    mutable std::uint64_t runsFlags_ = 0;
    // Sentence after sentence the same few characters decide most searches:
    // the results of a search are kept under the bytes that decided it, with
    // the flags, minimum length and state, until the dictionaries change.
    // A kept search lies in memoBytes_ at a multiple of kKeptAlign bytes,
    // which numbers it (0 is none): its result count, its memo key's length,
    // the bytes it takes, the key (its first eight bytes the search: flags, minimum length,
    // state, mode and whether the text ends with the deciding bytes), then
    // its results. The tables that lead to it hold only its number and a tag
    // of their hash: a slot's search is told by the kept search itself, read
    // then anyway, so that a hit waits on one read of a table, not two.
    static constexpr std::size_t kKeptAlign = 8;
    static constexpr std::size_t kKeptKeyBytesAt = 1;
    static constexpr std::size_t kKeptBytesAt = 2;  // u16
    static constexpr std::size_t kKeptKeyAt = 4;
    // Asked at every position: a flat table of the kept searches by the
    // hash of their memo keys, each slot the search's number and a tag.
    struct MemoSlot {
        static constexpr int kKeptBits = 22;
        std::uint32_t bits = 0;  // 0 none
        std::uint32_t Kept() const { return bits & ((1u << kKeptBits) - 1); }
        static std::uint32_t Tag(std::uint64_t hash) {
            return static_cast<std::uint32_t>(hash >> 32) << kKeptBits;
        }
        bool Tagged(std::uint64_t hash) const { return (bits ^ Tag(hash)) >> kKeptBits == 0; }
    };
    // The kept search of this memo key; 0 none.
    std::uint32_t FindMemo(std::uint64_t hash, std::string_view memoKey) const;
    // Keeps a search; its number, 0 without room for it.
    std::uint32_t KeepMemo(std::uint64_t hash, std::string_view memoKey,
                           const LookupResult* results, int count);
    const char* Kept(std::uint32_t kept) const { return memoBytes_ + kept * kKeptAlign; }
    // Most texts are decided by their first few characters: the kept results
    // of a text that fewer than its first n bytes decide (n up to
    // kFrontBytes) are also found by the flags, minimum length, state and
    // mode and those n bytes alone, before the deciding bytes are worked out.
    // A slot holds the last search that hashed to it; emptied with the memo.
    // Sixteen bytes: katakana words are mostly decided only past their
    // fourth character, and without a slot each took the walk for its
    // deciding bytes again.
    static constexpr std::size_t kFrontBytes = 16;
    // The slots of the first kProbedFrontBytes are read ahead of a search.
    static constexpr std::size_t kProbedFrontBytes = 8;
    static constexpr int kFrontSlotBits = 17;
    // The first kFrontBytes of a key, in the machine's order; zeros after a
    // shorter one.
    using FrontBytes = unsigned __int128;
    // Its text is the kept search's deciding bytes, and for a front slot the
    // character after them (parting), so that eight bytes hold a slot.
    struct FrontSlot {
        std::uint32_t kept = 0;  // 0 none
        std::uint16_t tag = 0;
        std::uint16_t parting = 0;
    };
    static std::uint64_t FrontHash(std::uint64_t search, FrontBytes text) {
        const auto low = static_cast<std::uint64_t>(text);
        const auto high = static_cast<std::uint64_t>(text >> 64);
        return (search ^ (low ^ high * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull) *
               0xC2B2AE3D27D4EB4Full;
    }
    static std::size_t FrontIndex(std::uint64_t hash) { return hash >> (64 - kFrontSlotBits); }
    static std::uint16_t FrontTag(std::uint64_t hash) {
        return static_cast<std::uint16_t>(hash >> (64 - kFrontSlotBits - 16));
    }
    // The front slot of a search of the n bytes of `text` (the first
    // kFrontBytes of a key), and keeping one there.
    static std::uint64_t FrontSearch(std::uint64_t search, std::size_t n) {
        return search | std::uint64_t{n} << 56;
    }
    static FrontBytes FrontText(FrontBytes text, std::size_t n) {
        return n >= kFrontBytes ? text : text & ((FrontBytes{1} << (8 * n)) - 1);
    }
    static FrontBytes ReadFront(const char* bytes, std::size_t n) {
        FrontBytes text = 0;
        std::memcpy(&text, bytes, std::min(n, kFrontBytes));
        return text;
    }
    void KeepFront(std::uint64_t search, std::size_t n, FrontBytes text, std::uint32_t kept) {
        KeepSlot(FrontSearch(search, n), FrontText(text, n), kept);
    }
    // The slot of a search decided by exactly the first n bytes of its key
    // (n up to kFrontBytes), which end the key or not: read as soon as the
    // walks have told the deciding bytes, before a memo key is made.
    static std::uint64_t DecidedSearch(std::uint64_t search, std::size_t n, bool ends) {
        return search | std::uint64_t{0x80u | (ends ? 0x40u : 0u) | n} << 56;
    }
    void KeepSlot(std::uint64_t search, FrontBytes text, std::uint32_t kept) {
        const std::uint64_t hash = FrontHash(search, text);
        const std::size_t n = search >> 56 & 0x3F;
        const bool front = search >> 63 == 0;
        frontSlots_[FrontIndex(hash)] = {
            kept, FrontTag(hash),
            static_cast<std::uint16_t>(front ? text >> (8 * (n - 2)) & 0xFFFF : 0)};
    }
    // The kept search of this slot search (FrontSearch or DecidedSearch) of
    // these bytes; 0 when the slot holds another.
    std::uint32_t SlotHolding(std::uint64_t search, FrontBytes text) const {
        return SlotHolding(search, text, FrontHash(search, text));
    }
    std::uint32_t SlotHolding(std::uint64_t search, FrontBytes text, std::uint64_t hash) const;
    // The kept search of a search of `front` whose key (keyBytes long)
    // begins with `text` (its first kFrontBytes), from the slots of its
    // first n bytes or, when the key ends within them, from the slot of a
    // search decided by all of it; 0 when none holds it.
    std::uint32_t FindFront(std::uint64_t front, FrontBytes text, std::size_t keyBytes) const;
    // Starts the reads of the slots FindFront asks for a search of `front`
    // of a key of keyBytes that begins with `text` (zeros after a shorter
    // key).
    void PrefetchFront(std::uint64_t front, FrontBytes text, std::size_t keyBytes) const;
    // Copies the results of kept search `kept`; how many.
    int GetKept(std::uint32_t kept, LookupResult* results) const;
    // The slots are three quarters full at most: fewer and smaller slots, so
    // that with the searches a run keeps they take no more 2 MB pages.
    static constexpr std::size_t kMemoSlots = std::size_t{1} << 16;  // a power of two
    static constexpr std::size_t kMaxMemo = kMemoSlots / 4 * 3;
    // What a kept result takes, about: most keep a short word and few merges.
    static constexpr std::size_t kKeptResultBytes = 64;
    static constexpr std::size_t kFrontSlots = std::size_t{1} << kFrontSlotBits;
    static constexpr std::size_t kMemoBytes = kMaxMemo * (32 + 4 * kKeptResultBytes);
    static_assert(kMemoBytes / kKeptAlign < std::size_t{1} << MemoSlot::kKeptBits);
    // The memo's tables lie in one room from the kernel, zeroed (empty slots)
    // and in 2 MB pages: filled a few slots a sentence all over, they took a
    // fault for nearly every 4 KB page. Made anew when the memo fills or the
    // dictionaries change; none while no search is kept (or the room is
    // refused, and then none is).
    void MakeMemoRoom();
    void DropMemoRoom();
    AreaMemory memoRoom_;
    MemoSlot* memoSlots_ = nullptr;
    FrontSlot* frontSlots_ = nullptr;
    char* memoBytes_ = nullptr;  // kMemoBytes
    std::size_t memoBytesUsed_ = 0;
    std::size_t memoCount_ = 0;
    std::uint64_t memoGeneration_ = 0;
    std::uint64_t memoHits_ = 0;
    std::uint64_t frontHits_ = 0;
    std::uint64_t searches_ = 0;

    const TranslationDictionaries& dictionaries_;
    const MaskDictionary* mask_ = nullptr;
    bool maskSwitch_ = false;
    int sokuonMode_ = 0;
    int searchMode_ = 1;
    bool userFirst_ = false;
    bool placeholderSearch_ = false;
    std::uint16_t firstCharacter_ = 0;
    std::string leadGroup_;  // digit group of the first character in a placeholder search
    int leadExtra_ = 0;
    std::array<LookupResult, kMaxLookupHits + 1> hits_;
    int hitCount_ = 0;
    int longest_ = 1;
    std::array<LookupResult, kMaxLookupHits + 1> working_;
    std::array<std::string, kMaxLookupHits + 1> expanded_;
    std::array<std::string_view, kMaxLookupHits + 1> display_;
    std::array<MergedHeadwordIndex::Match, MergedHeadwordIndex::kMaxMatches> matches_{};
    std::size_t matchCount_ = 0;
    std::uint32_t matchSlots_ = 0;  // a bit per slot with a posting of a match or a tail
    std::array<std::uint32_t, MergedHeadwordIndex::kMaxMatches> matchKeySlots_{};  // by match
    std::uint32_t matchNumber_ = 0;
    std::string_view matchKey_;  // valid while matchesValid_
    bool matchesValid_ = false;
};

}  // namespace je
