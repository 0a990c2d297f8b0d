#include "je-engine/patterns/pattern_dic_guard.h"

#include <sys/stat.h>

#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "platform/win32/paths.h"

namespace je {

namespace {

struct FileStamp {
    std::int64_t seconds = 0, nanoseconds = 0, size = 0;
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
};

struct GuardState {
    int holding = 0;
    int write = 0;
    std::string path;
    bool known = false;
    FileStamp stamp;
    long changeNumber = -1;  // the lock's, as this process last knew the file
    std::string readName;    // the dictionary last found for reading at path
    // Where a user's own dictionary of that name would be made, which reading
    // takes before path: empty when path is that file.
    std::string shadow;
};

GuardState& guard() {
    static GuardState state;
    return state;
}

bool StampOf(const std::string& path, FileStamp& stamp) {
    struct stat status;
    if (::stat(win32::SystemPath(path).c_str(), &status) != 0) return false;
    stamp = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size,
             static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return true;
}

// The lock stays registered between accesses, its lock file open, so that
// a sentence's access costs a few lock calls and no opening.
bool Locking() { return engine_state().lockMode != 0; }

int Lock(const std::string& path, int write, long& changeNumber) {
    changeNumber = -1;
    if (!Locking()) return 0;
    if (xproc_lock_versioned(kLockPatternDic, path, write, &changeNumber) == 0) return 0;
    engine_error_set(kErrorLocked);
    return 1;
}

// changeNumber, when asked for, receives the number after the release.
int Unlock(const std::string& path, int write, long* changeNumber) {
    if (changeNumber) *changeNumber = -1;
    if (!Locking()) return 0;
    if (xproc_unlock_versioned(kLockPatternDic, path, write, changeNumber) == 0) return 0;
    engine_error_set(kErrorLocked);
    return 1;
}

void Release() {
    GuardState& g = guard();
    if (g.holding != 0) Unlock(g.path, g.write, nullptr);
    g.holding = 0;
}

}  // namespace

int ptn_guard_holding() { return guard().holding; }

int ptn_find_file(const std::string& name, std::string& found) {
    const std::string file = name + ".jpd";
    for (const int kind : {kUserDir, kDataDir})
        if (engine_file_exists_kind(file.c_str(), found, kind) != 0 && !found.empty()) return kind;
    found.clear();
    return -1;
}

void ptn_lock_names(const std::string& name, std::string& path, bool write) {
    const std::string file = name + ".jpd";
    if (engine_file_exists_kind(file.c_str(), path, kUserDir) != 0 && !path.empty()) return;
    if (!write && ptn_find_file(name, path) >= 0) return;
    path = engine_path_join(engine_dir_first(kUserDir), file);
}

namespace {

// 0, -1 when the lock was not had, -2 when the reload failed.
int BeginAt(const std::string& name, const std::string& path, int write, int reload) {
    GuardState& g = guard();
    if (path != g.path) {
        // Another file than the one read before is a change to reload.
        if (!g.path.empty()) xproc_lock_record_remove(kLockPatternDic, g.path);
        g.known = !g.path.empty();
        g.stamp = {};
    }
    g.path = path;
    g.write = write ? 1 : 0;
    long changeNumber = -1;
    if (Lock(path, g.write, changeNumber) != 0) return -1;
    g.holding = g.write ? -1 : 1;
    // A writer elsewhere raised the lock's change number: the file changed
    // even when its time and size look the same.
    if (g.known && changeNumber != g.changeNumber) g.stamp = {};
    g.changeNumber = changeNumber;
    if (reload == 1 && ptn_reload_if_newer(path, name, 1) != 0) {
        Release();
        return -2;
    }
    return 0;
}

}  // namespace

int ptn_dic_access_begin(const std::string& name, int write, int reload) {
    GuardState& g = guard();
    if (g.holding != 0) return -1;  // never nested
    std::string path;
    ptn_lock_names(name, path, write != 0);
    const int result = BeginAt(name, path, write, reload);
    g.readName = result == 0 && write == 0 ? name : std::string();
    g.shadow.clear();
    if (!g.readName.empty()) {
        g.shadow = engine_path_join(engine_dir_first(kUserDir), name + ".jpd");
        if (g.shadow == path) g.shadow.clear();
    }
    return result == 0 ? 0 : -1;
}

int ptn_dic_access_end(int write, int recordTime) {
    GuardState& g = guard();
    if (g.path.empty() || g.holding == 0) return -1;
    FileStamp stamp;
    const bool record = (write || recordTime == 1) && StampOf(g.path, stamp);
    if (record) {
        g.stamp = stamp;
        g.known = true;
    }
    long changeNumber = -1;
    const int result = Unlock(g.path, g.write, record ? &changeNumber : nullptr) == 0 ? 0 : -1;
    // This process's own write is no change to reload.
    if (record) g.changeNumber = changeNumber;
    g.holding = 0;
    return result;
}

int ptn_read_begin() {
    const PatternDicState& state = pattern_dic_state();
    if (!state.inUse) return 0;
    // A sentence reads where the dictionary was last found, without asking
    // the settings for its folders again; a file gone from there, or a
    // user's own made since, is looked for anew.
    GuardState& g = guard();
    if (g.holding == 0 && !g.readName.empty() && g.readName == state.name &&
        (g.shadow.empty() || !engine_path_exists(g.shadow))) {
        const int result = BeginAt(state.name, g.path, 0, 1);
        if (result != -2) return result;
    }
    return ptn_dic_access_begin(state.name, 0, 1);
}

int ptn_read_end() {
    if (!pattern_dic_state().inUse) return 0;
    return ptn_dic_access_end(0, 0);
}

int ptn_reload_if_newer(const std::string& path, const std::string& name, int reload) {
    GuardState& g = guard();
    FileStamp stamp;
    if (!StampOf(path, stamp)) return -1;
    if (!g.known) {
        g.stamp = stamp;
        g.known = true;
        return 0;
    }
    if (g.stamp == stamp) return 0;
    g.stamp = stamp;
    if (!reload) return 0;
    PatternDicState& state = pattern_dic_state();
    if (state.mode == PatternDicState::kUpdate) return ptn_dic_path(name) == 0 ? 0 : -1;
    if (state.mode == PatternDicState::kReadOnly || state.inUse)
        return ptn_dic_reopen(name) == 0 ? 0 : -1;
    return 0;
}

}  // namespace je
