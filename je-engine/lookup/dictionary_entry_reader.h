// Reading the entry records a lookup names, and merging the entries of one
// word from several dictionaries into one translation record whose category
// texts lie in the engine's translation buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/lookup/translation_dictionaries.h"

namespace je {

struct DictionaryEntry {
    std::uint32_t address = 0;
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
// The reading the entry stores beside its headword, decoded (EUC-JP); none
// when the entry cannot be read or holds no reading.
std::optional<std::string> stored_reading(const TranslationDictionaries& dictionaries,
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

    // As fresh, its texts keeping their room for the next merge into it.
    void Clear() {
        category6.clear();
        label.clear();
        condition.clear();
        numberMark = 0;
        mark = 0;
        level = 0;
        offsets.fill(-1);
    }
};

// Adds one parenthesised group "(name values)" to a condition text of at
// most 200 bytes: a group of the same name stays unless `replace` is set
// (then it goes and the new one is appended); a group that would make the
// text reach 200 bytes is dropped.
void cond_text_put(std::string& conditionText, std::string_view group, bool replace);
// Every parenthesised group of `text` through cond_text_put.
void cond_text_merge(std::string& conditionText, std::string_view text, bool replace);

// The default target word of a source word: empty for the one-byte texts
// 0x01..0x06, else the EUC-JP full-width letters, digits and symbols as ASCII.
std::string sw_to_tw(std::string_view sourceWord);

// Request bits of trbuf_merge_entries: bits 0-4 categories 0-4, bit 7 the
// data of category bit 7, and these.
constexpr std::uint16_t kRequestTargetWords = 1 << 6;  // into category6
constexpr std::uint16_t kRequestLabel = 1 << 8;
constexpr std::uint16_t kRequestMark = 1 << 9;
constexpr std::uint16_t kRequestLevel = 1 << 10;
constexpr std::uint16_t kRequestNumberMark = 1 << 11;
constexpr std::uint16_t kRequestConditions = 1 << 12;
constexpr std::uint16_t kRequestTrailingText = 1 << 13;

// Reads the main entry and up to 16 merged ones, in the read order their
// levels give, into the record; category texts are appended to `buffer`.
// The flags served, or -1 when an entry cannot be read or carries a malformed
// category. After a user-first lookup a main user entry adds no dictionary
// label to the origin group. Source-word items of the transfer rules become
// sw_to_tw(sourceWord).
int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer, bool userFirst = false,
                        std::string_view sourceWord = {});
// The same, the entries read into `entries`, which a caller that merges again
// and again keeps: their buffers are used again.
int trbuf_merge_entries(const TranslationDictionaries& dictionaries, std::uint32_t address,
                        const std::array<std::uint32_t, 16>& merged, std::uint16_t flags,
                        TranslationRecord& record, std::string& buffer, bool userFirst,
                        std::string_view sourceWord, std::vector<DictionaryEntry>& entries);

}  // namespace je
