/*
 * Opens, creates, flushes, removes and writes files, and turns errno values into exceptions. The
 * openers hand their failures to ThrowFileErrorFromErrno, so errno must still hold the failing
 * call's value at that point. OpenFileOrThrow and OpenFileResolvingShortcut set errno to -1 before
 * an fopen to recognise a failure that gave no reason, which they report as TooManyFilesOpened.
 * Symbolic links play the part of shortcuts. Flushing, removing and writing report through return
 * values instead of exceptions.
 */
#include "framework/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/win32/file_calls.h"

namespace {

constexpr std::size_t kMaxFileName = 260;
constexpr std::size_t kShortcutNameLimit = 260;
constexpr char kShortcutSuffix[] = ".lnk";

// Null gives an empty name. A name of 300 bytes keeps its first 257 and gets "...", which makes
// exactly 260.
std::string KeptFileName(const char* name) {
    if (name == nullptr) return {};
    std::string kept(name);
    if (kept.size() > kMaxFileName) kept = kept.substr(0, kMaxFileName - 3) + "...";
    return kept;
}

std::string FailureText(const char* failure, const std::string& name, int errorNumber) {
    std::string text = failure;
    if (!name.empty()) text += " '" + name + "'";
    // Zero and the -1 placeholder are no system errors and add no description.
    if (errorNumber > 0) text += ": " + std::generic_category().message(errorNumber);
    return text;
}

bool IsShortcut(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status looks at the link itself; status would follow it and report the type of the
    // target. A path that does not exist gives false.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

std::filesystem::path ShortcutTarget(const std::filesystem::path& shortcut) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink(shortcut, error);
    if (error) return {};
    // A relative target counts from the link's own directory, not from the working directory:
    // "/a/b.lnk" pointing to "../c/d" gives "/a/../c/d", normalized to "/c/d".
    if (target.is_relative()) target = shortcut.parent_path() / target;
    return target.lexically_normal();
}

// The name as the user may have typed it: one leading quote dropped, ended at
// its last quote, cut to the length of a system path.
std::string UnquotedName(const char* name) {
    std::string text(name);
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    // The cut comes before the search for the last quote, so a closing quote beyond byte 259 no
    // longer ends the name.
    if (text.size() > kMaxFileName - 1) text.resize(kMaxFileName - 1);
    if (const auto quote = text.rfind('"'); quote != std::string::npos) text.resize(quote);
    return text;
}

}  // namespace

FileException::FileException(const char* name, int errorNumber)
    : FileException(name, errorNumber, "file error") {}

FileException::FileException(const char* name, int errorNumber, const char* failure)
    : std::runtime_error(FailureText(failure, KeptFileName(name), errorNumber)),
      errorNumber_(errorNumber),
      fileName_(KeptFileName(name)) {}

void ThrowFileErrorFromErrno(const char* name) {
    // Copied at once, because building an exception may change errno.
    const int error = errno;
    switch (error) {
        case EACCES:
            throw FileAccessDenied(name);
        case EMFILE:
            throw TooManyFilesOpened(name);
        case ENOSPC:
            throw FileNoSpaceError(name);
        default:
            throw FileException(name, error);
    }
}

int FlushAndCommitFile(std::FILE* file) {
    // The flush must come first: it hands the stream's buffered bytes to the descriptor, and a
    // sync before it would miss them. If it fails, no sync is tried.
    if (const int flushed = std::fflush(file); flushed != 0) return flushed;
    return win32::file_calls::Sync(::fileno(file)) == 0 ? 0 : -1;
}

UniqueFile OpenFileOrThrow(const char* name, const char* mode, int /*shareFlag*/) {
    // With mode "r+" a missing file fails here, is created empty below and then opens at the
    // second attempt.
    if (std::FILE* file = std::fopen(name, mode)) return UniqueFile(file);
    // Create the file when it is missing; an existing file is left as it is
    // (the first open may have failed for another reason).
    if (const int created = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0666); created >= 0) {
        ::close(created);
    }
    // Wipes what the calls above left in errno, so that the value tested below comes from the
    // second fopen.
    errno = -1;
    if (std::FILE* file = std::fopen(name, mode)) return UniqueFile(file);
    if (errno == -1) throw TooManyFilesOpened(name);
    ThrowFileErrorFromErrno(name);
}

UniqueFile OpenFileResolvingShortcut(const char* name, const char* mode) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(UnquotedName(name), error);
    if (error) path = UnquotedName(name);
    if (IsShortcut(path)) {
        if (auto target = ShortcutTarget(path); !target.empty()) path = target;
    }
    // Paths that already failed. They end a circle of shortcuts: if "a.lnk" leads to "b" and
    // "b.lnk" back to "a", the loop stops at the second step instead of running forever.
    std::set<std::filesystem::path> tried;
    int openError = -1;
    for (;;) {
        errno = -1;
        if (std::FILE* file = std::fopen(path.c_str(), mode)) return UniqueFile(file);
        // Saved right away, since the file system calls that follow may overwrite errno; it is put
        // back before the throw. The error reported is that of the last path tried, under the name
        // the caller gave.
        openError = errno;
        tried.insert(path);
        std::filesystem::path shortcut = path;
        shortcut += kShortcutSuffix;
        if (shortcut.native().size() > kShortcutNameLimit || !IsShortcut(shortcut)) break;
        std::filesystem::path target = ShortcutTarget(shortcut);
        if (target.empty() || tried.contains(target)) break;
        path = target;
    }
    if (openError == -1) throw TooManyFilesOpened(name);
    errno = openError;
    ThrowFileErrorFromErrno(name);
}

UniqueFile CreateNewFileExclusive(const char* name, const char* mode) {
    // O_EXCL makes the check for an existing file and the creation one step, so two callers cannot
    // both create the same name. An existing name is a normal outcome and gives null, not an
    // exception.
    const int descriptor = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST) return nullptr;
        ThrowFileErrorFromErrno(name);
    }
    std::FILE* file = ::fdopen(descriptor, mode);
    if (file == nullptr) {
        // close may change errno, so the reason fdopen failed is kept across it.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        ThrowFileErrorFromErrno(name);
    }
    return UniqueFile(file);
}

int RemoveFile(const char* name) { return ::unlink(name) == 0 ? 0 : -1; }

// strnlen reads at most kMaxLength bytes, so a longer name is cut there.
void FilePathBuffer::SetPath(const char* name) { path_.assign(name, ::strnlen(name, kMaxLength)); }

// Returns 0 or an errno value, and sets *written in either case, so after a failure the caller
// knows how many bytes went out.
int WriteAllAt(int fd, std::uint64_t offset, const void* bytes, std::size_t count,
               std::size_t* written) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        // A write may take fewer bytes than asked. If 4 of 10 go out, the next round writes the
        // remaining 6 from in + 4 at offset + 4.
        const ssize_t put = win32::file_calls::WriteAt(fd, in + done, count - done,
                                                       static_cast<off_t>(offset + done));
        // An interrupted call wrote nothing, so the same piece is tried again.
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            *written = done;
            // A write of zero bytes sets no errno and would keep the loop going without progress,
            // so it ends as ENOSPC.
            return put == 0 ? ENOSPC : errno;
        }
        done += static_cast<std::size_t>(put);
    }
    *written = done;
    return 0;
}
