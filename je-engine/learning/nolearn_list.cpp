/*
 * Keeps a word list in one file that is mapped into memory and shared between processes. Open
 * takes a read hold on openCount_ and keeps it until Close, while content_ is held just for the
 * length of one mapping, lookup, edit or listing. Close uses openCount_ to find out whether
 * another user is left, and cuts the file to its used size when there is none. The free functions
 * work on the single list owned by the corpus store; nolearn_edit and nolearn_list open it for one
 * call when it is closed and otherwise use it as it stands.
 */
#include "je-engine/learning/nolearn_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/learning/corpus_store.h"
#include "platform/win32/atomic_file.h"

namespace je {
namespace {

// A missing list is made whole or not at all, so that no process maps a
// file without its header.
bool create_list_file(const std::string& system) {
    try {
        win32::AtomicFileWriter writer(system);
        writer.Write(nolearn_header_init());
        writer.Commit(win32::AtomicFileWriter::Placement::NewNameOnly);
    } catch (const std::exception&) {
        // The errno left by the failed commit is read here, so nothing that could change it may
        // come in between. A list made by someone else counts as success, because the caller opens
        // the file afresh either way.
        return errno == EEXIST;  // another process made it first
    }
    return true;
}

}  // namespace

// A byte below 0x80 is copied as it is; a byte with the high bit set takes the next byte with it.
// The pair goes through JIS, and 0x80 is added to each half: 8B 40 becomes 35 21 in JIS and B5 A1
// in the result. A high byte at the very end has no partner and is dropped.
std::string sjis_word_to_euc(std::string_view word) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Byte b = static_cast<Byte>(word[i]);
        if ((b & 0x80) == 0 || i + 1 >= word.size()) {
            if ((b & 0x80) == 0) out += static_cast<char>(b);
            continue;
        }
        Byte jis[2];
        sjis_char_to_jis(b, static_cast<Byte>(word[++i]), jis);
        out += static_cast<char>(jis[0] + 0x80);
        out += static_cast<char>(jis[1] + 0x80);
    }
    return out;
}

std::string euc_word_to_sjis(std::string_view word) { return euc_text_to_sjis(word); }

bool NolearnList::Open(int direction, const std::string& directory, OpenMode mode) {
    // An open list stays on the file it has: a second Open returns true without looking at its
    // directory.
    if (IsOpen()) return true;
    (void)direction;  // one file per folder serves its direction
    const std::string path = directory + kNolearnFileName;
    const std::string system = learning_system_path(path);
    if (system.empty()) return false;
    // The openCount_ read hold comes before the file is opened, so that a last user closing at
    // this moment cannot truncate the file between our open and our mapping. The cleanup may close
    // a guard that was never locked, since swmrg_close does nothing without a record.
    if (swmrg_lock(content_, GuardRole::content, path) != 0 ||
        swmrg_lock(openCount_, GuardRole::openCount, path) != 0 ||
        swmrg_wait_to_read(openCount_) != kWaitAcquired) {
        swmrg_close(content_);
        swmrg_close(openCount_);
        return false;
    }
    fd_ = open_learning_file(path);
    // Creation is tried just for a file that does not exist; other open errors, and a missing file
    // in existing mode, fall through to the cleanup below.
    if (!fd_ && errno == ENOENT && mode == OpenMode::create && create_list_file(system))
        fd_ = open_learning_file(path);
    bool mapped = false;
    if (fd_ && swmrg_wait_to_read(content_) == kWaitAcquired) {
        mapped = view_.Map(fd_.get(), kNolearnMappingSize);
        swmrg_done_reading(content_);
    }
    // Closing openCount_ also ends the read hold taken above, so a failed Open does not count as a
    // user of the file.
    if (!mapped) {
        fd_.reset();
        swmrg_close(openCount_);
        swmrg_close(content_);
        return false;
    }
    return true;
}

bool NolearnList::Close(bool flush) {
    if (!IsOpen()) return true;
    NolearnImage image(view_.data(), view_.size());
    bool result = true;
    const bool writing = swmrg_wait_to_write(content_) == kWaitAcquired;
    // Read while the mapping still exists, because the truncation further down needs the value
    // after Unmap. A used size of 0 skips both the flush and the truncation, so the file is not
    // cut to nothing.
    const std::uint32_t used = image.UsedSize();
    if (flush && used != 0 && !view_.Flush(used)) result = false;
    if (!view_.Unmap()) result = false;
    if (writing) swmrg_done_writing(content_);
    // Our own read hold must end first, or the write attempt below would be refused because of it.
    swmrg_done_reading(openCount_);
    // A wait of 0 tries once: it succeeds when no other guard holds openCount_, which means that
    // no other user has the list open. Otherwise the file keeps its full mapped length for them.
    if (swmrg_wait_to_write(openCount_, 0) == kWaitAcquired) {
        if (result && used != 0 && ftruncate(fd_.get(), used) != 0) result = false;
        swmrg_done_writing(openCount_);
    }
    // The descriptor is released from its owner so that the result of close can be checked and it
    // is not closed twice.
    if (::close(fd_.release()) != 0) result = false;
    swmrg_close(content_);
    swmrg_close(openCount_);
    return result;
}

