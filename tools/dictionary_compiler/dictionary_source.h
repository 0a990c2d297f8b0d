// A dictionary as the compiler takes it: entries with their fine parts of
// speech and translations, the word lists, and the header values. Texts are
// already in the file's encodings (Shift-JIS headwords, internal-code
// translations).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/dictionary/compiled_dictionary_file.h"
#include "ej-engine/dictionary/compiled_dictionary_format.h"

struct SourceParaphrase {
    std::string text;
    std::optional<std::uint32_t> keyNumber;  // made from the content when absent
    std::uint16_t value16 = 0;
    std::uint16_t japaneseClass = 0;  // 9 bits
    std::uint8_t value2 = 0;          // 2 bits
    bool flag20 = false;
    std::optional<ej::CompiledSemanticSlots> semanticSlots;
    std::optional<std::string> note;
    std::optional<ej::DomainSet> domains;
    std::optional<std::string> phrasePattern;  // internal code in its <> texts
};

struct SourceFinePOS {
    std::uint16_t category = 0;  // 15 bits
    std::uint8_t priorityClass = 0;
    // Flags named after the entry operations that report them (flag30: 5.0 only).
    bool flag14 = false, flag16 = false, flag24 = false, flag21 = false;
    bool flag26 = false, flag28 = false, flag30 = false;
    std::uint16_t score = 0;
    ej::AttributeStrings attributes;
    std::optional<std::vector<ej::DomainWeight>> domainWeights;
    std::string label;      // names this fine part of speech for references
    std::string reference;  // label of the fine part of speech it stands for
    std::vector<SourceParaphrase> paraphrases;
    std::vector<SourceFinePOS> caseFrames;  // the rest of its case-frame chain
};

struct SourceEntry {
    std::string headword;
    std::vector<SourceFinePOS> finePOSes;
};

struct DictionarySource {
    std::uint16_t number = 1;
    ej::DomainSet domains;
    std::uint32_t trailer = 0;
    std::vector<SourceEntry> entries;
    std::vector<std::string> grammaticalFormWords;
    bool hasIdiomTable = false;
    std::array<ej::IdiomList, ej::compiled_format::kIdiomListCount> idiomLists;
};

// A source that cannot be written in the requested version.
class DictionarySourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
