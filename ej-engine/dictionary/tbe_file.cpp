/*
 * Keeps translation records in one file: a header, an area of fixed-size trie nodes, then record
 * blocks of varying size. Two bitwise tries index the same records, one reading keys from the
 * front and one from the back; nodes and blocks point at one another by file offset. Operations
 * enter through Locked, which takes the mutex and the file lock and reloads the header, so offsets
 * kept from an earlier call may be out of date. Changes run inside Modify, whose write flag stays
 * set in the file when a writer stops midway. The next open then finds the archive unsound, and
 * Recover copies the readable records into a new archive that takes its place.
 */
#include "ej-engine/dictionary/tbe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ej-engine/dictionary/tma_search.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/system_error.h"

namespace ej {

namespace {

using byte_order::LoadBig16;
using byte_order::LoadBig32;
using byte_order::StoreBig16;
using byte_order::StoreBig32;

// The first bytes of a version 4 archive. CheckConsistency looks at them after the version number,
// so an archive of an earlier version goes to recovery whatever it starts with.
constexpr std::uint8_t kMagic[4] = {0x30, 0x2E, 0x34, 0x20};
constexpr std::uint16_t kVersion = 4;
constexpr std::uint16_t kShiftJIS = 2;
// Marks a node that tests no bit. It is larger than any index a node may test, so in comparisons
// of bits such a node counts as the deepest one.
constexpr std::uint32_t kNoBit = 0xFFFF;
// 24 bytes of fields plus the terminators of four empty texts: 24 + 4 = 28. Walks of the free list
// also divide by it to bound their number of steps.
constexpr std::uint32_t kMinBlockSize = 28;
// The size word of a block has 16 bits.
constexpr std::uint32_t kMaxBlockSize = 0xFFFF;
constexpr std::uint32_t kGrowthBytes = TBE_File::kNodesPerGrowth * TBE_File::kNodeSize;
// The lock slots sit just below 4 GiB; data never reaches them.
constexpr std::uint64_t kMaxFileLength = 0xFFFFFFF0u;

// Header fields.
constexpr std::uint32_t kVersionAt = 4;
constexpr std::uint32_t kCharacterSetAt = 6;
// Nonzero while a change is being written; Modify sets and clears it.
constexpr std::uint32_t kWriteFlagAt = 8;
constexpr std::uint32_t kNodeStartAt = 12;
// Also the offset of the first record block: the node area grows by taking over the blocks that
// start here.
constexpr std::uint32_t kNodeEndAt = 16;
constexpr std::uint32_t kReservedAt = 28;
// Head of the chain of free nodes, which are linked through their parent field; 0 when none is
// left.
constexpr std::uint32_t kFreeNodeAt = 32;
// Head of the list of free blocks, linked through the word at offset 4 of a block and sorted by
// rising size; 0 when empty.
constexpr std::uint32_t kFreeBlockAt = 36;
// Where the next appended block goes. In a sound archive it equals the length of the file.
constexpr std::uint32_t kFileEndAt = 40;
// Has to match the number of nodes found in the forward trie, or the archive counts as unsound.
constexpr std::uint32_t kRecordCountAt = 44;

// What conversion reads of the previous format's header.
constexpr std::uint32_t kOldFirstBlockAt = 16;
// Has the same offset as kFreeNodeAt: the version decides which meaning holds, so the conversion
// code must not run on a version 4 header.
constexpr std::uint32_t kOldDeletedHeadAt = 32;

// Record block fields.
constexpr std::uint32_t kTextOffsetsAt = 16;
// The four 16-bit text offsets end here: 16 + 4 * 2 = 24.
constexpr std::uint32_t kFirstTextAt = 24;

// Reads one bit of a key in the order the trie uses. Forward, bit 0 is the top bit of the first
// byte; backward, it is the lowest bit of the last byte. Positions past the end read as 0, as if
// zero bytes followed the key.
int KeyBit(const std::string& key, std::uint32_t bit, bool forward) {
    const std::size_t byte = bit / 8;
    if (byte >= key.size()) return 0;
    const auto value = static_cast<unsigned char>(forward ? key[byte] : key[key.size() - 1 - byte]);
    // For the one-byte key 0x41, bit 0 is 0 forward and 1 backward.
    return forward ? value >> (7 - bit % 8) & 1 : value >> (bit % 8) & 1;
}

// The first bit at which two keys differ, in the trie's bit order.
std::optional<std::uint32_t> FirstDifferingBit(const std::string& a, const std::string& b,
                                               bool forward) {
    const std::size_t length = std::max(a.size(), b.size());
    const auto at = [forward](const std::string& key, std::size_t i) -> unsigned {
        if (i >= key.size()) return 0;
        return static_cast<unsigned char>(forward ? key[i] : key[key.size() - 1 - i]);
    };
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned difference = at(a, i) ^ at(b, i);
        if (difference == 0) continue;
        // A difference of 0x05 gives 7 - 2 = 5 forward, from its highest set bit, and 0 backward,
        // from its lowest.
        const unsigned bit = forward ? 7u - static_cast<unsigned>(std::bit_width(difference) - 1)
                                     : static_cast<unsigned>(std::countr_zero(difference));
        const std::uint64_t index = std::uint64_t{i} * 8 + bit;
        // The cap keeps the result within what a node can hold; AddLocked refuses a key whose
        // index comes back as kNoBit.
        if (index >= kNoBit) return kNoBit;
        return static_cast<std::uint32_t>(index);
    }
    // Equal keys have no such bit. AddLocked dereferences the result, so it has to rule out
    // equality first.
    return std::nullopt;
}

// Cuts the last four characters without looking for a dot: "memo.tma" with "35.tma" becomes
// "memo35.tma". A shorter path is kept whole.
std::string SiblingWithSuffix(const std::string& path, const char* suffix) {
    return (path.size() >= 4 ? path.substr(0, path.size() - 4) : path) + suffix;
}

// The form in which keys are compared and indexed. Stored sources keep their own form, so a key is
// derived again from the record each time, and both sides of a comparison have to pass through
// here.
std::string UpperKey(std::string text) {
    NormalizeKey(text, true);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers and defaults

int TBEFile_Helper::Confirm(int, const char*, const char*, const void*, const void*) {
    // Without a helper of its own, a rebuild that meets a damaged block ends with this exception,
    // before the new archive is put in place.
    throw TBE_File::TBEFileNotOpenErrorException("");
}

// Open hands this answer to its caller and leaves the archive open, so that Recover can follow.
bool TBEFile_Helper::OnNeedsRecovery(TBE_File&, const std::string&, int) { return true; }

TBEFile_Helper& TBEFile_Helper::Default() {
    // Made on first use and shared by the archives that were given no helper.
    static TBEFile_Helper helper;
    return helper;
}

TBE_BusyIndicator& TBE_BusyIndicator::Default() {
    static TBE_BusyIndicator indicator;
    return indicator;
}

// ---------------------------------------------------------------------------
// Opening and closing

template <class Operation>
auto TBE_File::Locked(bool exclusive, Operation&& operation) {
    // Close and the operations called inside WhileReading lock this mutex while it is already held
    // here, so it has to be one that its owning thread can lock again.
    std::lock_guard guard(operationMutex_);
    // A read nested in WhileReading runs under the shared file lock, header and view that the
    // outer call set up.
    if (readingDepth_ > 0 && !exclusive) {
        if (!IsOpen()) throw TBEFileNotOpenErrorException(path_);
        return operation();
    }
    // Repeats until the lock is held on the file that the path names now. A lock on a replaced
    // file would protect nothing that other processes still use.
    for (;;) {
        if (!IsOpen()) throw TBEFileNotOpenErrorException(path_);
        if (exclusive && !writable_) {
            // Close clears path_, so the name for the exception is copied first. A write to a
            // read-only archive closes it.
            const std::string path = path_;
            Close();
            throw FileAccessDenied(path.c_str());
        }
        {
            // The lock ends with this block, before ReopenIfReplaced gives up the descriptor it
            // was taken on.
            SimpleFileLockScope lock(*this, exclusive);
            // A rebuild elsewhere may have replaced the file before we got our slot.
            if (!IsReplaced()) {
                // Other processes may have moved roots, lists and ends since the last call, so the
                // copy in memory is read again under the lock.
                LoadHeader();
                // Writers mostly grow the file: a new view each time would
                // cost more than the reads it serves.
                if (!exclusive) RefreshView();
                return operation();
            }
        }
        ReopenIfReplaced();
    }
}

// Holds one shared lock over several reads, so node and block offsets found by one of them still
// hold for the next.
void TBE_File::WhileReading(const std::function<void()>& body) {
    Locked(false, [&] {
        // Restores the depth on the way out even when the body throws; otherwise later reads would
        // skip the file lock.
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(d) { ++depth; }
            ~Depth() { --depth; }
        } depth(readingDepth_);
        body();
    });
}

// Whether the path now names another file than the one we have open: another
// process rebuilt or converted the archive.
bool TBE_File::IsReplaced() {
    struct stat open {};
    struct stat named {};
    if (::fstat(fd_, &open) != 0) ThrowFileErrorFromErrno(path_.c_str());
    // A path that can't be looked up counts as not replaced, and work goes on with the open file.
    if (::stat(path_.c_str(), &named) != 0) return false;
    // Inode numbers are unique within one device, hence the pair.
    return open.st_ino != named.st_ino || open.st_dev != named.st_dev;
}

void TBE_File::ReopenIfReplaced() {
    if (!IsReplaced()) return;
    // The new file is opened before the old handle is given up, so a failed open leaves the object
    // as it was.
    const int fd = ::open(path_.c_str(), (writable_ ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) ThrowFileErrorFromErrno(path_.c_str());
    // The view maps the old file. RefreshView compares lengths alone and would keep it if the new
    // file had the same length.
    view_.reset();
    ::close(DetachHandle());
    fd_ = fd;
    SetHandle(fd);
}

// Runs a change with the write flag set in the file around it. Calls nest: when ReplaceLocked adds
// and then deletes, the depth goes 1, 2, 1, 2, 1, 0, and the flag is written at the first and the
// last step. A change split over two separate calls would look complete between them.
template <class Change>
void TBE_File::Modify(Change&& change) {
    try {
        if (writeDepth_ == 0) SetHeader16(kWriteFlagAt, 1);
        ++writeDepth_;
        change();
        if (--writeDepth_ == 0) SetHeader16(kWriteFlagAt, 0);
    } catch (...) {
        // Leaves the flag set and closes the archive, since the tries may be half changed. In
        // nested calls the outer levels find it closed already and pass the exception on.
        AbortWrite();
        throw;
    }
}

// Null selects the shared defaults. The pointers are not owned, so the objects behind them have to
// outlive the archive.
TBE_File::TBE_File(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* helper)
    : busyIndicator_(busyIndicator ? busyIndicator : &TBE_BusyIndicator::Default()),
      helper_(helper ? helper : &TBEFile_Helper::Default()) {}

TBE_File::~TBE_File() {
    try {
        // Closing can report a late write error, which must not leave a destructor. A caller that
        // wants to hear of it calls Close beforehand.
        Close();
    } catch (const FileException&) {
    }
}

// Returns false for a sound archive and the helper's answer for one that needs recovery. In the
// second case the file stays open: reads go on working, while RequireSound refuses edits until
// Recover has run.
bool TBE_File::Open(const std::string& path, bool writable, int argument) {
    try {
        if (OpenFile(path, writable) == Soundness::Sound) return false;
        needsRecovery_ = true;
        return helper_->OnNeedsRecovery(*this, path, argument);
    } catch (const TBEFileAlreadyExistErrorException&) {
        // The one exception that passes through without closing the archive here.
        throw;
    } catch (...) {
        Close();
        throw;
    }
}

// Opens the file, makes an empty writable one a new archive and checks it.
TBE_File::Soundness TBE_File::OpenFile(const std::string& path, bool writable) {
    Close();
    const int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) throw FileException(path.c_str(), writable ? errno : 0);
    fd_ = fd;
    path_ = path;
    writable_ = writable;
    needsRecovery_ = false;
    SetHandle(fd);
    try {
        // FileLength also sets length_, which the bounds checks below rely on.
        if (FileLength() == 0) {
            // An empty file becomes an archive by being written to, so one opened for reading is
            // refused.
            if (!writable) ThrowBadFile();
            // Locked measures the file again once it has the lock, so the test inside sees what
            // another process may have written.
            Locked(true, [&] {
                // Another open may have made it an archive meanwhile.
                if (length_ == 0) InitialiseNewArchive();
            });
        }
        return Locked(false, [&] { return CheckConsistency(); });
    } catch (...) {
        Close();
        throw;
    }
}

// May be called on a closed object, where nothing is left to close. The path is cleared as well,
// so callers that need it for a message or for reopening copy it first.
void TBE_File::Close() {
    std::lock_guard guard(operationMutex_);
    view_.reset();
    const int fd = DetachHandle();
    fd_ = -1;
    writeDepth_ = 0;
    path_.clear();
    // A full disk may show up as late as this call. EINTR is passed over, because closing again
    // could hit a descriptor that has since been given to another file.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
        if (errno == ENOSPC) throw FileNoSpaceError(nullptr);
        throw FileException(nullptr, errno);
    }
}

