// The read-only key-to-text dictionary "iydb.dic" that the candidate code
// consults: a header block, data blocks of 2048 bytes with their entries in
// key order, a block index over a key area, and a filter bitmap that answers
// most absent keys at once. The key area and the blocks are stored with a
// one-byte additive scramble on every fourth byte. Every offset is checked.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kIydbBlockSize = 2048;
constexpr std::uint8_t kIydbScramble = 0x5A;  // added to every fourth byte when stored
constexpr std::uint32_t kIydbFilterBits = 11213;

class CorruptIydb : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class IydbDictionary {
  public:
    // Throws CorruptIydb for a wrong header, version or layout.
    explicit IydbDictionary(std::string bytes);
    // The value of a key, or nothing.
    std::optional<std::string> find(std::string_view key) const;

    static std::uint32_t filter_bit(std::string_view key);

  private:
    std::string Block(std::size_t index) const;
    std::string_view index_key(std::size_t block) const;

    std::string bytes_;
    std::vector<std::uint32_t> index_;
    std::string keys_;    // unscrambled key area
    std::string filter_;  // 2048 bytes
};

// Undoes (or, with store, applies) the scramble of an area in place.
void iydb_scramble(std::string& area, bool store);

// 1 and the value when the key is present; 0 otherwise, also when iydb.dic
// cannot be opened (it is looked for again at the next call).
int iydb_lookup(const char* key, std::string& value);

}  // namespace je
