// A compiled dictionary file mapped read-only: header checks, the sorted
// headword index with its lookups, and every record read in place. Every
// offset taken from the file is checked against the mapped size; a record
// that points outside the file raises CorruptDictionary.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/dictionary/compiled_dictionary_format.h"
#include "platform/win32/mapping.h"

namespace ej {

struct CompiledEntryRecord {
    std::uint32_t headword = 0;
    std::uint32_t finePOSArray = 0;
    std::uint32_t finePOSCount = 0;
};

// The seven words of a fine-part-of-speech or paraphrase record as read.
struct CompiledRecordWords {
    std::uint32_t offset = 0;
    std::uint32_t w[compiled_format::kRecordWordCount] = {};

  protected:
    std::uint32_t Get(std::size_t word, compiled_format::BitField field) const {
        return field.Get(w[word]);
    }
    std::uint32_t Offset(std::size_t word) const {
        return Get(word, compiled_format::kOffsetField);
    }
};

// A fine-part-of-speech record, decoded by version.
struct CompiledFinePOSRecord : CompiledRecordWords {
    compiled_format::FinePOSFlagBits bits{};

    std::uint32_t Owner() const { return Offset(compiled_format::kOwnerWord); }
    std::uint8_t PriorityClass() const {
        return static_cast<std::uint8_t>(
            Get(compiled_format::kOwnerWord, compiled_format::kPriorityClass));
    }
    bool Flag14() const { return Get(compiled_format::kOwnerWord, compiled_format::kFlag14); }
    bool Flag16() const { return Get(compiled_format::kOwnerWord, compiled_format::kFlag16); }
    bool Flag24() const { return Get(compiled_format::kOwnerWord, compiled_format::kFlag24); }
    bool Flag21() const { return Get(compiled_format::kOwnerWord, compiled_format::kFlag21); }
    std::uint16_t Score() const {
        return static_cast<std::uint16_t>(
            Get(compiled_format::kScoreWord, compiled_format::kScore));
    }
    std::uint32_t AttributeBlock() const { return Offset(compiled_format::kAttributesWord); }
    bool Flag26() const { return Get(compiled_format::kAttributesWord, compiled_format::kFlag26); }
    bool Flag28() const { return Get(compiled_format::kAttributesWord, compiled_format::kFlag28); }
    bool Flag30() const { return Get(compiled_format::kAttributesWord, bits.flag30); }
    bool HasNextCaseFrame() const {
        return Get(compiled_format::kAttributesWord, bits.hasNextCaseFrame);
    }
    bool IsReference() const { return Get(compiled_format::kAttributesWord, bits.reference); }
    bool HasDomainWeights() const {
        return Get(compiled_format::kAttributesWord, bits.hasDomainWeights);
    }
    std::uint16_t Category() const {
        return static_cast<std::uint16_t>(
            Get(compiled_format::kCategoryWord, compiled_format::kCategory));
    }
    std::uint32_t ParaphraseCount() const {
        return Get(compiled_format::kCategoryWord, compiled_format::kParaphraseCount);
    }
    std::uint32_t Referenced() const { return w[compiled_format::kTargetWord]; }
    std::uint32_t ParaphraseArray() const { return w[compiled_format::kTargetWord]; }
    std::uint32_t DomainWeightList() const {
        return HasDomainWeights() ? w[compiled_format::kFirstLinkWord] : 0;
    }
    std::uint32_t NextCaseFrame() const {
        if (!HasNextCaseFrame()) return 0;
        return w[compiled_format::kFirstLinkWord + HasDomainWeights()];
    }
};

struct CompiledParaphraseRecord : CompiledRecordWords {
    std::uint32_t KeyNumber() const { return w[compiled_format::kKeyNumberWord]; }
    std::uint32_t FinePOS() const { return Offset(compiled_format::kFinePOSWord); }
    std::uint32_t TextOffset() const { return Offset(compiled_format::kTextWord); }
    bool HasSemanticSlots() const {
        return Get(compiled_format::kTextWord, compiled_format::kHasSemanticSlots);
    }
    bool HasNote() const { return Get(compiled_format::kTextWord, compiled_format::kHasNote); }
    bool HasDomainSet() const {
        return Get(compiled_format::kTextWord, compiled_format::kHasDomainSet);
    }
    bool HasPhrasePattern() const {
        return Get(compiled_format::kTextWord, compiled_format::kHasPhrasePattern);
    }
    std::uint16_t Value16() const {
        return static_cast<std::uint16_t>(
            Get(compiled_format::kValuesWord, compiled_format::kValue16));
    }
    std::uint16_t Value9() const {
        return static_cast<std::uint16_t>(
            Get(compiled_format::kValuesWord, compiled_format::kJapaneseClass));
    }
    std::uint8_t Value2() const {
        return static_cast<std::uint8_t>(
            Get(compiled_format::kValuesWord, compiled_format::kValue2));
    }
    bool Flag20() const { return Get(compiled_format::kValuesWord, compiled_format::kFlag20); }
    std::uint32_t SemanticSlotsField() const { return HasSemanticSlots() ? OptionalWord(0) : 0; }
    std::uint32_t NoteField() const { return HasNote() ? OptionalWord(HasSemanticSlots()) : 0; }
    std::uint32_t DomainSetField() const {
        return HasDomainSet() ? OptionalWord(HasSemanticSlots() + HasNote()) : 0;
    }