void TBE_File::Flush() {
    std::lock_guard guard(operationMutex_);
    if (!IsOpen()) throw TBEFileNotOpenErrorException(path_);
    // A read-only archive has nothing to bring to disk.
    if (writable_ && win32::file_calls::Sync(fd_) != 0) ThrowFileErrorFromErrno(path_.c_str());
}

void TBE_File::AbortWrite() {
    writeDepth_ = 0;
    if (!IsOpen()) return;
    try {
        // Writes the flag again, so the next open finds the archive unsound. A failure here is
        // swallowed, because the callers throw the error that matters. On a read-only archive the
        // write fails and just the closing remains.
        SetHeader16(kWriteFlagAt, 1);
    } catch (...) {
    }
    try {
        Close();
    } catch (...) {
    }
}

void TBE_File::ThrowBadFile() { throw TBEBadFileErrorException(path_); }

// For damage that recovery should see to: the flag is set where the file can be written, and the
// archive is closed before the exception leaves.
void TBE_File::MarkDamagedAndClose() {
    const std::string path = path_;
    AbortWrite();
    throw TBEBadFileErrorException(path);
}

void TBE_File::RequireSound() {
    // Held against edits alone. They would build on tries that the check at opening found wanting.
    if (needsRecovery_) ThrowBadFile();
}

// ---------------------------------------------------------------------------
// Bytes of the file

std::uint64_t TBE_File::FileLength() {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) ThrowFileErrorFromErrno(path_.c_str());
    length_ = static_cast<std::uint64_t>(status.st_size);
    return length_;
}

void TBE_File::RefreshView() {
    // An unchanged length keeps the mapping, which spares mapping the file anew for each read.
    if (view_ && view_->size() == length_) return;
    view_.reset();
    if (length_ > 0) view_.emplace(fd_, path_);
}

// Points into the mapped file, or is null when the range isn't wholly inside it, as for bytes
// appended since it was mapped. The test subtracts rather than adds, so a huge offset can't wrap
// around. The pointer lives no longer than the view.
const std::uint8_t* TBE_File::Viewed(std::uint64_t offset, std::size_t count) const {
    if (!view_ || offset > view_->size() || count > view_->size() - offset) return nullptr;
    return reinterpret_cast<const std::uint8_t*>(view_->data()) + offset;
}

// Delivers the full count or throws. Callers need not look for short reads.
void TBE_File::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (const std::uint8_t* viewed = Viewed(offset, count)) {
        std::memcpy(out, viewed, count);
        return;
    }
    while (count > 0) {
        const ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ThrowFileErrorFromErrno(path_.c_str());
        // The file ends before the wanted bytes, so an offset in it pointed too far.
        if (got == 0) ThrowBadFile();
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
}

void TBE_File::WriteAt(std::uint64_t offset, const void* bytes, std::size_t count) {
    // Tested before a byte goes out, so a refused write leaves the file as it was.
    if (offset + count > kMaxFileLength) throw FileNoSpaceError(path_.c_str());
    // Called ahead of each write, including those to the header.
    if (writeObserver_) writeObserver_();
    std::size_t written = 0;
    if (const int error = WriteAllAt(fd_, offset, bytes, count, &written)) {
        // Even a failed write may have lengthened the file. With a length of 1000, a write of 100
        // bytes at 950 that stops after 70 gives 1020.
        length_ = std::max(length_, offset + written);
        if (error == ENOSPC || error == EDQUOT) throw FileNoSpaceError(path_.c_str());
        // The throwing function takes its error from errno, which other calls may have changed.
        errno = error;
        ThrowFileErrorFromErrno(path_.c_str());
    }
    length_ = std::max(length_, offset + count);
}

// ---------------------------------------------------------------------------
// Header

// A file too short for a header reads as an all-zero one, which the
// consistency check refuses (version 0).
void TBE_File::LoadHeader() {
    header_ = {};
    if (FileLength() >= kHeaderSize) ReadAt(0, header_.data(), header_.size());
}

std::uint32_t TBE_File::Header32(std::uint32_t at) const { return LoadBig32(header_.data() + at); }
std::uint16_t TBE_File::Header16(std::uint32_t at) const { return LoadBig16(header_.data() + at); }

void TBE_File::SetHeader32(std::uint32_t at, std::uint32_t value) {
    std::uint8_t bytes[4];
    StoreBig32(bytes, value);
    // The file comes first: if the write throws, the copy in memory still holds the value it had.
    WriteAt(at, bytes, sizeof bytes);
    std::memcpy(header_.data() + at, bytes, sizeof bytes);
}

void TBE_File::SetHeader16(std::uint32_t at, std::uint16_t value) {
    std::uint8_t bytes[2];
    StoreBig16(bytes, value);
    WriteAt(at, bytes, sizeof bytes);
    std::memcpy(header_.data() + at, bytes, sizeof bytes);
}

