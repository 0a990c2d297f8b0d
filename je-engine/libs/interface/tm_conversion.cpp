#include "je-engine/libs/interface/tm_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "je-engine/base/new_user_dic.h"
#include "je-engine/libs/interface/forwarding.h"
#include "platform/win32/file_calls.h"

namespace mt {
namespace {

constexpr int kErrorTmCreate = 903;
constexpr int kImportStep = 100;

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The engine keeps second-format memories in "tm2_usr" of the first user
// folder, one "<name>.tmd" each.
bool SecondFormatFolder(std::string& folder) {
    Binding binding;
    auto* text = MT_BOUND(kCore, jemt_get_xp).Get(binding);
    const char* dirs = text ? static_cast<const char*>(text(102)) : nullptr;
    if (dirs == nullptr || *dirs == '\0') return false;
    folder = dirs;
    folder = folder.substr(0, folder.find(';'));
    if (folder.back() != '/') folder += '/';
    folder += "tm2_usr/";
    return true;
}

// A memory name of our own that no memory has yet (a passing file name).
std::string FreshMemoryName(const std::string& folder) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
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

// The stepped import of the dump into the memory: 0 or the recorded error.
int Import(int pair, const std::string& dump, const std::string& memory) {
    if (mt_tm_file_init(pair, 0, dump.c_str(), memory.c_str(), nullptr) != 0)
        return pair_last_error(pair);
    int error = 0;
    for (int count = 0; count >= 0;) {
        if (mt_tm_file_process_data(pair, kImportStep, &count) != 0) {
            error = pair_last_error(pair);
            break;
        }
    }
    mt_tm_file_close(pair);
    // Closing cleared the pair's error.
    if (error) set_pair_error(pair, error);
    return error;
}

int WriteMarker(int pair, const std::string& source) {
    Binding binding;
    auto* sysgetenv = MT_BOUND(kCore, jemt_sysgetenv).Get(binding);
    const char* dir = sysgetenv ? sysgetenv("JETMPDIR") : nullptr;
    if (dir == nullptr) return set_pair_error(pair, kErrorNoTempDir);
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += source + ".conv_tm2";
    std::FILE* marker = std::fopen(path.c_str(), "w");
    if (marker == nullptr || std::fclose(marker) != 0) return set_pair_error(pair, kErrorWorkFile);
    return 0;
}

}  // namespace

int ConvertToSecondFormat(int pair, const char* sourceName, const char* targetName) {
    const std::string source = sourceName ? sourceName : "";
    const std::string target = targetName && *targetName ? targetName : source;
    if (je::file_name_check(source.c_str()) != 0 || je::file_name_check(target.c_str()) != 0)
        return set_pair_error(pair, kErrorBadName);
    const bool inPlace = target == source;
    std::string folder;
    if (inPlace && !SecondFormatFolder(folder)) return set_pair_error(pair, kErrorNoTempDir);

    std::string dump;
    if (work_file_name(pair, ".txt", dump)) return 1;
    int count = 0;
    if (MT_CORE(pair, jemt_tm_dump_main, source.c_str(), dump.c_str(), 0,
                static_cast<int>(settings_block()->codeMode), &count, 1) != 0) {
        std::remove(dump.c_str());
        return 1;
    }

    // A second-format memory of the name that exists already takes the
    // import itself; otherwise a new one replaces nothing until it is whole.
    std::string memory = target;
    const bool fresh = inPlace && !Exists(folder + source + ".tmd");
    if (fresh) {
        memory = FreshMemoryName(folder);
        if (MT_CORE(pair, jemt_tm_new_dic, memory.c_str(), 0) != 0) {
            std::remove(dump.c_str());
            return 1;
        }
    }
    if (const int error = Import(pair, dump, memory)) {
        if (fresh) std::remove((folder + memory + ".tmd").c_str());
        return error;
    }
    if (fresh) {
        const std::string made = folder + memory + ".tmd";
        if (SyncFile(made) != 0 || win32::file_calls::RenameNoReplace(
                                       made.c_str(), (folder + source + ".tmd").c_str()) != 0) {
            std::remove(made.c_str());
            return set_pair_error(pair, kErrorTmCreate);
        }
    }
    std::remove(dump.c_str());
    if (inPlace) return WriteMarker(pair, source);
    return 0;
}

}  // namespace mt