  private:
    // The optional fields present are packed from w4 on.
    std::uint32_t OptionalWord(std::size_t index) const {
        return w[compiled_format::kFirstOptionalWord + index];
    }
};

using AttributeStrings = std::array<std::string, compiled_format::kAttributeCount>;
using AttributeViews = std::array<std::string_view, compiled_format::kAttributeCount>;
using IdiomList = std::vector<std::pair<std::string, std::uint32_t>>;

class CompiledDictionaryFile;

// Entry record offsets of a run of the sorted index, read from the file as they are walked:
// a lookup that finds a word allocates nothing. Valid while the file is.
class SortedEntryRange {
  public:
    class Iterator {
      public:
        using value_type = std::uint32_t;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const CompiledDictionaryFile* file, std::uint32_t index)
            : file_(file), index_(index) {}
        std::uint32_t operator*() const;
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const CompiledDictionaryFile* file_ = nullptr;
        std::uint32_t index_ = 0;
    };

    SortedEntryRange(const CompiledDictionaryFile& file, std::uint32_t first, std::uint32_t end)
        : file_(&file), first_(first), end_(end) {}
    Iterator begin() const { return {file_, first_}; }
    Iterator end() const { return {file_, end_}; }
    std::size_t size() const { return end_ - first_; }
    bool empty() const { return first_ == end_; }
    // Throws std::out_of_range past the end.
    std::uint32_t at(std::size_t index) const;

  private:
    const CompiledDictionaryFile* file_;
    std::uint32_t first_;
    std::uint32_t end_;
};

class CompiledDictionaryFile {
  public:
    // Words this long or longer are never looked up.
    static constexpr std::size_t kMaxWordLength = 1023;

    // Throws CorruptDictionary when the file is not a dictionary of this
    // version or its index lies outside it, FileSystemError when it cannot
    // be opened.
    CompiledDictionaryFile(const std::filesystem::path& path, CompiledDictVersion version);
    // Over an open descriptor, which stays the caller's; the name is for errors.
    CompiledDictionaryFile(int fd, const std::string& name, CompiledDictVersion version);
    CompiledDictionaryFile(const CompiledDictionaryFile&) = delete;
    CompiledDictionaryFile& operator=(const CompiledDictionaryFile&) = delete;

    CompiledDictVersion Version() const { return version_; }
    const std::string& FileName() const { return fileName_; }
    std::uint16_t Number() const { return number_; }
    const DomainSet& Domains() const { return domains_; }
    std::uint32_t EntryCount() const { return entryCount_; }
    std::uint64_t FileSize() const { return view_.size(); }
    std::uint32_t Trailer() const { return trailer_; }
    bool HasIdiomTable() const { return idiomTable_ != 0; }