// The whole image of a new archive goes out in one write, so no stopped
// writer leaves half an archive.
void TBE_File::InitialiseNewArchive() {
    std::vector<std::uint8_t> image(kNewArchiveSize, 0);
    for (std::uint32_t node = 0; node < kNodesPerGrowth; ++node) {
        const std::uint32_t at = kHeaderSize + node * kNodeSize;
        const std::uint32_t next = node + 1 < kNodesPerGrowth ? at + kNodeSize : 0;
        // Offset 4 is the parent field of a node, which links the free ones. The last gets 0 and
        // ends the chain.
        StoreBig32(image.data() + at + 4, next);
    }
    std::array<std::uint8_t, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    StoreBig16(header.data() + kVersionAt, kVersion);
    StoreBig16(header.data() + kCharacterSetAt, kShiftJIS);
    StoreBig32(header.data() + kNodeStartAt, kHeaderSize);
    // The node area fills the file up to its end, so there are no record blocks yet. The roots,
    // the free block head and the record count stay 0.
    StoreBig32(header.data() + kNodeEndAt, kNewArchiveSize);
    StoreBig32(header.data() + kFreeNodeAt, kHeaderSize);
    StoreBig32(header.data() + kFileEndAt, kNewArchiveSize);
    std::memcpy(image.data(), header.data(), header.size());
    WriteAt(0, image.data(), image.size());
    // Taken over after the write succeeded, so the copy in memory doesn't run ahead of the file.
    header_ = header;
    if (win32::file_calls::Sync(fd_) != 0) ThrowFileErrorFromErrno(path_.c_str());
}

TBE_File::Soundness TBE_File::CheckConsistency() {
    // The version is judged first, since in earlier versions other header fields differ. Damage
    // that leaves nothing to go by throws; what a rebuild or a conversion can mend returns
    // NeedsRecovery.
    const std::uint16_t version = Header16(kVersionAt);
    if (version > kVersion || version == 0) ThrowBadFile();
    if (version < kVersion) return Soundness::NeedsRecovery;
    if (std::memcmp(header_.data(), kMagic, sizeof kMagic) != 0) ThrowBadFile();
    if (length_ <= kHeaderSize) ThrowBadFile();
    const bool writeFlag = Header16(kWriteFlagAt) != 0;
    // A writer stopped while the file grew leaves the end behind the length;
    // the flag says so, and the rebuild goes by the length.
    if (Header32(kFileEndAt) != length_ && !writeFlag) ThrowBadFile();
    const std::uint32_t nodeStart = Header32(kNodeStartAt);
    const std::uint32_t nodeEnd = Header32(kNodeEndAt);
    if (nodeStart != 0 && (nodeStart < kHeaderSize || nodeStart > length_)) ThrowBadFile();
    if (nodeEnd != 0 && (nodeEnd <= nodeStart || nodeEnd > length_)) ThrowBadFile();
    if (Header16(kCharacterSetAt) != kShiftJIS) throw TBEWrongCharacterSetErrorException(path_);

    const std::uint32_t forwardRoot = Header32(kForwardTrie.rootAt);
    const std::uint32_t freeBlock = Header32(kFreeBlockAt);
    // The order matters: the cheap tests come first, and the count, which reads the whole node
    // area, runs when none of them has decided. An empty forward trie passes if the record count
    // is 0 too.
    const bool unsound =
        writeFlag || Header32(kReservedAt) != 0 || (forwardRoot != 0 && !IsNode(forwardRoot)) ||
        (Header32(kFreeNodeAt) != 0 && !IsNode(Header32(kFreeNodeAt))) ||
        (freeBlock != 0 && (freeBlock < nodeEnd || freeBlock >= RecordAreaEnd())) ||
        (forwardRoot != 0 && !IsNode(Header32(kBackwardTrie.rootAt))) ||
        CountForwardNodes() != Header32(kRecordCountAt);
    return unsound ? Soundness::NeedsRecovery : Soundness::Sound;
}

// Nodes of the forward trie reached through proper children; a shape that
// is no tree counts more nodes than the area holds.
std::uint64_t TBE_File::CountForwardNodes() {
    const std::uint32_t root = Header32(kForwardTrie.rootAt);
    if (root == 0 || !IsNode(root)) return 0;
    const std::uint32_t start = Header32(kNodeStartAt);
    const std::uint32_t capacity = NodeCapacity();
    // One read for the whole area instead of one per node.
    std::vector<std::uint8_t> area(std::size_t{capacity} * kNodeSize);
    ReadAt(start, area.data(), area.size());
    const auto field = [&](std::uint32_t node, int index) {
        // Word 0 of a node is its record, 1 its parent, 2 and 3 its links, 4 its bit.
        return LoadBig32(area.data() + (node - start) + 4 * index);
    };
    std::uint64_t count = 0;
    std::vector<std::uint32_t> pending{root};
    while (!pending.empty()) {
        const std::uint32_t node = pending.back();
        pending.pop_back();
        // A loop through damaged links would run on for ever; passing the capacity ends it with a
        // count that can't be right.
        if (++count > capacity) return count;
        for (int side = 0; side < 2; ++side) {
            const std::uint32_t child = field(node, 2 + side);
            // A proper child tests a later bit than its parent. A link to an equal or earlier bit
            // is a back link to a node already counted. With a root testing bit 5 that links to
            // itself and to a node testing none, the count is 2.
            if (child != 0 && IsNode(child) && field(child, 4) > field(node, 4)) {
                pending.push_back(child);
            }
        }
    }
    return count;
}

// ---------------------------------------------------------------------------
// Nodes

// Node offsets lie in [first, end) on whole-node steps from first.
struct TBE_File::NodeArea {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    bool Contains(std::uint32_t at) const {
        return at >= first && at < end && (at - first) % kNodeSize == 0;
    }
};

// The one reading of the node area's bounds from the header: whole nodes only,
// empty when the header's bounds make no sense.
TBE_File::NodeArea TBE_File::CurrentNodeArea() const {
    const std::uint32_t start = Header32(kNodeStartAt);
    const std::uint32_t end = Header32(kNodeEndAt);
    if (start < kHeaderSize || end <= start) return {};
    // Rounded down to whole nodes; a shorter rest at the end belongs to no node.
    return {start, start + (end - start) / kNodeSize * kNodeSize};
}

std::uint32_t TBE_File::NodeCapacity() const {
    const NodeArea area = CurrentNodeArea();
    return (area.end - area.first) / kNodeSize;
}

bool TBE_File::IsNode(std::uint32_t at) const { return CurrentNodeArea().Contains(at); }

TBE_File::Node TBE_File::ReadNode(std::uint32_t at) { return ReadNode(CurrentNodeArea(), at); }

// Takes the bounds from the caller, so a walk works them out once. The links of a returned node
// are 0 or valid node offsets, which lets callers follow them; the record offset is left for
// ReadBlock to check.
TBE_File::Node TBE_File::ReadNode(const NodeArea& area, std::uint32_t at) {
    if (!area.Contains(at)) ThrowBadFile();
    std::uint8_t copy[kNodeSize];
    const std::uint8_t* bytes = Viewed(at, kNodeSize);
    if (!bytes) {
        ReadAt(at, copy, sizeof copy);
        bytes = copy;
    }
    Node node;
    node.record = LoadBig32(bytes);
    node.parent = LoadBig32(bytes + 4);
    node.link = {LoadBig32(bytes + 8), LoadBig32(bytes + 12)};
    node.bit = LoadBig32(bytes + 16);
    const auto linkOk = [&area](std::uint32_t link) { return link == 0 || area.Contains(link); };
    if (!linkOk(node.parent) || !linkOk(node.link[0]) || !linkOk(node.link[1]) ||
        node.bit > kNoBit) {
        ThrowBadFile();
    }
    return node;
}

void TBE_File::WriteNode(std::uint32_t at, const Node& node) {
    std::uint8_t bytes[kNodeSize];
    StoreBig32(bytes, node.record);
    StoreBig32(bytes + 4, node.parent);
    StoreBig32(bytes + 8, node.link[0]);
    StoreBig32(bytes + 12, node.link[1]);
    StoreBig32(bytes + 16, node.bit);
    WriteAt(at, bytes, sizeof bytes);
}

std::uint32_t TBE_File::TakeNode() {
    // Growing replaces the head of the chain, so it is read after this line. It can also move
    // record blocks, which makes block offsets found earlier unusable.
    if (Header32(kFreeNodeAt) == 0) GrowNodeArea();
    const std::uint32_t at = Header32(kFreeNodeAt);
    const Node free = ReadNode(at);
    // Nodes in the free chain carry no record. One that does is in use, and taking it would
    // destroy an entry.
    if (free.record != 0) ThrowBadFile();
    SetHeader32(kFreeNodeAt, free.parent);
    WriteNode(at, Node{});
    return at;
}

void TBE_File::FreeNode(std::uint32_t at) {
    Node free;
    free.parent = Header32(kFreeNodeAt);
    // The node is written before the head names it, so the chain doesn't lead to a node that still
    // looks used.
    WriteNode(at, free);
    SetHeader32(kFreeNodeAt, at);
}

void TBE_File::SetNodeRecord(std::uint32_t at, std::uint32_t record) {
    Node node = ReadNode(at);
    node.record = record;
    WriteNode(at, node);
}

