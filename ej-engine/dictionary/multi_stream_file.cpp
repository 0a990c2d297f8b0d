#include "ej-engine/dictionary/multi_stream_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/win32/byte_order.h"
#include "platform/win32/byte_range_lock.h"
#include "platform/win32/file_calls.h"

namespace ej {

namespace {

constexpr unsigned kFirstKind = 0;
constexpr unsigned kContinuationKind = 1;
constexpr unsigned kFreeKind = 2;
// Writers of one container exclude each other on a byte no data reaches.
constexpr std::uint64_t kWriterLockOffset = 0xFFFFFFF0u;
constexpr auto kWriterLockTimeout = std::chrono::seconds(10);

using byte_order::LoadLittle24;
using byte_order::LoadLittle32;
using byte_order::StoreLittle24;
using byte_order::StoreLittle32;

}  // namespace

MultiStreamFile::MultiStreamFile(std::uint32_t magic, const std::string& fileName, int openMode)
    : fileName_(fileName), openMode_(openMode) {
    const char* name = fileName_.c_str();
    if (openMode == CreateNew) {
        file_ = CreateNewFileExclusive(name, "w+b");
        if (!file_) throw FileAlreadyExistsException(name);
    } else if (openMode == OpenOrCreateCommitted) {
        file_ = OpenFileOrThrow(name, "r+b", 0x30);
        if (!file_) throw FileNotFoundException(name);
    } else {
        if (const int fd = win32::file_calls::OpenForWriting(name, O_RDWR | O_CLOEXEC); fd >= 0) {
            file_.reset(::fdopen(fd, "r+b"));
            if (!file_) ::close(fd);
        }
        if (!file_) {
            file_.reset(std::fopen(name, "rb"));
            if (!file_) throw FileNotFoundException(name);
            readOnly_ = true;
        }
    }
    fd_ = ::fileno(file_.get());
    struct stat status {};
    if (::fstat(fd_, &status) != 0) ThrowFileErrorFromErrno(name);
    fileLength_ = static_cast<std::uint64_t>(status.st_size);
    // Refused before anything is read: whatever lies past the reach of the
    // links is no part of the format, and reading it could take very long.
    if (fileLength_ > kMaxFileLength) throw FileLimitExceededException(name);
    if (fileLength_ > 0) {
        ReadHeader(magic);
    } else if (openMode == OpenExisting) {
        throw CorruptFile(name);
    } else {
        CreateHeader(magic);
    }
}

MultiStreamFile::~MultiStreamFile() {
    DropMemoryCache();
    try {
        CloseStream();
    } catch (const FileException&) {
        // The stream that could not be finished was removed again.
    }
    UnlockForWriting();
}

void MultiStreamFile::ReadHeader(std::uint32_t magic) {
    writing_ = false;
    std::uint8_t header[8];
    if (fileLength_ < sizeof header) throw CorruptFile(fileName_.c_str());
    ReadAt(0, header, sizeof header);
    if (LoadLittle32(header) != magic) throw CorruptFile(fileName_.c_str());
    const std::uint32_t head = LoadLittle32(header + 4);
    if (head != 0 && (head < 2 || !IsWholeBlock(head))) throw CorruptFile(fileName_.c_str());
    freeHead_ = head;
    if (!IsStreamStart(1)) throw CorruptFile(fileName_.c_str());
    OpenStream(1);
}

void MultiStreamFile::CreateHeader(std::uint32_t magic) {
    LockForWriting();
    viewCurrent_ = true;  // the new file is ours: there is nothing to read
    std::uint8_t header[kBlockSize] = {};
    StoreLittle32(header, magic);
    WriteAt(0, header, sizeof header);
    freeHead_ = 0;
    BeginStreamAt(1);
}

void MultiStreamFile::LockForWriting() {
    if (locked_) return;
    if (readOnly_) throw FileAccessDenied(fileName_.c_str());
    if (!LockByteRangeWithin(fd_, kWriterLockOffset, 1, ByteRangeLockKind::Exclusive,
                             kWriterLockTimeout)) {
        throw FileException(fileName_.c_str(), EAGAIN);
    }
    locked_ = true;
    changedUnderLock_ = false;
    viewCurrent_ = false;
    // Another open may have changed the file since we last looked, and a copy
    // in memory taken before may be stale.
    try {
        DropMemoryCache();
        stampAtLock_ = ReadStamp();
    } catch (...) {
        UnlockForWriting();
        throw;
    }
    viewCurrent_ = seen_ == stampAtLock_;
    fileLength_ = std::min(stampAtLock_.length, kMaxFileLength);
    freeHead_ = stampAtLock_.freeHead;
    if (freeHead_ != 0 && (freeHead_ < 2 || !IsWholeBlock(freeHead_))) {
        UnlockForWriting();
        throw CorruptFile(fileName_.c_str());
    }
}

void MultiStreamFile::UnlockForWriting() {
    if (!locked_ || writerScopes_ > 0) return;
    try {
        if (changedUnderLock_) MarkChangeForOtherOpens();
        // Our own changes are what the client made: its view stays current.
        if (viewCurrent_) seen_ = ReadStamp();
    } catch (const FileException&) {
        seen_.reset();
    }
    viewCurrent_ = false;
    UnlockByteRange(fd_, kWriterLockOffset, 1);
    locked_ = false;
}

MultiStreamFile::FileStamp MultiStreamFile::ReadStamp() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) ThrowFileErrorFromErrno(fileName_.c_str());
    FileStamp stamp;
    stamp.seconds = status.st_mtim.tv_sec;
    stamp.nanoseconds = status.st_mtim.tv_nsec;
    stamp.length = static_cast<std::uint64_t>(status.st_size);
    if (stamp.length >= 8) {
        std::uint8_t head[4];
        ReadAt(4, head, sizeof head);
        stamp.freeHead = LoadLittle32(head);
    }
    return stamp;
}