    // The sorted headword index.
    std::uint32_t SortedCount() const { return sortedCount_; }
    std::string_view SortedHeadword(std::uint32_t index) const;
    std::uint32_t SortedEntry(std::uint32_t index) const;
    // Index of the first headword whose beginning does not sort below the
    // word; SortedCount() or none when there is no such headword.
    std::optional<std::uint32_t> Position(std::string_view word);
    // Entry record offsets of the headwords equal to the word, in index
    // order. anyLonger tells whether a headword equals or begins with it.
    SortedEntryRange Lookup(std::string_view word, bool* anyLonger = nullptr);
    // The same as the range [first, second) of the sorted index.
    std::pair<std::uint32_t, std::uint32_t> FindHeadword(std::string_view word,
                                                         bool* anyLonger = nullptr);
    // The same for a lookup that makes the entries: when only one headword
    // equals the word, its entry record offset and its headword in place,
    // as the search found them, instead of the range.
    struct EntryMatch {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        std::uint32_t entry = 0;  // not 0: the one entry found
        const char* headword = nullptr;
        // The headword's first eight bytes as they stand, big-endian, zeros
        // after its end.
        std::uint64_t head = 0;
        // Its next eight bytes in memory order, zeros after its end.
        std::uint64_t tail = 0;
    };
    EntryMatch FindEntries(std::string_view word, bool* anyLonger = nullptr);
    // A word folded as headwords compare (A-Z as a-z, the second byte of a
    // two-byte character as it is): a hash of it, so that texts that compare
    // equal hash alike, and its key (the first eight bytes, as the keys of
    // the index), made in one pass. Made once, it serves a prefetch and the
    // lookup after it.
    struct FoldedWord {
        std::uint64_t hash = 14695981039346656037ull;
        std::uint64_t key = 0;
        bool nulInKey = false;  // the key would match a shorter headword's padding
        bool ascii = false;     // eight bytes or more, all from 1 to 0x7F
    };
    static FoldedWord FoldWord(std::string_view word);
    // The same as FindEntries(word) for a word folded already.
    EntryMatch FindEntries(std::string_view word, const FoldedWord& folded,
                           bool* anyLonger = nullptr);
    // Starts bringing in what FindEntries of the word reads first, for a
    // caller with other work to do before it looks the word up.
    void PrefetchEntries(const FoldedWord& word);
    // True when the headword at the index begins with the prefix.
    bool HeadwordBeginsWith(std::uint32_t index, std::string_view prefix) const;

    // The entry list in file order: a position is a byte offset into it.
    std::uint32_t EntryListStart() const { return entryList_; }
    std::uint32_t EntryListEnd() const;
    std::uint32_t EntryAt(std::uint32_t position) const { return Word(position); }

    // Records. Each read checks the record against the file size.
    CompiledEntryRecord Entry(std::uint32_t offset) const;
    std::string_view Headword(std::uint32_t entryOffset) const;
    // The same in place, without measuring it; its NUL lies inside the file.
    const char* HeadwordText(std::uint32_t entryOffset) const;
    std::uint32_t FinePOSAt(const CompiledEntryRecord& entry, std::uint32_t index) const;
    CompiledFinePOSRecord FinePOS(std::uint32_t offset) const;
    // The record's category alone (the record checked as FinePOS checks it).
    std::uint16_t FinePOSCategory(std::uint32_t offset) const;
    // The record itself, or the record it refers to.
    CompiledFinePOSRecord Resolved(std::uint32_t finePOSOffset) const;
    std::uint32_t ParaphraseAt(const CompiledFinePOSRecord& resolved, std::uint32_t index) const;
    CompiledParaphraseRecord Paraphrase(std::uint32_t offset) const;
    // checkLargeFields: the copying reader's test for 49-byte fields (4.0).
    AttributeStrings Attributes(const CompiledFinePOSRecord& finePOS, bool checkLargeFields) const;
    // The same into strings that keep their room.
    void ReadAttributes(AttributeStrings& strings, const CompiledFinePOSRecord& finePOS,
                        bool checkLargeFields) const;
    // The same as views of the mapped file, which live as long as the mapping.
    void ReadAttributeViews(AttributeViews& views, const CompiledFinePOSRecord& finePOS,
                            bool checkLargeFields) const;
    std::vector<DomainWeight> DomainWeights(std::uint32_t finePOSOffset) const;
    std::string ParaphraseText(const CompiledParaphraseRecord& paraphrase) const;
    std::string Note(const CompiledParaphraseRecord& paraphrase) const;
    // Empty when the paraphrase has none.
    std::string PhrasePattern(const CompiledParaphraseRecord& paraphrase) const;
    DomainSet ParaphraseDomains(const CompiledParaphraseRecord& paraphrase) const;
    // Empty slots when the paraphrase has none.
    CompiledSemanticSlots SemanticSlots(const CompiledParaphraseRecord& paraphrase) const;
    // Limit on the length of a case-frame chain, against damaged loops.
    std::uint64_t MaxChainLength() const {
        return view_.size() / compiled_format::kFinePOSRecordSize;
    }

