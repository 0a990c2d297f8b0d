// Translation memory, second format: pair records, an index with a chained
// hash over the sources, and keyword postings for the similar search (see
// tm2_format.h for the layout). One Tm2Memory keeps one memory open; its
// tables live in memory and every change is written through. Its operations
// throw TmFailure; the tm2_* functions below are the status-code boundary.
//
// Crash safety: an operation's writes to the four files wait in memory and
// are committed together through a journal beside the index, so a writer
// killed at any point leaves a memory that opens with the state before or
// after the operation.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm2_format.h"
#include "je-engine/tm/tm2_keywords.h"
#include "je-engine/tm/tm_file.h"
#include "je-engine/tm/tm_incremental_scan.h"
#include "je-engine/tm/tm_similarity.h"
#include "je-engine/tm/tm_status.h"

namespace je {

// One record slot as stored.
struct Tm2Record {
    std::int32_t entry = -1;  // -1 when the pair was deleted
    std::int32_t slotLength = 0;
    TmPair pair;
    std::vector<std::int32_t> keywords;  // keyword record offsets
};

struct Tm2Found {
    std::int32_t entry = -1;
    std::int32_t previous = -1;  // -1 at the chain's head
    TmPair stored;
};

class Tm2Memory {
  public:
    Tm2Memory() = default;
    ~Tm2Memory() { Close(); }
    Tm2Memory(const Tm2Memory&) = delete;
    Tm2Memory& operator=(const Tm2Memory&) = delete;

    // Creates (all four files truncated) or opens; read-only takes no lock.
    void Open(const std::string& path, bool create, bool readOnly);
    void Close();
    bool IsOpen() const { return records_.IsOpen(); }
    bool SystemFlag() const { return systemFlag_ != 0; }
    std::int32_t entryCount() const { return entryCount_; }
    std::int32_t KeywordCount() const { return keywords_.count(); }
    int KeywordMode() const { return (flags_ >> 1) & 3; }

    // Locked operations.
    void Add(const TmPair& pair);
    bool Remove(const TmPair& pair);
    // Replaces only when (source, old target) is stored.
    bool Replace(const std::string& source, const std::string& oldTarget,
                 const std::string& newTarget);
    std::optional<TmPair> Lookup(const std::string& source, const std::string* target);
    // The first pair from entry `cursor` on whose chosen side holds `text`;
    // the cursor is left on the hit, or at the entry count.
    std::optional<TmPair> find(bool inTarget, const std::string& text, std::int32_t& cursor);
    void Dump(std::FILE* output, bool csv, bool shiftJis, int& count);
    std::vector<TmSimilarResult> Similar(const std::string& query, TmSimilarOptions options);
    TmScanResult Scan(const std::string& query, int threshold, std::int32_t position);

    // The unlocked cores, for the import, which brackets a whole step.
    std::optional<Tm2Found> FindPair(const std::string& source, const std::string* target);
    void AddPair(const TmPair& pair);
    bool UnlinkPair(const TmPair& pair);
    Tm2Record ReadRecord(std::int32_t entry) const;
    std::int32_t sourceLength(std::int32_t entry) const { return row(entry).length; }
    // The entries of a keyword as extracted; false when it is not stored.
    bool Postings(const std::string& keyword, std::vector<std::int32_t>& entries) const;
    // Runs an operation under the memory's cross-process lock; a writer
    // commits its changes before the lock goes.
    template <typename Operation>
    auto UnderLock(bool write, Operation&& operation);

    void SetWriteObserver(std::function<void()> observer);

    // Debug listings: `count` entry ids of the postings at `position` (1 on a
    // short read), and the free-slot chain.
    int ListPostings(std::FILE* output, std::int32_t position, std::int32_t count) const {
        return keywords_.ListPostings(output, position, count);
    }
    void ListFreeChain(std::FILE* output) const;

  private:
    struct Row {
        std::int32_t length;  // source length, or slot length of a free row
        std::int32_t offset;
        std::int32_t next;
    };

    void Load();
    void BeginLock(bool write);
    void EndLock(bool write);
    void Commit();
    void AbandonChange();
    std::vector<TmFile*> Files();
    std::vector<TmPendingFile*> PendingFiles();

    const Row& row(std::int32_t entry) const;
    void WriteIndexHeader();
    void WriteHashSlot(std::uint32_t slot);
    void WriteRow(std::int32_t entry);
    std::int32_t TakeFreeSlot(std::int32_t length);
    void ScrambleText(std::string& text, int direction) const;

    // Keywords made by an outside tagging run cannot be matched by ours.
    void RequireOwnKeywords() const;
    // The keyword records of a source, missing ones added.
    std::vector<std::int32_t> SourceKeywords(const std::string& source);

    tm2::Header indexHeader_{};
    TmPendingFile records_, index_;
    Tm2Keywords keywords_;
    std::string path_;
    std::string indexPath_;
    std::int32_t systemFlag_ = 0, language_ = 1, flags_ = tm2::kNewFlags;
    std::int32_t recordsEnd_ = tm2::kCommonSize, entryCount_ = 0, freeHead_ = -1;
    std::vector<std::int32_t> entryHash_;
    std::vector<Row> rows_;
    long stamp_ = 0;
    bool lockHeld_ = false;
    bool readOnly_ = false;
    bool stale_ = false;  // a change failed half-way: re-read before the next use
    std::function<void()> observer_;
};

// Status-code boundary: 0 or the status, kept in tm_status too.
int tm2_create_file(const std::string& path);
int tm2_open(Tm2Memory& memory, const std::string& path, int create, int readOnly);
int tm2_add(Tm2Memory& memory, const TmPair& pair);
int tm2_delete(Tm2Memory& memory, const TmPair& pair, int& deleted);
int tm2_replace(Tm2Memory& memory, const std::string& source, const std::string& oldTarget,
                const std::string& newTarget, int& replaced);
// Hits longer than size - 1 bytes are status 19 with found 0.
int tm2_lookup(Tm2Memory& memory, const std::string& source, const std::string* target, int& found,
               std::string& sourceOut, std::size_t sourceSize, std::string& targetOut,
               std::size_t targetSize);
int tm2_find_text(Tm2Memory& memory, int inTarget, const std::string& text, std::int32_t& position,
                  int& found, std::string& sourceOut, std::string& targetOut);
int tm2_dump(const std::string& path, std::FILE* output, int csv, int shiftJis, int& count);

template <typename Operation>
auto Tm2Memory::UnderLock(bool write, Operation&& operation) {
    BeginLock(write);
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            if (write) Commit();
            EndLock(write);
        } else {
            auto result = operation();
            if (write) Commit();
            EndLock(write);
            return result;
        }
    } catch (...) {
        AbandonChange();
        try {
            EndLock(write);
        } catch (const TmFailure&) {
        }
        throw;
    }
}

}  // namespace je
