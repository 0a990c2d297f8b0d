// The pair records of the co-occurrence dictionary (".jkd"): expressions
// such as a noun with a function word that acts as a preposition, or a
// clause connective, each with conditions on the text before and after it.
// The file is read whole when it is opened; every offset is checked.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace je {

namespace cooccurrence_format {
constexpr std::size_t kIndexEntryBytes = 104;
constexpr std::size_t kIndexKeyBytes = 100;
constexpr std::size_t kRuleIndexEntries = 1000;
constexpr std::size_t kPairIndexEntries = 200;
constexpr std::size_t kRuleIndexAt = 4;
constexpr std::size_t kPairIndexAt = kRuleIndexAt + kRuleIndexEntries * kIndexEntryBytes;
constexpr std::size_t kPagesAt = kPairIndexAt + kPairIndexEntries * kIndexEntryBytes;  // 124804
constexpr std::size_t kPageBytes = 2048;
constexpr std::uint8_t kPairPage = 2;
constexpr int kConditions = 5;
}  // namespace cooccurrence_format

class CooccurrenceDictionaryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One pair record: its key, the type mark that becomes the word's part of
// speech ("共機" or "共接"), the rule it belongs to and its conditions.
struct KyokiPair {
    std::string key;
    std::string mark;
    std::int32_t number = 0;
    std::uint8_t form = 0;  // verb form code of the rule's head part
    std::string nearBefore;
    std::array<std::string, cooccurrence_format::kConditions> before;
    std::string nearAfter;
    std::array<std::string, cooccurrence_format::kConditions> after;
};

class CooccurrenceDictionary {
  public:
    // Throws CooccurrenceDictionaryError when the file cannot be read or
    // is shorter than its header.
    explicit CooccurrenceDictionary(const std::string& path);
    // The same over the bytes of such a file.
    static CooccurrenceDictionary FromBytes(std::string bytes);

    // The pair records whose key begins the text, shorter keys first; at
    // most `maximum`.
    std::vector<KyokiPair> kyoki_pair_search(std::string_view text, int maximum) const;

  private:
    CooccurrenceDictionary() = default;
    // Takes the bytes and reads the pair index; `name` names them in errors.
    void Load(std::string fileBytes, const std::string& name);

    struct IndexEntry {
        std::string key;
        int page = -1;
        int used = 0;
    };
    enum class Found { Exact, Inside };

    // The bytes of an entry's page in use, kind byte first; empty when the
    // page is missing or not a pair page.
    std::string_view PageOf(const IndexEntry& entry) const;
    // Calls `visit` with each pair record of the page until it returns false.
    template <typename Visit>
    static void ForEachPair(std::string_view page, Visit visit);
    bool PageHoldsKey(const IndexEntry& entry, std::string_view key) const;
    int kyoki_index_search(std::string_view key, Found& found) const;
    int kyoki_index_find_first(std::string_view key) const;

    std::string bytes_;
    std::vector<IndexEntry> pairIndex_;  // the entries in use
};

}  // namespace je