    // The headword prefix filter's blocks stored at the end of the file and
    // the scheme they were made with; no blocks when the file has none that
    // its footer places within it.
    struct StoredPrefixFilter {
        std::uint32_t scheme = 0;
        std::span<const unsigned char> blocks;
    };
    const StoredPrefixFilter& StoredPrefixes() const { return storedPrefixes_; }

    // The word lists carried in the file.
    IdiomList Idioms(std::size_t list) const;
    // The word is lowered before the search.
    bool IsGrammaticalFormWord(std::string_view word) const;
    // The list itself, in its stored order (lower case).
    std::uint32_t GrammaticalFormWordCount() const { return grammaticalFormWordCount_; }
    std::string_view GrammaticalFormWord(std::uint32_t index) const;

    std::uint32_t Word(std::uint64_t offset) const;
    std::uint8_t Byte(std::uint64_t offset) const;
    std::string_view Text(std::uint64_t offset) const;
    [[noreturn]] void ThrowCorrupt() const;

  private:
    CompiledDictionaryFile(win32::MappedFile view, std::string fileName,
                           CompiledDictVersion version);
    void CheckRange(std::uint64_t offset, std::uint64_t length) const;
    std::optional<StoredPrefixFilter> ReadStoredPrefixes() const;
    // The seven words of a fine-part-of-speech or paraphrase record.
    void ReadRecordWords(std::uint32_t offset,
                         std::uint32_t (&words)[compiled_format::kRecordWordCount]) const;
    DomainSet ReadDomainSet(std::uint64_t offset) const;
    // The sorted headword in place; its terminating NUL lies inside the file.
    const char* SortedHeadwordText(std::uint32_t index) const;
    // A text at the offset, which must end before the file's last NUL.
    const char* TextInPlace(std::uint64_t offset) const;
    // Where in the sorted index the binary search for the word must look.
    std::pair<std::uint32_t, std::uint32_t> SearchRange(std::string_view word);
    // How many of the word's first bytes a headword shares with it when
    // their keys are equal: compares may start after them.
    std::size_t BytesKeysTell(std::string_view word);
    // The keys of the headwords of a first byte (folded, as a key's first
    // byte), read at the first search of a word of that byte; null when they
    // cannot be read.
    struct KeyRange;
    const KeyRange* KeysOf(std::size_t firstByte);
    void ReadKeys(KeyRange& range, std::size_t firstByte);
    // The first index of the sorted index whose headword's first byte does
    // not fold below the byte.
    std::uint32_t FirstIndexOfByte(std::size_t firstByte) const;
    // The key of the sorted headword at the index: from the key array when
    // the keys of the byte are read and hold the index, else from its text.
    std::uint64_t KeyAt(std::uint32_t index, std::size_t firstByte) const;
    // The key of a headword from its text, as the key array holds it.
    std::uint64_t KeyOfText(std::uint32_t offset) const;
    // The hash table of the word's first key byte, made at its first use; none when the
    // words are searched instead.
    struct HashTable;
    const HashTable* HashTableFor(const FoldedWord& word);
    void HashHeadwords(HashTable& table, const KeyRange& keys) const;
    // Entry(offset).headword alone.
    std::uint32_t EntryHeadword(std::uint32_t offset) const;
    // True when the headword keys alone tell whether a headword equals the word.
    bool KeysHoldWholeWord(std::string_view word);
    // Whether the sorted headword at the index equals the word (whole-text
    // collation); key is the word's HeadwordKey, and its first eight bytes
    // hold no NUL.
    bool HeadwordEquals(std::uint32_t index, std::string_view word, std::uint64_t key) const;
    // The same for a word of eight bytes or more, once the keys are known to
    // be equal; ascii: every byte of the word lies from 1 to 0x7F.
    bool RestEquals(const char* headword, std::string_view word, bool ascii) const;
    // The same for the headword of a slot of the hash index.
    struct HeadwordSlot;
    bool SlotEquals(const HeadwordSlot& slot, std::string_view word,
                    const FoldedWord& folded) const;
    // Past the headwords from the index on that equal the word.
    std::uint32_t EqualHeadwordsEnd(std::uint32_t index, std::string_view word) const;
    // The slot of the hash index whose headwords equal the word; none when
    // no headword does.
    std::optional<std::size_t> HashedSlot(const HashTable& table, std::string_view word,
                                          const FoldedWord& folded) const;
    // The slot's headwords in the sorted index.
    std::pair<std::uint32_t, std::uint32_t> SlotRange(const HashTable& table, std::size_t slot,
                                                      std::string_view word) const;
    // The search by position, which also tells whether longer headwords
    // begin with the word.
    std::pair<std::uint32_t, std::uint32_t> SearchHeadword(std::string_view word, bool* anyLonger);

