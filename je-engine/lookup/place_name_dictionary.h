// The place-name database "jpdb.dic": keys are place names with their
// readings and place codes; a lookup gives every key that begins a stretch
// of text, also with "ヵ"/"ヶ" read as "カ"/"ケ", "つ" between kanji read as
// "ツ", numbers read through a placeholder, and a trailing "市" or "町" of
// the key left out before a non-kanji. The file is mapped and its blocks
// read where they lie; it is never written. The keys of each first
// character, gathered from the blocks on its first search, may be served
// instead from a file of them built beside it (KeyRunsPath), mapped too.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/euc_char.h"
#include "je-engine/lookup/place_name_format.h"
#include "platform/win32/mapping.h"
#include "platform/win32/unique_fd.h"

namespace je {

struct PlaceReading {
    std::string text;  // at most 119 bytes
    std::vector<std::int32_t> codes;
};

struct PlaceMatch {
    std::string text;  // the matched stretch of the source, at most 119 bytes
    int sourceLength = 0;
    int suffixKind = 0;  // 0 plain, 1 key ends in 市, 2 matched without its 町
    std::vector<PlaceReading> readings;
    // A lookup asked to leave the readings: the entry they are read from by
    // ReadReadings (none once read).
    struct Entry {
        std::uint32_t block = 0;
        std::uint32_t entry = 0;
        std::uint32_t keyBytes = 0;
    };
    std::optional<Entry> unread;
};

// A text's digit form: each run of full-width digits or of kanji numerals,
// read from the front, stands as one placeholder.
struct DigitForm {
    std::string key;
    // Per key character, the source byte it stands for; then the source end.
    std::vector<int> sourcePositions;
    std::vector<std::string> digitTexts;  // per placeholder, the digits it stands for
    // Per source character: the key character that begins there, else -1.
    std::vector<int> keyCharOf;
    // Per key character: the placeholders before it.
    std::vector<int> placeholdersBefore;
    void Read(std::string_view text);
};

// A stretch of text that lookups at each of its positions read to its end:
// what every one of them would work out again over the rest is worked out once.
class PlaceText {
  public:
    explicit PlaceText(std::string_view text);
    // kana_ may point into the object itself.
    PlaceText(const PlaceText&) = delete;
    PlaceText& operator=(const PlaceText&) = delete;

  private:
    friend class PlaceNameDictionary;
    std::string_view text_;  // whole characters
    // The text with "ヵ"/"ヶ" read as "カ"/"ケ": the text itself when it has
    // neither, else kanaCopy_.
    std::string_view kana_;
    std::string kanaCopy_;
    // Byte offsets: the last "つ" between kanji (not the last character) and
    // one past the last byte below 0x80.
    std::ptrdiff_t lastTsu_ = -1;
    std::size_t lowEnd_ = 0;
    std::optional<DigitForm> digits_;  // of the whole text, read when first asked
};

namespace kanji_numerals {
constexpr std::size_t Slot(std::uint16_t c) {
    return static_cast<std::uint32_t>(c) * 0x10DF3Du >> 28;
}
// "一" to "十" in their slots. No numeral is 0, and 0 falls in the slot of one.
inline constexpr std::array<std::uint16_t, 16> kSlots = [] {
    std::array<std::uint16_t, 16> slots{};
    for (const std::uint16_t numeral :
         {0xB0EC, 0xC6F3, 0xBBB0, 0xBBCD, 0xB8DE, 0xCFBB, 0xBCB7, 0xC8AC, 0xB6E5, 0xBDBD})
        slots[Slot(numeral)] = numeral;
    return slots;
}();
}  // namespace kanji_numerals

class PlaceNameDictionary {
  public:
    explicit PlaceNameDictionary(bool verbose = false, std::ostream& errors = std::cerr)
        : verbose_(verbose), errors_(errors) {}