// Two changes within one tick of the file system's clock leave the same
// modification time, so the time is moved past the one found at the lock when
// the clock has not moved it. Only the file's owner may set it; changes by
// others still show in the length or the free-list head, mostly.
void MultiStreamFile::MarkChangeForOtherOpens() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return;
    const std::int64_t seconds = stampAtLock_.seconds;
    const std::int64_t nanoseconds = stampAtLock_.nanoseconds;
    if (status.st_mtim.tv_sec > seconds ||
        (status.st_mtim.tv_sec == seconds && status.st_mtim.tv_nsec > nanoseconds)) {
        return;
    }
    struct timespec times[2] = {};
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds + (nanoseconds + 1) / 1000000000);
    times[1].tv_nsec = static_cast<long>((nanoseconds + 1) % 1000000000);
    ::futimens(fd_, times);
}

MultiStreamFile::WriterScope::WriterScope(MultiStreamFile& file) : file_(file) {
    file_.LockForWriting();
    ++file_.writerScopes_;
}

MultiStreamFile::WriterScope::~WriterScope() {
    --file_.writerScopes_;
    // A stream still being written keeps the lock until its close.
    if (!file_.writing_) file_.UnlockForWriting();
}

void MultiStreamFile::WriterScope::DistrustOwnChanges() {
    if (file_.changedUnderLock_) file_.viewCurrent_ = false;
}

void MultiStreamFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    if (cached_) {
        if (offset > memoryCopy_.size() || memoryCopy_.size() - offset < count) {
            throw CorruptFile(fileName_.c_str());
        }
        std::memcpy(buffer, memoryCopy_.data() + offset, count);
        return;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileErrorFromErrno(fileName_.c_str());
        if (got == 0) throw CorruptFile(fileName_.c_str());
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
}

