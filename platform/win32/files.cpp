/*
 * Implements the Win32 file, folder and search calls on top of POSIX ones. Exported functions that
 * take names convert them to the system's form through WithSystemPath, then hand over to a helper
 * shared by the A and W variants. Open files and searches live in KernelObjectTable as FileObject
 * and FindObject, and a handle leads back to its object through a typed reference. Failures travel
 * as a return value plus the thread's last error, which is often derived from errno and so has to
 * be read before another system call can change it.
 */
#include "platform/win32/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/file_object.h"
#include "platform/win32/last_error.h"
#include "platform/win32/paths.h"
#include "platform/win32/system_error.h"

using win32::FileObject;
using win32::KernelObjectTable;
using win32::UniqueFd;

namespace {

// Works on the text alone: "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".", so the result
// can be handed to stat or open as it is.
std::string ParentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Windows tells a missing file from a missing folder on the way to it.
void SetLastErrorForPath(int error, const std::string& path) {
    if (error == ENOENT) {
        struct stat status;
        // For "/a/b/c" the parent "/a/b" is examined: if it is a folder, just the file is missing,
        // otherwise the way to it is broken.
        bool folderThere = ::stat(ParentOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        SetLastError(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    } else {
        win32::SetLastErrorFromErrno(error);
    }
}

// Runs `action` on the system's form of a file name; a name that does not
// convert exactly is an invalid name.
template <class Char, class Action>
auto WithSystemPath(const Char* name, decltype(std::declval<Action>()(std::string())) failure,
                    Action action) {
    // The failure value has the type that the action returns, so FALSE or INVALID_HANDLE_VALUE is
    // converted to it and all returns agree on one type. Each path that does not reach the action
    // sets the last error here.
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return failure;
    }
    std::string path;
    try {
        path = win32::SystemPath(name);
    } catch (const TextConversionError&) {
        SetLastError(ERROR_INVALID_NAME);
        return failure;
    }
    // An empty name gets an error of its own, and the action can count on at least one character.
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return failure;
    }
    return action(path);
}

// The second name is converted only after the first succeeded, so when both are bad the last error
// speaks of the first. The action runs only once both have converted.
template <class Char, class Action>
BOOL WithTwoSystemPaths(const Char* first, const Char* second, Action action) {
    return WithSystemPath(first, FALSE, [&](const std::string& firstPath) {
        return WithSystemPath(second, FALSE, [&](const std::string& secondPath) {
            return action(firstPath, secondPath);
        });
    });
}

// Looks the handle up as a FileObject and holds the reference in a local until the action returns.
// Without such an object, as for a search handle, the action does not run.
template <class Action>
auto WithFile(HANDLE handle, decltype(std::declval<Action>()(std::declval<FileObject&>())) failure,
              Action action) {
    auto file = KernelObjectTable::reference<FileObject>(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return failure;
    }
    return action(*file);
}

// Maps access and disposition to open flags, opens, then wraps the descriptor in a FileObject. The
// object records readable and writable because the descriptor alone cannot tell: an access of 0
// opens with O_RDONLY, yet ReadFile refuses that handle.
HANDLE CreateFile(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
    bool readable = access & (GENERIC_READ | GENERIC_ALL);
    bool writable = access & (GENERIC_WRITE | GENERIC_ALL);
    int mode = readable && writable ? O_RDWR : writable ? O_WRONLY : O_RDONLY;
    mode |= O_CLOEXEC;
    // Refused before the open, since O_TRUNC would already have emptied the file by the time a
    // later check ran.
    if (disposition == TRUNCATE_EXISTING && !writable) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }

    int fd = -1;
    bool existed = false;
    switch (disposition) {
        case CREATE_NEW:
            // The process's umask takes its bits away from 0666.
            fd = win32::file_calls::CreateNew(path.c_str(), mode, 0666);
            break;
        case OPEN_EXISTING:
            fd = ::open(path.c_str(), mode);
            break;
        case TRUNCATE_EXISTING:
            fd = ::open(path.c_str(), mode | O_TRUNC);
            break;
        case CREATE_ALWAYS:
        case OPEN_ALWAYS: {
            // Created or opened, and the caller learns which; retried when the
            // file appears or goes between the two calls.
            int truncate = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
            // ENOENT from the second open means that the file has just gone, and the round starts
            // again. The limit matters for a dangling symbolic link, where the first call keeps
            // saying EEXIST and the second ENOENT: after 16 rounds the loop ends with fd still
            // negative and errno at ENOENT.
            for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
                fd = win32::file_calls::CreateNew(path.c_str(), mode, 0666);
                if (fd >= 0 || errno != EEXIST) break;
                fd = ::open(path.c_str(), mode | truncate);
                // Set only by the second open, so a file made by CreateNew in a later round still
                // counts as new.
                existed = fd >= 0;
                if (fd < 0 && errno != ENOENT) break;
            }
            break;
        }
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
    }
    if (fd < 0) {
        SetLastErrorForPath(errno, path);
        return INVALID_HANDLE_VALUE;
    }
    // Owns the descriptor from here, so the refusal of a folder below does not leak it; on success
    // it moves into the FileObject.
    UniqueFd owned(fd);
    struct stat status;
    // open accepts a folder for reading, so the check is made on the descriptor afterwards. Only a
    // caller passing FILE_FLAG_BACKUP_SEMANTICS gets a handle to a folder.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) &&
        !(flags & FILE_FLAG_BACKUP_SEMANTICS)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle =
        KernelObjectTable::insert(new FileObject(std::move(owned), path, readable, writable));
    // Written on success too, because the handle itself does not show a caller of OPEN_ALWAYS or
    // CREATE_ALWAYS whether the file was there before.
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

// A rename changes a folder's entries, so the folder holding the new name has to be flushed for
// the move to be on disk. For "/a/b" that is "/a".
bool SyncFolderOf(const std::string& path) {
    UniqueFd folder(::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && win32::file_calls::Sync(folder.get()) == 0;
}

// Looks at the source first, so that its absence is reported for the source path and a folder is
// refused. Errors of the copy itself are judged by the target path.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    struct stat status;
    if (::stat(from.c_str(), &status) != 0) {
        SetLastErrorForPath(errno, from);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // The overload with an error_code reports system failures through it instead of throwing out
    // of a Win32 call.
    std::error_code error;
    auto options = failIfExists ? std::filesystem::copy_options::none
                                : std::filesystem::copy_options::overwrite_existing;
    std::filesystem::copy_file(from, to, options, error);
    if (error) {
        SetLastErrorForPath(error.value(), to);
        return false;
    }
    return true;
}

// Leaves the question of an existing target to the rename itself: without
// MOVEFILE_REPLACE_EXISTING, RenameNoReplace checks and renames in one step, so a file that
// appears at the last moment is not overwritten.
bool MoveFile(const std::string& from, const std::string& to, DWORD flags) {
    int result = (flags & MOVEFILE_REPLACE_EXISTING)
                     ? win32::file_calls::Rename(from.c_str(), to.c_str())
                     : win32::file_calls::RenameNoReplace(from.c_str(), to.c_str());
    // EXDEV means that source and target lie on different file systems, where a rename cannot
    // work. If the caller allows it, the move becomes a copy, and the source is unlinked only
    // after the copy succeeded. CopyFile sets the last error itself, hence the direct return.
    if (result != 0 && errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED)) {
        if (!CopyFile(from, to, !(flags & MOVEFILE_REPLACE_EXISTING))) return false;
        result = ::unlink(from.c_str());
    }
    if (result != 0) {
        if (errno == EEXIST) {
            SetLastError(ERROR_ALREADY_EXISTS);
        } else {
            SetLastErrorForPath(errno, from);
        }
        return false;
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) && !SyncFolderOf(to)) {
        win32::SetLastErrorFromErrno();
        return false;
    }
    return true;
}