// Writes nodes `from` (inclusive) to `to` (exclusive) as a chain of free
// nodes ending in `next`.
void TBE_File::FormatFreeNodes(std::uint32_t from, std::uint32_t to, std::uint32_t next) {
    if (to <= from) return;
    // The range has to be a whole number of nodes, because the loop fills one node per step and
    // the last one gets `next`.
    std::vector<std::uint8_t> bytes(to - from, 0);
    for (std::uint32_t at = from; at < to; at += kNodeSize) {
        StoreBig32(bytes.data() + (at - from) + 4, at + kNodeSize < to ? at + kNodeSize : next);
    }
    WriteAt(from, bytes.data(), bytes.size());
}

// Takes over the blocks after the node area until it has room for at least
// 2000 more nodes. Records there move to the end of the file first, so a
// stopped writer leaves every record readable in its old or its new block.
void TBE_File::GrowNodeArea() {
    const std::uint32_t start = Header32(kNodeStartAt);
    const std::uint32_t oldEnd = Header32(kNodeEndAt);
    if (start < kHeaderSize || oldEnd < start) ThrowBadFile();
    // Computed in 64 bits, since the sum could pass what an offset holds.
    const std::uint64_t target = std::uint64_t{oldEnd} + kGrowthBytes;
    std::uint32_t fileEnd = Header32(kFileEndAt);
    if (fileEnd < oldEnd || fileEnd > length_) ThrowBadFile();
    if (fileEnd < target) {
        // Room up to the target, as one free block, so the moved records land
        // beyond it.
        const auto gap =
            static_cast<std::uint32_t>(std::max<std::uint64_t>(target - fileEnd, kMinBlockSize));
        std::vector<std::uint8_t> filler(gap, 0);
        StoreBig16(filler.data(), gap);
        WriteAt(fileEnd, filler.data(), filler.size());
        SetHeader32(kFileEndAt, fileEnd + gap);
        fileEnd += gap;
    }
    std::uint32_t end = oldEnd;
    // Whole blocks are taken over, so the end may come to lie past the target. A record is moved
    // away before its block is given up.
    while (end < target) {
        const Block block = ReadBlock(end);
        if (block.inUse == 0) {
            UnlinkFreeBlock(end);  // the filler is on no list
        } else {
            MoveRecordBlock(end);
        }
        end += block.size;
        // Moved forward block by block, after the record has its copy. ReadBlock also refuses
        // offsets below this value, so it must not run ahead of the walk.
        SetHeader32(kNodeEndAt, end);
    }
    // Starts at the last whole-node step of the old area, so a rest too short for a node becomes
    // part of a new one.
    const std::uint32_t firstNew = start + (oldEnd - start) / kNodeSize * kNodeSize;
    const std::uint32_t newEnd = start + (end - start) / kNodeSize * kNodeSize;
    FormatFreeNodes(firstNew, newEnd, 0);
    // The old chain was empty when TakeNode came here, so the new one can replace it and end in 0.
    SetHeader32(kFreeNodeAt, firstNew);
}

// ---------------------------------------------------------------------------
// Blocks

std::uint32_t TBE_File::RecordAreaEnd() const {
    // The smaller of the recorded end and the real length, so neither a stale header nor a
    // shortened file leads a walk past the bytes there are.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(Header32(kFileEndAt), length_));
}

TBE_File::Block TBE_File::ReadBlock(std::uint32_t at) {
    const std::uint64_t end = RecordAreaEnd();
    // A block lies past the node area and has room for its first 8 bytes: size, in-use word and
    // the free-list link.
    if (at < Header32(kNodeEndAt) || std::uint64_t{at} + 8 > end) ThrowBadFile();
    std::uint8_t bytes[8];
    ReadAt(at, bytes, sizeof bytes);
    Block block{LoadBig16(bytes), LoadBig16(bytes + 2), LoadBig32(bytes + 4)};
    if (block.size < kMinBlockSize) ThrowBadFile();
    // Unlike the refusals above, a block running past the end marks the archive for recovery and
    // closes it.
    if (at + std::uint64_t{block.size} > end) MarkDamagedAndClose();
    return block;
}

// Works for blocks in use; a free one fails in ParseRecordBlock. The texts are copied out, so the
// record doesn't depend on the view.
void TBE_File::ReadRecordAt(std::uint32_t at, TBERecord& record) {
    const Block block = ReadBlock(at);
    std::vector<std::uint8_t> copy;
    const std::uint8_t* bytes = Viewed(at, block.size);
    if (!bytes) {
        copy.resize(block.size);
        ReadAt(at, copy.data(), copy.size());
        bytes = copy.data();
    }
    auto parsed = ParseRecordBlock({bytes, block.size});
    if (!parsed) ThrowBadFile();
    record = std::move(*parsed);
}

// The record of a whole block, when its in-use word, text offsets, texts and
// terminators agree.
std::optional<TBERecord> TBE_File::ParseRecordBlock(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMinBlockSize || LoadBig16(bytes.data() + 2) != 1) return std::nullopt;
    std::string texts[4];
    std::uint32_t expected = kFirstTextAt;
    for (int k = 0; k < 4; ++k) {
        // The texts follow one another without gaps. A source of 5 bytes and targets of 3, 0 and 0
        // have the offsets 24, 30, 34 and 35, with the last terminator at 35. Bytes after it are
        // allowed, as reused blocks may be larger than needed.
        if (LoadBig16(bytes.data() + kTextOffsetsAt + 2 * k) != expected) return std::nullopt;
        const auto begin = bytes.begin() + expected;
        const auto nul = std::find(begin, bytes.end(), std::uint8_t{0});
        if (nul == bytes.end()) return std::nullopt;
        texts[k].assign(begin, nul);
        expected += static_cast<std::uint32_t>(texts[k].size() + 1);
        if (expected > bytes.size() && k < 3) return std::nullopt;
    }
    // NormalizeRecord asks for the same on the way in: a source and at least one target.
    if (texts[0].empty() || (texts[1].empty() && texts[2].empty() && texts[3].empty())) {
        return std::nullopt;
    }
    TBERecord record;
    record.forwardNode = LoadBig32(bytes.data() + kForwardTrie.blockAt);
    record.backwardNode = LoadBig32(bytes.data() + kBackwardTrie.blockAt);
    record.source = std::move(texts[0]);
    for (int k = 0; k < 3; ++k) record.targets[k] = std::move(texts[k + 1]);
    return record;
}

namespace {

std::uint32_t NeededBlockSize(const TBERecord& record) {
    // The minimum already counts the four terminators, so texts of 5, 3, 0 and 0 bytes need 28 + 8
    // = 36. The sum is capped at 65536, one more than a block can hold, so an overlong record can
    // still be told by its size.
    std::uint64_t size = kMinBlockSize + record.source.size();
    for (const auto& target : record.targets) size += target.size();
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(size, kMaxBlockSize + 1));
}

}  // namespace

// The block keeps the size given, even if the record needs less, so that a walk from block to
// block still lands on the next one. The size must be at least what NeededBlockSize returns, or
// the copying runs past the buffer.
void TBE_File::WriteRecordBlock(std::uint32_t at, std::uint32_t size, const TBERecord& record,
                                std::uint32_t forwardNode, std::uint32_t backwardNode) {
    std::vector<std::uint8_t> bytes(size, 0);
    StoreBig16(bytes.data(), size);
    StoreBig16(bytes.data() + 2, 1);
    StoreBig32(bytes.data() + kForwardTrie.blockAt, forwardNode);
    StoreBig32(bytes.data() + kBackwardTrie.blockAt, backwardNode);
    std::uint32_t offset = kFirstTextAt;
    const std::string* texts[4] = {&record.source, &record.targets[0], &record.targets[1],
                                   &record.targets[2]};
    for (int k = 0; k < 4; ++k) {
        StoreBig16(bytes.data() + kTextOffsetsAt + 2 * k, offset);
        std::memcpy(bytes.data() + offset, texts[k]->data(), texts[k]->size());
        offset += static_cast<std::uint32_t>(texts[k]->size() + 1);
    }
    WriteAt(at, bytes.data(), bytes.size());
}

// Best fit from the free list, else a new block at the end of the file.
std::uint32_t TBE_File::StoreRecord(const TBERecord& record, std::uint32_t forwardNode,
                                    std::uint32_t backwardNode, bool appendOnly) {
    const std::uint32_t needed = NeededBlockSize(record);
    if (!appendOnly) {
        std::uint32_t previous = 0;
        std::uint32_t at = Header32(kFreeBlockAt);
        for (std::uint32_t steps = 0; at != 0; ++steps) {
            // There can't be more free blocks than minimum-size ones fit in the file; more steps
            // mean that the list runs in a circle.
            if (steps > RecordAreaEnd() / kMinBlockSize) ThrowBadFile();
            const Block block = ReadBlock(at);
            if (block.inUse != 0) ThrowBadFile();
            // The list is sorted by rising size, so the first block that fits is also the
            // tightest.
            if (block.size >= needed) {
                // Taken off the list before it is filled: a writer stopped between the two loses a
                // free block but leaves no record in the free list.
                SetFreeLink(previous, block.link);
                WriteRecordBlock(at, block.size, record, forwardNode, backwardNode);
                return at;
            }
            previous = at;
            at = block.link;
        }
    }
    const std::uint32_t at = Header32(kFileEndAt);
    // The block is written before the end moves past it, so the recorded end doesn't cover bytes
    // that were never stored.
    WriteRecordBlock(at, needed, record, forwardNode, backwardNode);
    SetHeader32(kFileEndAt, at + needed);
    return at;
}

