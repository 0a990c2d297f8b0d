#include "je-engine/base/new_user_dic.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

constexpr std::size_t kCopyChunk = 1024;
constexpr std::size_t kNameLimit = 15;

std::int32_t fail(std::int32_t code) {
    engine_error_set(code);
    return code;
}

}  // namespace

int file_name_check(const char* name) {
    const std::string_view text = name ? name : "";
    if (text.empty() || text.size() > kNameLimit || text == "<DO-NOT-USE>") return 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_high(text[i])) {
            ++i;
            continue;
        }
        if (std::strchr(" /-.?*\\", text[i]) != nullptr) return 1;
    }
    return 0;
}

int file_copy(const char* source, const char* target) {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> in;
    try {
        in.reset(std::fopen(win32::SystemPath(source).c_str(), "rb"));
    } catch (const std::exception&) {
    }
    if (!in) return -1;
    std::unique_ptr<win32::AtomicFileWriter> out;
    try {
        out = std::make_unique<win32::AtomicFileWriter>(win32::SystemPath(target));
    } catch (const std::exception&) {
        return -2;
    }
    try {
        char chunk[kCopyChunk];
        for (;;) {
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, in.get());
            if (got > 0) out->Write(std::string_view(chunk, got));
            if (got < sizeof chunk) break;
        }
        if (std::ferror(in.get())) return 1;
        out->Commit();
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

std::int32_t new_user_dic(const char* name) {
    if (file_name_check(name) != 0) return fail(700);
    const std::string target =
        engine_path_join(engine_dir_first(kUserDir), std::string(name) + ".jud");
    if (engine_path_exists(target)) return fail(701);
    const std::string master = engine_path_join(engine_dir_first(kDataDir), "jeuser.master");
    const int copied = file_copy(master.c_str(), target.c_str());
    if (copied == -1) return fail(703);
    if (copied != 0) return fail(702);
    return 0;
}

}  // namespace je
