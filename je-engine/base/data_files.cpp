/*
 * Finds, opens, reads and replaces the engine's files by way of the folder lists in its settings.
 * A lookup goes from engine_dir_get, which picks the list for a kind, through split_list to
 * engine_file_open_kind, which tries the folders in order. Paths are converted by
 * win32::SystemPath before they reach the system, and one that does not convert is treated as
 * naming no file. Failed lookups are passed to log_file_open, which writes only when a log file is
 * set.
 */
#include "je-engine/base/data_files.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

// Indexed by the directory kind, so the order must match the kind constants.
constexpr const char* kDirectorySettings[] = {"JEPATH", "JEPATH_TECH", "JEPATH_USER", "JEPATH_CTL"};
constexpr char kSeparator = '\\';

bool is_separator(char c) { return c == '\\' || c == '/'; }
bool is_absolute(std::string_view name) { return !name.empty() && is_separator(name.front()); }

// Empty items are dropped, so ";a;;b" gives "a" and "b", and callers may use back() on an item
// without a check.
std::vector<std::string> split_list(std::string_view list) {
    std::vector<std::string> items;
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        if (end != 0) items.emplace_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return items;
}

// The system form of a path, lexically normalised; empty when it does not
// convert.
std::filesystem::path normal_path(std::string_view path) {
    try {
        // Works on the text alone, so the path need not exist.
        return std::filesystem::path(win32::SystemPath(path)).lexically_normal();
    } catch (const std::exception&) {
        return {};
    }
}

// Compares whole parts between separators: "a/../b" has one, "a..b" does not.
bool has_parent_part(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end])) ++end;
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Every directory of every kind, and JETMPDIR.
std::vector<std::filesystem::path> engine_directories() {
    std::vector<std::filesystem::path> dirs;
    for (const char* setting : {"JEPATH", "JEPATH_TECH", "JEPATH_USER", "JEPATH_CTL", "JETMPDIR"}) {
        const char* value = engine_getenv(setting);
        if (value == nullptr) continue;
        // The list is split into copies before the loop reads the next setting, which reuses the
        // buffer behind value.
        for (const std::string& item : split_list(value))
            if (auto dir = normal_path(item); !dir.empty()) dirs.push_back(dir);
    }
    return dirs;
}

bool inside_engine_directories(std::string_view path) {
    const std::filesystem::path target = normal_path(path);
    if (target.empty()) return false;
    for (const std::filesystem::path& dir : engine_directories()) {
        // Taking "/d/a" as the folder, "/d/a/x" becomes "x" and is inside, while "/d/b/x" becomes
        // "../b/x" and is not. The folder itself gives "." and counts as inside. An empty result
        // means the two paths cannot be related.
        const auto rel = target.lexically_relative(dir);
        if (!rel.empty() && *rel.begin() != "..") return true;
    }
    return false;
}

std::string system_path(const std::string& path) {
    try {
        return win32::SystemPath(path);
    } catch (const std::exception&) {
        return {};  // a name that does not convert names no file
    }
}

EngineFile open_binary(const std::string& path) {
    try {
        return EngineFile(std::fopen(win32::SystemPath(path).c_str(), "rb"));
    } catch (const std::exception&) {
        return nullptr;  // a name that does not convert names no file
    }
}

}  // namespace

std::string engine_dir_first(int kind) {
    const char* list = engine_dir_get(kind);
    const std::vector<std::string> items = split_list(list ? list : "");
    return items.empty() ? std::string() : items.front();
}

std::string engine_path_join(const std::string& dir, const std::string& name) {
    // An empty folder gives the bare name, without a separator that would make it absolute.
    if (dir.empty() || is_separator(dir.back())) return dir + name;
    return dir + kSeparator + name;
}

bool engine_path_exists(const std::string& path) {
    struct stat info;
    const std::string system = system_path(path);
    // Folders count as well as files.
    return !system.empty() && ::stat(system.c_str(), &info) == 0;
}

