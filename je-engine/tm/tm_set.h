// The set of open translation memories: the user memories of DICT_TM, then
// the system memories of DICT_TM_SYS, up to 16, and the operations over all
// of them. Memories whose header marks them as system memories are passed
// over by add, user search, delete, replace and find.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm2_memory.h"
#include "je-engine/tm/tm_incremental_scan.h"

namespace je {

constexpr int kTmSetLimit = 16;
constexpr int kTmListLimit = 8;  // names taken from one list
constexpr std::size_t kTmNameLimit = 15;

// One open memory of the set; its operations go to the memory of its format.
struct TmSetEntry {
    std::string name;
    int format = 0;       // 0 first format, 1 second
    bool system = false;  // from the system list: read-only, never locked
    Tm1Memory memory;
    Tm2Memory second;

    void Open(const std::string& path);
    bool SystemFlag() const { return format ? second.SystemFlag() : memory.SystemFlag(); }
    std::optional<TmPair> Lookup(const std::string& source, const std::string* target);
    void Add(const TmPair& pair);
    bool Remove(const TmPair& pair);
    bool Replace(const std::string& source, const std::string& oldTarget,
                 const std::string& newTarget);
    std::optional<TmPair> find(bool inTarget, const std::string& text, std::int32_t& cursor);
};

// A similar or found pair with the memory that holds it.
struct TmSetHit {
    const TmSetEntry* entry = nullptr;
    TmSimilarResult result;
};

class TmSet {
  public:
    // Opens the '/'-separated lists; "" or "_Null_" opens none. On a failure
    // the whole set is closed and the status thrown.
    void Open(const std::string& userList, const std::string& systemList);
    void Close();
    int count() const { return static_cast<int>(entries_.size()); }
    int SecondFormatCount() const;
    const TmSetEntry& Entry(int index) const { return *entries_[index]; }

    void Add(const std::string& source, const std::string& target);
    std::optional<TmPair> Search(const std::string& source, bool userOnly);
    void Remove(const std::string& source, const std::string& target);
    void Replace(const std::string& source, const std::string& oldTarget,
                 const std::string& newTarget);
    // Substring find over the user memories; resume continues after the last hit.
    std::optional<TmPair> find(bool inTarget, bool resume, const std::string& text);
    // The incremental scan over the second-format memories, system ones too.
    std::optional<TmSetHit> FindEx(bool resume, int threshold, const std::string& text);
    // The similar pairs of every second-format memory, best first (equal
    // scores in table order), at most options.maxResults of them.
    std::vector<TmSetHit> Similar(const std::string& query, TmSimilarOptions options);
    // Whether an open first-format user memory has been converted: its
    // second-format file and its conversion marker both exist.
    bool ConversionPending() const;

  private:
    void OpenList(bool system, const std::string& list);
    bool IsUser(const TmSetEntry& entry) const { return !entry.system && !entry.SystemFlag(); }
    template <typename Operation>
    bool OverUserMemories(Operation&& operation);

    std::vector<std::unique_ptr<TmSetEntry>> entries_;
    bool cursorValid_ = false;  // shared by both finds
    int cursorMemory_ = 0;
    std::int32_t cursorRecord_ = 0;
    int exMemory_ = 0;
    std::int32_t exEntry_ = 0;
};

// The file of a memory name: "tm2_usr\\<name>.tmd" or "<name>.jtm" in the
// user directories, "tm2_sys\\<name>.tmd" or "<name>.jts" in the data
// directories, the second format first; throws 2 when there is none.
struct TmLocated {
    std::string path;
    int format = 0;
};
TmLocated tm_locate_file(bool system, const std::string& name);
// The user memory paths of a name in each format, and its conversion marker.
std::string tm_user_file_first(const std::string& name);
std::string tm_user_file_second(const std::string& name);
std::string tm_conversion_marker(const std::string& name);
// The engine's set, opened from the current custom's settings.
TmSet& tm_set();
int tm_set_open();
int tm_set_close();

}  // namespace je
