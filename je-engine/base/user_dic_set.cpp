#include "je-engine/base/user_dic_set.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

struct UserDic {
    std::string path;
    std::unique_ptr<XprocLockRecord> lock;
    long seen = 0;         // modification time (lock mode 1) or change number
    bool stamped = false;  // seen holds a stamp (a change number may be 0)
    bool reading = false;
};

struct UserDicSet {
    std::vector<UserDic> entries;  // entry 0 is the one the user edits
    std::vector<std::size_t> order;
    bool writing = false;
    UserDicReload reload = nullptr;
};

UserDicSet& dic_set() {
    static UserDicSet set;
    return set;
}

bool tag_files() { return engine_state().lockMode == 1; }

// The stamp that shows a change: the file's time with tag files, else the
// lock's change number. -1 when it cannot be read.
long stamp(UserDic& dic) {
    if (tag_files()) {
        struct stat info;
        try {
            if (::stat(win32::SystemPath(dic.path).c_str(), &info) != 0) return -1;
        } catch (const std::exception&) {
            return -1;
        }
        return static_cast<long>(info.st_mtime);
    }
    return dic.lock->change_number();
}

bool lock_readers() {
    UserDicSet& set = dic_set();
    for (std::size_t index : set.order) {
        UserDic& dic = set.entries[index];
        if (dic.reading) continue;
        if (dic.lock->lock(false, nullptr) != 0) return false;
        dic.reading = true;
    }
    return true;
}

bool release_readers() {
    bool ok = true;
    for (UserDic& dic : dic_set().entries) {
        if (!dic.reading) continue;
        ok = dic.lock->unlock(false, nullptr) == 0 && ok;
        dic.reading = false;
    }
    return ok;
}

void record_stamps() {
    for (UserDic& dic : dic_set().entries) {
        dic.seen = stamp(dic);
        dic.stamped = true;
    }
}

bool lock(bool write) {
    UserDicSet& set = dic_set();
    if (set.entries.empty()) return false;
    if (!write) return lock_readers();
    if (set.writing) return false;
    if (set.entries[0].lock->lock(true, nullptr) != 0) return false;
    set.writing = true;
    return true;
}

bool release(bool write) {
    UserDicSet& set = dic_set();
    if (!write) return release_readers();
    if (!set.writing) return false;
    if (tag_files()) record_stamps();
    long after = 0;
    const bool ok = set.entries[0].lock->unlock(true, &after) == 0;
    set.writing = false;
    if (!tag_files()) {
        record_stamps();
        set.entries[0].seen = after;
    }
    return ok;
}

}  // namespace

void user_dic_set_reload(UserDicReload reload) { dic_set().reload = reload; }

int user_dic_check_changed(bool reload) {
    bool changed = false;
    for (UserDic& dic : dic_set().entries) {
        const long now = stamp(dic);
        if (now < 0) return 1;
        if (dic.stamped && now > dic.seen) changed = true;
        dic.seen = now;
        dic.stamped = true;
    }
    if (changed && reload && dic_set().reload) return dic_set().reload();
    return 0;
}

int user_dic_set_open(const std::string& path) {
    user_dic_set_free();
    UserDicSet& set = dic_set();
    std::vector<std::string> paths = {path};
    std::string optional;
    if (custom_env_get("DICT_USER_OPTIONAL", optional) && !optional.empty() &&
        optional != "_Null_") {
        const std::size_t slash = path.find_last_of("\\/");
        const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        for (std::size_t start = 0; start <= optional.size();) {
            std::size_t end = optional.find('/', start);
            if (end == std::string::npos) end = optional.size();
            std::string name = optional.substr(start, end - start);
            name = name.substr(0, name.find("(open=rw"));
            if (!name.empty()) paths.push_back(dir + name + ".jud");
            start = end + 1;
        }
        if (paths.size() > kMaxUserDics) return 1;
    }
    const int mode = engine_state().lockMode == 1 ? 1 : 2;
    for (const std::string& entryPath : paths) {
        UserDic dic;
        dic.path = entryPath;
        dic.lock = std::make_unique<XprocLockRecord>(kLockUserDic, entryPath,
                                                     lock_file_path(kLockUserDic, entryPath, mode));
        set.order.push_back(set.entries.size());
        set.entries.push_back(std::move(dic));
    }
    if (!lock_readers()) {
        engine_error_set(kErrorLocked);
    } else if (user_dic_check_changed(true) != 0) {
        engine_error_set(kErrorLocked);
    }
    if (!release_readers()) engine_error_set(kErrorLocked);
    std::sort(set.order.begin(), set.order.end(), [&](std::size_t a, std::size_t b) {
        return set.entries[a].path < set.entries[b].path;
    });
    return 0;
}

void user_dic_set_free() {
    UserDicSet& set = dic_set();
    set.entries.clear();
    set.order.clear();
    set.writing = false;
}

int user_dic_lock(bool write) {
    if (!lock(write)) return -1;
    return user_dic_check_changed(true) == 0 ? 0 : -1;
}

int user_dic_release(bool write) { return release(write) ? 0 : -1; }

int user_dic_access_begin(char letter) {
    if (letter != 'R' && letter != 'W') return 0;
    if (user_dic_lock(letter == 'W') != 0) {
        engine_error_set(kErrorLocked);
        return -2;
    }
    return 0;
}

int user_dic_access_end(char letter) {
    if (letter != 'R' && letter != 'W') return 0;
    if (user_dic_release(letter == 'W') != 0) {
        engine_error_set(kErrorLocked);
        return -2;
    }
    return 0;
}

std::size_t user_dic_count() { return dic_set().entries.size(); }

}  // namespace je
