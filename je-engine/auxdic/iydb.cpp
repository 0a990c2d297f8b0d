/*
 * Loads a block-structured key-to-text dictionary into memory and answers exact-key lookups from
 * it. The constructor checks the header and layout and unscrambles the key area once, while data
 * blocks stay scrambled until a lookup needs one. A lookup passes the filter bitmap, then a binary
 * search over the block index, then a second binary search inside the chosen block. iydb_lookup
 * wraps this for callers: it loads the dictionary on first use, keeps it for the life of the
 * process and turns every failure into "not found".
 */
#include "je-engine/auxdic/iydb.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_state.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

// The lengths are given because the compared bytes include the closing NUL, at which a view made
// from the bare literal would stop.
constexpr std::string_view kIydbName("iydb.dic\r\n\0", 11);
constexpr std::string_view kIydbVersion("V1.0\0", 5);

void verbose(const char* message) {
    if (engine_state().verbose) std::fputs(message, stderr);
}

}  // namespace

// The addition wraps at 256, so adding 90 and then 166 restores a byte: 65 becomes 155, and 155 +
// 166 = 321 wraps to 65. Positions count from the start of the area, so an area must be passed
// from its beginning, not from an arbitrary byte inside it.
void iydb_scramble(std::string& area, bool store) {
    const auto add = static_cast<std::uint8_t>(store ? kIydbScramble : 256 - kIydbScramble);
    for (std::size_t i = 0; i < area.size(); i += 4)
        area[i] = static_cast<char>(static_cast<std::uint8_t>(area[i]) + add);
}

// A hash by 31 in wrapping 32-bit arithmetic, reduced to a bit number. For "ab", 31 * 97 + 98 =
// 3105, which is bit 1 of filter byte 388. The bytes must be taken as unsigned, or keys with bytes
// of 0x80 and up would land on other bits.
std::uint32_t IydbDictionary::filter_bit(std::string_view key) {
    if (key.empty()) return 0;
    std::uint32_t h = static_cast<unsigned char>(key[0]);
    for (std::size_t i = 1; i < key.size(); ++i) h = 31 * h + static_cast<unsigned char>(key[i]);
    return h % kIydbFilterBits;
}

IydbDictionary::IydbDictionary(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < kIydbBlockSize) throw CorruptIydb("IYDB: Header read error\n");
    if (std::string_view(bytes_).substr(0, kIydbName.size()) != kIydbName)
        throw CorruptIydb("IYDB: Wrong dic\n");
    if (std::string_view(bytes_).substr(16, kIydbVersion.size()) != kIydbVersion)
        throw CorruptIydb("IYDB: Wrong version\n");
    const bool bigEndian = bytes_[44] != 0;
    // Reads a 32-bit number in the byte order that the header names, whatever the machine's own:
    // 00 00 08 00 is 2048 in a big-endian file.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t b = static_cast<unsigned char>(bytes_[at + i]);
            value |= bigEndian ? b << (8 * (3 - i)) : b << (8 * i);
        }
        return value;
    };
    const std::size_t indexAt = word(32);
    const std::size_t blocks = word(36);
    const std::size_t keySize = word(40);
    const std::size_t keysAt = indexAt + 4 * blocks;
    const std::size_t filterAt = keysAt + keySize;
    // The order matters: each subtraction is reached only after the tests before it have shown
    // that it cannot go below zero.
    if (blocks > bytes_.size() / 4 || indexAt > bytes_.size() || keysAt > bytes_.size() ||
        keySize > bytes_.size() - keysAt || bytes_.size() - filterAt < kIydbBlockSize)
        throw CorruptIydb("IYDB: Dir data read error\n");
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::uint32_t offset = word(indexAt + 4 * b);
        // Together with the check that the key area ends in NUL, this keeps the strlen in
        // index_key inside keys_.
        if (offset >= keySize) throw CorruptIydb("IYDB: Dir data read error\n");
        index_.push_back(offset);
    }
    keys_ = bytes_.substr(keysAt, keySize);
    iydb_scramble(keys_, false);
    if (!keys_.empty() && keys_.back() != '\0') throw CorruptIydb("IYDB: Dir data read error\n");
    filter_ = bytes_.substr(filterAt, kIydbBlockSize);
}

