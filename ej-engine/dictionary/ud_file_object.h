// An open user dictionary shared by everyone who reads it: the dictionary rep,
// its iterators, entries and interfaces each hold a counted reference, and
// every call into the file is serialised by one lock.
//
// Failures of the file's own calls are thrown as HResultError
// (DISP_E_BADINDEX at the ends of an index, E_ACCESSDENIED for a change to a
// read-only file); the file layer's own exceptions pass through.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/dictionary/ud_file.h"

namespace ej {

class UDFileObject;

// One entry group as read from the file: a copy that later changes of the
// file do not touch.
using UDEntryGroup = std::shared_ptr<const UDEntryInOSS_EX>;

// S_OK from a group that the file object hands out: every field of the two
// groups is equal, learning data included.
bool UDEntryGroupsDiffer(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b);

// A position in one of the file's indexes. Copies move independently.
class UDFileCursor {
  public:
    UDFileCursor(std::shared_ptr<UDFileObject> file, UDFile_EX_50::Iterator position);
    UDFileCursor(const UDFileCursor& other);
    UDFileCursor& operator=(const UDFileCursor&) = delete;
    ~UDFileCursor();

    // The group at the position; DISP_E_BADINDEX at the end, CorruptUDFile
    // for a group that breaks the entry rules.
    UDEntryGroup Current() const;
    bool AtEnd() const;
    bool AtBegin() const;
    void Next();  // DISP_E_BADINDEX at the end
    void Prev();  // DISP_E_BADINDEX at the first position
    bool SameAs(const UDFileCursor& other) const;
    std::size_t GetCount() const;
    std::size_t GetPosition() const;
    void SetPosition(std::size_t n);  // DISP_E_BADINDEX above the count

    const std::shared_ptr<UDFileObject>& File() const { return file_; }

  private:
    std::shared_ptr<UDFileObject> file_;
    UDFile_EX_50::Iterator position_;
};

// The entries with one inflection key, each once.
class UDFileMatchCursor {
  public:
    UDFileMatchCursor(std::shared_ptr<UDFileObject> file,
                      UDFile_EX_50::InitialSubstringIterator position);
    UDFileMatchCursor(const UDFileMatchCursor& other);
    // Takes the other's position without copying it; the other may then only
    // be destroyed.
    UDFileMatchCursor(UDFileMatchCursor&& other) noexcept;
    UDFileMatchCursor& operator=(const UDFileMatchCursor&) = delete;
    ~UDFileMatchCursor();

    UDEntryGroup Current() const;
    bool AtEnd() const;
    void Next();
    bool SameAs(const UDFileMatchCursor& other) const;

  private:
    std::shared_ptr<UDFileObject> file_;
    std::unique_ptr<UDFile_EX_50::InitialSubstringIterator> position_;
};

class UDFileObject : public std::enable_shared_from_this<UDFileObject> {
  public:
    // Opens (create false) or creates the dictionary file.
    static std::shared_ptr<UDFileObject> Open(const std::string& fileName, bool create);
    explicit UDFileObject(std::unique_ptr<UDFile_EX_50> file);
    UDFileObject(const UDFileObject&) = delete;
    UDFileObject& operator=(const UDFileObject&) = delete;

    UDFileCursor GetIterator();
    UDFileCursor GetIteratorAt(const std::u16string& word);
    UDFileCursor FindFrom(const std::u16string& word, bool* longerKeys);
    UDFileMatchCursor FindInitialSubstring(const std::u16string& word, bool* longerKeys);
    // See UDFile_EX_50::FindValidGroups.
    void FindValidGroups(std::u16string_view word, std::vector<UDEntryGroup>& out,
                         bool* longerKeys);
    // See UDFile_EX_50::FindKey.
    UDKeyScreen::Answer FindKey(std::u16string_view word);
    // See UDFile_EX_50::ScreenWord.
    UDKeyScreen::Answer ScreenWord(std::string_view word);
    // See UDFile_EX_50::MayBeginKey.
    bool MayBeginKey(std::string_view ascii);

    UDFileCursor AddEntry(const UDEntryInOSS_EX& entry);
    UDFileCursor DeleteEntry(const UDEntryInOSS_EX& entry);
    UDFileCursor ReplaceEntry(const UDEntryInOSS_EX& oldEntry, const UDEntryInOSS_EX& newEntry);

    bool IsModifiable();
    std::uint32_t GetFileSize();
    std::uint32_t GetEntryCount();
    // Every change is written as it is made; this ends a pending stream.
    void Save();
    // Grows with every change of the entries, so that readers can tell that
    // what they remembered may be stale.
    std::uint64_t Version();
    // Keeps other threads' edits out while the caller checks a cursor and
    // then steps or reads it: an edit in between can move the cursor.
    std::unique_lock<std::recursive_mutex> HoldEdits() { return std::unique_lock(lock_); }

  private:
    friend class UDFileCursor;
    friend class UDFileMatchCursor;
    void RefuseReadOnly();

    std::recursive_mutex lock_;
    std::unique_ptr<UDFile_EX_50> file_;
    std::uint64_t version_ = 0;
};

}  // namespace ej
