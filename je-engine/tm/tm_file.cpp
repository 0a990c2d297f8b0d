/*
 * Does positioned reads and writes on a file descriptor and builds crash recovery on top of them.
 * Changes to a pending file collect in memory pages, AppendPatches turns those pages into patches,
 * and Commit stores the patches in one checksummed journal before copying them into the target
 * files. Recover replays that journal through the same WriteAt. The scheme rests on the order
 * journal, sync, files, sync, remove. A patch finds its file by position, so Commit and Recover
 * must be given the files in the same order.
 */
#include "je-engine/tm/tm_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "je-engine/tm/tm_status.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/paths.h"

namespace je {

// A failed conversion becomes an empty string, which no file can have as its path: the TmFile
// constructor tests for it, and access() simply fails on it in Exists.
std::string tm_system_path(const std::string& path) {
    try {
        return win32::SystemPath(path);
    } catch (const std::exception&) {
        return {};
    }
}

// The caller picks the status, so the same failed open can be reported as a read or a write error.
// Create empties a file that already exists.
TmFile::TmFile(const std::string& path, Mode mode, int openStatus) {
    const std::string system = tm_system_path(path);
    if (system.empty()) throw TmFailure(openStatus);
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
            break;
        case Mode::ReadWrite:
            flags |= O_RDWR;
            break;
        case Mode::Create:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
    }
    fd_ = ::open(system.c_str(), flags, 0644);
    if (fd_ < 0) throw TmFailure(openStatus);
}

TmFile::~TmFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with descriptor -1, so its destructor does not close the descriptor that now
// belongs to this object.
TmFile::TmFile(TmFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), observer_(std::move(other.observer_)) {}

TmFile& TmFile::operator=(TmFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        observer_ = std::move(other.observer_);
    }
    return *this;
}

std::uint64_t TmFile::size() const {
    struct stat status {};
    if (fstat(fd_, &status) != 0) throw TmFailure(kTmSeekFailed);
    return static_cast<std::uint64_t>(status.st_size);
}

// pread may deliver less than asked, so the loop goes on until the request is filled or a read
// returns 0 at the end of the file. For a 100-byte file, offset 90 and size 20 give 10 bytes, then
// 0, and the result is 10. An interrupted call is repeated.
std::size_t TmFile::ReadSomeAt(std::uint64_t offset, void* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd_, static_cast<char*>(data) + done, size - done,
                              static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw TmFailure(kTmReadFailed);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void TmFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    if (ReadSomeAt(offset, data, size) != size) throw TmFailure(kTmReadFailed);
}

void TmFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    // Runs once per call, before the first byte, however many system writes the loop then needs.
    if (observer_) observer_();
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = win32::file_calls::WriteAt(fd_, static_cast<const char*>(data) + done,
                                                 size - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, because a write without progress would keep this loop
        // running forever.
        if (put <= 0) throw TmFailure(kTmWriteFailed);
        done += static_cast<std::size_t>(put);
    }
}

void TmFile::Sync() {
    if (win32::file_calls::SyncData(fd_) != 0) throw TmFailure(kTmWriteFailed);
}

// Journal: "TMJ1", u32 patch count, then per patch u64 offset (the file's
// number in its top byte), u32 length and the bytes, then a u32 checksum of
// everything before it.
namespace {

constexpr char kJournalMagic[4] = {'T', 'M', 'J', '1'};
constexpr int kFileShift = 56;
// File number and offset share 64 bits: file 1 at offset 0x1000 is stored as 0x0100000000001000.
// Offsets must stay below 2^56 and file numbers within 0 to 255, or the two would overlap.
constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kFileShift) - 1;

// 32-bit FNV-1a, wrapping modulo 2^32. A change here makes journals already on disk count as
// incomplete, so their patches would be dropped.
std::uint32_t checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// On false, patches may already hold some entries, so the caller must look at the result before
// applying them. One patch of 5 bytes makes an image of 4 + 4 + 12 + 5 + 4 = 29 bytes: body is 25,
// and pos goes 8, 20, 25.
bool parse_journal(const std::vector<unsigned char>& image, std::vector<IndexPatch>& patches) {
    if (image.size() < 12 || !std::equal(kJournalMagic, kJournalMagic + 4, image.begin()))
        return false;
    const std::size_t body = image.size() - 4;
    if (checksum(image.data(), body) != byte_order::LoadLittle32(image.data() + body)) return false;
    std::uint64_t count = byte_order::LoadLittle32(image.data() + 4);
    std::size_t pos = 8;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (body - pos < 12) return false;
        const std::uint64_t where = byte_order::LoadLittle64(image.data() + pos);
        IndexPatch patch{where & kOffsetMask, {}, static_cast<int>(where >> kFileShift)};
        std::uint64_t length = byte_order::LoadLittle32(image.data() + pos + 8);
        pos += 12;
        // pos never passes body, so the subtraction cannot wrap, whereas pos + length is not
        // formed until the length is known to fit.
        if (body - pos < length) return false;
        patch.bytes.assign(image.begin() + pos, image.begin() + pos + length);
        pos += length;
        patches.push_back(std::move(patch));
    }
    return pos == body;
}

}  // namespace

