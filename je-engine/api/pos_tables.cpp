/*
 * Answers part-of-speech questions from two constant tables of EUC-JP names. A word is held
 * against the endings of the source rows to find the source names it may have; a source name or an
 * English code is held against the target rows to find target names. Endings are compared by a
 * suffix test that respects character borders, and both target lookups add rows through one helper
 * that keeps names unique and prefers the first. Row order therefore decides the order of the
 * names and who wins a tie.
 */
#include "je-engine/api/pos_tables.h"

#include <initializer_list>
#include <string_view>

namespace je {
namespace {

struct SourceRow {
    const char* name;
    std::initializer_list<const char*> endings;  // none: always offered
};

// 名詞, 五段活用動詞, 一段活用動詞, さ行変格活用動詞, か行変格活用動詞,
// 形容詞, 形容動詞, 副詞.
const SourceRow kSourceRows[] = {
    {"\xCC\xBE\xBB\xEC", {}},
    {"\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC",
     {"\xA4\xA6", "\xA4\xAF", "\xA4\xB0", "\xA4\xB9", "\xA4\xC4", "\xA4\xCC", "\xA4\xD6",
      "\xA4\xE0", "\xA4\xE6", "\xA4\xEB"}},
    {"\xB0\xEC\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC",
     {"\xA4\xA6", "\xA4\xAF", "\xA4\xB9", "\xA4\xC4", "\xA4\xCC", "\xA4\xD5", "\xA4\xE0",
      "\xA4\xE6", "\xA4\xEB"}},
    {"\xA4\xB5\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC",
     {"\xA4\xB9\xA4\xEB", "\xA4\xBA\xA4\xEB"}},
    {"\xA4\xAB\xB9\xD4\xCA\xD1\xB3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC",
     {"\xA4\xAF\xA4\xEB", "\xCD\xE8\xA4\xEB"}},
    {"\xB7\xC1\xCD\xC6\xBB\xEC", {"\xA4\xA4"}},
    {"\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC", {"\xA4\xC0", "\xA4\xCA", "\xA4\xBF\xA4\xEA"}},
    {"\xC9\xFB\xBB\xEC", {}},
};

// 来る: the one word that may be exactly its ending.
constexpr std::string_view kKuru = "\xCD\xE8\xA4\xEB";

struct TargetRow {
    const char* name;
    const char* code;
    // Tails of source names, not whole names: 活用動詞 takes in the four conjugating verb rows but not
    // 形容動詞, which a plain 動詞 would match too.
    std::initializer_list<const char*> sourceEndings;
};

// 名詞 n: 名詞; 動詞 v: 活用動詞; 形容詞 adj: 形容詞, 形容動詞; 副詞 adv: 副詞.
const TargetRow kTargetRows[] = {
    {"\xCC\xBE\xBB\xEC", "n", {"\xCC\xBE\xBB\xEC"}},
    {"\xC6\xB0\xBB\xEC", "v", {"\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC"}},
    {"\xB7\xC1\xCD\xC6\xBB\xEC",
     "adj",
     {"\xB7\xC1\xCD\xC6\xBB\xEC", "\xB7\xC1\xCD\xC6\xC6\xB0\xBB\xEC"}},
    {"\xC9\xFB\xBB\xEC", "adv", {"\xC9\xFB\xBB\xEC"}},
};

// Nouns offer their pronunciation (名詞: 発音).
constexpr std::string_view kPropertyPos = "\xCC\xBE\xBB\xEC";
constexpr const char* kPronunciation = "\xC8\xAF\xB2\xBB";

// Whether `text` ends with `tail` starting on a character of its own: an
// EUC-JP text read from its start, so that a tail never begins on the
// second byte of a character.
bool ends_with_character(std::string_view text, std::string_view tail) {
    if (tail.empty() || !text.ends_with(tail)) return false;
    const std::size_t at = text.size() - tail.size();
    std::size_t i = 0;
    while (i < at) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Steps by whole characters: three bytes from 0x8F, two from any other byte of 0x80 up,
        // else one. In B9 E2 8F A4 A4 the tail A4 A4 would start at 3, but the walk goes 0, 2, 5
        // and passes it, so the tail is refused.
        i += lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
    }
    return i == at;
}

void offer_target(PosChoices& choices, const TargetRow& row) {
    for (const std::string& name : choices.names)
        if (name == row.name) return;
    choices.names.emplace_back(row.name);
    // Only the first row offered becomes preferred, so callers offer the best fit first.
    if (!choices.preferred) choices.preferred = row.name;
}

// The first row whose code is a prefix of `code`.
const TargetRow* target_row_prefixing(std::string_view code) {
    // No code in the table is a prefix of another, so at most one row fits: "vt" gives v, "adv"
    // gives adv, and an empty code gives none.
    for (const TargetRow& row : kTargetRows)
        if (code.starts_with(row.code)) return &row;
    return nullptr;
}

}  // namespace

std::vector<std::string> source_pos_names() {
    std::vector<std::string> names;
    for (const SourceRow& row : kSourceRows) names.emplace_back(row.name);
    return names;
}

PosChoices source_pos_choices(const std::string& word) {
    PosChoices choices;
    std::size_t longest = 0;
    for (const SourceRow& row : kSourceRows) {
        if (row.endings.size() == 0) {
            // Offered without touching the preference, so a word that matches no ending gets names
            // but no preferred one.
            choices.names.emplace_back(row.name);
            continue;
        }
        for (const char* ending : row.endings) {
            const std::string_view tail = ending;
            if (!ends_with_character(word, tail) || (word == tail && word != kKuru)) continue;
            choices.names.emplace_back(row.name);
            // For 勉強する the 五段 row matches る and sets 2 bytes, the 一段 row only ties, and the さ行 row
            // matches する with 4 bytes and takes the preference.
            if (tail.size() > longest) {
                longest = tail.size();
                choices.preferred = row.name;
            }
            // One match settles the row; going on could offer its name twice.
            break;
        }
    }
    return choices;
}

PosChoices target_pos_choices_for_name(const std::string& sourceName) {
    PosChoices choices;
    for (const TargetRow& row : kTargetRows)
        for (const char* ending : row.sourceEndings)
            if (ends_with_character(sourceName, ending)) {
                offer_target(choices, row);
                break;
            }
    return choices;
}

PosChoices target_pos_choices_for_code(const std::string& code) {
    PosChoices choices;
    if (const TargetRow* row = target_row_prefixing(code)) offer_target(choices, *row);
    const std::string_view view = code;
    // The whole "adj" is tested, so that "adv" gets no partner.
    const char* partner = view.starts_with("v") ? "adj" : view.starts_with("adj") ? "v" : nullptr;
    if (partner)
        if (const TargetRow* row = target_row_prefixing(partner)) offer_target(choices, *row);
    return choices;
}

std::string target_pos_code(const std::string& name) {
    for (const TargetRow& row : kTargetRows)
        if (name == row.name) return row.code;
    return {};
}

std::vector<std::string> target_properties(const std::string& targetName) {
    if (targetName == kPropertyPos) return {kPronunciation};
    return {};
}

}  // namespace je