void MultiStreamFile::WriteAt(std::uint64_t offset, const void* bytes, std::size_t count) {
    DropMemoryCache();
    if (writeObserver_) writeObserver_();
    changedUnderLock_ = true;
    std::size_t written = 0;
    if (const int error = WriteAllAt(fd_, offset, bytes, count, &written)) {
        // A write that put nothing past the end has not grown the file: the
        // blocks an abandoned stream gives back must all lie inside it.
        if (written > 0) fileLength_ = std::max<std::uint64_t>(fileLength_, offset + written);
        if (error == ENOSPC || error == EDQUOT) throw NotEnoughSpaceException();
        errno = error;
        ThrowFileErrorFromErrno(fileName_.c_str());
    }
    fileLength_ = std::max(fileLength_, offset + count);
}

MultiStreamFile::BlockWord MultiStreamFile::ReadBlockWord(std::uint32_t block) {
    std::uint8_t bytes[3];
    ReadAt(std::uint64_t{block} * kBlockSize, bytes, sizeof bytes);
    const std::uint32_t word = LoadLittle24(bytes);
    return {word & 3u, (word >> 2 & 1u) != 0, word >> 3};
}

void MultiStreamFile::WriteBlockWord(std::uint32_t block, BlockWord word) {
    if (word.link > kMaxLink) throw FileLimitExceededException(fileName_.c_str());
    const std::uint32_t value = word.kind | (word.last ? 4u : 0u) | word.link << 3;
    std::uint8_t bytes[3];
    StoreLittle24(bytes, value);
    WriteAt(std::uint64_t{block} * kBlockSize, bytes, sizeof bytes);
}

void MultiStreamFile::WriteFreeHead(std::uint32_t head) {
    std::uint8_t bytes[4];
    StoreLittle32(bytes, head);
    WriteAt(4, bytes, sizeof bytes);
    freeHead_ = head;
}

void MultiStreamFile::TruncateFile(std::uint64_t length) {
    DropMemoryCache();
    if (writeObserver_) writeObserver_();
    changedUnderLock_ = true;
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) {
        ThrowFileErrorFromErrno(fileName_.c_str());
    }
    fileLength_ = length;
}

void MultiStreamFile::Commit() {
    if (openMode_ == OpenOrCreateCommitted && win32::file_calls::SyncData(fd_) != 0) {
        if (errno == ENOSPC) throw NotEnoughSpaceException();
        ThrowFileErrorFromErrno(fileName_.c_str());
    }
}

void MultiStreamFile::ResetStreamState() {
    writing_ = false;
    valid_ = position_ = 0;
    currentBlock_ = nextBlock_ = 0;
    currentStream_ = 0;
    firstPending_ = false;
    firstNext_ = 0;
    blocksRead_ = 0;
    blocksOfWrittenStream_.clear();
    replacedChain_.clear();
    firstWritten_ = false;
}

// The caller has finished the previous stream and holds the writer lock.
void MultiStreamFile::BeginStreamAt(StreamID block) {
    // Stream 1 must exist at every moment; any other new stream stays an
    // orphan continuation block until its chain is complete.
    if (block == 1) {
        WriteBlockWord(block, {kFirstKind, true, 0});
    } else {
        WriteBlockWord(block, {kContinuationKind, true, 0});
    }
    StartWritingAt(block);
}

void MultiStreamFile::StartWritingAt(StreamID block) {
    currentBlock_ = block;
    currentStream_ = block;
    valid_ = position_ = 0;
    nextBlock_ = 0;
    firstPending_ = false;
    blocksOfWrittenStream_.assign(1, block);
    writing_ = true;
}

std::uint32_t MultiStreamFile::AllocateBlock() {
    if (freeHead_ != 0) {
        const std::uint32_t head = freeHead_;
        const BlockWord word = ReadBlockWord(head);
        const std::uint32_t next = word.last ? 0 : word.link;
        if (word.kind != kFreeKind || (next != 0 && (next < 2 || !IsWholeBlock(next))) ||
            std::find(blocksOfWrittenStream_.begin(), blocksOfWrittenStream_.end(), head) !=
                blocksOfWrittenStream_.end()) {
            throw CorruptFile(fileName_.c_str());
        }
        WriteFreeHead(next);
        return head;
    }
    const std::uint64_t atEnd = (fileLength_ + kBlockSize - 1) / kBlockSize;
    const std::uint64_t block = std::max<std::uint64_t>(atEnd, std::uint64_t{currentBlock_} + 1);
    if (block > kMaxLink) throw FileLimitExceededException(fileName_.c_str());
    return static_cast<std::uint32_t>(block);
}

