// Builds a translation dictionary file from its words: the code table, the
// first-character area, the index sorted as the lookup expects and the entry
// records, scrambled when asked. Used by the dictionary builder and by tests
// that need a dictionary of their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "je-engine/dictionary/code_table.h"
#include "je-engine/dictionary/scramble.h"

namespace je {

// One headword with one source part of speech and its entry.
struct TranslationDictionaryWord {
    std::string key;              // EUC-JP, two-byte characters only
    std::string sourcePos;        // source part-of-speech name, e.g. "名", "下一", "五か"
    std::string label;            // target part-of-speech name of the entry, empty for none
    std::uint8_t level = 0;       // usage level 0..15
    std::uint8_t mark = 0;        // 0, kEntryMarkStar or kEntryMarkAmpersand
    std::uint8_t numberMark = 0;  // 0, kEntryMarkS or kEntryMarkP
    std::uint8_t wordClass = 0;   // index mark 0..3 (3: not a word)
    // Names of the word-form flags the word carries (e.g. "I"); each source
    // part of speech with flags gets a word-form class of its own.
    std::vector<std::string> formFlags;
    // Connection codes; a record carries them or word-form flags, not both.
    std::uint16_t leftConnection = 0;   // 0..192
    std::uint16_t rightConnection = 0;  // 1..320, 0 = none
    // (name, value) pairs coded into the entry's property bits through the
    // code table's property groups, e.g. ("subcats", "wkjm").
    std::vector<std::pair<std::string, std::string>> properties;
    std::uint32_t propertyBits = 0;         // set beside `properties`, as a stored entry has them
    std::string codedWord;                  // marked prefix and coded word, no NUL
    std::string targetWords;                // lines "word\tattributes\n"
    std::map<int, std::string> ruleFields;  // fields 0..5 and 7, each with its own size
};

struct TranslationDictionaryLayout {
    bool functionWordDictionary = false;
    bool detailMode = false;
    bool addressesConverted = true;  // detail mode only
    bool perDictionaryOption = false;
    bool scrambled = true;
    std::int16_t lexiconVersion = -1;
    ScrambleKey scramble = ScrambleKey::Default();
    // A user dictionary keeps the names, groups and word-form classes of its
    // master, used or not, so that later registrations find them; words only
    // add to it. Without it the table holds what the words use.
    std::optional<CodeTableContents> codeTable;
};

class DictionaryBuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TranslationDictionaryWriter {
  public:
    explicit TranslationDictionaryWriter(TranslationDictionaryLayout layout);

    // Throws DictionaryBuildError for a key or entry the format cannot hold.
    void Add(TranslationDictionaryWord word);
    std::size_t WordCount() const { return words_.size(); }
    // Distinct keys among the words.
    std::size_t HeadwordCount() const;
    // Whether the dictionary would still fit with `words` more of the same size.
    bool Full() const;

    // The whole file. Throws DictionaryBuildError when an area overflows.
    std::vector<std::uint8_t> Build() const;
    // Writes the file beside `path` and renames it over it.
    void Write(const std::filesystem::path& path) const;

  private:
    TranslationDictionaryLayout layout_;
    std::vector<TranslationDictionaryWord> words_;
    std::size_t indexBytes_ = 0;
    std::size_t dataBytes_ = 0;
};

}  // namespace je