    // 0 open (or already open), 1 failed with its message.
    int jpdb_open(const std::filesystem::path& path,
                  std::uint8_t byteOffset = place_name_format::kDefaultByteOffset);
    void jpdb_close();
    // The keys of every first character, gathered from the blocks, as the
    // file at KeyRunsPath holds them: found there when this same database
    // (its size, the time it was written and its directory) opens again,
    // they are read in place, not gathered anew. Empty while closed.
    std::vector<std::uint8_t> SaveKeyRuns();
    static std::filesystem::path KeyRunsPath(const std::filesystem::path& path);
    // Whether the key-run file opened with the database.
    bool KeyRunsRead() const { return keyRunsFile_.has_value(); }
    bool IsOpen() const { return static_cast<bool>(file_); }
    // Every key that is a prefix of the EUC-JP text, with readings and codes.
    // The matches stay valid until the next lookup.
    // A caller that knows the text holds no address numeral (see
    // IsAddressNumeral) says so, which spares the search of its digit form.
    int jpdb_lookup(std::string_view text, bool numerals = true);
    // The same for the rest of `text` from byte `at` (a character boundary).
    // Without `readings` the matches of the text as it stands (not in digit
    // form) leave theirs unread: most are never asked for them.
    int jpdb_lookup(PlaceText& text, std::size_t at, bool numerals, bool readings = true);
    // The searches a lookup at `at` would run: most positions that may
    // begin a key are turned away by the characters after, before any
    // search, and a caller may want to know that first.
    struct LookupPlan {
        std::size_t at = 0;
        std::int32_t plain = -1;  // the keys each search runs through, or -1
        std::int32_t tsu = -1;
        std::int32_t digits = -1;
        bool Searches() const { return plain >= 0 || tsu >= 0 || digits >= 0; }
    };
    // Asked at most positions of a sentence. A position with no "つ" and no
    // digit form to plan for, whose first character's keys are gathered
    // already, is answered here without a call: most are turned away.
    LookupPlan jpdb_plan(PlaceText& text, std::size_t at, bool numerals) {
        if (at < text.text_.size() && text.lastTsu_ < static_cast<std::ptrdiff_t>(at + 2) &&
            (!numerals || text.lowEnd_ > at) && !runOfFirst_.empty()) {
            // Keys gathered for the character as read (runs are kept only
            // while open) answer MayBegin as well.
            const std::uint32_t run = runOfFirst_[EucCode(text.kana_, at)];
            if (run != kUngathered) {
                LookupPlan plan;
                plan.at = at;
                if (RunMayMatch(run, text.kana_.substr(at, 6))) plan.plain = RunIndex(run);
                return plan;
            }
        }
        return PlanSearches(text, at, numerals);
    }
    // The lookup of a plan made last, of the same text.
    int jpdb_lookup(PlaceText& text, const LookupPlan& plan, bool readings);
    // Reads the readings a lookup left (`PlaceMatch::unread`). False when
    // their entry cannot be read: the lookup checked it in the mapped file,
    // so only a closed dictionary does that.
    bool ReadReadings(const PlaceMatch::Entry& entry, std::vector<PlaceReading>& readings);
    // A full-width digit or a kanji numeral from 一 to 十: what the digit
    // form of a text stands in for.
    // Asked of most characters of a sentence: the others than digits and
    // the kanji between the lowest and highest numeral are turned away inline.
    static bool IsAddressNumeral(std::uint16_t c) {
        return (c >= 0xA3B0 && c <= 0xA3B9) ||
               (c >= kLowestKanjiNumeral && c <= kHighestKanjiNumeral && IsKanjiNumeral(c));
    }
    static constexpr std::uint16_t kLowestKanjiNumeral = 0xB0EC;   // 一
    static constexpr std::uint16_t kHighestKanjiNumeral = 0xCFBB;  // 六
    // False when no lookup of a text that begins with `c` can find a key:
    // most characters begin none. Asked at every position: a known answer
    // is read inline.
    bool MayBegin(std::uint16_t c) {
        if (!IsOpen()) return false;
        if (!mayBegin_.empty() && mayBegin_[c] != 0) return mayBegin_[c] > 0;
        return jpdb_may_begin(c);
    }
    // MayBegin's known answers by character (0 not yet known, 1 yes, -1
    // no), for a caller that asks of every character; null while closed or
    // before the first answer. A new answer may move the table.
    const std::int8_t* MayBeginAnswers() const {
        return IsOpen() && !mayBegin_.empty() ? mayBegin_.data() : nullptr;
    }
    const std::vector<PlaceMatch>& Matches() const { return matches_; }
    // The same, to be moved from: the next lookup starts them anew.
    std::vector<PlaceMatch>& TakeMatches() { return matches_; }

