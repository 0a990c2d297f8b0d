// A translation-memory archive file (".tma"): a big-endian header, a pool of
// 20-byte trie nodes and variable-size record blocks. Two PATRICIA tries index
// the records by their source sentence, one from its first byte and one from
// its last, so a failed lookup still lands on the stored sentence sharing the
// longest beginning or ending.
//
// Every change runs between a write flag set at the start and cleared at the
// end; a writer stopped anywhere leaves the flag set and the record blocks
// walkable, and the rebuild indexes them again. Readers check every node and
// block against the file, so a damaged file gives TBEBadFileErrorException.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/dictionary/tbe_record.h"
#include "framework/file_helpers.h"
#include "platform/win32/mapping.h"
#include "platform/win32/simple_file_lock.h"

namespace ej {

class TBE_File;
class TMASearch;

// Questions the archive asks its owner.
class TBEFile_Helper {
  public:
    // Message 5: the archive is damaged; text1 and text2 are the numbers of
    // records recovered and expected. 1 means go on.
    static constexpr int kDamagedArchiveMessage = 5;

    virtual ~TBEFile_Helper() = default;
    virtual int Confirm(int messageNumber, const char* text1, const char* text2,
                        const void* reserved1, const void* reserved2);
    // The result becomes the result of TBE_File::Open: true while the archive
    // still needs recovery.
    virtual bool OnNeedsRecovery(TBE_File& file, const std::string& path, int argument);

    static TBEFile_Helper& Default();
};

class TBE_BusyIndicator {
  public:
    virtual ~TBE_BusyIndicator() = default;
    virtual int Begin() { return 0; }
    virtual void End(int) {}
    virtual void Tick() {}

    static TBE_BusyIndicator& Default();
};

class TBE_File : public virtual SimpleFileLock_ {
  public:
    class TBEFileErrorException : public std::runtime_error {
      public:
        explicit TBEFileErrorException(std::string path)
            : std::runtime_error("example archive error '" + path + "'"), path_(std::move(path)) {}
        const std::string& Path() const { return path_; }

      private:
        std::string path_;
    };
    class TBEFileNotOpenErrorException : public TBEFileErrorException {
        using TBEFileErrorException::TBEFileErrorException;
    };
    class TBEBadFileErrorException : public TBEFileErrorException {
        using TBEFileErrorException::TBEFileErrorException;
    };
    class TBEWrongCharacterSetErrorException : public TBEFileErrorException {
        using TBEFileErrorException::TBEFileErrorException;
    };
    class TBEOldArchiveFormatErrorException : public TBEFileErrorException {
        using TBEFileErrorException::TBEFileErrorException;
    };
    class TBEFileAlreadyExistErrorException : public TBEFileErrorException {
        using TBEFileErrorException::TBEFileErrorException;
    };

    static constexpr std::uint32_t kHeaderSize = 48;
    static constexpr std::uint32_t kNodeSize = 20;
    static constexpr std::uint32_t kNodesPerGrowth = 2000;
    static constexpr std::uint32_t kNewArchiveSize = kHeaderSize + kNodesPerGrowth * kNodeSize;

    explicit TBE_File(TBE_BusyIndicator* busyIndicator = nullptr, TBEFile_Helper* helper = nullptr);
    ~TBE_File() override;
    TBE_File(const TBE_File&) = delete;
    TBE_File& operator=(const TBE_File&) = delete;

    // An empty file opened writable becomes a new archive. False for a sound
    // archive; otherwise the helper's answer (true while it needs recovery).
    bool Open(const std::string& path, bool writable, int argument = 0);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    bool IsWritable() const { return writable_; }
    const std::string& Path() const { return path_; }
    // Commits the file to disk.
    void Flush();

    // The key is normalised in place. True when the record is stored; the
    // record then holds the stored texts and nodes.
    bool AddRecord(std::string& key, TBERecord& record);
    bool ReplaceRecord(TBERecord& record);
    void DeleteRecord(TBERecord& record);
    // The key is normalised in place with upper case. `record` receives the
    // trie's candidate whether or not it matches.
    bool FindExact(std::string& key, TBERecord& record, bool forward);
    // Neighbours in key order; false, leaving the record alone, at either end.
    bool StepToNextRecord(TBERecord& record);
    bool StepToPreviousRecord(TBERecord& record);
    std::uint32_t GetRecordCount();
    // Runs the body under one shared lock and one look at the file: the
    // several searches of one lookup share them instead of taking their own.
    void WhileReading(const std::function<void()>& body);

    // Mode 1 rebuilds version-4 archives and refuses older ones, mode 2
    // converts older ones in place, any other mode backs them up first.
    bool Recover(int mode);
    bool Rebuild();
    bool ConvertOldArchive();
    bool BackUpAndConvert();

    // Similar-sentence search from one trie's candidate and its neighbours;
    // `visited` holds the forward nodes scored already.
    bool FindSimilar(std::string sentence, TBERecordArray& results,
                     std::set<std::uint32_t>& visited, int minimumSimilarity, bool forward,
                     TMASearch& search);

    // Rewrites the candidate in `record` for a sentence that matches it by
    // pattern: the target text of the kind with the sought numbers and names,
    // the other targets empty, no nodes.
    static bool FindByPattern(const std::string& sentence, TBERecord& record, int kind,
                              TMASearch& search);

    // Called before every write reaches the file (tests stop the writer there).
    void SetWriteObserver(std::function<void()> observer) { writeObserver_ = std::move(observer); }

