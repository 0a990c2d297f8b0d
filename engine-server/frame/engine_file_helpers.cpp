/*
 * Finds the program's folder, follows symbolic links and opens compiled dictionaries of either
 * format. ResolveShortcut takes a single step, and ResolveShortcuts repeats it until the path is
 * no link. Paths come in and go out as ANSI strings and are converted to system paths for each
 * file-system call.
 */
#include "engine-server/frame/engine_file_helpers.h"

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "platform/win32/paths.h"

namespace {

// The kernel's own limit on links followed in one path.
constexpr int kMostLinksFollowed = 40;

// Only a missing file keeps its own code. Reading a path that is no link (EINVAL) and a loop
// (ELOOP) both give ERROR_CANT_RESOLVE_FILENAME.
HRESULT FromErrno(int error) {
    return error == ENOENT ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
                           : HRESULT_FROM_WIN32(ERROR_CANT_RESOLVE_FILENAME);
}

}  // namespace

std::string GetModuleDirectory() {
    std::string folder =
        win32::AnsiFromSystemPath(win32::ProgramFolder().string(), InvalidText::Replace);
    // The empty test comes first because back() must not be called on an empty string.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void ResolveShortcut(const std::string& path, std::string* target) {
    std::filesystem::path link;
    try {
        link = win32::SystemPath(path);
    } catch (const TextConversionError&) {
        throw SymlinkException(E_INVALIDARG, path);
    }
    std::error_code error;
    std::filesystem::path to = std::filesystem::read_symlink(link, error);
    if (error) throw SymlinkException(FromErrno(error.value()), path);
    // For a link /d/first holding "sub/file.txt" this gives /d/sub/file.txt, whatever the current
    // directory is.
    if (to.is_relative()) to = link.parent_path() / to;
    *target = win32::AnsiFromSystemPath(to.lexically_normal().string(), InvalidText::Replace);
}

void ResolveShortcuts(const std::string& path, std::string* target) {
    std::filesystem::path current;
    try {
        current = std::filesystem::absolute(win32::SystemPath(path)).lexically_normal();
    } catch (const TextConversionError&) {
        throw SymlinkException(E_INVALIDARG, path);
    }
    std::string resolved = win32::AnsiFromSystemPath(current.string(), InvalidText::Replace);
    for (int hops = 0;; ++hops) {
        std::error_code error;
        // is_symlink is also false for a path that does not exist, so a link to a missing file
        // yields that file's path and no exception. At most 40 links are followed; a 41st is
        // refused.
        if (!std::filesystem::is_symlink(win32::SystemPath(resolved), error)) break;
        // A loop of links never ends on a file.
        if (hops == kMostLinksFollowed) throw SymlinkException(FromErrno(ELOOP), resolved);
        // Input and output are the same string, which works because ResolveShortcut writes the
        // target as its last step, after its last use of the path.
        ResolveShortcut(resolved, &resolved);
    }
    *target = resolved;
}

// Only CorruptDictionary leads to the 4.0 reader; other exceptions pass straight to the caller. If
// the 4.0 reader refuses the file too, its exception is the one the caller sees.
ej::Dictionary_EX OpenCompiledDictionary(win32::UniqueFd fd, const std::string& name) {
    // The 5.0 reader closes what it was given when it refuses the file.
    win32::UniqueFd duplicate(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
    if (!duplicate) throw std::system_error(errno, std::generic_category(), name);
    try {
        return ej::CreateCompiled50(std::move(fd), name);
    } catch (const ej::CorruptDictionary&) {
        return ej::CreateCompiled40(std::move(duplicate), name);
    }
}
