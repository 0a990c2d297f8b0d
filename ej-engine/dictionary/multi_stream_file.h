// Many independent byte streams in one file of 64-byte blocks. A stream is
// written once from start to end, then only read or deleted whole; its
// identifier is the number of its first block.
//
// Writes are ordered so that a process stopped at any point leaves a file
// that opens: a new stream's first block, which makes it visible, is written
// after the rest of its chain, a rewritten stream changes over with the write
// of its first block, and a deleted stream disappears with the first block it
// releases. Writers of different opens exclude each other with a
// byte-range lock and reread the header's free list under it.
//
// Block links have 21 bits, so nothing past the first 2^21 blocks (128 MiB) is
// reachable: no writer goes there, and a longer file is refused at open.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/file_helpers.h"

namespace ej {

class MultiStreamFile {
  public:
    using StreamID = std::uint32_t;

    class FileNotFoundException : public FileException {
      public:
        explicit FileNotFoundException(const char* name) : FileException(name, 2) {}
    };
    class FileAlreadyExistsException : public FileException {
      public:
        explicit FileAlreadyExistsException(const char* name) : FileException(name, 17) {}
    };
    class BadStreamIDException : public FileException {
      public:
        BadStreamIDException() : FileException(nullptr, 0) {}
    };
    class NotEnoughSpaceException : public FileException {
      public:
        NotEnoughSpaceException() : FileException(nullptr, 28) {}
    };
    class FileLimitExceededException : public FileException {
      public:
        explicit FileLimitExceededException(const char* name) : FileException(name, 27) {}
    };

    // Reads of the whole file come from memory while it lives.
    class MemoryCacheScope {
      public:
        explicit MemoryCacheScope(MultiStreamFile& file) : file_(file) { file_.CacheInMemory(); }
        ~MemoryCacheScope() { file_.DropMemoryCache(); }
        MemoryCacheScope(const MemoryCacheScope&) = delete;
        MemoryCacheScope& operator=(const MemoryCacheScope&) = delete;

      private:
        MultiStreamFile& file_;
    };

    // Holds the writer lock over several changes, so that no other open comes
    // between them, and tells whether another open changed the file since this
    // one last read it whole (see CacheInMemory). Nests; a file opened
    // read-only gets FileAccessDenied.
    class WriterScope {
      public:
        explicit WriterScope(MultiStreamFile& file);
        ~WriterScope();
        WriterScope(const WriterScope&) = delete;
        WriterScope& operator=(const WriterScope&) = delete;

        bool ChangedElsewhere() const { return !file_.viewCurrent_; }
        // The client could not follow its own changes: the next scope reports
        // the file as changed elsewhere, so that the client reads it again.
        void DistrustOwnChanges();

      private:
        MultiStreamFile& file_;
    };

    static constexpr int OpenExisting = 0;
    static constexpr int CreateNew = 1;
    static constexpr int OpenOrCreateCommitted = 2;

    static constexpr std::size_t kBlockSize = 64;
    static constexpr std::size_t kPayloadSize = 61;
    static constexpr std::uint32_t kMaxLink = 0x1FFFFF;
    // The end of the last block a link can name.
    static constexpr std::uint64_t kMaxFileLength = (std::uint64_t{kMaxLink} + 1) * kBlockSize;

    MultiStreamFile(std::uint32_t magic, const std::string& fileName, int openMode);
    ~MultiStreamFile();
    MultiStreamFile(const MultiStreamFile&) = delete;
    MultiStreamFile& operator=(const MultiStreamFile&) = delete;

    StreamID NewStream();
    void Write(const void* bytes, std::size_t count, std::size_t* countOut = nullptr);
    bool OpenStream(StreamID id);
    bool OpenNextStream();
    void Read(void* buffer, std::size_t count, std::size_t* countOut);
    void DeleteStream(StreamID id);
    // Ends the stream being written without keeping anything of it (a
    // rewritten stream keeps its old content); nothing when none is.
    void AbandonStream();
    // Begins new content for an existing stream (not stream 1), written like
    // a new stream. The stream keeps its identifier; readers see the old
    // content until the close writes the new first block in one piece.
    void RewriteStream(StreamID id);
    void CloseStream();
    void Close() { CloseStream(); }

