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

namespace je {

constexpr int kTmSetLimit = 16;
constexpr int kTmListLimit = 8;  // names taken from one list
constexpr std::size_t kTmNameLimit = 15;

struct TmSetEntry {
    std::string name;
    int format = 0;       // 0 first format
    bool system = false;  // from the system list: read-only, never locked
    Tm1Memory memory;
};

class TmSet {
  public:
    // Opens the '/'-separated lists; "" or "_Null_" opens none. On a failure
    // the whole set is closed and the status thrown.
    void open(const std::string& userList, const std::string& systemList);
    void close();
    int count() const { return static_cast<int>(entries_.size()); }
    int secondFormatCount() const { return 0; }
    const TmSetEntry& entry(int index) const { return *entries_[index]; }

    void add(const std::string& source, const std::string& target);
    std::optional<TmPair> search(const std::string& source, bool userOnly);
    void remove(const std::string& source, const std::string& target);
    void replace(const std::string& source, const std::string& oldTarget,
                 const std::string& newTarget);
    // Substring find over the user memories; resume continues after the last hit.
    std::optional<TmPair> find(bool inTarget, bool resume, const std::string& text);

  private:
    void openList(bool system, const std::string& list);
    bool isUser(const TmSetEntry& entry) const {
        return !entry.system && !entry.memory.systemFlag();
    }
    template <typename Operation>
    bool overUserMemories(Operation&& operation);

    std::vector<std::unique_ptr<TmSetEntry>> entries_;
    bool cursorValid_ = false;
    int cursorMemory_ = 0;
    std::int32_t cursorRecord_ = 0;
};

// The path of a memory name: "<name>.jtm" in the user directories or
// "<name>.jts" in the data directories; throws 2 when there is none.
std::string tm_locate_file(bool system, const std::string& name);
// The engine's set, opened from the current custom's settings.
TmSet& tm_set();
int tm_set_open();
int tm_set_close();

}  // namespace je
