// The maintenance of one co-occurrence dictionary file: created when it does
// not exist, rules added with their pair records, deleted, looked up and
// written out as text. Every change is made on a copy and saved whole (a new
// file renamed over the old one) under the dictionary's write lock, so a
// writer that dies leaves the rules of before or after, and other processes
// see whole changes.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_access.h"

namespace je {

class CooccurrenceMaintenance {
  public:
    static constexpr int kLockFailed = 1;
    static constexpr int kOutOfMemory = 101;
    static constexpr int kFileFailed = 1200;  // cannot be opened, created or saved
    static constexpr int kDuplicate = 1202;
    static constexpr int kNoSuchRule = 1203;
    // A rule that does not fit the format's limits, cannot be cut into its
    // conditions or holds a double quote.
    static constexpr int kRefused = 1204;

    // `lockMode` 1 by the file's time, 2 by the lock's change count.
    // Problems found in the file are told to `log`.
    CooccurrenceMaintenance(int lockMode, std::ostream& log) : access_(lockMode, log), log_(log) {}

    // Opens the file (a path of the system), creating it only when there is none: 0, kLockFailed
    // or kFileFailed (an existing file is never written over).
    int kyklib_dic_open(const std::string& path);
    // Texts in EUC-JP. 0 with the rule's number, or an error code; nothing
    // is stored unless the result is 0.
    int kyklib_register_locked(const KyokiRule& rule, int& number);
    int kyklib_delete_locked(std::string_view entry, std::string_view pos, std::string_view type,
                             int number);
    int kyoki_rule_lookup(std::string_view entry, std::vector<KyokiRule>& rules);
    // "type: rule" lines (CR LF) in headword order; `convert` turns a rule
    // into the caller's code. 0, or 1 when the lock failed or a page was not
    // a rule page.
    int kyklib_dump_locked(std::ostream& out, int& count,
                           std::string (*convert)(std::string_view) = nullptr);

    const std::string& Path() const { return access_.Path(); }
    int LockStatus() const { return access_.LockStatus(); }

  private:
    class LockHold;
    // Saves the copy over the file; false, the file as it was, on failure.
    bool Save(const CooccurrenceDictionary& changed);

    CooccurrenceAccess access_;
    std::ostream& log_;
};

}  // namespace je
