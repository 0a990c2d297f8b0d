// Exceptions for failed file operations, and the open, create, flush and
// remove helpers that throw them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

// Thrown and caught by value; a handler for a base catches the derived ones.
// what() names the failure, the file and the errno's meaning.
class FileException : public std::runtime_error {
  public:
    // name may be null (the low-level writers know no name). A name longer than
    // 260 characters is kept as its first 257 followed by "...".
    FileException(const char* name, int errorNumber);

    int ErrorNumber() const { return errorNumber_; }
    const std::string& FileName() const { return fileName_; }

  protected:
    // failure: what went wrong, for the classes that know more than the errno.
    FileException(const char* name, int errorNumber, const char* failure);

  private:
    int errorNumber_;
    std::string fileName_;
};

class FileAccessDenied : public FileException {
  public:
    explicit FileAccessDenied(const char* name) : FileException(name, 13) {}
};

class TooManyFilesOpened : public FileException {
  public:
    explicit TooManyFilesOpened(const char* name) : FileException(name, 24) {}
};

class FileNoSpaceError : public FileException {
  public:
    explicit FileNoSpaceError(const char* name) : FileException(name, 28) {}
};

class CorruptFile : public FileException {
  public:
    explicit CorruptFile(const char* name) : FileException(name, 0, "corrupt file") {}
};

class FileWriteError : public FileException {
  public:
    FileWriteError(const char* name, int errorNumber)
        : FileException(name, errorNumber, "cannot write") {}

  protected:
    FileWriteError(const char* name, int errorNumber, const char* failure)
        : FileException(name, errorNumber, failure) {}
};

class FileFlushError : public FileWriteError {
  public:
    FileFlushError(const char* name, int errorNumber)
        : FileWriteError(name, errorNumber, "cannot flush") {}
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Throws the exception that matches the current errno; never returns.
[[noreturn]] void ThrowFileErrorFromErrno(const char* name);

// Writes all count bytes at offset, going on after interrupted and partial
// writes. Returns 0, or the errno of the write that failed (ENOSPC for one
// that wrote nothing); *written says how many bytes got out before it.
int WriteAllAt(int fd, std::uint64_t offset, const void* bytes, std::size_t count,
               std::size_t* written);

// Flushes the buffer, then commits the file to disk: 0 on success, the flush's
// result when it fails, -1 when the commit fails.
int FlushAndCommitFile(std::FILE* file);

// Opens the file; a missing file is created (empty) first. Throws on failure.
// Sharing modes do not exist on this system: shareFlag is accepted and ignored.
UniqueFile OpenFileOrThrow(const char* name, const char* mode, int shareFlag);

// Opens a file given by a possibly quoted name. A name that does not exist but
// whose ".lnk" companion is a shortcut (a symbolic link here) opens the
// shortcut's target. Throws on failure.
UniqueFile OpenFileResolvingShortcut(const char* name, const char* mode);

// Creates the file only when it does not exist yet (owner read and write);
// null when it exists. Throws for any other failure.
UniqueFile CreateNewFileExclusive(const char* name, const char* mode);

// 0 on success, -1 on failure with errno set.
int RemoveFile(const char* name);

class FilePathBuffer {
  public:
    static constexpr std::size_t kMaxLength = 512;
    // A longer name is cut to kMaxLength characters.
    void SetPath(const char* name);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};