    win32::MappedFile view_;
    const unsigned char* base_;
    std::string fileName_;
    CompiledDictVersion version_;
    std::uint16_t number_ = 0;
    DomainSet domains_;
    std::uint32_t entryList_ = 0;
    std::uint32_t entryCount_ = 0;
    std::uint32_t sortedEntries_ = 0;
    std::uint32_t sortedCount_ = 0;
    std::uint32_t idiomTable_ = 0;
    std::uint32_t sortedHeadwords_ = 0;
    std::uint32_t grammaticalFormWords_ = 0;
    std::uint32_t grammaticalFormWordCount_ = 0;
    std::uint32_t trailer_ = 0;
    // One past the last NUL before the stored prefix filter: a text that
    // starts below it ends in the file.
    std::uint64_t textEnd_ = 0;
    StoredPrefixFilter storedPrefixes_;

    // The word of the last lookup and where it stopped: a word that extends
    // it continues with a short forward scan.
    std::mutex lookupLock_;
    std::string lastWord_;
    std::uint32_t lastPosition_ = 0;
    // The beginning of every sorted headword as a number (see HeadwordKey):
    // a search compares these instead of reading scattered headwords from
    // the file, and a word shorter than a key is looked up in them alone (a
    // word per headword, a small part of the file). Read a first byte at a
    // time, at the first search of a word of that byte, so that the first
    // sentence reads the keys of the letters it uses only.
    struct KeyRange {
        // Set once the keys are read: the searches' usual path tests this alone.
        std::atomic<bool> ready{false};
        std::once_flag made;
        bool read = false;  // false: a headword could not be read
        // The headwords of the byte in the sorted index.
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    std::unique_ptr<std::array<KeyRange, 256>> keyRanges_;
    std::unique_ptr<std::uint64_t[]> headwordKeys_;  // by sorted index; only read ranges set
    // Where the keys of each first two bytes begin, so that a search of a
    // word of two bytes or more starts among a few keys (the end of a byte's
    // last is its range's end).
    std::unique_ptr<std::uint32_t[]> bucketStarts_;
    // Every eighth key: a search narrows to one line of keys in this small
    // array before it reads the key array.
    std::unique_ptr<std::uint64_t[]> sampledKeys_;
    // Headwords by a hash of their folded text, a slot for each run of equal
    // headwords with what a lookup reads first: a word that it needs only
    // whole is found in one or two reads of a table instead of a search
    // and reads of the keys and the sorted entry array. A table for each
    // first byte of the keys, made at the first lookup of a word of that
    // byte, so that the first sentence hashes only the headwords of the
    // letters it uses. None when the keys are empty.
    struct HeadwordSlot {
        // The first eight bytes of the run's first headword as they stand
        // (its key once folded), big-endian, zeros after its end.
        std::uint64_t head = 0;
        // Its next eight bytes in memory order, zeros after its end: a word
        // of ASCII shorter than sixteen bytes is told from the slot alone.
        std::uint64_t tail = 0;
        // The entry record of the run's first headword, the top bit set when
        // the run has no other.
        std::uint32_t entry = 0;
        std::uint32_t text = 0;  // offset of that headword
    };
    struct HashTable {
        // Set once the table is made: the lookups' usual path tests this alone.
        std::atomic<bool> ready{false};
        std::once_flag made;
        std::vector<HeadwordSlot> slots;  // empty: a damaged entry, the words are searched
        // By slot, read only for runs of several headwords and for the index:
        // start + 1, length (at most 255) << 24.
        std::vector<std::uint32_t> runs;
        // By slot, a byte of its hash (0: empty), read before the slot: a word
        // that is no headword mostly reads this small array alone.
        std::vector<std::uint8_t> tags;
        std::size_t mask = 0;
    };
    static constexpr std::size_t kHashTables = 256;
    std::unique_ptr<std::array<HashTable, kHashTables>> hashTables_;
};

}  // namespace ej