bool read_engine_path(const std::string& path, std::string& bytes, bool* missing) {
    bytes.clear();
    if (missing) *missing = false;
    const std::string system = system_path(path);
    std::ifstream in;
    if (!system.empty()) in.open(system, std::ios::binary);
    if (!in) {
        // Set whenever the file cannot be opened, for whatever reason. A read that breaks off
        // later also returns false but leaves it false.
        if (missing) *missing = true;
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Failures in converting the path, writing or committing arrive as exceptions and all end as
// false.
bool replace_engine_file(const std::string& path, std::string_view bytes) {
    try {
        win32::AtomicFileWriter out(win32::SystemPath(path));
        out.Write(bytes);
        out.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const char* engine_dir_get(int kind) {
    // Other kinds, and a kind whose own setting is unset or empty, use the JEPATH list. The result
    // is null when that is unset too.
    if (kind >= kTechDir && kind <= kCustomDir) {
        const char* value = engine_getenv(kDirectorySettings[kind]);
        if (value != nullptr && *value != '\0') return value;
    }
    return engine_getenv("JEPATH");
}

EngineFile engine_file_open_kind(const char* name, std::string& found, int kind) {
    found.clear();
    if (name == nullptr || *name == '\0' || has_parent_part(name)) return nullptr;
    const char* list = engine_dir_get(kind);
    if (list == nullptr || *list == '\0') {
        // With no folder list, a relative name is tried as it stands, from the working folder. An
        // absolute one is not opened at all.
        found = name;
        EngineFile file = is_absolute(name) ? nullptr : open_binary(found);
        if (!file) log_file_open(found.c_str());
        return file;
    }
    // The first folder that has the file wins. After a miss, found keeps the last path tried, and
    // that is the one logged.
    for (const std::string& item : split_list(list)) {
        found = item;
        if (!is_separator(found.back())) found.push_back(kSeparator);
        found.append(name);
        if (EngineFile file = open_binary(found)) return file;
    }
    // An absolute name gets its turn only after the folders, and only when it lies in one of the
    // engine's directories.
    if (is_absolute(name) && inside_engine_directories(name)) {
        if (EngineFile file = open_binary(name)) {
            found = name;
            return file;
        }
    }
    // Happens when the list holds nothing but semicolons, so that no folder was tried.
    if (found.empty()) found = name;
    log_file_open(found.c_str());
    return nullptr;
}

EngineFile engine_file_open(const char* name, std::string& found) {
    return engine_file_open_kind(name, found, kDataDir);
}

int engine_file_exists_kind(const char* name, std::string& found, int kind) {
    return engine_file_open_kind(name, found, kind) ? 1 : 0;
}

int engine_file_exists(const char* name, std::string& found) {
    return engine_file_exists_kind(name, found, kDataDir);
}

EngineFile engine_file_open_kind_logged(const char* name, int kind) {
    std::string found;
    EngineFile file = engine_file_open_kind(name, found, kind);
    if (file && engine_state().verbose) std::fprintf(stderr, "Opened %s\n", found.c_str());
    return file;
}

EngineFile engine_file_open_logged(const char* name) {
    return engine_file_open_kind_logged(name, kDataDir);
}

// Appends one line and returns 0. It returns 1 when no log is set, its name is refused, or it
// cannot be opened.
int log_file_open(const char* text) {
    const char* setting = engine_getenv("INIT_LOG_FILE");
    if (setting == nullptr || *setting == '\0') return 1;
    const std::string logName = setting;  // the next setting read reuses the buffer
    // The log's own name follows the same limits: no ".." part, and an absolute path only inside
    // the engine's directories.
    if (has_parent_part(logName) || (is_absolute(logName) && !inside_engine_directories(logName)))
        return 1;
    std::FILE* log = nullptr;
    try {
        log = std::fopen(win32::SystemPath(logName).c_str(), "ab");
    } catch (const std::exception&) {
    }
    if (log == nullptr) return 1;
    std::fprintf(log, "%s\r\n", text);
    std::fclose(log);
    return 0;
}

void engine_dir_print(int index) {
    if (index < 0 || index > 3) return;
    if (const char* value = engine_getenv(kDirectorySettings[index]))
        std::fprintf(stderr, "%s = %s\n", kDirectorySettings[index], value);
}

void engine_dirs_print(int mask) {
    // Bit n stands for entry n of the settings array: a mask of 5 prints JEPATH and JEPATH_USER.
    for (int index = 0; index < 4; ++index)
        if (mask & (1 << index)) engine_dir_print(index);
}

}  // namespace je
