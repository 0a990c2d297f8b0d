// The co-occurrence dictionary (".jkd"): rules for words whose translation
// depends on the words around them, and pair records for the expressions
// among them (a noun with a function word that acts as a preposition, a
// clause connective) with conditions on the text before and after them.
// The file is read whole when it is opened; every offset is checked.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/cooccurrence_format.h"

namespace je {

class CooccurrenceDictionaryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CooccurrenceDictionary {
  public:
    enum class IndexKind { Rule, Pair };
    enum class Found { Exact, Inside };
    struct IndexEntry {
        std::string key;
        int page = -1;
        int used = 0;
    };
    static constexpr int kMaxRules = 100;  // rules a search returns

    // Throws CooccurrenceDictionaryError when the file cannot be read or
    // is shorter than its header.
    explicit CooccurrenceDictionary(const std::string& path);
    // The same over the bytes of such a file.
    static CooccurrenceDictionary FromBytes(std::string bytes);

    // The pair records whose key begins the text, shorter keys first; at
    // most `maximum`.
    std::vector<KyokiPair> kyoki_pair_search(std::string_view text, int maximum) const;
    // The rule records of the headword in the order they were added, across
    // pages; at most `maximum`.
    std::vector<KyokiRule> kyoki_rule_search(std::string_view headword,
                                             int maximum = kMaxRules) const;
    // Adds the headword's records of the rule page of index entry `at` to
    // `slots` while fewer than `maximum`; the number added.
    int kyoki_tables_alloc(int at, std::string_view headword, std::vector<KyokiRule>& slots,
                           int maximum) const;

    // The entries in use: the rule index's first `rule_page_count`, the pair
    // index's with a key.
    const std::vector<IndexEntry>& Index(IndexKind kind) const {
        return kind == IndexKind::Rule ? ruleIndex_ : pairIndex_;
    }
    int RulePageCount() const { return rulePageCount_; }
    int PairPageCount() const { return pairPageCount_; }
    // The entry of the page that holds the key, or the fallback entry 0;
    // -1 for an empty index.
    int kyoki_index_search(IndexKind kind, std::string_view key, Found& found) const;
    // The same, stepping on to the last page of a run of the key.
    int kyoki_index_find_first(IndexKind kind, std::string_view key) const;
    // The bytes of an entry's page in use, kind byte first; empty when the
    // page is missing or of the other kind.
    std::string_view PageOf(IndexKind kind, const IndexEntry& entry) const;

    const std::string& Bytes() const { return bytes_; }

  private:
    friend class CooccurrenceEditor;  // changes the bytes and reads the indexes again

    CooccurrenceDictionary() = default;
    // Takes the bytes and reads both indexes; `name` names them in errors.
    void Load(std::string fileBytes, const std::string& name);
    void ReadIndexes();
    bool PageHoldsKey(IndexKind kind, const IndexEntry& entry, std::string_view key) const;

    std::string bytes_;
    int rulePageCount_ = 0;
    int pairPageCount_ = 0;
    std::vector<IndexEntry> ruleIndex_;
    std::vector<IndexEntry> pairIndex_;
};

}  // namespace je
