// Translation memory, first format: a data file of pair records and an index
// file with a chained hash over the source texts (see tm1_format.h for the
// layout). One Tm1Memory keeps one memory open. Its operations throw
// TmFailure; the tm1_* functions below are the status-code boundary.
//
// Crash safety: a change first writes what no reader can reach yet (new
// records at the data end, slot blocks beyond the slot-area end), makes them
// durable, and then changes the index header, tables and reachable slots in
// one journalled commit. A writer killed at any point leaves a memory that
// opens with the state before or after the change.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/tm/tm1_format.h"
#include "je-engine/tm/tm_file.h"

namespace je {

struct TmPair {
    std::string source;
    std::string target;
};

// One record found by an exact search through its chain.
struct Tm1Found {
    std::int32_t record = -1;
    std::int32_t previous = -1;  // -1 when the record is the chain's head
    std::int32_t next = -1;
    TmPair stored;  // with the alignment keys of a system memory
    std::uint32_t targetOffset = 0;
    std::uint16_t areaLength = 0;
};

class Tm1Memory {
  public:
    Tm1Memory() = default;
    ~Tm1Memory() { Close(); }
    Tm1Memory(const Tm1Memory&) = delete;
    Tm1Memory& operator=(const Tm1Memory&) = delete;

    void Open(const std::string& path, bool create, bool system);
    void Close();
    bool IsOpen() const { return dataFile_.IsOpen(); }
    bool SystemFlag() const { return header_.U16(tm1::kSystemFlag) != 0; }
    const Tm1Header& Header() const { return header_; }

    void Add(const TmPair& pair);
    bool Remove(const TmPair& pair);
    bool Replace(const std::string& source, const std::string& oldTarget,
                 const std::string& newTarget);
    // Exact lookup by source, and by target too when one is given.
    std::optional<TmPair> Lookup(const std::string& source, const std::string* target);
    // The first live pair from record `cursor` on whose chosen side contains
    // `text`; the cursor is left on the hit, or at the record count.
    std::optional<TmPair> find(bool inTarget, const std::string& text, std::int32_t& cursor);
    // Writes every live pair; `count` grows with each one written, so it
    // holds what was dumped also when a damaged chain ends the dump.
    void Dump(std::FILE* output, bool csv, bool shiftJis, int& count);

    // The unlocked cores, for the import, which brackets a whole step.
    std::optional<Tm1Found> FindPair(const std::string& source, const std::string* target);
    void AddPair(const TmPair& pair);
    bool UnlinkPair(const TmPair& pair);
    void WriteIndex();
    // Runs an operation under the memory's cross-process lock; a writer
    // commits its changes before the lock goes.
    template <typename Operation>
    auto UnderLock(bool write, Operation&& operation);

    void SetWriteObserver(std::function<void()> observer);

  private:
    struct FreeEntry {
        std::uint32_t record;
        std::uint16_t areaLength;
        bool fresh;  // freed by the uncommitted change: its area is still live on disk
    };
    struct Slot {
        std::uint32_t dataOffset;
        std::uint32_t next;
    };

    void Prepare(const std::string& dataPath, const std::string& indexPath);
    void Load();
    void BeginLock(bool write);
    void EndLock(bool write, bool committed);
    void AbandonChange();
    void RequireWritable() const;

    std::uint64_t SlotOffset(std::uint32_t record) const;
    Slot ReadSlot(std::uint32_t record) const;
    void WriteSlot(std::uint32_t record, Slot slot);
    TmPair ReadRecord(std::uint32_t dataOffset, std::uint16_t* areaLength) const;
    void ReadData(std::uint32_t offset, unsigned char* data, std::size_t size) const;
    std::vector<unsigned char> RecordText(const TmPair& pair) const;
    void Scramble(std::vector<unsigned char>& text, int direction) const;
    std::string KeyOf(const std::string& stored) const;
    void NewRecord(std::uint32_t slot);
    void MoveBlocks(std::uint32_t count, std::uint32_t from);
    std::vector<unsigned char> FrontImage() const;

    Tm1Header header_;
    std::vector<std::int32_t> heads_;
    std::vector<std::uint32_t> blocks_;
    std::vector<FreeEntry> free_;
    std::map<std::uint64_t, Slot> pendingSlots_;  // index slots of the uncommitted change
    std::vector<unsigned char> pendingData_;      // records appended by it, from committedDataEnd_
    std::uint32_t committedDataEnd_ = 0;
    TmFile dataFile_;
    TmFile indexFile_;
    std::string dataPath_;
    std::string indexPath_;
    long stamp_ = 0;
    bool lockHeld_ = false;
    bool openedAsSystem_ = false;
    bool stale_ = false;  // a change failed half-way: re-read before the next use
    std::function<void()> observer_;
};

// The file name of the index: the data file name with "x" appended; throws 15
// on a name without one of the four endings or shorter than five characters.
std::string tm1_index_name(const std::string& path);
std::uint32_t tm1_hash(const std::string& key);
// Substring test that starts matches only at EUC character boundaries.
bool tm_contains(const std::string& text, const std::string& part);
// A field for CSV output: quoted when it holds a comma or a double quote.
std::string tm_csv_quote(const std::string& field);
// One pair of a dump: "J: "/"E: " lines and "-----", or a CSV line; the texts
// in Shift-JIS when asked. Throws 12 when the output fails.
void tm_write_dump_pair(std::FILE* output, const TmPair& pair, bool csv, bool shiftJis);

// Status-code boundary: 0 or the status, kept in tm_status too.
int tm1_create(const std::string& path);
int tm1_open(const std::string& path, int create, int system, Tm1Memory& memory);
int tm1_close(Tm1Memory& memory);
int tm1_add(Tm1Memory& memory, const TmPair& pair);
int tm1_delete(Tm1Memory& memory, const TmPair& pair, int& found);
int tm1_replace(Tm1Memory& memory, const std::string& source, const std::string& oldTarget,
                const std::string& newTarget, int& found);
// Hits longer than size - 1 bytes are status 19 with found 0.
int tm1_lookup(Tm1Memory& memory, const std::string& source, const std::string* target, int& found,
               std::string& sourceOut, std::string& targetOut, std::size_t sourceSize,
               std::size_t targetSize);
int tm1_find(Tm1Memory& memory, int inTarget, const std::string& text, std::int32_t& cursor,
             int& found, std::string& sourceOut, std::string& targetOut);
int tm1_dump_file(const std::string& path, std::FILE* output, int csv, int shiftJis, int& count);

template <typename Operation>
auto Tm1Memory::UnderLock(bool write, Operation&& operation) {
    BeginLock(write);
    try {
        if constexpr (std::is_void_v<decltype(operation())>) {
            operation();
            EndLock(write, true);
        } else {
            auto result = operation();
            EndLock(write, true);
            return result;
        }
    } catch (...) {
        AbandonChange();
        EndLock(write, false);
        throw;
    }
}

}  // namespace je