// Derives the attributes from the mode bits: 0644 gives NORMAL, 0444 gives READONLY, and a folder
// with 0555 gives DIRECTORY and READONLY. Read-only means that nobody has a write bit, whatever
// the caller's own rights are. NORMAL is returned only when no other attribute applies.
DWORD FileAttributes(const struct stat& status) {
    DWORD attributes = 0;
    if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

FILETIME FileTime(const timespec& time) {
    // 100-nanosecond steps since 1601-01-01.
    constexpr ULONGLONG kEpochDifference = 11644473600ULL;
    // A tv_sec of 0 becomes 116444736000000000 ticks. Before 1970 the negative tv_sec wraps when
    // made unsigned and the addition wraps it back: -1 gives 11644473599 seconds.
    ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kEpochDifference) * 10000000ULL +
                      static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Windows wildcards on UTF-16 names: '*' any run, '?' one unit, ASCII
// letters in either case.
bool MatchesFrom(std::u16string_view pattern, std::u16string_view name) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    std::size_t p = 0, n = 0;
    // starPattern remembers the last '*' met; starName is the place in the name from which the
    // rest of the pattern is being tried.
    std::size_t starPattern = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::u16string_view::npos) {
            // A mismatch after a '*' lets the star take one more unit and tries again. With "a*b"
            // and "axbb", 'b' fails on 'x', matches the first 'b', runs out of pattern with a unit
            // left, and then matches the last 'b'. Going back to the latest star is enough, since
            // a longer run for an earlier one would gain nothing.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    // With the name used up and trailing stars skipped, leftover pattern units mean that the name
    // was too short.
    return p == pattern.size();
}

// A trailing ".*" also matches names without a dot, so "*.*" matches all.
bool matches(std::u16string_view pattern, std::u16string_view name) {
    if (MatchesFrom(pattern, name)) return true;
    // "readme.*" fails on "readme" for want of the dot, then matches it as "readme"; "*.*" is
    // retried as "*".
    return pattern.ends_with(u".*") && MatchesFrom(pattern.substr(0, pattern.size() - 2), name);
}

// A listed name must open the file it came from. Names that are not UTF-8,
// that the ANSI code page cannot hold or maps to another character, or that
// hold a backslash (a separator to the caller) would name another file or
// none: they are left out of the listing and reported on standard error.
template <class Char>
bool NamesTheFile(const std::basic_string<Char>& name, const std::string& systemName) {
    try {
        // Converts the name back and compares the bytes, so any change on the way there and back
        // is caught without knowing its cause.
        return win32::SystemPath(name) == systemName;
    } catch (const TextConversionError&) {
        return false;
    }
}

// Prints printable ASCII as it is and any other byte in hex, so 0xE9 shows as \xE9 and a name
// cannot put control characters into the output.
void ReportLeftOut(const std::string& folder, const std::string& name) {
    std::string shown;
    for (unsigned char c : name) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            // Room for the backslash, the x, two digits and the terminator.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    std::fprintf(stderr, "FindFirstFile: left out %s%s: its name has no form that names it here\n",
                 folder.c_str(), shown.c_str());
}

// One search in progress: FindFirst takes the listing whole, and FillNext hands it out through the
// cursor next. Files added to the folder later do not show up in it.
class FindObject final : public win32::KernelObject {
  public:
    struct Entry {
        std::string name;  // UTF-8
        struct stat status;
    };
    std::string folder;  // as the pattern gave it, with its separator
    std::vector<Entry> entries;
    std::size_t next = 0;
};

