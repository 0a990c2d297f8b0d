// The lookup text of a Japanese word: one header per dictionary headword
// that analysis found (headword, part-of-speech code, analysis code,
// priority and mask marks, dictionary form, display name, reading), each
// followed by its target words ordered by preference.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace je {

// What analysis gives of one headword.
struct ShowWordRecord {
    std::string keyText;          // the headword as stored, in display form
    std::string storedKey;        // the key the priority and mask dictionaries use
    std::string posCode;          // "名", "下ば", ...
    std::string analysisCode;     // "MKY", or empty
    std::string conjugationForm;  // "mi", "yot", ... behind the analysis code
    std::uint32_t entryNumber = 0;
    bool hasEntry = true;
    bool idwYes = false;  // property "IDW" has the value "y"
    // The record's stored text, decoded; none when it has none or it does not decode.
    std::optional<std::string> storedText;
    // Translation-dictionary target lines, as the usage filter collected them.
    std::vector<std::string> dictionaryTexts;
};

// The other dictionaries the text consults.
struct ShowSources {
    std::function<bool(const ShowWordRecord&)> prioritised;  // F4
    std::function<bool(const ShowWordRecord&)> masked;       // F5
    // The reading table on "headword TAB code": none when it has no row.
    std::function<std::optional<std::string>(const std::string&)> reading;
    // Template texts of the first ('g') and second ('y') kind of look-up.
    std::function<std::vector<std::string>(const ShowWordRecord&, char kind)> templateTexts;
    // The co-occurrence dictionary's targets of the word in its dictionary form.
    std::function<std::vector<std::string>(const ShowWordRecord&, const std::string& form)>
        cooccurrence;
    // Technical fields: the code of a field name (none for a name the table
    // does not know) and a code's priority under the selected fields.
    std::function<std::optional<std::string>(std::string_view name)> fieldCode;
    std::function<int(const std::string& code)> fieldPriority;
    bool fieldOnly = false;
};

// "※" back from the engine's wildcard code, row 85 back to row 13.
std::string normalize_euc_symbols(std::string text);
// The reverse, for a word a caller gives: "※" becomes the wildcard code and
// row 13 is stored as row 85; false for a lone "※" or two in a row.
bool entry_word_encode(std::string& word);

// The reading of the dictionary form (empty when none), by the rule of
// headwords without kanji, 来る's forms, the reading table and the kana
// of the dictionary form beyond the stored key.
std::string word_reading(const ShowWordRecord& record, const std::string& dictionaryForm,
                         const ShowSources& sources);

std::string dic_show_collect(const std::vector<ShowWordRecord>& records,
                             const ShowSources& sources);

}  // namespace je
