// The no-learn list: words that corpus-based target-word choice leaves to
// the dictionary's first target word. One file, "nolearn.nld", in the corpus
// folder, mapped and shared by every process that opens it; "<text>" entries
// block every word that contains the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/learning/shared_file_view.h"
#include "je-engine/learning/swmr_guard.h"

namespace je {

constexpr const char* kNolearnFileName = "nolearn.nld";

struct NolearnEntry {
    std::string word;  // Shift-JIS
    int active = 0;
};

class NolearnList {
  public:
    enum class OpenMode { create, existing };

    NolearnList() = default;
    NolearnList(const NolearnList&) = delete;
    NolearnList& operator=(const NolearnList&) = delete;
    ~NolearnList() { Close(false); }

    // The directory ends with a path separator.
    bool Open(int direction, const std::string& directory, OpenMode mode);
    bool IsOpen() const { return static_cast<bool>(view_); }
    // Truncates the file to its used size when this is its last user.
    bool Close(bool flush);

    // Words are EUC-JP.
    bool Blocks(std::string_view word);
    bool Add(std::string_view word);
    bool Remove(std::string_view word);
    // Every record, removed ones too; the active count of the header.
    bool List(std::vector<NolearnEntry>& entries, std::uint32_t& activeCount);

  private:
    win32::UniqueFd fd_;
    SharedFileView view_;
    swmrg_guard content_;
    swmrg_guard openCount_;
};

// Shift-JIS to EUC-JP and back, one two-byte character at a time.
std::string sjis_word_to_euc(std::string_view word);
std::string euc_word_to_sjis(std::string_view word);

// The process's list (the one the corpus store opens for lookup).
NolearnList& nolearn_list();
bool nolearn_open(int direction, const std::string& directory);
// Only while the corpus store is open for lookup and the list is open.
bool nolearn_contains(std::string_view word);
bool nolearn_add(std::string_view word);
bool nolearn_remove(std::string_view word);
bool nolearn_close(bool flush);
// Kind 2 adds, 3 removes a Shift-JIS word: 0 done, 1 failed.
int nolearn_edit(int direction, const std::string& directory, std::string_view word, int kind);
// 0 (also with no file: no entries), 1 failed.
int nolearn_list(int direction, const std::string& directory, std::uint32_t& activeCount,
                 std::vector<NolearnEntry>& entries);

}  // namespace je
