/*
 * Translates between the part-of-speech codes of stored words, the names shown for them and the
 * choices offered for registration. pos_display_name turns a code into a name and a row number;
 * dict_form_ending_append takes that number with the same code and gives a stem its dictionary
 * ending back. The registration rows serve the other direction, from a chosen name to the values
 * stored with a word. All tables are constant and hold EUC-JP text, two bytes to each Japanese
 * character.
 */
#include "je-engine/entries/entry_vocabulary.h"

#include <algorithm>
#include <array>
#include <string>

#include "je-engine/base/wildcard.h"
#include "je-engine/entries/word_forms.h"

namespace je {
namespace {

// The position of a row carries meaning: the first six, さ* to 五*, yield the numbers 0 to 5 that
// dict_form_ending_append tests. New rows belong after them, or verbs and adjectives get wrong
// endings.
struct DisplayRow {
    const char* pattern;
    const char* name;
};

// さ* サ変動詞, か* カ変動詞, 上* 上一段動詞, 下* 下一段動詞, 形 形容詞, 五* 五段動詞, ...
constexpr std::array<DisplayRow, 43> kDisplayRows{{
    {"\xA4\xB5*", "\xA5\xB5\xCA\xD1\xC6\xB0\xBB\xEC"},
    {"\xA4\xAB*", "\xA5\xAB\xCA\xD1\xC6\xB0\xBB\xEC"},
    {"\xBE\xE5*", "\xBE\xE5\xB0\xEC\xC3\xCA\xC6\xB0\xBB\xEC"},
    {"\xB2\xBC*", "\xB2\xBC\xB0\xEC\xC3\xCA\xC6\xB0\xBB\xEC"},
    {"\xB7\xC1", "\xB7\xC1\xCD\xC6\xBB\xEC"},
    {"\xB8\xDE*", "\xB8\xDE\xC3\xCA\xC6\xB0\xBB\xEC"},
    {"\xB5\xAD\xB9\xE6", "\xB5\xAD\xB9\xE6"},
    {"\xC6\xC9\xC5\xC0", "\xC6\xC9\xC5\xC0"},
    {"\xB6\xE7\xC5\xC0", "\xB6\xE7\xC5\xC0"},
    {"\xCC\xBE", "\xCC\xBE\xBB\xEC"},
    {"\xCE\xBE\xCC\xBE", "\xA5\xB5\xCA\xD1\xCC\xBE\xBB\xEC"},
    {"\xC6\xB0\xA4\xAB", "\xA5\xAB\xCA\xD1\xC6\xB0\xBB\xEC"},
    {"\xC6\xB0\xA4\xB5", "\xA5\xB5\xCA\xD1\xC6\xB0\xBB\xEC"},
    {"\xCD\xC6", "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC"},
    {"\xC8\xF8\xCD\xC6", "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC\xB7\xBF\xC0\xDC\xC8\xF8"},
    {"\xCD\xC6\xA5\xBF", "\xA4\xBF\xB7\xBF\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC"},
    {"\xC6\xAC", "\xC0\xDC\xC6\xAC"},
    {"\xCA\xCC\xC6\xAC", "\xBF\xF4\xBB\xEC\xC0\xDC\xC6\xAC"},
    {"\xCD\xC6\xC6\xAC", "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC\xB7\xBF\xC0\xDC\xC6\xAC"},
    {"\xB7\xC9\xC6\xAC", "\xB7\xC9\xB8\xEC\xC0\xDC\xC6\xAC"},
    {"\xC8\xF8", "\xC0\xDC\xC8\xF8"},
    {"\xCA\xCC\xC8\xF8", "\xC0\xDC\xC8\xF8\xBD\xF5\xBF\xF4\xBB\xEC"},
    {"\xCE\xBE\xC8\xF8", "\xA5\xB5\xCA\xD1\xCC\xBE\xBB\xEC\xB2\xBD\xC0\xDC\xC8\xF8"},
    {"\xCF\xA2", "\xCF\xA2\xC2\xCE\xBB\xEC"},
    {"\xC0\xDC", "\xC0\xDC\xC2\xB3\xBB\xEC"},
    {"\xB4\xB6", "\xB4\xB6\xC6\xB0\xBB\xEC"},
    {"\xC9\xFB", "\xC9\xFB\xBB\xEC"},
    {"\xC2\xE5", "\xC2\xE5\xCC\xBE\xBB\xEC"},
    {"\xC0\xAB\xB8\xC7", "\xC0\xAB"},
    {"\xCC\xBE\xB8\xC7", "\xCC\xBE\xC1\xB0"},
    {"\xC3\xCF\xB8\xC7", "\xC3\xCF\xCC\xBE"},
    {"\xB8\xC7\xB8\xC7", "\xB4\xEB\xB6\xC8\xCC\xBE"},
    {"\xCE\xAC\xB8\xC7", "\xCE\xAC\xB8\xEC"},
    {"\xCD\xBD\xB8\xC7", "\xCD\xBD\xCC\xF3\xB8\xEC"},
    {"\xC0\xAB\xC8\xF8", "\xC0\xAB\xC0\xDC\xC8\xF8"},
    {"\xCC\xBE\xC8\xF8", "\xCC\xBE\xC1\xB0\xC0\xDC\xC8\xF8"},
    {"\xC3\xCF\xC8\xF8", "\xC3\xCF\xCC\xBE\xC0\xDC\xC8\xF8"},
    {"\xB8\xC7\xC8\xF8", "\xB4\xEB\xB6\xC8\xCC\xBE\xC0\xDC\xC8\xF8"},
    {"\xCE\xAC\xC8\xF8", "\xCE\xAC\xB8\xEC\xC0\xDC\xC8\xF8"},
    {"\xCD\xBD\xC8\xF8", "\xCD\xBD\xCC\xF3\xB8\xEC\xC0\xDC\xC8\xF8"},
    {"\xBF\xCD\xC8\xF8", "\xBF\xCD\xCC\xBE\xC0\xDC\xC8\xF8"},
    {"\xB6\xA6\xC8\xF8", "\xB8\xC7\xCD\xAD\xCC\xBE\xBB\xEC\xC0\xDC\xC8\xF8"},
    {"\xB5\xA1\xC7\xBD", "\xB5\xA1\xC7\xBD\xBB\xEC"},
}};

// Second character of a 五段 code and the u-form it ends in.
constexpr std::array<std::array<const char*, 2>, 13> kGodanEndings{{
    {"\xA4\xAB", "\xA4\xAF"},
    {"\xA4\xAC", "\xA4\xB0"},
    {"\xA4\xB5", "\xA4\xB9"},
    {"\xA4\xB6", "\xA4\xBA"},
    {"\xA4\xBF", "\xA4\xC4"},
    {"\xA4\xC0", "\xA4\xC5"},
    {"\xA4\xCA", "\xA4\xCC"},
    {"\xA4\xCF", "\xA4\xD5"},
    {"\xA4\xD0", "\xA4\xD6"},
    {"\xA4\xDE", "\xA4\xE0"},
    {"\xA4\xE9", "\xA4\xEB"},
    {"\xA4\xEF", "\xA4\xA6"},
    {"\xA4\xA4", "\xA4\xEB"},
}};

// The last field is the conjugation kind: 0 for words stored whole, otherwise one more than the
// number conjugation_label takes. Order matters for lookups by English name, where the first match
// wins: "v" gives the 五段 row and "adj" the 形容詞 row.
constexpr std::array<RegistrationRow, 8> kRegistrationRows{{
    {"M", "n", "\xCC\xBE", "\xCC\xBE\xBB\xEC", 0},
    {"D", "v", "\xB8\xDE", "\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC", 1},
    {"D", "v", "\xB0\xEC", "\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC", 2},
    {"D", "v", "\xA4\xB5", "\xA4\xB5\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC", 3},
    {"D", "v", "\xA4\xAB", "\xA4\xAB\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC", 4},
    {"K", "adj", "\xB7\xC1", "\xB7\xC1\xCD\xC6\xBB\xEC", 5},
    {"K", "adj", "\xCD\xC6", "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC", 6},
    {"F", "adv", "\xC9\xFB", "\xC9\xFB\xBB\xEC", 0},
}};

}  // namespace

// Returns the number of the first matching row, or -1 with an empty name. 五か matches 五*, so it
// gives 5 and 五段動詞.
int pos_display_name(std::string_view code, std::string& name) {
    const std::string text(code);
    for (std::size_t row = 0; row < kDisplayRows.size(); ++row) {
        // wildcard_match answers 0 for a match.
        if (wildcard_match(text.c_str(), kDisplayRows[row].pattern) == 0) {
            name = kDisplayRows[row].name;
            return static_cast<int>(row);
        }
    }
    name.clear();
    return -1;
}

void dict_form_ending_append(std::string& text, int row, std::string_view code) {
    // The second character is bytes 2 and 3. A code of one character leaves this empty, which
    // matches none of the kana below.
    const std::string_view second = code.size() >= 4 ? code.substr(2, 2) : std::string_view{};
    // Both rows share one rule, so the second character decides and not the row: か gives くる, さ
    // gives する, ざ gives ずる, and anything else る.
    if (row == 0 || row == 1) {
        if (second == "\xA4\xAB") {
            text += "\xA4\xAF\xA4\xEB";
        } else if (second == "\xA4\xB5") {
            text += "\xA4\xB9\xA4\xEB";
        } else if (second == "\xA4\xB6") {
            text += "\xA4\xBA\xA4\xEB";
        } else {
            text += "\xA4\xEB";
        }
    } else if (row == 2 || row == 3) {
        text += "\xA4\xEB";
    } else if (row == 4) {
        // An adjective gets い.
        text += "\xA4\xA4";
    } else if (row == 5) {
        // 書 with the code 五か gets く and becomes 書く. An unlisted second character adds nothing; nor
        // does a row outside 0 to 5, so the -1 of pos_display_name can be passed in as it is.
        for (const auto& [rowKana, ending] : kGodanEndings) {
            if (second == rowKana) {
                text += ending;
                return;
            }
        }
    }
}

// Compares the whole name byte for byte. The pointer leads into the constant table, so it stays
// valid and is not to be freed; an unknown name gives null.
const RegistrationRow* registration_row_by_name(std::string_view fullName) {
    for (const auto& row : kRegistrationRows)
        if (fullName == row.fullName) return &row;
    return nullptr;
}

const RegistrationRow* registration_row_by_english(std::string_view englishPos) {
    for (const auto& row : kRegistrationRows)
        if (englishPos == row.englishPos) return &row;
    return nullptr;
}

std::vector<std::string> registration_source_names() {
    std::vector<std::string> names;
    // Only 名 and 副 come from the table. Conjugated rows are left out because words are stored
    // under their full labels, such as 五か, which are added next.
    for (const auto& row : kRegistrationRows)
        if (row.conjugationKind == 0) names.emplace_back(row.shortCode);
    for (auto& label : conjugation_labels_all()) names.push_back(std::move(label));
    return names;
}

std::vector<std::string> registration_target_names() {
    std::vector<std::string> names;
    // Several rows share a class letter, D four times and K twice. Keeping the first of each gives
    // M, D, K, F in table order.
    for (const auto& row : kRegistrationRows)
        if (std::find(names.begin(), names.end(), row.classLetter) == names.end())
            names.emplace_back(row.classLetter);
    return names;
}

}  // namespace je