MultiStreamFile::StreamID MultiStreamFile::NewStream() {
    CloseStream();
    LockForWriting();
    try {
        const StreamID id = AllocateBlock();
        BeginStreamAt(id);
        return id;
    } catch (...) {
        UnlockForWriting();
        throw;
    }
}

void MultiStreamFile::Write(const void* bytes, std::size_t count, std::size_t* countOut) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        if (position_ == kPayloadSize) {
            const std::uint32_t next = AllocateBlock();
            nextBlock_ = next;
            if (currentBlock_ == currentStream_) {
                firstPayload_ = buffer_;
                firstNext_ = next;
                firstPending_ = true;
            } else {
                FlushBlock();
            }
            blocksOfWrittenStream_.push_back(next);
            currentBlock_ = next;
            valid_ = position_ = 0;
            nextBlock_ = 0;
        }
        const std::size_t part = std::min(count - done, kPayloadSize - position_);
        std::memcpy(buffer_.data() + position_, in + done, part);
        position_ += part;
        valid_ = std::max(valid_, position_);
        done += part;
    }
    if (countOut != nullptr) *countOut = done;
}

void MultiStreamFile::FlushBlock() {
    if (currentBlock_ == 0) return;
    std::uint8_t block[kBlockSize] = {};
    const unsigned kind = currentBlock_ != currentStream_ ? kContinuationKind : kFirstKind;
    const bool last = nextBlock_ == 0;
    const std::uint32_t link = last ? static_cast<std::uint32_t>(valid_) : nextBlock_;
    if (link > kMaxLink) throw FileLimitExceededException(fileName_.c_str());
    const std::uint32_t value = kind | (last ? 4u : 0u) | link << 3;
    StoreLittle24(block, value);
    std::memcpy(block + 3, buffer_.data(), valid_);
    WriteAt(std::uint64_t{currentBlock_} * kBlockSize, block, sizeof block);
    if (kind == kFirstKind) firstWritten_ = true;
}

void MultiStreamFile::WritePendingFirstBlock() {
    if (!firstPending_) return;
    if (firstNext_ > kMaxLink) throw FileLimitExceededException(fileName_.c_str());
    std::uint8_t block[kBlockSize] = {};
    const std::uint32_t value = kFirstKind | firstNext_ << 3;
    StoreLittle24(block, value);
    std::memcpy(block + 3, firstPayload_.data(), kPayloadSize);
    WriteAt(std::uint64_t{currentStream_} * kBlockSize, block, sizeof block);
    firstPending_ = false;
    firstWritten_ = true;
}

void MultiStreamFile::CloseStream() {
    if (writing_) {
        try {
            FlushBlock();
            Commit();
            WritePendingFirstBlock();
            Commit();
        } catch (...) {
            AbandonStream();
            throw;
        }
        // A rewritten stream's first block now names the new chain.
        if (!replacedChain_.empty()) {
            ReleaseUnreachableBlocks({replacedChain_.begin() + 1, replacedChain_.end()});
        }
    }
    ResetStreamState();
    UnlockForWriting();
}

void MultiStreamFile::AbandonStream() {
    if (!writing_) return;
    ReleaseBlocksOfAbandonedStream();
    ResetStreamState();
    UnlockForWriting();
}