std::string_view IydbDictionary::index_key(std::size_t block) const {
    const char* start = keys_.data() + index_[block];
    return std::string_view(start, std::strlen(start));
}

std::string IydbDictionary::Block(std::size_t index) const {
    // The header takes up the first 2048 bytes, so block 0 starts at 2048 and block 1 at 4096.
    const std::size_t at = kIydbBlockSize * (index + 1);
    if (at > bytes_.size() || bytes_.size() - at < kIydbBlockSize) return {};
    std::string data = bytes_.substr(at, kIydbBlockSize);
    iydb_scramble(data, false);
    return data;
}

std::optional<std::string> IydbDictionary::find(std::string_view key) const {
    const std::uint32_t bit = filter_bit(key);
    // A clear bit proves that the key is absent. A set bit may come from another key with the same
    // hash, so the search still has to follow.
    if (!(static_cast<unsigned char>(filter_[bit / 8]) >> (bit % 8) & 1)) return std::nullopt;
    if (index_.empty()) return std::nullopt;
    std::size_t lo = 0, hi = index_.size();
    // Narrows down to the last block whose index key is not above the key. With index keys "a",
    // "h" and "p", the key "k" ends at block 1. Block 0 is never compared, so a key below all of
    // them is looked for there and not found.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        const int order = key.compare(index_key(mid));
        if (order == 0) {
            lo = mid;
            break;
        }
        (order > 0 ? lo : hi) = mid;
    }
    const std::string data = Block(lo);
    if (data.empty()) {
        verbose("IYDB: load block error\n");
        return std::nullopt;
    }
    // The last byte of a block holds its entry count, and the two-byte offsets stand just before
    // it, high byte first. With 3 entries the offsets start at 2047 - 6 = 2041.
    const std::size_t n = static_cast<unsigned char>(data[kIydbBlockSize - 1]);
    const std::size_t offsets = kIydbBlockSize - 1 - 2 * n;
    auto entry = [&](std::size_t i) -> std::optional<std::string_view> {
        const std::size_t at = static_cast<unsigned char>(data[offsets + 2 * i]) << 8 |
                               static_cast<unsigned char>(data[offsets + 2 * i + 1]);
        const std::size_t end = data.find('\0', at);
        // Text must end before the offset table. A missing NUL gives npos, which is larger than
        // any offset and so fails here too.
        if (at >= offsets || end >= offsets) return std::nullopt;
        return std::string_view(data).substr(at, end - at);
    };
    // Signed, because high becomes -1 in an empty block or when the key sorts before the first
    // entry.
    long low = 0, high = static_cast<long>(n) - 1;
    while (low <= high) {
        const long mid = (low + high) / 2;
        const auto entryKey = entry(mid);
        if (!entryKey) return std::nullopt;
        const int order = key.compare(*entryKey);
        if (order == 0) {
            // The value starts right after the key's NUL and runs to the next one. It is returned
            // as a copy, since the unscrambled block is gone when find returns.
            const std::size_t valueAt = entryKey->data() - data.data() + entryKey->size() + 1;
            const std::size_t end = data.find('\0', valueAt);
            if (end >= offsets) return std::nullopt;
            return data.substr(valueAt, end - valueAt);
        }
        if (order > 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return std::nullopt;
}

int iydb_lookup(const char* key, std::string& value) {
    // Set only after a successful load, so a corrupt file is read again at the next call, while a
    // loaded dictionary does not notice later changes to the file.
    static std::unique_ptr<IydbDictionary> dictionary;
    value.clear();
    if (!dictionary) {
        std::string found;
        EngineFile file = engine_file_open("iydb.dic", found);
        if (!file) {
            verbose("IYDB: Cannot open dic\n");
            return 0;
        }
        if (engine_state().verbose) std::fprintf(stderr, "Opened %s\n", found.c_str());
        std::string bytes;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
            bytes.append(chunk, got);
        try {
            dictionary = std::make_unique<IydbDictionary>(std::move(bytes));
        } catch (const CorruptIydb& error) {
            verbose(error.what());
            return 0;
        }
    }
    const auto found = dictionary->find(key ? key : "");
    if (!found) return 0;
    value = *found;
    return 1;
}

}  // namespace je
