// The corpus store: the process's handle on one corpus database, opened for
// lookup (translation) or for learning, with its rollback copy. The database
// is mapped once at its full 64 MiB and searched in place; lookups take no
// lock, changes take the content guard's writer side.
//
// Rollback: a learning open writes a copy of the used part (.sav) before it
// changes anything, and the last user's clean close deletes it. A .sav found
// by a sole user at open means the previous use did not end cleanly, and the
// database is copied back from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "je-engine/learning/learning_files.h"
#include "je-engine/learning/nolearn_list.h"
#include "je-engine/learning/shared_file_view.h"
#include "je-engine/learning/swmr_guard.h"

namespace je {

constexpr const char* kNoCorpus = "_Null_";

class CorpusStore {
  public:
    CorpusStore() = default;
    CorpusStore(const CorpusStore&) = delete;
    CorpusStore& operator=(const CorpusStore&) = delete;
    ~CorpusStore();

    // 0 opened (also: "_Null_" or no database in lookup mode), 1 the files
    // could not be opened, mapped or snapshotted, 2 not a corpus database,
    // -1 "_Null_" in learning mode. The directory ends with a separator.
    int Open(int direction, const std::string& name, const std::string& directory, bool learning);
    // Mode 1 for a store opened for learning (flushes; a pending learning
    // batch is committed first). 0 closed, 1 a step failed.
    int Close(int mode);

    bool Usable() const { return lookupFlag_ && presentFlag_; }
    bool LookupOpen() const { return lookupFlag_; }
    bool Present() const { return presentFlag_; }
    int Direction() const { return direction_; }
    BucketLayout Layout() const { return layout_; }

    std::uint32_t Total();
    std::uint32_t RecordFind(std::string_view key) const;
    double Weight(std::string_view key) const;
    std::int32_t Count(std::string_view key) const;
    void AddStats(std::string_view key, std::int32_t& count, double& weight) const;
    int ChangeTest(std::string& lastName, std::uint32_t& lastStamp);
    int ListEntries(const std::function<void(std::int32_t, std::string_view)>& visit);

    // Learning mode.
    bool RecordInsert(std::string_view key, std::int32_t count, std::int32_t weight);
    bool RecordAddCount(std::string_view key, std::int32_t amount);
    bool RecordAddWeight(std::string_view key, double amount);
    // Bytes still free below the size limit.
    std::uint64_t Room() const;
    bool AddLearningTotal(std::int32_t events);
    bool FlushUsed();
    // Holds the writer side across several changes (nested holds count);
    // false when it could not be had within the lock wait (error 104).
    bool BeginWrite();
    void EndWrite();
    // A read hold over several lookups: waits out a writer of another
    // process, so that a batch is seen whole.
    bool BeginRead();
    void EndRead();

    std::int32_t learningEvents = 0;
    // Run by a learning close before anything else: the learning module's
    // commit of a batch still pending.
    std::function<int()> pendingBatch;

    NolearnList& Nolearn() { return nolearn_; }

  private:
    int OpenFiles();
    bool CreateDatabase(const std::string& system);
    bool WriteSnapshot();
    // 0 restored or nothing to restore, 1 failed; an unusable copy is logged
    // and left out.
    int RestoreSnapshot(bool& usable);
    bool CloseFiles(bool flush);
    void FailOpen();
    void CloseGuards();
    CorpusImage Image() const { return CorpusImage(view_.data(), view_.size()); }

    int direction_ = 1;
    int mode_ = 0;
    BucketLayout layout_ = BucketLayout::plain;
    std::string name_;
    std::string cdbPath_;
    std::string savPath_;
    std::string directory_;
    bool lookupFlag_ = false;
    bool presentFlag_ = false;
    bool savHeld_ = false;
    int writeDepth_ = 0;
    int readDepth_ = 0;
    win32::UniqueFd fd_;
    SharedFileView view_;
    swmrg_guard content_;
    swmrg_guard openCount_;
    swmrg_guard rollback_;
    swmrg_guard rollbackOpenCount_;
    NolearnList nolearn_;
};

// The process's store and the functions of the engine over it.
CorpusStore& corpus_store();
int corpus_open(int direction, const std::string& name, const std::string& directory, int learning);
int corpus_close(int mode);
bool corpus_usable();
std::uint32_t corpus_total();
std::uint32_t corpus_record_find(std::string_view key);
double corpus_weight(std::string_view key);
std::int32_t corpus_count(std::string_view key);
void corpus_add_stats(std::string_view key, std::int32_t& count, double& weight);
int corpus_change_test(std::string& lastName, std::uint32_t& lastStamp);
int corpus_list_entries(const std::function<void(std::int32_t, std::string_view)>& visit);
bool corpus_record_insert(std::string_view key, std::int32_t count, std::int32_t weight);
bool corpus_record_add_count(std::string_view key, std::int32_t amount);
bool corpus_record_add_weight(std::string_view key, double amount);

}  // namespace je