void MultiStreamFile::ReleaseBlocksOfAbandonedStream() {
    if (currentStream_ == 1) {
        try {
            WriteBlockWord(1, {kFirstKind, true, 0});
        } catch (const FileException&) {
        }
        return;
    }
    if (replacedChain_.empty()) {
        ReleaseUnreachableBlocks(blocksOfWrittenStream_);
        return;
    }
    // The first block stays the stream's, with whichever chain it names.
    const std::vector<std::uint32_t>& unnamed =
        firstWritten_ ? replacedChain_ : blocksOfWrittenStream_;
    ReleaseUnreachableBlocks({unnamed.begin() + 1, unnamed.end()});
}

// Best effort: blocks that cannot be released stay unreachable, which wastes
// space but leaves the file sound.
void MultiStreamFile::ReleaseUnreachableBlocks(const std::vector<std::uint32_t>& blocks) {
    try {
        ReleaseBlocks(blocks);
    } catch (const FileException&) {
    }
}

// Blocks are released in the order given: one that is the file's last block at
// that moment shortens the file, the others go to the free list.
void MultiStreamFile::ReleaseBlocks(const std::vector<std::uint32_t>& blocks) {
    std::uint32_t head = freeHead_;
    std::uint64_t last = BlockCount() == 0 ? 0 : BlockCount() - 1;
    for (const std::uint32_t block : blocks) {
        if (block == last) {
            TruncateFile(last * kBlockSize);
            --last;
        } else if (block < last) {
            WriteBlockWord(block, {kFreeKind, false, head});
            head = block;
        }
    }
    WriteFreeHead(head);
}

bool MultiStreamFile::IsStreamStart(StreamID block) {
    if (block == 0 || std::uint64_t{block} * kBlockSize >= fileLength_) return false;
    const BlockWord word = ReadBlockWord(block);
    // A first block that goes on names a continuation block; zeros (a hole or
    // padding) start no stream.
    return word.kind == kFirstKind && (word.last || word.link >= 2);
}

void MultiStreamFile::RefreshLength() {
    // Other opens may have grown or shrunk the file.
    if (cached_ || locked_) return;
    struct stat status {};
    if (::fstat(fd_, &status) != 0) ThrowFileErrorFromErrno(fileName_.c_str());
    fileLength_ = std::min(static_cast<std::uint64_t>(status.st_size), kMaxFileLength);
}

bool MultiStreamFile::OpenStream(StreamID id) {
    CloseStream();
    RefreshLength();
    if (!IsStreamStart(id)) throw BadStreamIDException();
    currentStream_ = id;
    blocksRead_ = 0;
    LoadBlock(id);
    return true;
}

bool MultiStreamFile::LoadBlock(std::uint32_t block) {
    if (!IsWholeBlock(block)) {
        valid_ = 0;
        nextBlock_ = 0;
        return false;
    }
    std::uint8_t bytes[kBlockSize];
    ReadAt(std::uint64_t{block} * kBlockSize, bytes, sizeof bytes);
    const std::uint32_t value = LoadLittle24(bytes);
    const bool last = (value >> 2 & 1u) != 0;
    const std::uint32_t link = value >> 3;
    std::memcpy(buffer_.data(), bytes + 3, kPayloadSize);
    position_ = 0;
    currentBlock_ = block;
    writing_ = false;
    ++blocksRead_;
    if (last) {
        if (link > kPayloadSize) throw CorruptFile(fileName_.c_str());
        valid_ = link;
        nextBlock_ = 0;
    } else {
        valid_ = kPayloadSize;
        nextBlock_ = link;
    }
    return true;
}

void MultiStreamFile::Read(void* buffer, std::size_t count, std::size_t* countOut) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        if (position_ == valid_) {
            if (nextBlock_ == 0 || writing_) break;
            // A chain must go on to a continuation block inside the file and
            // cannot be longer than the file has blocks.
            if (!IsWholeBlock(nextBlock_) || blocksRead_ >= BlockCount() ||
                ReadBlockWord(nextBlock_).kind != kContinuationKind) {
                throw CorruptFile(fileName_.c_str());
            }
            LoadBlock(nextBlock_);
            continue;
        }
        const std::size_t part = std::min(count - done, valid_ - position_);
        std::memcpy(out + done, buffer_.data() + position_, part);
        position_ += part;
        done += part;
    }
    if (countOut != nullptr) *countOut = done;
}