  private:
    // "一" to "十". Asked of most kanji of a sentence: each numeral has a
    // slot of its own under this hash, so one slot is read and compared.
    static bool IsKanjiNumeral(std::uint16_t c) {
        return kanji_numerals::kSlots[kanji_numerals::Slot(c)] == c;
    }
    enum class Mode { Plain, Digits };
    struct Position {
        std::size_t block = 0;
        int entry = 0;
    };
    // A block as the file holds it, read in place: every fourth byte from
    // its first less the offset. A match reads a few bytes of its entry, so
    // no block is copied for it.
    class StoredBlock {
      public:
        StoredBlock(const std::uint8_t* bytes, std::uint8_t offset)
            : bytes_(bytes), offset_(offset) {}
        std::uint8_t operator[](std::size_t i) const {
            return static_cast<std::uint8_t>(bytes_[i] - (i % 4 == 0 ? offset_ : 0));
        }
        // The last byte is at an odd place: stored as it is.
        int EntryCount() const {
            return std::min<int>(bytes_[place_name_format::kCountAt],
                                 static_cast<int>((place_name_format::kUnit - 1) / 2));
        }
        void Unscramble(std::array<std::uint8_t, place_name_format::kUnit>& into) const;
        // Where the entry table begins; entries lie before it.
        std::size_t Table() const {
            return place_name_format::kCountAt - 2 * static_cast<std::size_t>(EntryCount());
        }
        // The first byte from `at` on that reads zero, or `end`.
        std::size_t ZeroFrom(std::size_t at, std::size_t end) const;

