// The engine's co-occurrence dictionary, named by the setting DICT_KYOKI:
// read under the cross-process lock of its kind, since the maintenance
// library may change the file from another process at any time, and read
// again when the lock or the file shows that it changed.
#pragma once

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/lookup/cooccurrence_dictionary.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/lookup/translation_dictionaries.h"

namespace je {

class CooccurrenceAccess {
  public:
    using SettingWriter = std::function<void(std::string_view name, std::string_view value)>;
    // The full path of a dictionary file name in the user directories.
    using FileFinder = std::function<std::optional<std::string>(const std::string& fileName)>;

    static constexpr int kNotFound = 1201;
    static constexpr int kLockFailed = 20;
    static constexpr int kTimeUnreadable = 10;

    // `lockMode` as the engine's: 0 never looks for changes, 1 by the file's
    // time, 2 by the lock's change count.
    explicit CooccurrenceAccess(int lockMode, std::ostream& errors = std::cerr)
        : lockMode_(lockMode), errors_(errors) {}
    ~CooccurrenceAccess();
    CooccurrenceAccess(const CooccurrenceAccess&) = delete;
    CooccurrenceAccess& operator=(const CooccurrenceAccess&) = delete;

    // Opens the dictionary DICT_KYOKI names ("_Null_" or unset: none). One
    // that cannot be opened is reported and DICT_KYOKI becomes "_Null_", so
    // that translation goes on without it. Always 0.
    int kyoki_dic_open(const SettingReader& get, const SettingWriter& set, const FileFinder& find);
    void kyoki_dic_close();
    // 0; kNotFound when the file is missing, unreadable or broken; 1 when the
    // lock fails.
    int kyoki_dic_open_file(const std::string& name, const FileFinder& find);
    // 0 current (read again with `reload` when it changed); 1 cannot tell;
    // kTimeUnreadable.
    int kyoki_dic_check_update(bool reload);
    // Takes (release false) or releases the lock: 0; 1 when the update check
    // failed; kLockFailed.
    int kyoki_lock(bool release, bool write, bool check);

    // The read lock held over one sentence's lookup, the update check made
    // once as it is taken, so that the positions take no lock of their own;
    // another process's change is seen by the next sentence.
    class SentenceHold {
      public:
        explicit SentenceHold(CooccurrenceAccess* access);
        ~SentenceHold();
        SentenceHold(const SentenceHold&) = delete;
        SentenceHold& operator=(const SentenceHold&) = delete;

      private:
        CooccurrenceAccess* access_ = nullptr;  // null when it holds no lock
    };

    // The co-occurrence words at `position` put in front of the results
    // under the read lock: 0, or -1 when the lock fails (nothing added).
    int kyoki_apply(std::string_view sentence, std::size_t position, LookupResult* results,
                    int& count);

    // The headword's rules (at most 100) under the read lock with the update
    // check: 0, or 1 when the lock failed (no rules).
    int kyoki_rule_search(std::string_view headword, std::vector<KyokiRule>& slots);
    // The headword's rules as "type:rule" lines; the number of rules (0
    // when none, no dictionary or the lock failed; the text is then empty).
    int kyoki_rules_text(std::string_view headword, std::string& text);
    // The headword's rule of that number as "type:rule": 0, or 1 when none.
    int kyoki_rule_text_by_number(std::string_view headword, int number, std::string& text);

    // The copy a writer saved under the write lock it holds takes the place
    // of the one read.
    void Adopt(CooccurrenceDictionary dictionary) {
        dictionary_ = std::make_unique<CooccurrenceDictionary>(std::move(dictionary));
    }

    // Null while no dictionary is open.
    const CooccurrenceDictionary* Dictionary() const { return dictionary_.get(); }
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    int LockStatus() const { return lockStatus_; }

  private:
    int lockMode_;
    std::ostream& errors_;
    std::string name_;
    std::string path_;
    std::unique_ptr<CooccurrenceDictionary> dictionary_;
    bool locked_ = false;
    bool sentenceHeld_ = false;  // locked_ by a SentenceHold
    int lockStatus_ = 0;
    std::optional<std::filesystem::file_time_type> seenTime_;
    long seenCount_ = -1;
};

}  // namespace je
