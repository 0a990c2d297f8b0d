// Reading the entry records a lookup names, and merging the entries of one
// word from several dictionaries into one translation record whose category
// texts lie in the engine's translation buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "je-engine/analysis/translation_dictionaries.h"

namespace je {

struct DictionaryEntry {
    std::string label;            // name of the entry's target part of speech
    std::string dictionaryLabel;  // "c", "c3", "u", ...
    char numberMark = 0;          // 's', 'p' or 0
    char mark = 0;                // '*', '&' or 0
    std::uint8_t level = 0;
    std::uint32_t properties = 0;
    std::string codedWord;                             // marked prefix and coded word, raw bytes
    std::array<std::optional<std::string>, 8> fields;  // each with its length prefix
};

// "f", "c", "t", "u" and the dictionary number when it is 1..7.
std::string DictionaryLabel(std::uint32_t address);

// The entry at a dictionary address; none when it cannot be read or lies
// outside its data area.
std::optional<DictionaryEntry> ReadDictionaryEntry(const TranslationDictionaries& dictionaries,
                                                   std::uint32_t address);
bool tdic_entry_label(const TranslationDictionaries& dictionaries, std::uint32_t address,
                      std::string& label);

struct TranslationRecord {
    std::string category6;
    char numberMark = 0;
    std::string label;
    std::string condition;
    char mark = 0;
    std::uint8_t level = 0;
    std::array<std::int32_t, 8> offsets{-1, -1, -1, -1, -1, -1, -1, -1};
};

// Request bits of trbuf_merge_entries.
constexpr std::uint16_t kRequestLabel = 1 << 8;
constexpr std::uint16_t kRequestMark = 1 << 9;
constexpr std::uint16_t kRequestLevel = 1 << 10;
constexpr std::uint16_t kRequestNumberMark = 1 << 11;

// Reads the main entry and up to 16 merged ones, in the read order their
// levels give, into the record; category texts are appended to `buffer`.
// The flags served, or -1 when an entry cannot be read.
int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer);

}  // namespace je
