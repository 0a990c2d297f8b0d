// An open 5.0 user dictionary: the container file, every entry read once at
// open, and two indexes over them (by inflected form and in listing order).
//
// Other opens, in this process or others, may change the file meanwhile.
// Every edit holds the container's writer lock while it checks and writes,
// and first reads the file again when another open changed it, so that it
// acts on what the file holds now.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/multi_stream_file.h"
#include "ej-engine/dictionary/set_with_smart_iterators.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/dictionary/ud_key_screen.h"

namespace ej {

class UDFile_EX_50;

// The random-access iterators over one of the file's indexes.
template <class T>
class RandomAccessIteratorRep_ {
  public:
    virtual ~RandomAccessIteratorRep_() = default;
    virtual std::unique_ptr<RandomAccessIteratorRep_> Clone() const = 0;
    virtual void Current(T& out) = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    virtual bool SameAs(const RandomAccessIteratorRep_& other) const = 0;
    virtual bool AtBegin() const = 0;
    virtual bool AtEnd() const = 0;
    virtual void SetPosition(std::size_t n) = 0;
    virtual std::size_t GetCount() const = 0;
    virtual std::size_t GetPosition() const = 0;
};

class UDFile_EX_50 {
  public:
    static constexpr std::uint32_t kMagic = 0x2FAD0807;

    struct InflectionIndexKey {
        std::u16string text;
        std::uint32_t id = 0;
        std::uint8_t form = 0;
        // A word as a key would hold it, compared without copying: ASCII letters
        // upper-cased, and below every key of its text.
        struct WordProbe {
            std::u16string_view word;
        };
        struct Pred {
            using is_transparent = void;
            bool operator()(const InflectionIndexKey& a, const InflectionIndexKey& b) const;
            bool operator()(const InflectionIndexKey& a, const WordProbe& b) const;
            bool operator()(const WordProbe& a, const InflectionIndexKey& b) const;
        };
    };
    struct GroupLeaderIndexKey {
        std::uint32_t id = 0;
        const UDEntryInOSS_EX* entry = nullptr;  // set in probe keys only
        struct Pred {
            UDFile_EX_50* file = nullptr;
            bool operator()(const GroupLeaderIndexKey& a, const GroupLeaderIndexKey& b) const;
        };
    };
    using InflectionIndex = SetWithSmartIterators<InflectionIndexKey>;
    using GroupLeaderIndex = SetWithSmartIterators<GroupLeaderIndexKey>;
    using Iterator = std::unique_ptr<RandomAccessIteratorRep_<UDEntryInOSS_EX>>;

    // Forward iteration over the entries with one key text, each entry once.
    class InitialSubstringIterator {
      public:
        InitialSubstringIterator(UDFile_EX_50& file, InflectionIndex::SmartIterator position,
                                 std::u16string word)
            : file_(&file), position_(std::move(position)), word_(std::move(word)) {}
        bool AtEnd() const;
        void Next();
        // The current entry, shared (see SharedValidEntry).
        std::shared_ptr<const UDEntryInOSS_EX> Group() const;
        bool SameAs(const InitialSubstringIterator& other) const {
            return position_ == other.position_;
        }

      private:
        UDFile_EX_50* file_;
        InflectionIndex::SmartIterator position_;
        std::u16string word_;
    };

    // Opens (create false) or creates the file; throws the container's and the
    // header's exceptions.
    UDFile_EX_50(const std::string& fileName, bool create);
    ~UDFile_EX_50();
    UDFile_EX_50(const UDFile_EX_50&) = delete;
    UDFile_EX_50& operator=(const UDFile_EX_50&) = delete;

    void Close() { file_.Close(); }
    bool IsDirty() const { return file_.IsWriting(); }
    bool IsModifiable() const { return file_.IsModifiable(); }
    std::uint32_t GetFileLength() const { return file_.GetFileLength(); }
    std::uint32_t GetEntryCount() const {
        return static_cast<std::uint32_t>(groupLeaders_.Count());
    }
    // Entry streams left out of the indexes at open (unreadable or invalid).
    std::uint32_t GetRefusedEntryCount() const { return refusedEntries_; }