bool MultiStreamFile::OpenNextStream() {
    RefreshLength();
    const std::uint64_t blocks = (fileLength_ + kBlockSize - 1) / kBlockSize;
    for (std::uint64_t block = std::uint64_t{currentStream_} + 1; block < blocks; ++block) {
        if (IsStreamStart(static_cast<StreamID>(block))) {
            return OpenStream(static_cast<StreamID>(block));
        }
    }
    return OpenStream(1);
}

std::vector<std::uint32_t> MultiStreamFile::ChainOf(StreamID id) {
    std::vector<std::uint32_t> chain;
    std::uint32_t block = id;
    for (;;) {
        if (!IsWholeBlock(block) || chain.size() >= BlockCount()) {
            // The header stream of a new file may still be a bare block word.
            if (block == id && std::uint64_t{block} * kBlockSize < fileLength_) {
                chain.push_back(block);
                return chain;
            }
            throw CorruptFile(fileName_.c_str());
        }
        const BlockWord word = ReadBlockWord(block);
        if (word.kind != (chain.empty() ? kFirstKind : kContinuationKind) ||
            (word.last && word.link > kPayloadSize)) {
            throw CorruptFile(fileName_.c_str());
        }
        chain.push_back(block);
        if (word.last) return chain;
        block = word.link;
    }
}

void MultiStreamFile::DeleteStream(StreamID id) {
    CloseStream();
    LockForWriting();
    try {
        if (!IsStreamStart(id)) throw BadStreamIDException();
        // Every block is checked before the first one changes.
        std::vector<std::uint32_t> chain = ChainOf(id);
        if (id == 1) {
            // The header stream must stay readable: it is emptied first.
            WriteBlockWord(1, {kFirstKind, true, 0});
            chain.erase(chain.begin());
        }
        ReleaseBlocks(chain);
        Commit();
    } catch (...) {
        UnlockForWriting();
        throw;
    }
    if (id == 1) {
        BeginStreamAt(1);
    } else {
        UnlockForWriting();
    }
}

void MultiStreamFile::RewriteStream(StreamID id) {
    CloseStream();
    LockForWriting();
    try {
        if (id == 1 || !IsStreamStart(id)) throw BadStreamIDException();
        // Every block of the old chain is checked before anything changes.
        replacedChain_ = ChainOf(id);
    } catch (...) {
        replacedChain_.clear();
        UnlockForWriting();
        throw;
    }
    StartWritingAt(id);
}

void MultiStreamFile::CacheInMemory() {
    if (cached_) return;
    // A shared hold keeps writers of other opens out while the copy is taken.
    // (Our own writer lock already keeps them out; asking for a shared one on
    // the same open would weaken it.)
    const bool held =
        !locked_ && LockByteRangeWithin(fd_, kWriterLockOffset, 1, ByteRangeLockKind::Shared,
                                        kWriterLockTimeout);
    try {
        const FileStamp stamp = ReadStamp();
        // Nothing past the reach of the links is read.
        memoryCopy_.resize(static_cast<std::size_t>(std::min(stamp.length, kMaxFileLength)));
        ReadAt(0, memoryCopy_.data(), memoryCopy_.size());
        fileLength_ = memoryCopy_.size();
        cached_ = true;
        if (locked_) {
            viewCurrent_ = true;
        } else if (held) {
            seen_ = stamp;
        }
    } catch (...) {
        memoryCopy_.clear();
        memoryCopy_.shrink_to_fit();
    }
    if (held) UnlockByteRange(fd_, kWriterLockOffset, 1);
}

void MultiStreamFile::DropMemoryCache() {
    if (!cached_) return;
    cached_ = false;
    memoryCopy_.clear();
    memoryCopy_.shrink_to_fit();
}

}  // namespace ej
