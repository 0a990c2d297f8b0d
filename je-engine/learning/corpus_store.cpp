/*
 * Keeps one corpus database mapped and serves lookups and changes on it while other processes may
 * use the same files. Open locks four guards, checks the header, maps the file and settles the
 * rollback copy; Close flushes and unmaps before it deletes that copy. Two of the guards serve as
 * open counts: a user holds the reader side while open, and getting the writer side without
 * waiting proves that no one else is left. Changes run between BeginWrite and EndWrite. The free
 * functions at the end work on one shared store.
 */
#include "je-engine/learning/corpus_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/new_user_dic.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/mapping.h"

namespace je {
namespace {

// A result of OpenFiles beside its 0, 1 and 2: lookup mode found no database. Open turns it into
// success with nothing present.
constexpr int kNoFile = 3;

void log_corpus(const std::string& text) {
    if (log_file_open(text.c_str()) != 0) std::fprintf(stderr, "%s\n", text.c_str());
}

bool exists(const std::string& system) { return ::access(system.c_str(), F_OK) == 0; }

}  // namespace

// Closing with the mode of the open lets a learning store still commit its pending batch and
// flush.
CorpusStore::~CorpusStore() {
    if (presentFlag_ || view_) Close(mode_);
}

// FailOpen can come here with only some of the four guards locked. The depths count holds on
// content_, so they start again from zero with it.
void CorpusStore::CloseGuards() {
    swmrg_close(content_);
    swmrg_close(openCount_);
    swmrg_close(rollback_);
    swmrg_close(rollbackOpenCount_);
    writeDepth_ = 0;
    readDepth_ = 0;
}

// Undoes an open that stopped at any step, so each part is released only as far as it was
// acquired.
void CorpusStore::FailOpen() {
    // A sole user cuts back what the mapping grew, as a close would.
    const std::uint32_t used = view_ ? Image().UsedSize() : 0;
    if (used != 0 && fd_ && openCount_.Usable()) {
        // A mapping exists only after OpenFiles took the open count, so there is a reader hold to
        // give up here. It has to go first: the writer side cannot be had while this store is
        // itself a reader.
        swmrg_done_reading(openCount_);
        if (swmrg_wait_to_write(openCount_, 0) == kWaitAcquired) {
            if (ftruncate(fd_.get(), used) != 0)
                log_corpus("corpus " + cdbPath_ + ": not cut back");
            swmrg_done_writing(openCount_);
        }
    }
    view_.Unmap();
    fd_.reset();
    if (nolearn_.IsOpen()) nolearn_.Close(false);
    CloseGuards();
    lookupFlag_ = false;
    presentFlag_ = false;
    savHeld_ = false;
}

// Any database still open is closed first, with the mode it was opened in. The flags stay false
// until the files are ready, so a failed open leaves a store that is not usable.
int CorpusStore::Open(int direction, const std::string& name, const std::string& directory,
                      bool learning) {
    if (presentFlag_ || view_) Close(mode_);
    direction_ = direction;
    // Learning in direction 1 and lookup in direction 0 have direction equal to mode and use the
    // split layout; learning in 0 and lookup in 1 use the plain one. A key is found only through
    // the layout it was inserted with.
    mode_ = learning ? 1 : 0;
    // Learning and lookup of the two directions meet on the same files:
    // direction equal to mode writes and reads the split layout.
    layout_ = direction == mode_ ? BucketLayout::split : BucketLayout::plain;
    name_ = name;
    directory_ = directory;
    cdbPath_.clear();
    savPath_.clear();
    lookupFlag_ = false;
    presentFlag_ = false;
    savHeld_ = false;
    if (name == kNoCorpus) return learning ? -1 : 0;
    // The name comes from a setting or a client: it names a file of the
    // corpus folder and nothing else; on disk it is in the ANSI code page.
    std::string base;
    if (file_name_check(name.c_str()) != 0 || user_file_base_name(name, base) != 0) return 1;
    cdbPath_ = directory + base + ".cdb";
    savPath_ = directory + base + ".sav";
    // The first two guards go by the database path, the other two by the path of the rollback
    // copy, so that processes using the same corpus meet on the same guards.
    if (swmrg_lock(content_, GuardRole::content, cdbPath_) != 0 ||
        swmrg_lock(openCount_, GuardRole::openCount, cdbPath_) != 0 ||
        swmrg_lock(rollback_, GuardRole::rollback, savPath_) != 0 ||
        swmrg_lock(rollbackOpenCount_, GuardRole::rollbackOpenCount, savPath_) != 0) {
        FailOpen();
        return 1;
    }
    const int opened = OpenFiles();
    if (opened == 1 || opened == 2) {
        FailOpen();
        return opened;
    }
    // Set even when there is no file: LookupOpen is then true and Present false, and lookups find
    // no view and return 0.
    lookupFlag_ = !learning;
    learningEvents = 0;
    if (opened == kNoFile) {
        CloseGuards();
        return 0;
    }
    presentFlag_ = true;
    return 0;
}

// True means that a file of this name now exists, not that this store made it. OpenFiles opens it
// by name afterwards, which gives the same result whoever won the race.
bool CorpusStore::CreateDatabase(const std::string& system) {
    try {
        win32::AtomicFileWriter writer(system);
        writer.Write(corpus_header_init(name_));
        writer.Commit(win32::AtomicFileWriter::Placement::NewNameOnly);
    } catch (const std::exception& error) {
        if (errno == EEXIST) return true;  // another learner made it first
        log_corpus("corpus " + cdbPath_ + ": cannot be created: " + error.what());
        return false;
    }
    return true;
}

// Leaves whatever it acquired in place on failure; Open then calls FailOpen. The order matters:
// open counts before the file, header check before the mapping, and the mapping before the
// snapshot, which is copied from it.
int CorpusStore::OpenFiles() {
    const std::string cdb = learning_system_path(cdbPath_);
    if (cdb.empty()) return 1;
    // Both reader holds last until the close. They are what stops another user from truncating the
    // database, rolling it back or deleting its copy meanwhile.
    if (swmrg_wait_to_read(openCount_) != kWaitAcquired ||
        swmrg_wait_to_read(rollbackOpenCount_) != kWaitAcquired)
        return 1;
    fd_ = open_learning_file(cdbPath_);
    if (!fd_) {
        // In lookup mode any failure to open counts as no database; learning creates one only when
        // the file does not exist.
        if (mode_ == 0) return kNoFile;
        if (errno != ENOENT || !CreateDatabase(cdb)) return 1;
        fd_ = open_learning_file(cdbPath_);
        if (!fd_) return 1;
    }
    struct stat info;
    if (fstat(fd_.get(), &info) != 0) return 1;
    // Learning fills an empty file with a header in place. In lookup mode an empty file falls
    // through to the header check, reads 0 bytes and gives 2.
    if (info.st_size == 0 && mode_ == 1) {
        if (!BeginWrite()) return 1;
        const std::string header = corpus_header_init(name_);
        const bool written = win32::file_calls::WriteAt(fd_.get(), header.data(), header.size(),
                                                        0) == static_cast<ssize_t>(header.size());
        EndWrite();
        if (!written) return 1;
    }
    // The header is checked before the mapping grows the file: a file that
    // is no corpus database is left exactly as it was.
    std::string header(kCorpusHeaderSize, '\0');
    if (swmrg_wait_to_read(content_) != kWaitAcquired) return 1;
    const ssize_t got = pread(fd_.get(), header.data(), header.size(), 0);
    swmrg_done_reading(content_);
    // The image is told the full mapping size though the buffer holds just the header, so only
    // header fields may be read through it.
    CorpusImage headerImage(reinterpret_cast<unsigned char*>(header.data()), kCorpusMappingSize);
    if (got != static_cast<ssize_t>(header.size()) || !headerImage.SignatureMatches() ||
        headerImage.Field(0) < kCorpusHeaderSize || headerImage.Field(0) > kCorpusMappingSize) {
        log_corpus("corpus " + cdbPath_ + ": not a corpus database");
        return 2;
    }
    if (swmrg_wait_to_read(content_) != kWaitAcquired) return 1;
    const bool mapped = view_.Map(fd_.get(), kCorpusMappingSize);
    swmrg_done_reading(content_);
    if (!mapped) return 1;
    const std::string sav = learning_system_path(savPath_);
    if (exists(sav)) {
        bool usable = true;
        // A usable copy stays as the rollback copy of this session too. An unusable one is
        // replaced when learning, because no change may be made without a copy to go back to.
        if (RestoreSnapshot(usable) != 0) return 1;
        if (!usable && mode_ == 1 && !WriteSnapshot()) return 1;
    } else if (mode_ == 1 && !WriteSnapshot()) {
        return 1;
    }
    if (mode_ == 0 && !nolearn_.Open(direction_, directory_, NolearnList::OpenMode::create))
        return 1;
    return 0;
}

// Copies the used bytes to memory under the reader side of content_ and writes the file
// afterwards, so other processes' changes do not wait for the disk.
bool CorpusStore::WriteSnapshot() {
    if (swmrg_wait_to_read(content_) != kWaitAcquired) return false;
    const std::uint32_t used = Image().UsedSize();
    const std::string bytes(reinterpret_cast<const char*>(view_.data()), used);
    swmrg_done_reading(content_);
    // The content hold is already released here. RestoreSnapshot takes rollback_ first and
    // content_ second; waiting here with content_ held would reverse that order and could leave
    // two processes waiting for each other.
    if (swmrg_wait_to_write(rollback_) != kWaitAcquired) {
        engine_error_set(kErrorLocked);
        return false;
    }
    bool written = true;
    try {
        win32::AtomicFileWriter writer(learning_system_path(savPath_));
        writer.Write(bytes);
        writer.Commit();
    } catch (const std::exception& error) {
        log_corpus("corpus " + savPath_ + ": rollback copy not written: " + error.what());
        written = false;
    }
    swmrg_done_writing(rollback_);
    savHeld_ = written;
    return written;
}

// Returns 1 only when a guard cannot be had. A damaged or unreadable copy gives 0 with usable
// false, and the open goes on with the database as it is.
int CorpusStore::RestoreSnapshot(bool& usable) {
    usable = false;
    if (swmrg_wait_to_read(rollback_) != kWaitAcquired) return 1;
    std::string why;
    try {
        const win32::MappedFile snapshot(learning_system_path(savPath_));
        const auto* bytes = reinterpret_cast<const unsigned char*>(snapshot.data());
        // The cast only meets the image's parameter type; nothing is written through this image.
        CorpusImage image(const_cast<unsigned char*>(bytes), snapshot.size());
        const std::uint32_t used = image.UsedSize();
        if (!image.SignatureMatches() || used == 0 || used > kCorpusMappingSize) {
            why = "unusable";
        } else {
            usable = true;
            // This store's own reader hold would block the writer side, so it is given up for the
            // attempt and taken again below.
            swmrg_done_reading(rollbackOpenCount_);
            // Only a sole user may roll the database back.
            if (swmrg_wait_to_write(rollbackOpenCount_, 0) == kWaitAcquired) {
                // Equal bytes need no write hold and no log entry. The copied range starts at the
                // header, so the header's fields go back together with the records.
                if (std::memcmp(view_.data(), bytes, used) != 0) {
                    if (BeginWrite()) {
                        std::memcpy(view_.data(), bytes, used);
                        EndWrite();
                        log_corpus("corpus " + cdbPath_ + ": rolled back to " + savPath_);
                    }
                }
                swmrg_done_writing(rollbackOpenCount_);
            }
            // Without this hold the store would no longer count as a user, and another process
            // could delete or restore the copy under it; the open fails instead.
            if (swmrg_wait_to_read(rollbackOpenCount_) != kWaitAcquired) {
                swmrg_done_reading(rollback_);
                return 1;
            }
        }
    } catch (const std::exception& error) {
        why = error.what();
    }
    swmrg_done_reading(rollback_);
    if (!usable) log_corpus("corpus " + savPath_ + ": rollback copy left out: " + why);
    // Set for an unusable copy as well, so that the close flushes the database and then tries to
    // delete the copy.
    savHeld_ = true;
    return 0;
}

// Carries on after a failed step so that the holds and the descriptor are still released; the
// failure is kept in result, which also decides whether the file is cut and the copy deleted.
bool CorpusStore::CloseFiles(bool flush) {
    bool result = true;
    // Read now because the image is gone after Unmap, while the truncation below still needs the
    // size.
    const std::uint32_t used = Image().UsedSize();
    if (mode_ == 0 && nolearn_.IsOpen() && !nolearn_.Close(true)) result = false;
    const bool writing = BeginWrite();
    // A rollback copy is deleted only after what it guards is on disk.
    if ((flush || savHeld_) && (used == 0 || !view_.Flush(used))) result = false;
    if (!view_.Unmap()) result = false;
    if (writing) EndWrite();
    // Only the last user may cut the file: another process touching a mapped page beyond the new
    // end would be killed by a bus error. With 40224 bytes used, the file shrinks from the mapping
    // size to 40224.
    swmrg_done_reading(openCount_);
    if (swmrg_wait_to_write(openCount_, 0) == kWaitAcquired) {
        if (result && used != 0 && ftruncate(fd_.get(), used) != 0) result = false;
        swmrg_done_writing(openCount_);
    }
    // Closed by hand rather than by fd_ so that an error from close is counted.
    if (::close(fd_.release()) != 0) result = false;
    const std::string sav = learning_system_path(savPath_);
    if (!savHeld_ && !exists(sav)) return result;
    swmrg_done_reading(rollbackOpenCount_);
    if (swmrg_wait_to_write(rollbackOpenCount_, 0) == kWaitAcquired) {
        // After a failed flush, unmap or truncation the copy stays, and a later sole user can roll
        // back from it. A copy that is already gone is no failure.
        if (result && ::unlink(sav.c_str()) != 0 && errno != ENOENT) result = false;
        swmrg_done_writing(rollbackOpenCount_);
    }
    return result;
}

// The caller's mode, not mode_, decides on the commit and the flush. Closing a store that has
// nothing open returns 0.
int CorpusStore::Close(int mode) {
    bool result = true;
    // The batch is committed while the database is still mapped and its guards are held; a failure
    // is reported, but the close goes on.
    if (mode == 1 && pendingBatch && presentFlag_ && pendingBatch() != 0) result = false;
    if (name_ != kNoCorpus && presentFlag_ && !CloseFiles(mode == 1)) result = false;
    CloseGuards();
    view_.Unmap();
    fd_.reset();
    lookupFlag_ = false;
    presentFlag_ = false;
    savHeld_ = false;
    return result ? 0 : 1;
}

// Only the outermost hold takes the guard: a nested call raises the depth from 1 to 2, its
// EndWrite lowers it to 1, and the guard is released when the depth reaches 0. A refusal because
// of a read hold sets no error code.
bool CorpusStore::BeginWrite() {
    if (readDepth_ > 0) return false;  // holds do not nest across kinds
    if (writeDepth_++ > 0) return true;
    if (swmrg_wait_to_write(content_) == kWaitAcquired) return true;
    --writeDepth_;
    engine_error_set(kErrorLocked);
    return false;
}

void CorpusStore::EndWrite() {
    if (writeDepth_ > 0 && --writeDepth_ == 0) swmrg_done_writing(content_);
}

// Refused under a write hold, where the store would wait for itself. Unlike write holds, each
// nested read hold takes the guard again, so EndRead releases it once per call.
bool CorpusStore::BeginRead() {
    if (writeDepth_ > 0 || !content_.Usable()) return false;
    if (swmrg_wait_to_read(content_) != kWaitAcquired) return false;
    ++readDepth_;
    return true;
}

void CorpusStore::EndRead() {
    if (readDepth_ == 0) return;
    --readDepth_;
    swmrg_done_reading(content_);
}

// Gives 0 in learning mode too, as lookupFlag_ is false there. The guard pass is skipped under the
// store's own write hold, which already keeps other writers out.
std::uint32_t CorpusStore::Total() {
    if (!lookupFlag_ || !view_) return 0;
    if (writeDepth_ == 0) swmrg_pass_reader(content_);
    return Image().Field(kLearningTotalOffset);
}

// Returns the record's offset, with 0 for not found. It tests the view and not lookupFlag_, so the
// learning changes below can use it as well.
std::uint32_t CorpusStore::RecordFind(std::string_view key) const {
    return view_ ? Image().Find(key, layout_) : 0;
}

// A missing key and a store not open for lookup both give 0; callers cannot tell them apart.
double CorpusStore::Weight(std::string_view key) const {
    if (!lookupFlag_) return 0;
    CorpusRecordView record;
    const std::uint32_t offset = RecordFind(key);
    return offset && Image().RecordAt(offset, record) ? record.weight : 0.0;
}

std::int32_t CorpusStore::Count(std::string_view key) const {
    if (!lookupFlag_) return 0;
    CorpusRecordView record;
    const std::uint32_t offset = RecordFind(key);
    return offset && Image().RecordAt(offset, record) ? record.count : 0;
}

// Adds to the caller's running sums with a single search for both figures: a count of 3 and a
// record count of 1 give 4. A missing key leaves both sums as they were.
void CorpusStore::AddStats(std::string_view key, std::int32_t& count, double& weight) const {
    if (!lookupFlag_) return;
    CorpusRecordView record;
    const std::uint32_t offset = RecordFind(key);
    if (!offset || !Image().RecordAt(offset, record)) return;
    count += record.count;
    weight += record.weight;
}

// Returns 1 when the name or stamp differs from what the caller last saw, and updates both.
// Without a database it returns 1 on every call, not just the first.
int CorpusStore::ChangeTest(std::string& lastName, std::uint32_t& lastStamp) {
    if (!view_ || !presentFlag_) {
        lastName = kNoCorpus;
        lastStamp = 0;
        return 1;
    }
    if (writeDepth_ == 0) swmrg_pass_reader(content_);
    const CorpusImage image = Image();
    const std::string name = image.Name();
    const std::uint32_t stamp = image.Field(kKatakanaStampOffset);
    if (name == lastName && stamp == lastStamp) return 0;
    lastName = name;
    lastStamp = stamp;
    return 1;
}

// Visits only the buckets from kCorpusOrdinaryBuckets upwards; the ordinary ones are left out.
int CorpusStore::ListEntries(const std::function<void(std::int32_t, std::string_view)>& visit) {
    if (!view_ || !presentFlag_) return 1;
    // This hold is not counted in readDepth_, so BeginWrite would not refuse but wait on it: visit
    // must not change the store.
    const bool reading = writeDepth_ == 0 && swmrg_wait_to_read(content_) == kWaitAcquired;
    const CorpusImage image = Image();
    for (std::uint32_t bucket = kCorpusOrdinaryBuckets; bucket < kCorpusBuckets; ++bucket) {
        image.WalkBucket(bucket, [&](const CorpusRecordView& record) {
            visit(record.count, record.key);
            return true;
        });
    }
    if (reading) swmrg_done_reading(content_);
    return 0;
}

bool CorpusStore::RecordInsert(std::string_view key, std::int32_t count, std::int32_t weight) {
    if (!view_ || !BeginWrite()) return false;
    // The weight is stored as a float, which holds whole numbers exactly up to 16777216; 16777217
    // is rounded.
    const bool inserted = Image().Insert(key, count, static_cast<float>(weight), layout_);
    EndWrite();
    return inserted;
}

bool CorpusStore::RecordAddCount(std::string_view key, std::int32_t amount) {
    // Without a mapping RecordFind gives 0, so this test covers a closed store too. The count
    // itself is read under the write hold, so that an addition by another process is not lost.
    const std::uint32_t offset = RecordFind(key);
    if (offset == 0 || !BeginWrite()) return false;
    CorpusImage image = Image();
    CorpusRecordView record;
    const bool found = image.RecordAt(offset, record);
    if (found) {
        // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 wraps to
        // -2147483648. A negative amount subtracts.
        image.SetCount(offset, static_cast<std::int32_t>(static_cast<std::uint32_t>(record.count) +
                                                         static_cast<std::uint32_t>(amount)));
        // The stamp is what ChangeTest compares; a count changed in another bucket does not
        // advance it here.
        if (corpus_bucket_is_katakana(corpus_hash(key, layout_))) image.AdvanceKatakanaStamp();
    }
    EndWrite();
    return found;
}

bool CorpusStore::RecordAddWeight(std::string_view key, double amount) {
    const std::uint32_t offset = RecordFind(key);
    if (offset == 0 || !BeginWrite()) return false;
    CorpusImage image = Image();
    CorpusRecordView record;
    const bool found = image.RecordAt(offset, record);
    // The sum is rounded to float once, when it is stored. No stamp is advanced, so ChangeTest
    // does not notice a change of weight.
    if (found) image.SetWeight(offset, static_cast<float>(record.weight + amount));
    EndWrite();
    return found;
}

// With no mapping, or a used size of 0, there is no room. With 40224 of the 67108864 bytes used,
// 67068640 are left.
std::uint64_t CorpusStore::Room() const {
    const std::uint32_t used = view_ ? Image().UsedSize() : kCorpusMappingSize;
    return used == 0 ? 0 : kCorpusMappingSize - used;
}

bool CorpusStore::AddLearningTotal(std::int32_t events) {
    if (!view_ || !BeginWrite()) return false;
    // Unsigned addition lets a negative number of events lower the total: 5 and -2 give 3.
    Image().SetField(kLearningTotalOffset,
                     Image().Field(kLearningTotalOffset) + static_cast<std::uint32_t>(events));
    EndWrite();
    return true;
}

// The write hold keeps other processes from changing the used part while it is written out.
bool CorpusStore::FlushUsed() {
    if (!view_ || !BeginWrite()) return false;
    const bool flushed = view_.Flush(Image().UsedSize());
    EndWrite();
    return flushed;
}

// Constructed at the first call; its destructor closes whatever is still open at process exit.
CorpusStore& corpus_store() {
    static CorpusStore store;
    return store;
}

// CorpusSelection works on this same store by default, so an open here replaces the corpus it
// selected without changing the name it remembers.
int corpus_open(int direction, const std::string& name, const std::string& directory,
                int learning) {
    return corpus_store().Open(direction, name, directory, learning != 0);
}
int corpus_close(int mode) { return corpus_store().Close(mode); }
bool corpus_usable() { return corpus_store().Usable(); }
std::uint32_t corpus_total() { return corpus_store().Total(); }
std::uint32_t corpus_record_find(std::string_view key) { return corpus_store().RecordFind(key); }
double corpus_weight(std::string_view key) { return corpus_store().Weight(key); }
std::int32_t corpus_count(std::string_view key) { return corpus_store().Count(key); }
void corpus_add_stats(std::string_view key, std::int32_t& count, double& weight) {
    corpus_store().AddStats(key, count, weight);
}
int corpus_change_test(std::string& lastName, std::uint32_t& lastStamp) {
    return corpus_store().ChangeTest(lastName, lastStamp);
}
int corpus_list_entries(const std::function<void(std::int32_t, std::string_view)>& visit) {
    return corpus_store().ListEntries(visit);
}
// This and the two functions below return false when no database is mapped or the write hold is
// refused.
bool corpus_record_insert(std::string_view key, std::int32_t count, std::int32_t weight) {
    return corpus_store().RecordInsert(key, count, weight);
}
bool corpus_record_add_count(std::string_view key, std::int32_t amount) {
    return corpus_store().RecordAddCount(key, amount);
}
bool corpus_record_add_weight(std::string_view key, double amount) {
    return corpus_store().RecordAddWeight(key, amount);
}

}  // namespace je