    Iterator FindFrom(const std::u16string& word, bool* longerKeys);
    InitialSubstringIterator FindInitialSubstring(const std::u16string& word, bool* longerKeys);
    std::vector<UDEntryInOSS_EX> FindMatchingEntries(const std::u16string& word, bool* longerKeys);
    // The entries with a key equal to the word (ASCII case aside), each once
    // and in index order, shared; entries that break the rules are left out.
    // longerKeys as FindInitialSubstring. One search of the index, no copy.
    void FindValidGroups(std::u16string_view word,
                         std::vector<std::shared_ptr<const UDEntryInOSS_EX>>& out,
                         bool* longerKeys);
    // Whether a key equals the word (Search), only longer keys begin with it
    // (LongerKeysOnly) or neither (NoKey); ASCII case aside. Allocates nothing.
    UDKeyScreen::Answer FindKey(std::u16string_view word);
    // What the searches above would find for the word, when that can be told
    // without them (in Shift-JIS or the ANSI code page, as lookups take it).
    // Allocates nothing for an ASCII word.
    UDKeyScreen::Answer ScreenWord(std::string_view word);
    // False only when no key begins with the ASCII text.
    bool MayBeginKey(std::string_view ascii) const { return keyScreen_.MayBeginKey(ascii); }
    // See UDKeyScreen::MayBeginKeyOfLength; needs no lock.
    bool MayBeginKeyOfLength(std::size_t length) const {
        return keyScreen_.MayBeginKeyOfLength(length);
    }
    Iterator GetIteratorAt(const std::u16string& word);
    Iterator Begin();

    Iterator AddEntry(const UDEntryInOSS_EX& entry);
    Iterator DeleteEntry(const UDEntryInOSS_EX& entry);
    Iterator ReplaceEntry(const UDEntryInOSS_EX& oldEntry, const UDEntryInOSS_EX& newEntry);

    // The stored entry with the identifier, read from its stream when needed.
    UDEntryInOSS_EX& EntryAt(std::uint32_t id);
    // A validated copy for a client; CorruptUDFile when it fails the rules.
    void CopyValidEntry(std::uint32_t id, UDEntryInOSS_EX& out);
    // The stored entry itself, for readers that only read it: an edit puts a
    // new entry in its place and leaves this one as it is. CorruptUDFile when
    // it fails the rules.
    std::shared_ptr<const UDEntryInOSS_EX> SharedValidEntry(std::uint32_t id);

    MultiStreamFile& Container() { return file_; }

  private:
    template <class Edit>
    auto Edited(Edit edit) -> decltype(edit());
    void BuildIndexes();
    template <class Visit>
    void ForEachStoredEntry(Visit visit);
    void IndexEntry(std::uint32_t id, std::unique_ptr<UDEntryInOSS_EX> entry);
    void ReadAgainIfStale(std::initializer_list<const UDEntryInOSS_EX*> entries);
    bool IsStoredAsRead(std::uint32_t id);
    void RewriteEntry(std::uint32_t id, const UDEntryInOSS_EX& entry);
    std::vector<InflectionIndexKey> InflectionKeysOf(const UDEntryInOSS_EX& entry,
                                                     std::uint32_t id) const;
    std::uint32_t WriteNewEntry(const UDEntryInOSS_EX& entry);
    void ForgetEntry(std::uint32_t id);
    void RemoveKeys(const UDEntryInOSS_EX& entry, std::uint32_t id);
    void InsertInflectionKey(const InflectionIndexKey& key);
    void EraseInflectionKey(const InflectionIndexKey& key);
    Iterator MakeIterator(GroupLeaderIndex::SmartIterator position);
    GroupLeaderIndex::SmartIterator FindEqual(const UDEntryInOSS_EX& entry);
    Iterator AddNormalized(const UDEntryInOSS_EX& copy);

    MultiStreamFile file_;
    // Shared with the readers of SharedValidEntry: never changed in place.
    std::vector<std::shared_ptr<UDEntryInOSS_EX>> cache_;
    GroupLeaderIndex groupLeaders_;
    InflectionIndex inflections_;
    UDKeyScreen keyScreen_;  // over inflections_
    std::uint32_t refusedEntries_ = 0;
};

}  // namespace ej