HANDLE FindFirst(const std::string& pattern) {
    auto slash = pattern.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
    std::u16string namePattern = win32::WideFromSystemPath(
        slash == std::string::npos ? pattern : pattern.substr(slash + 1), InvalidText::Replace);
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) {
        // ENOENT is about the folder here, not about a file in it, so it is passed on as ENOTDIR.
        win32::SetLastErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_unique<FindObject>();
    // Empty when the pattern named no folder, since ReportLeftOut prints it directly before the
    // name: "." would turn "x" into ".x".
    find->folder = slash == std::string::npos ? std::string() : folder;
    while (const dirent* entry = ::readdir(directory)) {
        std::u16string name = win32::WideFromSystemPath(entry->d_name, InvalidText::Replace);
        if (!matches(namePattern, name)) continue;
        FindObject::Entry found{entry->d_name, {}};
        // Follows a symbolic link to describe its target; for a dangling link the second call
        // describes the link itself. When both fail, as for an entry deleted since readdir, the
        // entry is dropped.
        if (::fstatat(dirfd(directory), entry->d_name, &found.status, 0) != 0 &&
            ::fstatat(dirfd(directory), entry->d_name, &found.status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        find->entries.push_back(std::move(found));
    }
    ::closedir(directory);
    if (find->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir promises no order, so the entries are sorted by the bytes of their names: "B" comes
    // before "a".
    std::sort(find->entries.begin(), find->entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return KernelObjectTable::insert(find.release());
}

// Fills the next entry whose name fits the record; false at the end.
template <class FindData>
bool FillNext(FindObject& find, FindData& data) {
    using Char = std::remove_reference_t<decltype(data.cFileName[0])>;
    while (find.next < find.entries.size()) {
        // The cursor moves on before the entry is judged, so a skipped entry is not met again.
        const auto& entry = find.entries[find.next++];
        auto name = win32::FromSystemPath<Char>(entry.name, InvalidText::Replace);
        if (!NamesTheFile(name, entry.name)) {
            ReportLeftOut(find.folder, entry.name);
            continue;
        }
        // cFileName holds MAX_PATH units and one is needed for the terminator, so 259 is the
        // longest name that fits.
        if (name.size() >= MAX_PATH) continue;
        // Zeroing the record also supplies the terminator, which name.copy does not write, and
        // leaves the size of a folder at 0.
        data = FindData{};
        data.dwFileAttributes = FileAttributes(entry.status);
        // stat carries no creation time, so the time of the last modification is given instead.
        data.ftCreationTime = FileTime(entry.status.st_mtim);
        data.ftLastAccessTime = FileTime(entry.status.st_atim);
        data.ftLastWriteTime = FileTime(entry.status.st_mtim);
        if (!S_ISDIR(entry.status.st_mode)) {
            auto size = static_cast<ULONGLONG>(entry.status.st_size);
            // A size of 5 GiB is 0x140000000: the high part is 1, the low part 0x40000000.
            data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data.nFileSizeLow = static_cast<DWORD>(size);
        }
        name.copy(data.cFileName, name.size());
        return true;
    }
    return false;
}

template <class Char, class FindData>
HANDLE FindFirstFile(const Char* fileName, FindData* data) {
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // The first record is filled by the same FillNext that serves FindNextFile, so both skip
    // entries by the same rules.
    HANDLE handle = WithSystemPath(fileName, INVALID_HANDLE_VALUE, FindFirst);
    if (handle == INVALID_HANDLE_VALUE) return handle;
    auto find = KernelObjectTable::reference<FindObject>(handle);
    if (!FillNext(*find, *data)) {
        // Matches existed but none could be given to the caller, which counts as nothing found.
        // The reference is dropped before the handle is closed, and the last error is set after
        // CloseHandle so that the close cannot replace it.
        find.reset();
        CloseHandle(handle);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

template <class FindData>
BOOL FindNextFile(HANDLE handle, FindData* data) {
    auto find = KernelObjectTable::reference<FindObject>(handle);
    if (!find || !data) {
        // The handle is judged first: a bad handle together with a null record reports
        // ERROR_INVALID_HANDLE.
        SetLastError(find ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!FillNext(*find, *data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

// unlink takes the name away at once; descriptors already open on the file go on working.
BOOL DeleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        SetLastErrorForPath(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) != 0) {
        // mkdir says ENOENT when a folder on the way is missing, so the parent needs no second
        // look as in SetLastErrorForPath.
        SetLastError(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                     : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                       : Win32ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(const std::string& path) {
    if (::rmdir(path.c_str()) != 0) {
        // Saved because the stat below can change errno.
        int error = errno;
        if (error == EEXIST || error == ENOTEMPTY) {
            SetLastError(ERROR_DIR_NOT_EMPTY);
        } else if (error == ENOTDIR) {
            struct stat status;
            // ENOTDIR has two causes: with "/a/file" the path exists but is no folder, with
            // "/a/file/x" a part on the way is a file and stat fails as well.
            bool exists = ::stat(path.c_str(), &status) == 0;
            SetLastError(exists ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        } else {
            SetLastErrorForPath(error, path);
        }
        return FALSE;
    }
    return TRUE;
}

// stat follows symbolic links, so the attributes are those of the target, and a dangling link is
// reported as missing.
DWORD GetFileAttributes(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        SetLastErrorForPath(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    return FileAttributes(status);
}

// Moves the file pointer; false with the last error set on failure.
bool seek(FileObject& file, LONGLONG distance, DWORD method, LONGLONG& position) {
    int whence = method == FILE_BEGIN     ? SEEK_SET
                 : method == FILE_CURRENT ? SEEK_CUR
                 : method == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Moving beyond the end is allowed and leaves the size alone until a write or SetEndOfFile.
    off_t result = ::lseek(file.fd.get(), distance, whence);
    if (result < 0) {
        // whence is known to be valid by now, so EINVAL is taken to mean a position before the
        // start of the file.
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : Win32ErrorFromErrno(errno));
        return false;
    }
    position = result;
    return true;
}

// Asks the open descriptor rather than the path, so the answer holds even after the file has been
// renamed or deleted.
bool fileSize(FileObject& file, ULONGLONG& size) {
    struct stat status;
    if (::fstat(file.fd.get(), &status) != 0) {
        win32::SetLastErrorFromErrno();
        return false;
    }
    size = static_cast<ULONGLONG>(status.st_size);
    return true;
}

}  // namespace

// The share mode, the security attributes and the template handle are left unnamed: they have no
// effect on the open.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
    return WithSystemPath(fileName, INVALID_HANDLE_VALUE, [&](const std::string& path) {
        return CreateFile(path, desiredAccess, creationDisposition, flagsAndAttributes);
    });
}

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE) {
    return WithSystemPath(fileName, INVALID_HANDLE_VALUE, [&](const std::string& path) {
        return CreateFile(path, desiredAccess, creationDisposition, flagsAndAttributes);
    });
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped) {
    // Cleared before any check, so that an early failure reports 0 bytes.
    if (bytesRead) *bytesRead = 0;
    // Overlapped requests are refused; a null buffer is accepted as long as no bytes are asked
    // for.
    if (overlapped || (!buffer && bytesToRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithFile(handle, FALSE, [&](FileObject& file) {
        if (!file.readable) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A file read stops short only at its end.
        DWORD done = 0;
        // With 10 bytes asked for and 6 left, the first read gives 6, the second 0, and the call
        // succeeds with 6. At the end of the file it succeeds with 0, which is how a caller
        // recognises the end.
        while (done < bytesToRead) {
            ssize_t n =
                ::read(file.fd.get(), static_cast<char*>(buffer) + done, bytesToRead - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                win32::SetLastErrorFromErrno();
                // Bytes that arrived before the error are in the buffer already, so they are still
                // counted.
                if (bytesRead) *bytesRead = done;
                return FALSE;
            }
            if (n == 0) break;
            done += static_cast<DWORD>(n);
        }
        if (bytesRead) *bytesRead = done;
        return TRUE;
    });
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    if (overlapped || (!buffer && bytesToWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithFile(handle, FALSE, [&](FileObject& file) {
        if (!file.writable) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        DWORD done = 0;
        // write may take only part of the buffer, so the loop goes on from done. Each round is one
        // call to the fault seam, a retry after EINTR included, so an injected error can strike in
        // the middle of a single WriteFile.
        while (done < bytesToWrite) {
            ssize_t n = win32::file_calls::Write(
                file.fd.get(), static_cast<const char*>(buffer) + done, bytesToWrite - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                win32::SetLastErrorFromErrno();
                if (bytesWritten) *bytesWritten = done;
                return FALSE;
            }
            done += static_cast<DWORD>(n);
        }
        if (bytesWritten) *bytesWritten = done;
        return TRUE;
    });
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    // The low half goes through DWORD so that its sign does not spread into the high half: high 1
    // with low -1 makes 0x1FFFFFFFF, and high -1 with low -10 makes -10.
    return WithFile(handle, INVALID_SET_FILE_POINTER, [&](FileObject& file) {
        // Without a high part the distance is a signed 32-bit number.
        LONGLONG move = distanceHigh
                            ? static_cast<LONGLONG>((static_cast<ULONGLONG>(*distanceHigh) << 32) |
                                                    static_cast<DWORD>(distance))
                            : distance;
        LONGLONG position = 0;
        if (!seek(file, move, moveMethod, position)) return INVALID_SET_FILE_POINTER;
        if (distanceHigh) {
            *distanceHigh = static_cast<LONG>(position >> 32);
        } else if (position > 0xFFFFFFFELL) {
            // The position cannot be told through the return value alone.
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_SET_FILE_POINTER;
        }
        // Lets a caller tell a position of 0xFFFFFFFF from a failure.
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(position);
    });
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER newPointer,
                      DWORD moveMethod) {
    return WithFile(handle, FALSE, [&](FileObject& file) {
        LONGLONG position = 0;
        if (!seek(file, distance.QuadPart, moveMethod, position)) return FALSE;
        // Success and position travel separately, so no position can be mistaken for a failure as
        // in SetFilePointer. newPointer may be null.
        if (newPointer) newPointer->QuadPart = position;
        return TRUE;
    });
}

DWORD GetFileSize(HANDLE handle, LPDWORD fileSizeHigh) {
    return WithFile(handle, INVALID_FILE_SIZE, [&](FileObject& file) {
        ULONGLONG size = 0;
        if (!fileSize(file, size)) return INVALID_FILE_SIZE;
        if (fileSizeHigh) *fileSizeHigh = static_cast<DWORD>(size >> 32);
        // A size whose low half is 0xFFFFFFFF looks like INVALID_FILE_SIZE; the cleared last error
        // tells the two apart.
        SetLastError(ERROR_SUCCESS);
        return static_cast<DWORD>(size);
    });
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
    if (!size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithFile(handle, FALSE, [&](FileObject& file) {
        ULONGLONG bytes = 0;
        if (!fileSize(file, bytes)) return FALSE;
        size->QuadPart = static_cast<LONGLONG>(bytes);
        return TRUE;
    });
}

BOOL SetEndOfFile(HANDLE handle) {
    return WithFile(handle, FALSE, [&](FileObject& file) {
        if (!file.writable) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // The file is made to end at its current pointer: with the pointer at 10, a file of 4
        // bytes grows to 10 with zeros and one of 20 loses its last 10. The pointer itself stays
        // where it is.
        off_t position = ::lseek(file.fd.get(), 0, SEEK_CUR);
        if (position < 0 || ::ftruncate(file.fd.get(), position) != 0) {
            win32::SetLastErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    });
}

// Does not ask for write access, since fsync works on a read-only descriptor too.
BOOL FlushFileBuffers(HANDLE handle) {
    return WithFile(handle, FALSE, [&](FileObject& file) {
        if (win32::file_calls::Sync(file.fd.get()) != 0) {
            win32::SetLastErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    });
}

BOOL DeleteFileA(LPCSTR fileName) { return WithSystemPath(fileName, FALSE, DeleteFile); }

BOOL DeleteFileW(LPCWSTR fileName) { return WithSystemPath(fileName, FALSE, DeleteFile); }

BOOL MoveFileExA(LPCSTR existingFileName, LPCSTR newFileName, DWORD flags) {
    return WithTwoSystemPaths(existingFileName, newFileName, [&](const auto& from, const auto& to) {
        return MoveFile(from, to, flags) ? TRUE : FALSE;
    });
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags) {
    return WithTwoSystemPaths(existingFileName, newFileName, [&](const auto& from, const auto& to) {
        return MoveFile(from, to, flags) ? TRUE : FALSE;
    });
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists) {
    return WithTwoSystemPaths(existingFileName, newFileName, [&](const auto& from, const auto& to) {
        return CopyFile(from, to, failIfExists) ? TRUE : FALSE;
    });
}

BOOL CopyFileW(LPCWSTR existingFileName, LPCWSTR newFileName, BOOL failIfExists) {
    return WithTwoSystemPaths(existingFileName, newFileName, [&](const auto& from, const auto& to) {
        return CopyFile(from, to, failIfExists) ? TRUE : FALSE;
    });
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    return WithSystemPath(pathName, FALSE, CreateDirectory);
}

BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    return WithSystemPath(pathName, FALSE, CreateDirectory);
}

BOOL RemoveDirectoryA(LPCSTR pathName) { return WithSystemPath(pathName, FALSE, RemoveDirectory); }

BOOL RemoveDirectoryW(LPCWSTR pathName) { return WithSystemPath(pathName, FALSE, RemoveDirectory); }

DWORD GetFileAttributesA(LPCSTR fileName) {
    return WithSystemPath(fileName, INVALID_FILE_ATTRIBUTES, GetFileAttributes);
}

DWORD GetFileAttributesW(LPCWSTR fileName) {
    return WithSystemPath(fileName, INVALID_FILE_ATTRIBUTES, GetFileAttributes);
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    return FindFirstFile(fileName, findData);
}

HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    return FindFirstFile(fileName, findData);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData) {
    return FindNextFile(find, findData);
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) {
    return FindNextFile(find, findData);
}

BOOL FindClose(HANDLE find) {
    // Release through a typed reference, so that a file handle is refused.
    {
        auto object = KernelObjectTable::reference<FindObject>(find);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    // The typed reference ended with the block above, so this function no longer holds the search
    // while closing it.
    return CloseHandle(find);
}
