/*
 * Converts a translation memory by dumping it to a text file and importing that file into a
 * second-format memory. ConvertToSecondFormat drives the steps and reaches the engine through the
 * functions in MemoryLibrary, so the same code serves several fronts. For an in-place conversion
 * without an existing second-format memory, the import fills a memory under a passing name, and
 * MoveMemory gives it the real name at the end. MakeWorkFile also serves callers outside the
 * conversion.
 */
#include "je-engine/libs/interface/tm_conversion.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "je-engine/base/new_user_dic.h"
#include "platform/win32/file_calls.h"

namespace mt {
namespace {

constexpr int kErrorNoTempDir = 105;
constexpr int kErrorWorkFile = 106;
constexpr int kErrorBadName = 700;
constexpr int kErrorTmCreate = 903;

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// A memory name of our own that no memory has yet (a passing file name).
std::string FreshMemoryName(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    // Both ends are included: 0 to 35 covers the 26 letters and 10 digits and leaves out the
    // string's closing zero.
    std::uniform_int_distribution<int> pick(0, 35);
    for (;;) {
        std::string name = "tmconv";
        for (int i = 0; i < 8; ++i) name += kLetters[pick(device)];
        if (!Exists(folder + name + ".tmd")) return name;
    }
}

int SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int result = win32::file_calls::Sync(fd);
    ::close(fd);
    return result;
}

// A second-format memory is four files: "<name>.tmd" and its parts "2", "3"
// and "4". The main file moves last: until it does, the engine reads the
// first-format memory of the name.
constexpr const char* kMemoryParts[] = {"2", "3", "4", ""};

void RemoveMemory(const std::string& base) {
    for (const char* part : kMemoryParts) std::remove((base + ".tmd" + part).c_str());
}

int MoveMemory(const std::string& from, const std::string& to) {
    // All four parts are synced before the first rename, so a sync failure returns with nothing
    // moved.
    for (const char* part : kMemoryParts)
        if (SyncFile(from + ".tmd" + part) != 0) return -1;
    std::size_t moved = 0;
    for (const char* part : kMemoryParts) {
        const std::string source = from + ".tmd" + part, target = to + ".tmd" + part;
        if (win32::file_calls::RenameNoReplace(source.c_str(), target.c_str()) != 0) {
            // Undoes the renames in reverse order. If part "4" fails, moved is 2, so "3" goes back
            // first and then "2", and the memory is whole again under its old name.
            while (moved > 0) {
                const std::string back = std::string(".tmd") + kMemoryParts[--moved];
                win32::file_calls::Rename((to + back).c_str(), (from + back).c_str());
            }
            return -1;
        }
        ++moved;
    }
    return 0;
}

int Import(const MemoryLibrary& library, const std::string& dump, const std::string& memory) {
    const int pair = library.pair;
    // A failed init returns at once without fileClose, as no import was opened.
    if (library.fileInit(pair, 0, dump.c_str(), memory.c_str(), nullptr) != 0)
        return library.lastError(pair);
    int error = 0;
    // Count starts at 0 to enter the loop; processData sets it below zero when the input is used
    // up.
    for (int count = 0; count >= 0;) {
        if (library.processData(pair, 100, &count) != 0) {
            error = library.lastError(pair);
            break;
        }
    }
    library.fileClose(pair);
    // Ending the import cleared the pair's error.
    if (error) library.record(error);
    return error;
}

// "tm2_usr" of the first user folder, or empty.
std::string SecondFormatFolder(const MemoryLibrary& library) {
    for (const char* name : library.userFolderSettings) {
        const char* dirs = library.setting(name);
        if (dirs == nullptr || *dirs == '\0') continue;
        // Takes the text up to the first semicolon: "/a/b;/c" gives "/a/b", and the result is
        // "/a/b/tm2_usr/".
        std::string folder(dirs, std::strcspn(dirs, ";"));
        if (folder.back() != '/') folder += '/';
        return folder + "tm2_usr/";
    }
    return {};
}

std::string Folder(const char* dir) {
    std::string folder = dir ? dir : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

int MakeWorkFile(std::string folder, const char* prefix, const char* suffix, std::string& path) {
    if (folder.empty()) {
        const char* tmp = getenv("TMPDIR");
        folder = tmp && *tmp ? tmp : "/tmp";
    }
    const std::string tail = suffix ? suffix : "";
    // The six X must stand directly before the tail, whose length mkstemps needs to find them.
    // With prefix "wk_" and suffix ".txt" the pattern is "/tmp/wk_XXXXXX.txt" and the length 4.
    std::string pattern = Folder(folder.c_str()) + prefix + "XXXXXX" + tail;
    // Made and opened at once: nobody can slip another file under the name.
    const int fd = mkstemps(pattern.data(), static_cast<int>(tail.size()));
    if (fd < 0) return -1;
    ::close(fd);
    path = pattern;
    return 0;
}

int ConvertToSecondFormat(const MemoryLibrary& library, const char* sourceName,
                          const char* targetName) {
    const std::string source = sourceName ? sourceName : "";
    // A null or empty target means the source name, which makes the conversion in place.
    const std::string target = targetName && *targetName ? targetName : source;
    if (je::file_name_check(source.c_str()) != 0 || je::file_name_check(target.c_str()) != 0)
        return library.record(kErrorBadName);
    // Setting texts live in a buffer the next read overwrites.
    const char* workSetting = library.setting(library.workFolderSetting);
    // The comma records the code but returns 1, so the caller reads 105 from the pair's record,
    // not from the result.
    if (workSetting == nullptr) return library.record(kErrorNoTempDir), 1;
    const std::string workFolder = workSetting;
    const bool inPlace = target == source;
    const std::string folder = inPlace ? SecondFormatFolder(library) : std::string();
    if (inPlace && folder.empty()) return library.record(kErrorNoTempDir), 1;

    std::string dump;
    if (MakeWorkFile(workFolder, library.prefix, ".txt", dump) != 0)
        return library.record(kErrorWorkFile), 1;
    if (library.dump(source, dump) != 0) {
        std::remove(dump.c_str());
        return 1;
    }
    // A second-format memory of the name that exists already takes the
    // import itself; otherwise a new one replaces nothing until it is whole.
    std::string memory = target;
    // Only an in-place run can be fresh; with a target of another name the import goes straight
    // into that memory.
    const bool fresh = inPlace && !Exists(folder + source + ".tmd");
    if (fresh) {
        memory = FreshMemoryName(folder);
        if (library.newSecondFormat(memory) != 0) {
            std::remove(dump.c_str());
            return 1;
        }
    }
    if (const int error = Import(library, dump, memory)) {
        // Only the passing memory is removed; one that existed before the call is left in place.
        // The dump stays on disk as well.
        if (fresh) RemoveMemory(folder + memory);
        return error;
    }
    if (fresh && MoveMemory(folder + memory, folder + source) != 0) {
        RemoveMemory(folder + memory);
        return library.record(kErrorTmCreate);
    }
    std::remove(dump.c_str());
    // A conversion to another name leaves the source as it was, so it gets no marker.
    if (!inPlace) return 0;
    const std::string markerPath = Folder(workFolder.c_str()) + source + ".conv_tm2";
    std::FILE* marker = std::fopen(markerPath.c_str(), "w");
    // By now the new memory already has its final name, so 106 here reports a missing marker and
    // does not undo the conversion.
    if (marker == nullptr || std::fclose(marker) != 0) return library.record(kErrorWorkFile);
    return 0;
}

}  // namespace mt