// The link of a free block, or the list head when `block` is 0.
void TBE_File::SetFreeLink(std::uint32_t block, std::uint32_t next) {
    if (block == 0) {
        SetHeader32(kFreeBlockAt, next);
        return;
    }
    std::uint8_t bytes[4];
    StoreBig32(bytes, next);
    WriteAt(block + 4, bytes, sizeof bytes);
}

// A block names its node in either trie and the node names the block. Code that changes one side
// has to change the other, or DeleteLocked and ReplaceLocked take the archive for damaged.
void TBE_File::SetBlockNode(std::uint32_t block, const Trie& trie, std::uint32_t node) {
    std::uint8_t bytes[4];
    StoreBig32(bytes, node);
    WriteAt(block + trie.blockAt, bytes, sizeof bytes);
}

// Into the free list, kept sorted by size, before blocks of the same size.
void TBE_File::FreeBlock(std::uint32_t at) {
    const Block freed = ReadBlock(at);
    std::uint32_t previous = 0;
    std::uint32_t next = Header32(kFreeBlockAt);
    for (std::uint32_t steps = 0; next != 0; ++steps) {
        if (steps > RecordAreaEnd() / kMinBlockSize) ThrowBadFile();
        const Block block = ReadBlock(next);
        // With free blocks of 28, 40 and 64 bytes, a freed one of 40 goes in front of the 40.
        if (block.size >= freed.size) break;
        previous = next;
        next = block.link;
    }
    // Ten bytes from offset 2 on: the in-use word becomes 0, the link follows at offset 4, and the
    // four bytes after it are cleared. The size word in front stays.
    std::uint8_t bytes[10] = {};
    StoreBig32(bytes + 2, next);
    WriteAt(at + 2, bytes, sizeof bytes);
    // Done last, so the list doesn't lead into a block still marked as in use.
    SetFreeLink(previous, at);
}

bool TBE_File::UnlinkFreeBlock(std::uint32_t at) {
    std::uint32_t previous = 0;
    std::uint32_t current = Header32(kFreeBlockAt);
    for (std::uint32_t steps = 0; current != 0; ++steps) {
        if (steps > RecordAreaEnd() / kMinBlockSize) ThrowBadFile();
        const Block block = ReadBlock(current);
        if (current == at) {
            SetFreeLink(previous, block.link);
            return true;
        }
        previous = current;
        current = block.link;
    }
    // Not on the list, which is no error for the filler block that GrowNodeArea makes.
    return false;
}

// Copies a record to the end of the file and points its nodes at the copy.
void TBE_File::MoveRecordBlock(std::uint32_t at) {
    TBERecord record;
    ReadRecordAt(at, record);
    // Append-only, because a block from the free list could lie in the very range that the node
    // area is about to take.
    const std::uint32_t copy = StoreRecord(record, record.forwardNode, record.backwardNode, true);
    for (const std::uint32_t node : {record.forwardNode, record.backwardNode}) {
        // A node is redirected if it still names the old block. The old block isn't freed, as its
        // bytes become nodes.
        if (IsNode(node) && ReadNode(node).record == at) SetNodeRecord(node, copy);
    }
}

// ---------------------------------------------------------------------------
// Tries

std::string TBE_File::KeyOfNode(std::uint32_t node) {
    // Nodes hold no key, so comparing with one costs a read of its record.
    TBERecord record;
    ReadRecordAt(ReadNode(node).record, record);
    return UpperKey(std::move(record.source));
}

// Walks down by the key's bits until a link leads back up, and returns the node reached, the node
// owning that link and its side. The result is just a candidate: bits that no node tests go
// unseen, so callers compare the whole key. An empty trie gives candidate 0.
TBE_File::SearchResult TBE_File::Search(const Trie& trie, const std::string& key) {
    const std::uint32_t root = Header32(trie.rootAt);
    if (root == 0) return {};
    const NodeArea area = CurrentNodeArea();
    std::uint32_t at = root;
    Node node = ReadNode(area, at);
    // Bit indexes grow strictly on the way down, so the walk ends.
    for (;;) {
        // A node testing no bit has one link in use, on either side.
        const int side =
            node.bit == kNoBit ? (node.link[0] != 0 ? 0 : 1) : KeyBit(key, node.bit, trie.forward);
        const std::uint32_t next = node.link[side];
        // A node testing a bit has both links and one testing none links to
        // itself: a walk that runs out of links is in a damaged trie.
        if (next == 0) ThrowBadFile();
        const Node reached = ReadNode(area, next);
        // Take a root testing bit 5 whose other link leads to a node testing none. One kind of key
        // comes straight back to the root, as 5 <= 5; the other reaches the second node and then
        // that node again, as 65535 <= 65535.
        if (reached.bit <= node.bit) return {next, at, side};
        at = next;
        node = reached;
    }
}

void TBE_File::SetLink(std::uint32_t owner, int side, std::uint32_t target) {
    Node node = ReadNode(owner);
    node.link[side] = target;
    WriteNode(owner, node);
}

void TBE_File::SetParent(std::uint32_t at, std::uint32_t parent) {
    Node node = ReadNode(at);
    node.parent = parent;
    WriteNode(at, node);
}

// The link that leads to `node` from its parent (or the root) now leads to
// `replacement`.
void TBE_File::ReplaceInParent(const Trie& trie, const Node& node, std::uint32_t at,
                               std::uint32_t replacement) {
    // Parent 0 means that the node is the root, whose link is kept in the header.
    if (node.parent == 0) {
        if (Header32(trie.rootAt) != at) ThrowBadFile();
        SetHeader32(trie.rootAt, replacement);
        return;
    }
    Node parent = ReadNode(node.parent);
    const int side = parent.link[0] == at ? 0 : parent.link[1] == at ? 1 : -1;
    if (side < 0) ThrowBadFile();
    parent.link[side] = replacement;
    WriteNode(node.parent, parent);
}

void TBE_File::InsertFirst(const Trie& trie, std::uint32_t at, const std::string& key) {
    Node node = ReadNode(at);
    node.parent = 0;
    node.bit = kNoBit;
    node.link = {0, 0};
    // A single record tests nothing: its node links to itself on the side of the key's first bit,
    // and the other link stays 0.
    node.link[KeyBit(key, 0, trie.forward)] = at;
    WriteNode(at, node);
    SetHeader32(trie.rootAt, at);
}

void TBE_File::Insert(const Trie& trie, std::uint32_t at, const std::string& key,
                      std::uint32_t bit) {
    // Needs a trie that isn't empty, a node whose record is already set, and the first bit at
    // which the key differs from the key of its search candidate. Any other bit would put keys on
    // the wrong side of the new node.
    const int keySide = KeyBit(key, bit, trie.forward);
    const std::uint32_t root = Header32(trie.rootAt);
    Node fresh = ReadNode(at);
    fresh.bit = bit;
    Node rootNode = ReadNode(root);
    // The new node tests an earlier bit than the root and goes above it. This is also the way of
    // the second record: the lone root tests no bit, and 65535 is greater than any index.
    if (rootNode.bit > bit) {
        fresh.parent = 0;
        fresh.link[keySide] = at;
        fresh.link[1 - keySide] = root;
        WriteNode(at, fresh);
        rootNode.parent = at;
        WriteNode(root, rootNode);
        SetHeader32(trie.rootAt, at);
        return;
    }
    std::uint32_t last = root;
    Node lastNode = rootNode;
    int side = 0;
    std::uint32_t next = 0;
    Node nextNode;
    for (;;) {
        side = lastNode.bit == kNoBit ? (lastNode.link[0] != 0 ? 0 : 1)
                                      : KeyBit(key, lastNode.bit, trie.forward);
        next = lastNode.link[side];
        if (next == 0) break;
        nextNode = ReadNode(next);
        // Stops at a back link or where the next node tests a later bit, as bits have to grow on
        // the way down. The node testing none is walked into, because the new test may have to be
        // placed in it.
        if (nextNode.bit <= lastNode.bit || (nextNode.bit > bit && nextNode.bit != kNoBit)) break;
        last = next;
        lastNode = nextNode;
    }
    if (lastNode.link[0] != 0 && lastNode.link[1] != 0) {
        // The new node takes the place of the link the walk was to follow.
        fresh.parent = last;
        fresh.link[keySide] = at;
        fresh.link[1 - keySide] = next;
        WriteNode(at, fresh);
        SetLink(last, side, at);
        // A proper child gets the new node as its parent. The target of a back link lies higher up
        // or is the node itself, and keeps its own.
        if (nextNode.bit > bit) SetParent(next, at);
        return;
    }
    // The walk ended at a node testing no bit: it tests `bit` now, and the new
    // node hangs under it as the one testing none.
    if (lastNode.bit != kNoBit) ThrowBadFile();
    lastNode.bit = bit;
    lastNode.link[keySide] = at;
    lastNode.link[1 - keySide] = last;
    WriteNode(last, lastNode);
    fresh.bit = kNoBit;
    fresh.parent = last;
    fresh.link = {at, 0};
    WriteNode(at, fresh);
}

