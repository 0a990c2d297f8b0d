// The compound file format (version 3, 512-byte sectors): an in-memory tree
// of storages and streams, read from and written to the file's bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/compound_file_format.h"
#include "platform/com/guid.h"
#include "platform/win32/errors.h"

namespace compound_file {

// Element names leave room for the terminating NUL in the directory entry.
constexpr std::size_t kMaxNameLength = format::kEntryNameCapacity / sizeof(char16_t) - 1;
// Storages nest at most this deep; deeper trees only come from damaged or
// hostile files, and would make recursive work on the tree risky.
constexpr int kMaxNesting = 256;
// Stream sizes are 32-bit in version 3 files.
constexpr std::uint64_t kMaxStreamSize = 0xFFFFFFFFu;

// The format's order of sibling names: shorter names first, then the
// uppercased UTF-16 units compared in turn. Equal means the same name.
int CompareNames(std::u16string_view a, std::u16string_view b);

struct NameLess {
    bool operator()(const std::u16string& a, const std::u16string& b) const {
        return CompareNames(a, b) < 0;
    }
};

// False for names the format cannot hold (empty, too long, or with one of
// the reserved characters / \ : !).
bool IsValidName(std::u16string_view name);

struct Element;
using ElementPtr = std::shared_ptr<Element>;

// A storage or a stream. Children are kept in the format's name order.
struct Element {
    enum class Kind { Storage, Stream };

    Kind kind = Kind::Storage;
    std::u16string name;
    CLSID clsid = GUID_NULL;
    std::uint32_t stateBits = 0;
    std::uint64_t created = 0;   // FILETIME ticks; storages only
    std::uint64_t modified = 0;  // FILETIME ticks; storages only
    std::vector<std::uint8_t> data;
    std::map<std::u16string, ElementPtr, NameLess> children;
    // Set when the element is destroyed or its changes are reverted, so that
    // handles still open on it can tell.
    bool detached = false;

    bool IsStorage() const { return kind == Kind::Storage; }
};

ElementPtr MakeStorage(std::u16string name);
ElementPtr MakeStream(std::u16string name);
// A deep copy (not detached).
ElementPtr CloneTree(const Element& element);
// Marks the element and everything below it detached.
void DetachTree(Element& element);

// A failure of compound file work: a file that is not a compound file, a
// damaged one, or a failed file operation. `code` is the STG_E_* value to
// report.
class StorageError : public std::runtime_error {
  public:
    StorageError(HRESULT code, const std::string& what) : std::runtime_error(what), code_(code) {}
    HRESULT Code() const { return code_; }

  private:
    HRESULT code_;
};

// True when the bytes start with the compound file signature.
bool HasSignature(std::span<const std::uint8_t> bytes);

// Where the reader finds a file's bytes.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies bytes from `offset` on into `out` and returns how many; fewer
    // than asked only at the end of the file. Throws StorageError.
    virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

// Reads a whole compound file, asking the source only for the sectors its
// structures reach. Throws StorageError: STG_E_FILEALREADYEXISTS
// when the bytes are not a compound file, STG_E_INVALIDHEADER for a bad
// header, STG_E_DOCFILECORRUPT for inconsistent structures,
// STG_E_DOCFILETOOLARGE for a file longer than sector numbers can address.
ElementPtr ReadCompoundFile(const ByteSource& source);
ElementPtr ReadCompoundFile(std::span<const std::uint8_t> bytes);

// Lays out the tree as a version 3 compound file. The root's name is not
// stored (the root entry is always "Root Entry").
std::vector<std::uint8_t> WriteCompoundFile(const Element& root);

}  // namespace compound_file
