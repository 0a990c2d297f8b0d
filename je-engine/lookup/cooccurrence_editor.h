// Changes to a co-occurrence dictionary's bytes: rule and pair records put
// into their sorted pages, full pages split into a new page with its index
// entry, records taken out. The maintenance library saves the result as a
// whole; a change that would break a limit of the format throws before it
// touches the bytes, and a caller that works on a copy keeps its file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "je-engine/lookup/cooccurrence_dictionary.h"

namespace je {

class CooccurrenceLimitError : public CooccurrenceDictionaryError {
  public:
    using CooccurrenceDictionaryError::CooccurrenceDictionaryError;
};

class CooccurrenceEditor {
  public:
    // The bytes of a new file: empty indexes, the pair index's first key
    // the full-width space, no pages.
    static std::string kyoki_file_create();

    // `pageBytes` below a page's size makes pages split sooner (tests).
    explicit CooccurrenceEditor(CooccurrenceDictionary dictionary,
                                std::size_t pageBytes = cooccurrence_format::kPageBytes);

    // Puts the rule after the rules of its headword; its number (one more
    // than the record before it when that has the same headword, else 1).
    // Throws CooccurrenceLimitError.
    int kyoki_rule_insert(const KyokiRule& rule);
    // Puts the pair before the records of the same key. Throws
    // CooccurrenceLimitError.
    void kyoki_pair_register(const KyokiPair& pair);
    // Removes the rule of the headword with that part of speech, type and
    // number; false when there is none.
    bool kyoki_rule_delete(std::string_view entry, std::string_view pos, std::string_view type,
                           int number);
    // Removes the pair of the key with that mark and number; false when none.
    bool kyoki_pair_delete(std::string_view key, std::string_view mark, int number);

    const CooccurrenceDictionary& Dictionary() const { return dictionary_; }
    CooccurrenceDictionary Take() { return std::move(dictionary_); }

  private:
    using IndexKind = CooccurrenceDictionary::IndexKind;
    struct Page;

    Page ReadPage(IndexKind kind, int at) const;
    // Stores the page in place, or splits it in two with a new index entry
    // after `at` (throws when it cannot).
    void StorePage(IndexKind kind, int at, const Page& page, bool newFirstKey,
                   std::string_view firstKey);
    void WriteIndexEntry(IndexKind kind, int at, const CooccurrenceDictionary::IndexEntry& entry);
    void InsertIndexEntry(IndexKind kind, int at, const CooccurrenceDictionary::IndexEntry& entry);
    void WritePageBytes(int page, std::string_view bytes);
    int NewPageNumber() const;
    bool DeleteFromRun(IndexKind kind, std::string_view key,
                       const std::function<bool(std::string_view page, std::size_t& at,
                                                std::size_t& bytes)>& find);

    CooccurrenceDictionary dictionary_;
    std::size_t pageBytes_;
};

}  // namespace je