    StreamID GetCurrentStreamID() const { return currentStream_; }
    bool IsWriting() const { return writing_; }
    bool IsModifiable() const { return !readOnly_; }
    std::uint32_t GetFileLength() const { return static_cast<std::uint32_t>(fileLength_); }

    // Reads the file into memory (under a shared writer lock, or our own),
    // up to what the format reaches. A file read so counts as seen by this
    // open until another open changes it.
    void CacheInMemory();
    void DropMemoryCache();

    // Called before every change reaches the file (tests stop the writer there).
    void SetWriteObserver(std::function<void()> observer) { writeObserver_ = std::move(observer); }

  private:
    struct BlockWord {
        unsigned kind;
        bool last;
        std::uint32_t link;
    };
    // What tells one state of the file from another: every change moves the
    // modification time on (see MarkChangeForOtherOpens); length and
    // free-list head catch changes by writers that cannot set the time.
    struct FileStamp {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        std::uint64_t length = 0;
        std::uint32_t freeHead = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void ReadHeader(std::uint32_t magic);
    void CreateHeader(std::uint32_t magic);
    std::uint64_t BlockCount() const { return fileLength_ / kBlockSize; }
    bool IsWholeBlock(std::uint32_t block) const {
        return block >= 1 && (std::uint64_t{block} + 1) * kBlockSize <= fileLength_;
    }

    void RefreshLength();
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    void WriteAt(std::uint64_t offset, const void* bytes, std::size_t count);
    BlockWord ReadBlockWord(std::uint32_t block);
    void WriteBlockWord(std::uint32_t block, BlockWord word);
    void WriteFreeHead(std::uint32_t head);
    void TruncateFile(std::uint64_t length);
    void Commit();

    FileStamp ReadStamp();
    void MarkChangeForOtherOpens();

    void BeginStreamAt(StreamID block);
    void StartWritingAt(StreamID block);
    void ReleaseBlocks(const std::vector<std::uint32_t>& blocks);
    void ReleaseUnreachableBlocks(const std::vector<std::uint32_t>& blocks);
    std::uint32_t AllocateBlock();
    void FlushBlock();
    void WritePendingFirstBlock();
    bool IsStreamStart(StreamID block);
    bool LoadBlock(std::uint32_t block);
    std::vector<std::uint32_t> ChainOf(StreamID id);
    void ReleaseBlocksOfAbandonedStream();
    void ResetStreamState();

    void LockForWriting();
    void UnlockForWriting();

    std::string fileName_;
    UniqueFile file_;
    int fd_ = -1;
    int openMode_;
    bool readOnly_ = false;
    std::uint32_t freeHead_ = 0;
    StreamID currentStream_ = 0;
    bool writing_ = false;
    std::uint64_t fileLength_ = 0;
    std::array<std::uint8_t, kPayloadSize> buffer_{};
    std::size_t valid_ = 0;
    std::size_t position_ = 0;
    std::uint32_t currentBlock_ = 0;
    std::uint32_t nextBlock_ = 0;
    std::size_t blocksRead_ = 0;
    // The first block of a stream being written waits here until the rest of
    // its chain is on disk.
    bool firstPending_ = false;
    std::uint32_t firstNext_ = 0;
    std::array<std::uint8_t, kPayloadSize> firstPayload_{};
    std::vector<std::uint32_t> blocksOfWrittenStream_;
    bool locked_ = false;
    int writerScopes_ = 0;
    // Set by every write under the writer lock, cleared when it is taken.
    bool changedUnderLock_ = false;
    // The file as this open last read it whole, and whether that is still
    // what the file holds (known only under the writer lock).
    std::optional<FileStamp> seen_;
    FileStamp stampAtLock_;
    bool viewCurrent_ = false;
    // The blocks of the stream being rewritten, and whether its new first
    // block is on disk: until then the old chain is the stream.
    std::vector<std::uint32_t> replacedChain_;
    bool firstWritten_ = false;
    std::vector<std::uint8_t> memoryCopy_;
    bool cached_ = false;
    std::function<void()> writeObserver_;
};

}  // namespace ej