// False means "not blocked", and it is also the answer for a closed list or a lock that was not
// got in time.
bool NolearnList::Blocks(std::string_view word) {
    if (!IsOpen() || swmrg_wait_to_read(content_) != kWaitAcquired) return false;
    const bool blocked = NolearnImage(view_.data(), view_.size()).Blocks(word);
    swmrg_done_reading(content_);
    return blocked;
}

bool NolearnList::Add(std::string_view word) {
    if (!IsOpen()) return false;
    if (swmrg_wait_to_write(content_) != kWaitAcquired) {
        engine_error_set(kErrorLocked);
        return false;
    }
    // False also comes back for a word that is already active, without kErrorLocked being set
    // here.
    const bool added = NolearnImage(view_.data(), view_.size()).Add(word);
    swmrg_done_writing(content_);
    return added;
}

bool NolearnList::Remove(std::string_view word) {
    if (!IsOpen()) return false;
    if (swmrg_wait_to_write(content_) != kWaitAcquired) {
        engine_error_set(kErrorLocked);
        return false;
    }
    // The result does not depend on whether the word was listed: false means a closed list or a
    // lock that was not got.
    NolearnImage(view_.data(), view_.size()).Remove(word);
    swmrg_done_writing(content_);
    return true;
}

bool NolearnList::List(std::vector<NolearnEntry>& entries, std::uint32_t& activeCount) {
    entries.clear();
    activeCount = 0;
    if (!IsOpen() || swmrg_wait_to_read(content_) != kWaitAcquired) return false;
    NolearnImage image(view_.data(), view_.size());
    activeCount = image.ActiveCount();
    image.WalkAll([&](const NolearnRecordView& record) {
        entries.push_back({euc_word_to_sjis(record.word), record.active ? 1 : 0});
        return true;
    });
    swmrg_done_reading(content_);
    return true;
}

NolearnList& nolearn_list() { return corpus_store().Nolearn(); }

bool nolearn_open(int direction, const std::string& directory) {
    return nolearn_list().Open(direction, directory, NolearnList::OpenMode::create);
}

bool nolearn_contains(std::string_view word) {
    // The list can be open without the lookup store, for example inside nolearn_edit, so the store
    // is asked first.
    if (!corpus_store().LookupOpen()) return false;
    return nolearn_list().Blocks(word);
}

bool nolearn_add(std::string_view word) { return nolearn_list().Add(word); }
bool nolearn_remove(std::string_view word) { return nolearn_list().Remove(word); }
bool nolearn_close(bool flush) { return nolearn_list().Close(flush); }

int nolearn_edit(int direction, const std::string& directory, std::string_view word, int kind) {
    NolearnList& list = nolearn_list();
    // Remembers whether this call owns the opening. When the store already has the list open, the
    // directory is not used and the list stays open afterwards.
    const bool opened = !list.IsOpen();
    if (opened && !list.Open(direction, directory, NolearnList::OpenMode::create)) return 1;
    bool done = true;
    if (kind == 2) done = list.Add(sjis_word_to_euc(word));
    if (kind == 3) done = list.Remove(sjis_word_to_euc(word));
    // A list this call opened is closed again, whatever the edit gave.
    if (opened && !list.Close(true)) return 1;
    return done ? 0 : 1;
}

int nolearn_list(int direction, const std::string& directory, std::uint32_t& activeCount,
                 std::vector<NolearnEntry>& entries) {
    activeCount = 0;
    entries.clear();
    NolearnList& list = nolearn_list();
    const bool opened = !list.IsOpen();
    if (opened) {
        const std::string system = learning_system_path(directory + kNolearnFileName);
        if (system.empty()) return 1;
        // Tells a missing file, which is an empty listing and returns 0, from a path that cannot
        // be reached, which returns 1. Opening in existing mode then keeps a listing from making
        // the file.
        if (::access(system.c_str(), F_OK) != 0) return errno == ENOENT ? 0 : 1;
        if (!list.Open(direction, directory, NolearnList::OpenMode::existing)) return 1;
    }
    const bool listed = list.List(entries, activeCount);
    if (opened && !list.Close(false)) return 1;
    return listed ? 0 : 1;
}

}  // namespace je