  private:
    struct Node {
        std::uint32_t record = 0;
        std::uint32_t parent = 0;
        std::array<std::uint32_t, 2> link{};  // followed for key bit 0 and 1
        std::uint32_t bit = 0;
    };
    struct Trie {
        std::uint32_t rootAt;   // header offset of the root
        std::uint32_t blockAt;  // block offset of the record's node
        bool forward;
    };
    static constexpr Trie kForwardTrie{20, 4, true};
    static constexpr Trie kBackwardTrie{24, 8, false};
    struct SearchResult {
        std::uint32_t candidate = 0;  // 0 when the search found no candidate
        std::uint32_t owner = 0;      // node whose link led to the candidate
        int side = 0;                 // which of the owner's links it was
    };
    struct Block {
        std::uint16_t size = 0;
        std::uint16_t inUse = 0;
        std::uint32_t link = 0;  // next free block, or the record's forward node
    };
    template <class Operation>
    auto Locked(bool exclusive, Operation&& operation);
    template <class Change>
    void Modify(Change&& change);
    void AbortWrite();
    [[noreturn]] void ThrowBadFile();
    [[noreturn]] void MarkDamagedAndClose();
    void RequireSound();
    void RequireWritableOrClose();

    // Bytes of the file. Reads come from a mapped view of the file while it
    // covers them (a lookup touches dozens of nodes), else from the file.
    std::uint64_t FileLength();
    void RefreshView();
    const std::uint8_t* Viewed(std::uint64_t offset, std::size_t count) const;
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    void WriteAt(std::uint64_t offset, const void* bytes, std::size_t count);

    // Header.
    void LoadHeader();
    std::uint32_t Header32(std::uint32_t at) const;
    std::uint16_t Header16(std::uint32_t at) const;
    void SetHeader32(std::uint32_t at, std::uint32_t value);
    void SetHeader16(std::uint32_t at, std::uint16_t value);
    void InitialiseNewArchive();
    enum class Soundness { Sound, NeedsRecovery };
    Soundness OpenFile(const std::string& path, bool writable);
    bool IsReplaced();
    void ReopenIfReplaced();
    Soundness CheckConsistency();
    std::uint64_t CountForwardNodes();

    // Nodes.
    std::uint32_t NodeCapacity() const;
    struct NodeArea;
    NodeArea CurrentNodeArea() const;
    bool IsNode(std::uint32_t at) const;
    Node ReadNode(std::uint32_t at);
    // The same checked against an area the caller took from the header.
    Node ReadNode(const NodeArea& area, std::uint32_t at);
    void WriteNode(std::uint32_t at, const Node& node);
    std::uint32_t TakeNode();
    void FreeNode(std::uint32_t at);
    void SetNodeRecord(std::uint32_t at, std::uint32_t record);
    void SetLink(std::uint32_t owner, int side, std::uint32_t target);
    void SetParent(std::uint32_t at, std::uint32_t parent);
    void FormatFreeNodes(std::uint32_t from, std::uint32_t to, std::uint32_t next);
    void GrowNodeArea();

    // Blocks.
    std::uint32_t RecordAreaEnd() const;
    Block ReadBlock(std::uint32_t at);
    void ReadRecordAt(std::uint32_t at, TBERecord& record);
    static std::optional<TBERecord> ParseRecordBlock(std::span<const std::uint8_t> bytes);
    void WriteRecordBlock(std::uint32_t at, std::uint32_t size, const TBERecord& record,
                          std::uint32_t forwardNode, std::uint32_t backwardNode);
    std::uint32_t StoreRecord(const TBERecord& record, std::uint32_t forwardNode,
                              std::uint32_t backwardNode, bool appendOnly = false);
    void SetFreeLink(std::uint32_t block, std::uint32_t next);
    void SetBlockNode(std::uint32_t block, const Trie& trie, std::uint32_t node);
    void FreeBlock(std::uint32_t at);
    bool UnlinkFreeBlock(std::uint32_t at);
    void MoveRecordBlock(std::uint32_t at);

    // Tries.
    std::string KeyOfNode(std::uint32_t node);
    SearchResult Search(const Trie& trie, const std::string& key);
    void ReplaceInParent(const Trie& trie, const Node& node, std::uint32_t at,
                         std::uint32_t replacement);
    void InsertFirst(const Trie& trie, std::uint32_t at, const std::string& key);
    void Insert(const Trie& trie, std::uint32_t at, const std::string& key, std::uint32_t bit);
    std::uint32_t Unlink(const Trie& trie, std::uint32_t node, const std::string& key);
    std::optional<std::uint32_t> StepRecord(std::uint32_t record, int towards);
    // The same for a record whose key the caller has.
    std::optional<std::uint32_t> StepRecord(std::uint32_t record, const std::string& key,
                                            int towards);

    // Record operations inside the locks.
    static bool NormalizeRecord(TBERecord& record);
    std::uint32_t AddLocked(const std::string& key, TBERecord& record);
    bool ReplaceLocked(TBERecord& record);
    void DeleteLocked(std::uint32_t forwardNode);
    template <class Fill>
    bool ReplaceWithNewArchive(Fill&& fill);
    bool CopyRecordsTo(TBE_File& rebuilt);
    bool CopyOldRecordsTo(TBE_File& converted);

    TBE_BusyIndicator* busyIndicator_;
    TBEFile_Helper* helper_;
    std::string path_;
    bool writable_ = false;
    int fd_ = -1;
    std::array<std::uint8_t, kHeaderSize> header_{};
    std::uint64_t length_ = 0;
    // Our own writes and other processes' reach it through the page cache;
    // nothing ever shortens an archive, so the view never outlives its bytes.
    std::optional<win32::MappedFile> view_;
    int writeDepth_ = 0;
    int readingDepth_ = 0;
    bool needsRecovery_ = false;
    std::recursive_mutex operationMutex_;
    std::function<void()> writeObserver_;
};

}  // namespace ej