// Takes the record's node out of one trie; returns the node now unused.
std::uint32_t TBE_File::Unlink(const Trie& trie, std::uint32_t node, const std::string& key) {
    // Finds the link leading back to the record. Its owner decides how much has to be rebuilt, and
    // a candidate other than `node` shows that trie and record disagree.
    const SearchResult own = Search(trie, key);
    if (own.candidate != node) ThrowBadFile();
    std::uint32_t x = node;
    if (own.owner != node) {
        // The record moves to the node that owns its back link.
        const std::uint32_t owner = own.owner;
        const std::uint32_t deleted = ReadNode(node).record;
        const std::uint32_t kept = ReadNode(owner).record;
        // Looked up before the records change places, since the walk compares against the nodes as
        // they stand.
        const SearchResult keptSearch = Search(trie, KeyOfNode(owner));
        if (keptSearch.candidate != owner) ThrowBadFile();
        SetNodeRecord(node, kept);
        SetNodeRecord(owner, deleted);
        // The blocks have to follow the exchange. This is why DeleteLocked reads its record again
        // before it turns to the backward trie.
        SetBlockNode(kept, trie, node);
        SetBlockNode(deleted, trie, owner);
        SetLink(owner, own.side, owner);
        SetLink(keptSearch.owner, keptSearch.side, node);
        x = owner;
    }
    const Node xNode = ReadNode(x);
    // From here x links to itself. If its other link leads elsewhere, that target can take its
    // place and its bit is no longer tested.
    int otherSide = -1;
    for (int side = 0; side < 2 && otherSide < 0; ++side) {
        if (xNode.link[side] != x && xNode.link[side] != 0) otherSide = side;
    }
    if (otherSide >= 0) {
        const std::uint32_t y = xNode.link[otherSide];
        // A back link's target keeps its parent; a proper child moves up to the parent of x.
        if (ReadNode(y).bit > xNode.bit) SetParent(y, xNode.parent);
        ReplaceInParent(trie, xNode, x, y);
        return x;
    }
    // No other link and no parent: this was the last record of the trie.
    if (xNode.parent == 0) {
        SetHeader32(trie.rootAt, 0);
        return x;
    }
    // x is the node that tests no bit. A trie of n records tests n - 1 bits, so its parent Q has
    // to give up its test and become the one testing none.
    const std::uint32_t q = xNode.parent;
    Node qNode = ReadNode(q);
    const int xSide = qNode.link[0] == x ? 0 : qNode.link[1] == x ? 1 : -1;
    if (xSide < 0) ThrowBadFile();
    const std::uint32_t z = qNode.link[1 - xSide];
    // Q's other link is its own back link, so Q can stay where it is and just lose its test.
    if (z == q) {
        qNode.bit = kNoBit;
        qNode.link = {q, 0};
        WriteNode(q, qNode);
        return x;
    }
    // Q leaves its place to Z and hangs, testing no bit, where the back link
    // to its own record was.
    const SearchResult qSearch = Search(trie, KeyOfNode(q));
    if (qSearch.candidate != q || qSearch.owner == x || z == 0) ThrowBadFile();
    if (ReadNode(z).bit > qNode.bit) SetParent(z, qNode.parent);
    ReplaceInParent(trie, qNode, q, z);
    qNode = ReadNode(q);
    qNode.bit = kNoBit;
    qNode.link = {q, 0};
    qNode.parent = qSearch.owner;
    WriteNode(q, qNode);
    SetLink(qSearch.owner, qSearch.side, q);
    return x;
}

// The record before (towards 0) or after (towards 1) a record, in the
// order of the forward trie.
std::optional<std::uint32_t> TBE_File::StepRecord(std::uint32_t record, int towards) {
    TBERecord current;
    ReadRecordAt(record, current);
    return StepRecord(record, UpperKey(std::move(current.source)), towards);
}