      private:
        const std::uint8_t* bytes_;
        std::uint8_t offset_;
        // The offset in the bytes of a word read at a multiple of four.
        std::uint64_t wordOffsets_ = offset_ * 0x0000000100000001ull;
    };
    int Fail(const char* message);
    // Null when the block is past the last or the file ends inside it.
    std::optional<StoredBlock> jpdb_stored_block(std::size_t block);
    // Unscrambles the block into block_, for the walks that read it whole.
    bool jpdb_load_block(std::size_t block);
    std::string_view EntryKey(int entry) const;
    // Whether some key begins with the character.
    bool jpdb_has_first(std::uint16_t c) const;
    // False when no search of a text that begins with `c` can find a key.
    bool jpdb_may_begin(std::uint16_t c);
    // The first entry, in key order, that `below` does not hold for.
    template <typename Below>
    bool jpdb_partition_point(Below below, Position& point);
    // A key of a run, and the entry it begins (its block told by the run).
    struct KeyAt {
        std::uint64_t head = 0;  // KeyHead of the key: most comparisons end there
        std::uint32_t at = 0;    // into the run's text
        std::uint16_t bytes = 0;
        std::uint8_t entry = 0;
        // Whether the entry's readings lie within its block, once a match
        // asked: the matches of sentence after sentence are of few keys.
        // Checked before a key goes into the key-run file, whose keys are
        // therefore never written.
        enum class Readings : std::uint8_t { Unchecked, Fit, RunPast };
        mutable Readings readings = Readings::Unchecked;
    };
    // What tells a search that no key of a run can match, by SecondBit and
    // PairBit (see KeyRun).
    struct KeyFilters {
        std::bitset<1024> seconds;
        std::bitset<1024> lastSeconds;
        std::bitset<4096> pairs;
    };
    // The keys that begin with one character, in key order, and what tells
    // a search that none of them can match: most texts that begin with the
    // character go on with one that no key has second. Views of a gathered
    // run (GatheredRun) or of the key-run file.
    struct KeyRun {
        std::span<const KeyAt> keys;
        // The keys' bytes one after another.
        std::string_view text;
        std::string_view Key(const KeyAt& key) const { return {text.data() + key.at, key.bytes}; }
        // The blocks the keys were read from, one after another from
        // `firstBlock`: the index of each one's first key. Asked only of a
        // match, so the keys, which searches halve, are the smaller.
        std::uint32_t firstBlock = 0;
        std::span<const std::uint32_t> blockStarts;
        std::uint32_t BlockOf(std::size_t key) const {
            const auto after = std::upper_bound(blockStarts.begin(), blockStarts.end(), key);
            return firstBlock + static_cast<std::uint32_t>(after - blockStarts.begin() - 1);
        }
        bool single = false;    // a key of the character alone (or not of whole characters)
        bool cityStem = false;  // a key of the character and 市 or 町
        // Second characters (`seconds`); second characters that end a key
        // (or end it before its 市 or 町, `lastSeconds`); and second and
        // third characters of the longer keys, by a hash of the pair. Held
        // here, not viewed: most searches end on them.
        KeyFilters filters;
        std::size_t longest = 0;  // bytes of the longest key
        // Whether a key (with the character first) can begin or be cut down
        // to a prefix of it: it is the character alone, the character and
        // 市 or 町 left out (`single` or `cityStem`), or, as told here,
        // shares the second character and, when it is longer, the third.
        bool SecondsMayMatch(std::string_view key) const {
            if (key.size() < 4) return false;
            const std::uint16_t second = EucCode(key, 2);
            const std::size_t bit = SecondBit(second);
            if (!filters.seconds.test(bit)) return false;
            if (key.size() < 6 || filters.lastSeconds.test(bit)) return true;
            return filters.pairs.test(PairBit(second, EucCode(key, 4)));
        }
        // The low bits of both bytes: the rows of kanji that stand together
        // differ in them, as the characters of a row do in the second.
        static std::size_t SecondBit(std::uint16_t second) {
            return (second >> 1 & 0x380) | (second & 0x7F);
        }
        static std::size_t PairBit(std::uint16_t second, std::uint16_t third) {
            return (static_cast<std::uint32_t>(second) * 0x9E37u ^ third) & 4095;
        }
    };
    // The keys of a run as gathered from the blocks, which its KeyRun views.
    struct GatheredRun {
        std::vector<KeyAt> keys;
        std::vector<char> text;
        std::vector<std::uint32_t> blockStarts;
    };
    // A run and its entry of runOfFirst_ less the run's index.
    struct FoundRun {
        KeyRun run;
        std::uint32_t seconds = 0;
    };
    // From the key-run file, or else from the blocks, on the first search of
    // the character. Null when a block cannot be read.
    const KeyRun* KeysBeginning(std::uint16_t c);
    // Gathers the character's keys from the blocks into `into`; none when a
    // block cannot be read.
    std::optional<FoundRun> GatherKeys(std::uint16_t c, GatheredRun& into);
    // The character's run in the key-run file, when it holds one that was
    // gathered from blocks as they stand.
    std::optional<FoundRun> StoredKeys(std::uint16_t c) const;
    // Maps the key-run file beside the database when it was built over the
    // directory just read.
    void OpenKeyRuns(const std::filesystem::path& path);
    // Drops every run found so far, gathered or from the key-run file.
    void ForgetKeyRuns();
    // A checksum of the directory as read, with the byte offset.
    std::uint64_t DirectorySum() const;
    // Whether a search of a key that begins with `head` (its first three
    // characters, or all of a shorter key) can find a key: the keys of its
    // first character if so (an index into keyRuns_), else kNoRun.
    std::int32_t SearchMayFind(std::string_view head);
    // Whether the readings of the run's key `k` lie within its block.
    KeyAt::Readings CheckReadings(const KeyRun& run, std::size_t k);
    // `run`: SearchMayFind's answer for the key.
    void jpdb_search(KeyRun& run, std::string_view key, Mode mode, std::string_view text);
    // The run's key `k`.
    void jpdb_add_match(KeyRun& run, std::size_t k, Mode mode, std::string_view text,
                        int suffixKind, std::size_t keyLength);
    // The readings of an entry of `block` whose key is `keyBytes` long, into `readings`, or only
    // checked when that is null. False when the entry runs past its block.
    bool ReadEntry(const StoredBlock& block, int entry, std::size_t keyBytes, Mode mode,
                   std::vector<PlaceReading>* readings) const;
    // jpdb_plan for the positions it does not answer itself.
    LookupPlan PlanSearches(PlaceText& text, std::size_t at, bool numerals);
    // The digit form of the text from `at` on, in digits_; false when it has
    // none with a placeholder.
    bool DigitsFrom(PlaceText& text, std::size_t at);

