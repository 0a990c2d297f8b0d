// What the translation chains need of a dictionary: its number, and the lookup that the analysis
// makes through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One translation of a headword, as the analysis reads it.
struct DictionaryGloss {
    std::u16string translation;
    std::uint16_t partOfSpeech = 0;
};

class ChainDictionary {
  public:
    virtual ~ChainDictionary() = default;
    // 1..99 system, 100..997 technical, 1000+ archives, 10000..30000 user, 30001+ temporary.
    virtual std::uint16_t GetId() const = 0;
    // The first translation of the word; false when the dictionary does not know it.
    virtual bool Lookup(std::u16string_view word, DictionaryGloss* gloss) const = 0;
};

using DictionaryList = std::vector<std::shared_ptr<const ChainDictionary>>;
