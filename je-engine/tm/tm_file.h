// One file of a translation memory, read and written at explicit offsets
// straight through to the system (no stream buffer), so that a write either
// reached the file or did not. Failures throw TmFailure with the status of the
// operation that failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace je {

// An engine path ('\\' or '/', ANSI code page) in the system's form; empty
// when it does not convert.
std::string tm_system_path(const std::string& path);

class TmFile {
  public:
    enum class Mode { Read, ReadWrite, Create };

    TmFile() = default;
    // Throws TmFailure(openStatus) when the file cannot be opened.
    TmFile(const std::string& path, Mode mode, int openStatus);
    ~TmFile();
    TmFile(TmFile&& other) noexcept;
    TmFile& operator=(TmFile&& other) noexcept;
    TmFile(const TmFile&) = delete;
    TmFile& operator=(const TmFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t size() const;
    // Reads exactly size bytes (11 on a short read).
    void ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    // Reads up to size bytes; the number read.
    std::size_t ReadSomeAt(std::uint64_t offset, void* data, std::size_t size) const;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Makes the written data durable (12 on failure).
    void Sync();

    // Called before every write; tests stop a writer there to see what a
    // process killed at that point leaves behind.
    void SetWriteObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  private:
    int fd_ = -1;
    std::function<void()> observer_;
};

// A change made safe against a writer that dies half-way: the patches are
// written whole to a journal beside the index, then into their files, then
// the journal goes. A reader that finds a complete journal finishes its work;
// an incomplete journal means no file was touched yet. A patch names its file
// by its place in the list the journal is given (0 for a lone index).
struct IndexPatch {
    std::uint64_t offset;
    std::vector<unsigned char> bytes;
    int file = 0;
};

class IndexJournal {
  public:
    explicit IndexJournal(std::string indexPath) : path_(indexPath + ".journal") {}
    const std::string& Path() const { return path_; }

    void Commit(TmFile& index, const std::vector<IndexPatch>& patches,
                const std::function<void()>& observer) const {
        Commit(std::vector<TmFile*>{&index}, patches, observer);
    }
    void Commit(const std::vector<TmFile*>& files, const std::vector<IndexPatch>& patches,
                const std::function<void()>& observer) const;
    // Finishes a complete journal left by a dead writer (when writable) and
    // removes any journal; true when the files were patched.
    bool Recover(TmFile* writableIndex) const {
        return Recover(writableIndex ? std::vector<TmFile*>{writableIndex}
                                     : std::vector<TmFile*>{});
    }
    bool Recover(const std::vector<TmFile*>& writableFiles) const;
    bool Exists() const;
    void Discard() const;

  private:
    std::string path_;
};

// A file whose writes wait in memory, page by page, until the change is
// committed; its reads see them. Reads beyond the end are short reads (11).
class TmPendingFile {
  public:
    TmPendingFile() = default;
    explicit TmPendingFile(TmFile file) : file_(std::move(file)), size_(file_.size()) {}

    TmFile& File() { return file_; }
    bool IsOpen() const { return file_.IsOpen(); }
    std::uint64_t size() const { return size_; }
    void ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // The changed pages, cut at the file's end, as patches of file `file`.
    void AppendPatches(int file, std::vector<IndexPatch>& patches) const;
    // The pending writes reached the file, or are dropped.
    void Settle() { pages_.clear(); }
    void Discard() {
        pages_.clear();
        size_ = file_.IsOpen() ? file_.size() : 0;
    }

  private:
    static constexpr std::uint64_t kPage = 4096;
    std::vector<unsigned char>& Page(std::uint64_t number);

    TmFile file_;
    std::uint64_t size_ = 0;
    std::map<std::uint64_t, std::vector<unsigned char>> pages_;
};

}  // namespace je