    bool verbose_;
    std::ostream& errors_;
    win32::UniqueFd file_;
    std::optional<win32::MappedFile> mapped_;
    std::uint8_t byteOffset_ = place_name_format::kDefaultByteOffset;
    std::size_t blockCount_ = 0;
    std::vector<std::uint32_t> offsets_;
    std::string keyData_;
    std::vector<std::string_view> firstKeys_;  // each block's, into keyData_
    std::vector<std::uint8_t> bitmap_;
    // jpdb_may_begin's answer by first character, asked at most positions of
    // every sentence: 0 not yet known, 1 yes, -1 no. Empty while closed.
    std::vector<std::int8_t> mayBegin_;
    // Every search of a position runs through the keys of one first
    // character, halving several times: they stand together, their lengths
    // known, rather than spread over blocks. By first character,
    // kUngathered, or an index into keyRuns_ (the high half) and, low, a
    // mask of the second characters its keys have (SecondMask), 0 when the
    // run is `single` or `cityStem`. Most positions are answered by the
    // entry alone: runs lie far apart in memory, and reading one's bitsets
    // is a cache miss. (No key begins with the character 0, so there are
    // fewer runs than 0xFFFF and no entry is kUngathered.)
    static constexpr std::int32_t kNoRun = -1;
    static constexpr std::uint32_t kUngathered = UINT32_MAX;
    std::vector<std::uint32_t> runOfFirst_;
    static std::int32_t RunIndex(std::uint32_t entry) {
        return static_cast<std::int32_t>(entry >> 16);
    }
    static std::uint32_t SecondMask(std::uint16_t second) { return 1u << (second & 15); }
    // Whether a key of an entry's run may begin `key` (or be cut down to a
    // prefix of it), `key` the first three characters of a text or fewer.
    bool RunMayMatch(std::uint32_t entry, std::string_view key) const {
        const std::uint32_t seconds = entry & 0xFFFF;
        if (seconds == 0) return true;
        if (key.size() < 4 || (seconds & SecondMask(EucCode(key, 2))) == 0) return false;
        return keyRuns_[static_cast<std::size_t>(RunIndex(entry))].SecondsMayMatch(key);
    }
    std::vector<KeyRun> keyRuns_;
    // The runs gathered from the blocks, where they stay while open.
    std::deque<GatheredRun> gatheredRuns_;
    // The keys of a run as they are gathered, the room kept from run to run.
    std::vector<KeyAt> gathered_;
    std::vector<char> gatheredText_;
    std::optional<win32::MappedFile> keyRunsFile_;
    std::int64_t databaseTime_ = -1;  // when the database was last written (ns); -1 unknown
    // The block a walk reads whole, unscrambled.
    std::array<std::uint8_t, place_name_format::kUnit> block_{};
    std::size_t currentBlock_ = SIZE_MAX;
    int entryCount_ = 0;
    std::vector<PlaceMatch> matches_;
    std::string keyText_;  // the text as a lookup searches it
    // The digit form a search reads: its key, for each of its characters the
    // source byte (less `base`), and the digits its placeholders stand for.
    struct DigitView {
        std::string_view key;
        std::span<const int> sourcePositions;
        int base = 0;
        std::span<const std::string> digitTexts;
    };
    DigitView digits_;
    bool readings_ = true;  // the current lookup's: whether plain matches read theirs
    DigitForm rest_;        // a digit form that begins inside a numeral of the whole
};

// "三十五" -> "35"; empty when the run is no number up to 99.
std::string kanji_numeral_to_digits(std::string_view text, std::size_t* consumed);

}  // namespace je
