/*
 * Makes a user dictionary by copying the master file under a checked name. new_user_dic validates
 * and converts the name, refuses a target that exists, then copies and translates the result of
 * file_copy into an engine error code. Failures pass through fail, which records the code and
 * returns it.
 */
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

bool is_control(char c) { return static_cast<Byte>(c) < 0x20 || c == 0x7F; }

std::int32_t fail(std::int32_t code) {
    engine_error_set(code);
    return code;
}

}  // namespace

int file_name_check(const char* name) {
    const std::string_view text = name ? name : "";
    if (text.empty() || text.size() > kNameLimit || text == "<DO-NOT-USE>") return 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the second byte as well, since in a two-byte character it can equal a
        // forbidden one, such as 0x5C, the backslash.
        if (is_high(text[i])) {
            ++i;
            continue;
        }
        if (is_control(text[i]) || std::strchr(" /-.?*\\", text[i]) != nullptr) return 1;
    }
    return 0;
}

int user_file_base_name(std::string_view name, std::string& base) {
    base.clear();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const Byte first = static_cast<Byte>(name[i]);
        if (first < 0x80) {
            if (is_control(name[i])) return 1;
            base += name[i];
            continue;
        }
        if (i + 1 == name.size()) return 1;
        const Byte second = static_cast<Byte>(name[++i]);
        // Half-width kana take two bytes in EUC-JP but one in Shift-JIS, so the 0x8E prefix is
        // dropped: 0x8E 0xB1 becomes 0xB1.
        if (first == 0x8E && is_halfwidth_kana(second)) {
            base += static_cast<char>(second);
            continue;
        }
        Byte sjis[2];
        if (first < 0xA1 || first == 0xFF || second < 0xA1 || second == 0xFF ||
            euc_char_to_sjis(first, second, sjis) == 0)
            return 1;
        // i already stands on the second byte, so the pair starts at i - 1.
        base.append(euc_text_to_sjis(name.substr(i - 1, 2)));
    }
    // A name the system cannot spell names no file of ours.
    try {
        // The path itself is not used; what counts is whether building it throws.
        win32::SystemPath(base);
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

std::int32_t new_user_file_base_name(const char* name, std::string& base) {
    // The order matters for "../mine": the conversion alone would let '.' and '/' through, and the
    // first check stops them.
    if (file_name_check(name) != 0 || user_file_base_name(name, base) != 0) return fail(700);
    return 0;
}

int file_copy(const char* source, const char* target) {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> in;
    try {
        // When the path cannot be built, in stays null, so this ends in -1 just like a file that
        // does not open.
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
            // A short read means end of file or an error, and ferror below tells which. A master
            // of 2500 bytes comes as 1024, 1024 and 452.
            if (got < sizeof chunk) break;
        }
        // Leaves before Commit, so a partly read source never replaces the target.
        if (std::ferror(in.get())) return 1;
        out->Commit();
    } catch (const std::exception&) {
        return 1;
    }
    return 0;
}

std::int32_t new_user_dic(const char* name) {
    std::string base;
    // The code is already recorded by the call above.
    if (new_user_file_base_name(name, base) != 0) return 700;
    const std::string target = engine_path_join(engine_dir_first(kUserDir), base + ".jud");
    if (engine_path_exists(target)) return fail(701);
    const std::string master = engine_path_join(engine_dir_first(kDataDir), "jeuser.master");
    const int copied = file_copy(master.c_str(), target.c_str());
    if (copied == -1) return fail(703);
    // Covers both -2, no target made, and 1, a failed copy.
    if (copied != 0) return fail(702);
    return 0;
}

}  // namespace je