// If a write into the files throws, the journal stays behind and Recover can finish the change.
void IndexJournal::Commit(const std::vector<TmFile*>& files, const std::vector<IndexPatch>& patches,
                          const std::function<void()>& observer) const {
    std::vector<unsigned char> image(kJournalMagic, kJournalMagic + 4);
    byte_order::AppendLittle(image, static_cast<std::uint32_t>(patches.size()));
    for (const IndexPatch& patch : patches) {
        byte_order::AppendLittle(
            image, patch.offset | (static_cast<std::uint64_t>(patch.file) << kFileShift));
        byte_order::AppendLittle(image, static_cast<std::uint32_t>(patch.bytes.size()));
        image.insert(image.end(), patch.bytes.begin(), patch.bytes.end());
    }
    byte_order::AppendLittle(image, checksum(image.data(), image.size()));
    {
        TmFile journal(path_, TmFile::Mode::Create, kTmWriteFailed);
        journal.SetWriteObserver(observer);
        journal.WriteAt(0, image.data(), image.size());
        // The journal must be synced before the first target file changes; otherwise a crash could
        // leave a half-changed file with no complete journal to repair it.
        journal.Sync();
    }
    for (const IndexPatch& patch : patches)
        files.at(patch.file)->WriteAt(patch.offset, patch.bytes.data(), patch.bytes.size());
    // The files are synced before the journal goes, since until then it is the copy that can
    // restore them.
    for (TmFile* file : files) file->Sync();
    if (observer) observer();
    Discard();
}

bool IndexJournal::Exists() const { return ::access(tm_system_path(path_).c_str(), F_OK) == 0; }

void IndexJournal::Discard() const { std::remove(tm_system_path(path_).c_str()); }

// Replaying is repeatable: patches hold absolute offsets and final bytes, so a recovery that is
// itself cut short can be run again. It must not overlap a Commit on the same path, because a
// half-written journal is removed.
bool IndexJournal::Recover(const std::vector<TmFile*>& writableFiles) const {
    std::vector<unsigned char> image;
    try {
        TmFile journal(path_, TmFile::Mode::Read, kTmReadFailed);
        image.resize(journal.size());
        journal.ReadAt(0, image.data(), image.size());
    } catch (const TmFailure&) {
        return false;  // no journal
    }
    if (writableFiles.empty()) return false;  // a read-only opener leaves it to a writer
    std::vector<IndexPatch> patches;
    bool complete = parse_journal(image, patches);
    // File numbers are checked before the first write, so one bad number rejects the whole journal
    // instead of leaving part of it applied.
    for (const IndexPatch& patch : patches)
        if (patch.file < 0 || patch.file >= static_cast<int>(writableFiles.size()))
            complete = false;
    if (complete) {
        for (const IndexPatch& patch : patches)
            writableFiles[patch.file]->WriteAt(patch.offset, patch.bytes.data(),
                                               patch.bytes.size());
        for (TmFile* file : writableFiles) file->Sync();
    }
    Discard();
    return complete;
}

std::vector<unsigned char>& TmPendingFile::Page(std::uint64_t number) {
    auto [found, fresh] = pages_.try_emplace(number);
    if (fresh) {
        // Zeros stand in for whatever part of the page lies past the end of the file, where the
        // read comes back short.
        found->second.assign(kPage, 0);
        file_.ReadSomeAt(number * kPage, found->second.data(), kPage);
    }
    return found->second;
}

void TmPendingFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    // Written as a subtraction so that a huge offset plus size cannot wrap round and pass the
    // test.
    if (offset > size_ || size > size_ - offset) throw TmFailure(kTmReadFailed);
    auto* out = static_cast<unsigned char*>(data);
    while (size > 0) {
        // Requests are split at page borders: offset 4090 with size 10 takes 6 bytes from page 0,
        // then 4 from page 1. A page held in memory wins over the file, which does not have the
        // pending bytes yet.
        const std::uint64_t number = offset / kPage, within = offset % kPage;
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, kPage - within));
        if (auto found = pages_.find(number); found != pages_.end()) {
            std::copy_n(found->second.begin() + static_cast<std::ptrdiff_t>(within), chunk, out);
        } else if (file_.ReadSomeAt(offset, out, chunk) != chunk) {
            throw TmFailure(kTmReadFailed);
        }
        offset += chunk;
        out += chunk;
        size -= chunk;
    }
}

void TmPendingFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    const auto* in = static_cast<const unsigned char*>(data);
    size_ = std::max<std::uint64_t>(size_, offset + size);
    while (size > 0) {
        const std::uint64_t number = offset / kPage, within = offset % kPage;
        const std::size_t chunk =
            static_cast<std::size_t>(std::min<std::uint64_t>(size, kPage - within));
        std::copy_n(in, chunk, Page(number).begin() + static_cast<std::ptrdiff_t>(within));
        offset += chunk;
        in += chunk;
        size -= chunk;
    }
}

// Emits whole pages in ascending order, not just the changed bytes, and leaves them pending. With
// size_ 5000, page 1 starts at 4096 and is cut to 904 bytes, so zero padding does not lengthen the
// file.
void TmPendingFile::AppendPatches(int file, std::vector<IndexPatch>& patches) const {
    for (const auto& [number, bytes] : pages_) {
        const std::uint64_t start = number * kPage;
        if (start >= size_) continue;
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPage, size_ - start));
        patches.push_back(
            {start, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)}, file});
    }
}

}  // namespace je