// The record hangs on a back link. If that link is on the `away` side of its owner, the neighbour
// lies across the owner's other link; else the walk climbs until it arrives from the `away` side.
// Forward keys are read top bit first, so the order is that of the key bytes, with "AB" before
// "ABC" and "ABC" before "AC". The key must belong to the record.
std::optional<std::uint32_t> TBE_File::StepRecord(std::uint32_t record, const std::string& key,
                                                  int towards) {
    const SearchResult found = Search(kForwardTrie, key);
    const NodeArea area = CurrentNodeArea();
    if (found.candidate == 0 || ReadNode(area, found.candidate).record != record) ThrowBadFile();
    const int away = 1 - towards;
    // The record a link leads to on the `towards` side of a node: the
    // extreme one under a proper child, else the back link's record.
    const auto across = [&](const Node& from) -> std::optional<std::uint32_t> {
        std::uint32_t link = from.link[towards];
        // The node testing no bit has nothing on its unused side, so the caller goes on climbing.
        if (link == 0) return std::nullopt;
        Node target = ReadNode(area, link);
        if (target.bit <= from.bit) return target.record;
        for (;;) {
            // Keeps to the `away` side inside the subtree, which leads to the record nearest to
            // the starting point.
            const std::uint32_t inner = target.link[away];
            if (inner == 0) return ReadNode(area, target.link[towards]).record;
            const Node innerNode = ReadNode(area, inner);
            if (innerNode.bit <= target.bit) return innerNode.record;
            target = innerNode;
        }
    };
    Node owner = ReadNode(area, found.owner);
    if (found.side == away) {
        if (auto result = across(owner)) return result;
    }
    std::uint32_t child = found.owner;
    Node childNode = owner;
    while (childNode.parent != 0) {
        const std::uint32_t parent = childNode.parent;
        const Node parentNode = ReadNode(area, parent);
        // Bits have to shrink on the way up; this also makes the climb end in a damaged trie.
        if (parentNode.bit >= childNode.bit) ThrowBadFile();
        if (parentNode.link[away] == child) {
            if (auto result = across(parentNode)) return result;
        } else if (parentNode.link[towards] != child) {
            ThrowBadFile();
        }
        child = parent;
        childNode = parentNode;
    }
    // The root was reached without a turn: the record is the first or the last one.
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Records

bool TBE_File::NormalizeRecord(TBERecord& record) {
    // Works on the caller's record, which stays changed even when the answer is false.
    NormalizeKey(record.source, false);
    if (record.source.empty()) return false;
    bool anyTarget = false;
    for (auto& target : record.targets) {
        TrimWhitespace(target);
        anyTarget = anyTarget || !target.empty();
    }
    const auto hasNul = [](const std::string& text) {
        return text.find('\0') != std::string::npos;
    };
    // Texts end at a zero byte in the block, so one inside a text would cut it short. Keys also
    // read as zeros past their end and couldn't be told from a longer key ending in zero bytes.
    if (hasNul(record.source) ||
        std::any_of(std::begin(record.targets), std::end(record.targets), hasNul)) {
        return false;
    }
    // A block size is 16 bits: a longer record is refused, never cut.
    return anyTarget && NeededBlockSize(record) <= kMaxBlockSize;
}

// On success `key` holds the index form of the source and `record` is read back as stored, with
// its node offsets. A record with the same key has its texts replaced. False means that the record
// was refused or can't be indexed.
bool TBE_File::AddRecord(std::string& key, TBERecord& record) {
    return Locked(true, [&] {
        RequireSound();
        if (!NormalizeRecord(record)) return false;
        key = UpperKey(record.source);
        const std::uint32_t node = AddLocked(key, record);
        if (node == 0) return false;
        ReadRecordAt(ReadNode(node).record, record);
        return true;
    });
}

// The forward node of the stored record, 0 when it cannot be indexed.
std::uint32_t TBE_File::AddLocked(const std::string& key, TBERecord& record) {
    if (Header32(kForwardTrie.rootAt) == 0) {
        std::uint32_t forward = 0;
        Modify([&] {
            // Nodes first: taking one may move the blocks after the node area.
            forward = TakeNode();
            const std::uint32_t backward = TakeNode();
            const std::uint32_t block = StoreRecord(record, forward, backward);
            SetNodeRecord(forward, block);
            SetNodeRecord(backward, block);
            InsertFirst(kForwardTrie, forward, key);
            InsertFirst(kBackwardTrie, backward, key);
            SetHeader32(kRecordCountAt, Header32(kRecordCountAt) + 1);
        });
        return forward;
    }
    const SearchResult forwardCandidate = Search(kForwardTrie, key);
    if (forwardCandidate.candidate == 0) ThrowBadFile();
    const std::string forwardKey = KeyOfNode(forwardCandidate.candidate);
    // The key is there already: the stored node offsets go into the caller's record, and the
    // replacement finds its target by them.
    if (forwardKey == key) {
        TBERecord stored;
        ReadRecordAt(ReadNode(forwardCandidate.candidate).record, stored);
        record.forwardNode = stored.forwardNode;
        record.backwardNode = stored.backwardNode;
        ReplaceLocked(record);
        return record.forwardNode;
    }
    const SearchResult backwardCandidate = Search(kBackwardTrie, key);
    if (backwardCandidate.candidate == 0) ThrowBadFile();
    const std::string backwardKey = KeyOfNode(backwardCandidate.candidate);
    // Present backward but not forward: the tries disagree.
    if (backwardKey == key) ThrowBadFile();
    const std::uint32_t forwardBit = *FirstDifferingBit(key, forwardKey, true);
    const std::uint32_t backwardBit = *FirstDifferingBit(key, backwardKey, false);
    // Bit 0xFFFF marks a node that tests none; keys sharing that many bits
    // cannot be told apart.
    if (forwardBit >= kNoBit || backwardBit >= kNoBit) return 0;
    std::uint32_t forward = 0;
    Modify([&] {
        forward = TakeNode();
        const std::uint32_t backward = TakeNode();
        const std::uint32_t block = StoreRecord(record, forward, backward);
        // Nodes and block point at each other before Insert links them in, so a walk doesn't reach
        // a node without a record.
        SetNodeRecord(forward, block);
        SetNodeRecord(backward, block);
        Insert(kForwardTrie, forward, key, forwardBit);
        Insert(kBackwardTrie, backward, key, backwardBit);
        // Kept within the same Modify as the new nodes, because the check at opening compares the
        // two.
        SetHeader32(kRecordCountAt, Header32(kRecordCountAt) + 1);
    });
    return forward;
}

bool TBE_File::ReplaceRecord(TBERecord& record) {
    return Locked(true, [&] {
        RequireSound();
        return ReplaceLocked(record);
    });
}

// The stored record whose forward node `record` carries gets its texts.
bool TBE_File::ReplaceLocked(TBERecord& record) {
    // Kept aside, since AddLocked may put another node into the record. Nodes stay where they are
    // when the area grows, so this offset outlasts the addition.
    const std::uint32_t forward = record.forwardNode;
    const std::uint32_t block = ReadNode(forward).record;
    TBERecord stored;
    ReadRecordAt(block, stored);
    // Node and block have to name each other in both tries before anything is overwritten.
    if (stored.forwardNode != forward || !IsNode(stored.backwardNode) ||
        ReadNode(stored.backwardNode).record != block) {
        ThrowBadFile();
    }
    if (!NormalizeRecord(record)) return false;
    const std::string oldKey = UpperKey(stored.source);
    const std::string newKey = UpperKey(record.source);
    // A source whose key stays the same needs no work on the tries and is handled further down.
    if (oldKey != newKey) {
        // The new record goes in before the old one goes out, so a stopped
        // writer leaves at least one of them.
        std::uint32_t added = 0;
        Modify([&] {
            // If another record already has the new key, its texts are replaced here and the old
            // record still goes, so the archive ends up with one record fewer.
            added = AddLocked(newKey, record);
            if (added != 0) DeleteLocked(forward);
        });
        if (added == 0) return false;
        // Deleting may have moved the new record to the old one's node.
        const SearchResult found = Search(kForwardTrie, newKey);
        if (found.candidate == 0) ThrowBadFile();
        ReadRecordAt(ReadNode(found.candidate).record, record);
        return true;
    }
    Modify([&] {
        // A record that fits stays in its block, which keeps its size. A longer one gets a new
        // block, and both nodes point there before the old block is freed.
        if (NeededBlockSize(record) > ReadBlock(block).size) {
            const std::uint32_t moved = StoreRecord(record, forward, stored.backwardNode);
            SetNodeRecord(forward, moved);
            SetNodeRecord(stored.backwardNode, moved);
            FreeBlock(block);
        } else {
            WriteRecordBlock(block, ReadBlock(block).size, record, forward, stored.backwardNode);
        }
    });
    ReadRecordAt(ReadNode(forward).record, record);
    return true;
}

void TBE_File::DeleteRecord(TBERecord& record) {
    Locked(true, [&] {
        RequireSound();
        DeleteLocked(record.forwardNode);
    });
    // The node offsets are free for other records now, so they are wiped from the caller's copy.
    record.forwardNode = 0;
    record.backwardNode = 0;
}

void TBE_File::DeleteLocked(std::uint32_t forward) {
    const std::uint32_t block = ReadNode(forward).record;
    TBERecord stored;
    ReadRecordAt(block, stored);
    if (stored.forwardNode != forward) ThrowBadFile();
    const std::string key = UpperKey(stored.source);
    Modify([&] {
        // The key was worked out before this, while the record could still be reached. Both
        // unlinkings come before anything is freed.
        const std::uint32_t freeForward = Unlink(kForwardTrie, forward, key);
        // The forward exchange may have changed which block field is whose;
        // the backward node is read again.
        TBERecord again;
        ReadRecordAt(block, again);
        const std::uint32_t freeBackward = Unlink(kBackwardTrie, again.backwardNode, key);
        FreeNode(freeForward);
        FreeNode(freeBackward);
        // Freed after the unlinking, which may still write node offsets into this block.
        FreeBlock(block);
        SetHeader32(kRecordCountAt, Header32(kRecordCountAt) - 1);
    });
}

// Puts the key into index form in place. The record is filled from the candidate even when the
// answer is false, so callers go by the return value.
bool TBE_File::FindExact(std::string& key, TBERecord& record, bool forward) {
    NormalizeKey(key, true);
    if (key.empty()) return false;
    return Locked(false, [&] {
        const SearchResult found = Search(forward ? kForwardTrie : kBackwardTrie, key);
        if (found.candidate == 0) return false;
        ReadRecordAt(ReadNode(found.candidate).record, record);
        // The search leads to some record whenever the trie isn't empty; comparing the keys
        // decides whether it is the right one.
        return UpperKey(record.source) == key;
    });
}

// The record has to carry the forward node of a stored one. At the end of the order it is left
// unchanged.
bool TBE_File::StepToNextRecord(TBERecord& record) {
    return Locked(false, [&] {
        const auto next = StepRecord(ReadNode(record.forwardNode).record, 1);
        if (!next) return false;
        ReadRecordAt(*next, record);
        return true;
    });
}

bool TBE_File::StepToPreviousRecord(TBERecord& record) {
    return Locked(false, [&] {
        const auto previous = StepRecord(ReadNode(record.forwardNode).record, 0);
        if (!previous) return false;
        ReadRecordAt(*previous, record);
        return true;
    });
}

std::uint32_t TBE_File::GetRecordCount() {
    return Locked(false, [&] { return Header32(kRecordCountAt); });
}

// ---------------------------------------------------------------------------
// Recovery

bool TBE_File::Recover(int mode) {
    // Read under the lock, so a file that another process has rebuilt or converted meanwhile is
    // judged by its new version.
    const std::uint16_t version = Locked(false, [&] { return Header16(kVersionAt); });
    if (version > 3) return Rebuild();
    if (version == 0) ThrowBadFile();
    // For earlier versions the mode decides: 1 refuses, 2 converts at once, and other values make
    // a backup first.
    if (mode == 1) throw TBEOldArchiveFormatErrorException(path_);
    if (mode == 2) return ConvertOldArchive();
    return BackUpAndConvert();
}

// Indexes every readable record block again into a new archive beside this
// one, which replaces it only when complete. Blocks are walked to the end of
// the file (not only up to the old count), so a record that a stopped writer
// put into a reused block cannot hide one stored after it.
bool TBE_File::Rebuild() {
    RequireWritableOrClose();
    const std::string path = path_;
    try {
        const bool replaced = Locked(true, [&] {
            const int token = busyIndicator_->Begin();
            // Ends the busy state on exceptions too.
            struct EndBusy {
                TBE_BusyIndicator* indicator;
                int token;
                ~EndBusy() { indicator->End(token); }
            } endBusy{busyIndicator_, token};
            return ReplaceWithNewArchive([&](TBE_File& rebuilt) { return CopyRecordsTo(rebuilt); });
        });
        if (!replaced) {
            Close();
            return false;
        }
    } catch (const LockAttemptFailed&) {
        // The one failure here that leaves the archive open.
        throw;
    } catch (const FileException&) {
        Close();
        return false;
    } catch (const TBEFileErrorException&) {
        Close();
        return false;
    }
    // The path names the new file now, so it is opened and checked afresh. The result is true if
    // that check finds it sound.
    Close();
    return OpenFile(path, true) == Soundness::Sound;
}

// Builds a new archive in a temporary file beside this one with `fill` and,
// when it says so, puts it in place of this one. Runs under the exclusive
// lock, so no other open reads the old file meanwhile.
template <class Fill>
bool TBE_File::ReplaceWithNewArchive(Fill&& fill) {
    try {
        win32::AtomicFileWriter replacement(path_);
        bool keep = false;
        {
            // Its block ends before Commit, so the new archive is flushed and closed by the time
            // it takes the place of the old.
            TBE_File fresh(busyIndicator_, helper_);
            // OpenFile turns the empty temporary file into an archive without asking the helper.
            fresh.OpenFile(replacement.TemporaryPath().string(), true);
            keep = fill(fresh);
            fresh.Flush();
        }
        // Without this call the original stays in place, as it does when `fill` throws.
        if (keep) replacement.Commit();
        return keep;
    } catch (const win32::FileSystemError& e) {
        errno = e.code().value();
        ThrowFileErrorFromErrno(path_.c_str());
    }
}

// The records of the blocks from the end of the node area to the end of the
// file; the first of two records with one key wins. False when damage stops
// the walk and the helper does not confirm.
bool TBE_File::CopyRecordsTo(TBE_File& rebuilt) {
    const std::uint32_t expected = Header32(kRecordCountAt);
    const std::uint64_t length = length_;
    // A node end outside the file is pulled back into it, and 0 makes the walk start right after
    // the header.
    std::uint64_t at = std::clamp<std::uint64_t>(Header32(kNodeEndAt), kHeaderSize, length);
    std::uint32_t recovered = 0;
    while (at < length) {
        busyIndicator_->Tick();
        std::optional<TBERecord> record;
        std::uint16_t size = 0;
        if (at + 8 <= length) {
            std::uint8_t head[4];
            ReadAt(at, head, sizeof head);
            size = LoadBig16(head);
            const std::uint16_t inUse = LoadBig16(head + 2);
            // Size, bounds and in-use word have to make sense before the size is used to step on;
            // a wrong one would lead into the middle of other data.
            if (size >= kMinBlockSize && at + size <= length && inUse <= 1) {
                if (inUse == 0) {
                    at += size;
                    continue;
                }
                std::vector<std::uint8_t> bytes(size);
                ReadAt(at, bytes.data(), bytes.size());
                record = ParseRecordBlock(bytes);
            }
        }
        if (!record) {
            const std::string got = std::to_string(recovered);
            const std::string wanted = std::to_string(expected);
            // The walk can't find the next block from here. The helper sees the count so far and
            // the expected one, and the answer 1 keeps what was copied.
            return helper_->Confirm(TBEFile_Helper::kDamagedArchiveMessage, got.c_str(),
                                    wanted.c_str(), nullptr, nullptr) == 1;
        }
        std::string key = record->source;
        TBERecord known;
        // AddRecord alone would replace the texts of a record it knows, so the lookup in front is
        // what lets the first one win.
        if (!rebuilt.FindExact(key, known, true) && rebuilt.AddRecord(key, *record)) ++recovered;
        at += size;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Conversion of the previous format

bool TBE_File::ConvertOldArchive() {
    RequireWritableOrClose();
    const std::string path = path_;
    bool complete = false;
    const bool replaced = Locked(true, [&] {
        return ReplaceWithNewArchive([&](TBE_File& converted) {
            complete = CopyOldRecordsTo(converted);
            // The converted archive is put in place even when the walk stopped early. That shows
            // in the return value, where false can also mean a conversion with records left out.
            return true;
        });
    });
    Close();
    return replaced && OpenFile(path, true) == Soundness::Sound && complete;
}

// Reads the records of a version 1-3 archive into a new archive at `target`;
// false when the walk stopped at a damaged block.
bool TBE_File::CopyOldRecordsTo(TBE_File& converted) {
    const std::uint64_t length = length_;
    std::set<std::uint32_t> deleted;
    for (std::uint32_t at = Header32(kOldDeletedHeadAt); at != 0;) {
        // A link seen before would lead round in a circle. The chain is dropped at that point, and
        // the blocks found so far still count as deleted.
        if (std::uint64_t{at} + 8 > length || !deleted.insert(at).second) break;
        std::uint8_t link[4];
        ReadAt(at + 4, link, sizeof link);
        at = LoadBig32(link);
    }
    constexpr std::uint32_t kOldFirstTextAt = 20;
    std::uint64_t at = Header32(kOldFirstBlockAt);
    while (at < length) {
        if (at + kOldFirstTextAt > length) return false;
        std::uint8_t head[kOldFirstTextAt];
        ReadAt(at, head, sizeof head);
        const std::uint16_t size = LoadBig16(head);
        if (size < kOldFirstTextAt || at + size > length) return false;
        if (LoadBig16(head + 2) != 0 && !deleted.count(static_cast<std::uint32_t>(at))) {
            std::vector<std::uint8_t> bytes(size);
            ReadAt(at, bytes.data(), bytes.size());
            TBERecord record;
            std::string* texts[4] = {&record.source, &record.targets[0], &record.targets[1],
                                     &record.targets[2]};
            // Just the distances from the first position are used: 16, 22, 26 and 27 become the
            // offsets 20, 26, 30 and 31 in the block.
            const std::uint16_t base = LoadBig16(head + 12);
            for (int k = 0; k < 4; ++k) {
                const std::uint16_t position = LoadBig16(head + 12 + 2 * k);
                const std::uint32_t offset = kOldFirstTextAt + (position - base);
                // A position before the first gives a wrapped offset, which the first test
                // refuses.
                if (position < base || offset >= size) return false;
                const auto begin = bytes.begin() + offset;
                const auto nul = std::find(begin, bytes.end(), std::uint8_t{0});
                if (nul == bytes.end()) return false;
                texts[k]->assign(begin, nul);
            }
            std::string key = record.source;
            // The answer is ignored, so records that the new format refuses are left out. Of two
            // with the same key the later one's texts stay, unlike in a rebuild.
            converted.AddRecord(key, record);
        }
        at += size;
    }
    return true;
}

bool TBE_File::BackUpAndConvert() {
    RequireWritableOrClose();
    const std::string backup = SiblingWithSuffix(path_, "35.tma");
    // The shared lock keeps writers out while the bytes are read, so the copy shows one state of
    // the archive.
    Locked(false, [&] {
        std::vector<std::uint8_t> bytes(length_);
        ReadAt(0, bytes.data(), bytes.size());
        // An earlier backup of this name is overwritten. The file can be read and written by its
        // owner alone.
        const int fd = ::open(backup.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) ThrowFileErrorFromErrno(backup.c_str());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put =
                win32::file_calls::Write(fd, bytes.data() + done, bytes.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                // Saved before the close, which may change errno. A write that takes no bytes is
                // reported as a full disk.
                const int error = put < 0 ? errno : ENOSPC;
                ::close(fd);
                throw FileException(backup.c_str(), error);
            }
            done += static_cast<std::size_t>(put);
        }
        // The conversion begins once the backup is on disk and closed; a failure here throws while
        // the old archive is still untouched.
        const bool synced = win32::file_calls::Sync(fd) == 0;
        if (::close(fd) != 0 || !synced) ThrowFileErrorFromErrno(backup.c_str());
    });
    return ConvertOldArchive();
}

// Called ahead of the recovery steps that write, so a read-only archive is closed and refused
// before a backup or a new file is made.
void TBE_File::RequireWritableOrClose() {
    if (!IsOpen()) throw TBEFileNotOpenErrorException(path_);
    if (writable_) return;
    const std::string path = path_;
    Close();
    throw FileAccessDenied(path.c_str());
}

// ---------------------------------------------------------------------------
// Similar sentences in one archive

bool TBE_File::FindSimilar(std::string sentence, TBERecordArray& results,
                           std::set<std::uint32_t>& visited, int minimumSimilarity, bool forward,
                           TMASearch& search) {
    NormalizeKey(sentence, true);
    if (sentence.empty()) return false;
    return Locked(false, [&] {
        const SearchResult found = Search(forward ? kForwardTrie : kBackwardTrie, sentence);
        if (found.candidate == 0) return false;
        const std::uint32_t candidateBlock = ReadNode(found.candidate).record;
        // Built once, as the same sentence is compared with many records.
        const SimilarityProbe probe(sentence);
        // A record and its key, which the step to its neighbour searches for.
        struct Place {
            std::uint32_t block;
            std::string key;
        };
        // Scores a record not scored yet; the similar one is put into results.
        const auto examine = [&](std::uint32_t block, std::string* key) {
            TBERecord record;
            ReadRecordAt(block, record);
            *key = UpperKey(record.source);
            // Records scored before, in this call or an earlier one sharing the set, count as
            // misses. The key is already filled in by then, because the next step starts from it.
            if (!visited.insert(record.forwardNode).second) return false;
            if (!probe.MatchesNormalized(*key, minimumSimilarity, search)) return false;
            const bool known = std::any_of(results.begin(), results.end(), [&](const auto& r) {
                return r.forwardNode == record.forwardNode;
            });
            if (!known) {
                // A record that the search calls its best goes to the front, the others to the
                // back.
                results.insert(search.LastWasBest() ? results.begin() : results.end(), record);
            }
            return true;
        };
        // The d-th neighbours on both sides, nearest first, previous before next.
        const auto aroundUntil = [&](const Place& start, int distance, bool stopAtHit) {
            std::optional<Place> sides[2] = {start, start};  // previous, next
            bool hit = false;
            for (int d = 1; d <= distance; ++d) {
                for (int towards : {0, 1}) {
                    auto& side = sides[towards];
                    if (!side) continue;
                    // Neighbours are those of the forward trie, even when the candidate came from
                    // the backward one.
                    const auto block = StepRecord(side->block, side->key, towards);
                    if (!block) {
                        // This side has run out of records; the other goes on alone.
                        side.reset();
                        continue;
                    }
                    side->block = *block;
                    if (examine(*block, &side->key)) {
                        if (stopAtHit) return true;
                        hit = true;
                    }
                }
            }
            return hit;
        };
        Place start{candidateBlock, {}};
        // Tries the candidate, then up to 9 neighbours on either side, and stops at the first hit:
        // 1 + 18 = 19 records at most.
        const bool hit = examine(start.block, &start.key) || aroundUntil(start, 9, true);
        if (!hit) return false;
        const TBERecord last = results.back();
        Place around{ReadNode(last.forwardNode).record, UpperKey(last.source)};
        // The second round gathers instead of stopping: up to 10 neighbours on either side are
        // looked at, and those visited before are stepped over without a new score.
        aroundUntil(around, 10, false);
        return true;
    });
}

}  // namespace ej
