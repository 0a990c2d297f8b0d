/*
 * Derives dictionary forms from inflected or full words by their endings. For English it strips
 * suffixes by a rule table and lists possible roots without checking that they exist. For Japanese
 * it works on two-byte characters: one function splits a word into stem and conjugation label,
 * another puts a class code in front of the stem. The kana table links the last character to the
 * label's kana, and the list of all labels is built from the same table.
 */
#include "je-engine/entries/word_forms.h"

#include <algorithm>
#include <array>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

// A rule applies when the part of speech matches `pattern` and the word ends in `suffix`, which is
// then exchanged for `replacement`.
struct SuffixRule {
    const char* pattern;
    std::string suffix;
    std::string replacement;
};

// The order of the rules is the order of the candidates, and with few slots the later ones are cut
// off, so moving a rule can change the results.
std::vector<SuffixRule> MakeRules() {
    std::vector<SuffixRule> rules;
    for (const char* s : {"'s", "s", "es"}) rules.push_back({"n*", s, ""});
    rules.push_back({"n*", "ies", "y"});
    // The spelling does not tell which ending is right, so both are offered: "knives" gives
    // "knife" and "knif", "leaves" gives "leafe" and "leaf".
    rules.push_back({"n*", "ves", "fe"});
    rules.push_back({"n*", "ves", "f"});
    for (auto [s, r] : std::initializer_list<std::pair<const char*, const char*>>{{"s", ""},
                                                                                  {"es", ""},
                                                                                  {"ies", "y"},
                                                                                  {"ves", "fe"},
                                                                                  {"ves", "f"},
                                                                                  {"d", ""},
                                                                                  {"ed", ""},
                                                                                  {"ied", "y"},
                                                                                  {"ing", ""}})
        rules.push_back({"v*", s, r});
    const std::string letters = "abcdfghjklmnpqrstuvwxyz";
    for (char x : letters) {
        // Restores a dropped e: "making" ends in "king", which becomes "ke" and gives "make". For
        // y the whole ending changes, so "lying" gives "lie".
        const std::string replacement = x == 'a' ? "e" : x == 'y' ? "ie" : std::string{x, 'e'};
        rules.push_back({"v*", std::string{x} + "ing", replacement});
    }
    for (char x : std::string("bcdfghjklmnpqrstvwxyz")) {
        // Undoes a doubled consonant: "running" loses "nning", gets "n" back and becomes "run".
        // For c the doubled form is "ck", as in "panicking" and "panic".
        const std::string suffix = x == 'c' ? "cking" : std::string{x, x} + "ing";
        rules.push_back({"v*", suffix, std::string{x}});
    }
    for (const char* ending : {"er", "est"}) {
        // Four ways to undo each ending: "taller" to "tall", "nicer" to "nice", "happier" to
        // "happy" and "bigger" to "big".
        const std::string e = ending;
        rules.push_back({"ad*", e, ""});
        rules.push_back({"ad*", e, "e"});
        rules.push_back({"ad*", "i" + e, "y"});
        for (char x : std::string("bcdfghjklmnpqrstvwxyz"))
            rules.push_back({"ad*", std::string{x, x} + e, std::string{x}});
    }
    return rules;
}

const std::vector<SuffixRule>& Rules() {
    // Built at the first call and shared afterwards; the language makes this initialization happen
    // once even with several threads.
    static const std::vector<SuffixRule> rules = MakeRules();
    return rules;
}

// Changes ASCII capitals only and does not depend on the locale, so the bytes of two-byte
// characters stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Rows of kana {a, i, u, e} of the consonant rows.
constexpr std::array<std::array<const char*, 4>, 12> kKanaRows{{
    {"\xA4\xAB", "\xA4\xAD", "\xA4\xAF", "\xA4\xB1"},
    {"\xA4\xAC", "\xA4\xAE", "\xA4\xB0", "\xA4\xB2"},
    {"\xA4\xB5", "\xA4\xB7", "\xA4\xB9", "\xA4\xBB"},
    {"\xA4\xB6", "\xA4\xB8", "\xA4\xBA", "\xA4\xBC"},
    {"\xA4\xBF", "\xA4\xC1", "\xA4\xC4", "\xA4\xC6"},
    {"\xA4\xC0", "\xA4\xC2", "\xA4\xC5", "\xA4\xC7"},
    {"\xA4\xCA", "\xA4\xCB", "\xA4\xCC", "\xA4\xCD"},
    {"\xA4\xCF", "\xA4\xD2", "\xA4\xD5", "\xA4\xD8"},
    {"\xA4\xD0", "\xA4\xD3", "\xA4\xD6", "\xA4\xD9"},
    {"\xA4\xDE", "\xA4\xDF", "\xA4\xE0", "\xA4\xE1"},
    {"\xA4\xE9", "\xA4\xEA", "\xA4\xEB", "\xA4\xEC"},
    {"\xA4\xEF", "\xA4\xA4", "\xA4\xA6", "\xA4\xA8"},
}};

// The row of `kana` among form `form` of the rows, or -1.
int RowOf(std::string_view kana, int form) {
    // `form` is the column from 0 to 3 and is not checked. For example, A4 AF in column 2 gives
    // row 0.
    for (std::size_t row = 0; row < kKanaRows.size(); ++row)
        if (kana == kKanaRows[row][form]) return static_cast<int>(row);
    return -1;
}

bool IsHiragana(std::string_view character) {
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xA4;
}

bool IsEucPairs(std::string_view word) {
    // An empty word passes, so callers have to test for it themselves.
    if (word.size() % 2 != 0) return false;
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xA1; });
}

}  // namespace

int english_root_candidates(std::string_view pos, std::string_view word, std::size_t slotLimit,
                            std::vector<std::string>& slots) {
    slots.clear();
    if (word.size() >= kRootSlotBytes) return 1;
    std::size_t run = 0;
    for (char c : word) {
        // A space restarts the count, so the limit of 39 bytes holds for each part of a phrase and
        // not for the phrase as a whole.
        run = c == ' ' ? 0 : run + 1;
        if (run > 39) return 1;
    }
    // The word itself takes the first slot, whatever the limit or the part of speech.
    slots.emplace_back(word);
    std::vector<std::string> variants{std::string(word)};
    std::string inner;
    std::string lowered;
    // Builds two more spellings: "New YORK" gives "New York", keeping the first letter of each
    // part, and "new york". These serve only as input to the rules and are not candidates
    // themselves.
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool starts = i == 0 || word[i - 1] == ' ';
        inner += starts ? word[i] : Lower(word[i]);
        lowered += Lower(word[i]);
    }
    for (auto& variant : {inner, lowered})
        if (std::find(variants.begin(), variants.end(), variant) == variants.end())
            variants.push_back(variant);
    // The matcher takes a C string, and a string_view need not end in a zero byte.
    const std::string posText(pos);
    for (const auto& variant : variants) {
        for (const auto& rule : Rules()) {
            if (wildcard_match(posText.c_str(), rule.pattern) != 0) continue;
            // Something must remain in front of the suffix, so "ing" alone gives nothing. The size
            // test also has to come first, or the subtraction after it could wrap around.
            if (variant.size() <= rule.suffix.size() ||
                variant.compare(variant.size() - rule.suffix.size(), rule.suffix.size(),
                                rule.suffix) != 0)
                continue;
            std::string candidate =
                variant.substr(0, variant.size() - rule.suffix.size()) + rule.replacement;
            if (std::find(slots.begin(), slots.end(), candidate) != slots.end()) continue;
            // At most slotLimit - 1 entries are held: with a limit of 3, the word and one
            // candidate. Running out of slots is not an error, and the candidates found so far
            // stand.
            if (slots.size() + 1 >= slotLimit) return 0;
            slots.push_back(std::move(candidate));
        }
    }
    return 0;
}

int conjugation_label(int labelType, std::string_view word, std::string& stem, std::string& label) {
    // Both outputs are cleared first and set only where a case succeeds, so they are empty after
    // -1.
    stem.clear();
    label.clear();
    if (!IsEucPairs(word) || word.empty()) return -1;
    const std::size_t n = word.size();
    const std::string_view last = word.substr(n - 2);
    // Every type but 5 removes a kana ending and needs a character in front of it, hence at least
    // 4 bytes.
    if (labelType != 5 && (n < 4 || !IsHiragana(last))) return -1;
    auto endsWith = [&](std::string_view tail) {
        return n >= tail.size() && word.substr(n - tail.size()) == tail;
    };
    switch (labelType) {
        case 0: {
            // The ending is looked up in column 2 and the label takes column 0 of the same row: a
            // word ending in A4 AF gets B8 DE A4 AB.
            const int row = RowOf(last, 2);
            if (row < 0) return -1;
            label = std::string("\xB8\xDE") + kKanaRows[row][0];
            stem = word.substr(0, n - 2);
            return 0;
        }
        case 1: {
            if (last != "\xA4\xEB") return -1;
            // The character before the ending chooses the label. One outside A4 and A5 gets a
            // fixed label; otherwise column 1 leads to BE E5 and column 3 to B2 BC, each followed
            // by the row's column 0. The table holds only A4 characters, so one beginning with A5
            // finds no row and the word is refused.
            const std::string_view before = word.substr(n - 4, 2);
            if (!IsHiragana(before) && static_cast<unsigned char>(before[0]) != 0xA5) {
                label = "\xBE\xE5\xA4\xEF";
            } else if (const int i = RowOf(before, 1); i >= 0) {
                label = std::string("\xBE\xE5") + kKanaRows[i][0];
            } else if (const int e = RowOf(before, 3); e >= 0) {
                label = std::string("\xB2\xBC") + kKanaRows[e][0];
            } else {
                return -1;
            }
            stem = word.substr(0, n - 2);
            return 0;
        }
        case 2:
            // The ending is two characters long, and without this test a word that is nothing else
            // would get an empty stem.
            if (n <= 4) return -1;
            if (endsWith("\xA4\xB9\xA4\xEB")) {
                label = "\xA4\xB5\xA4\xB5";
            } else if (endsWith("\xA4\xBA\xA4\xEB")) {
                label = "\xA4\xB5\xA4\xB6";
            } else {
                return -1;
            }
            stem = word.substr(0, n - 4);
            return 0;
        case 3:
            // Tested before the length check because this word may stand alone at 4 bytes. Only
            // its last character is cut, so CD E8 stays in the stem.
            if (endsWith("\xCD\xE8\xA4\xEB")) {
                label = "\xA4\xAB\xCD\xE8";
                stem = word.substr(0, n - 2);
                return 0;
            }
            if (n <= 4 || !endsWith("\xA4\xAF\xA4\xEB")) return -1;
            label = "\xA4\xAB\xA4\xAB";
            stem = word.substr(0, n - 4);
            return 0;
        case 4:
            if (last != "\xA4\xA4") return -1;
            label = "\xB7\xC1";
            stem = word.substr(0, n - 2);
            return 0;
        case 5:
            label = "\xCD\xC6";
            // The ending is optional: a word without it, or of a single character, is its own
            // stem, so a valid word does not fail here.
            stem =
                n >= 4 && (last == "\xA4\xC0" || last == "\xA4\xCA") ? word.substr(0, n - 2) : word;
            return 0;
        default:
            return -1;
    }
}

std::vector<std::string> conjugation_labels_all() {
    // Three heads with 12 rows make 36 labels, and the fixed ones below bring the list to 42. The
    // fixed label of type 1 is the BE E5 entry of the last row. A new label in conjugation_label
    // has to be added here too.
    std::vector<std::string> labels;
    for (const char* head : {"\xB8\xDE", "\xBE\xE5", "\xB2\xBC"})
        for (const auto& row : kKanaRows) labels.push_back(std::string(head) + row[0]);
    for (const char* label : {"\xA4\xB5\xA4\xB5", "\xA4\xB5\xA4\xB6", "\xA4\xAB\xA4\xAB",
                              "\xA4\xAB\xCD\xE8", "\xB7\xC1", "\xCD\xC6"})
        labels.emplace_back(label);
    return labels;
}

int conjugation_class_code(int type, std::string_view word, std::string& out) {
    out.clear();
    // With an even length, and endings of even length, a match always falls on a character
    // boundary.
    if (word.size() % 2 != 0 || word.empty() || type < 1 || type > 8) return -1;
    if (type <= 5 && word.size() < 4) return -1;
    auto endsWith = [&](std::string_view tail) {
        return word.size() >= tail.size() && word.substr(word.size() - tail.size()) == tail;
    };
    // `cut` is the number of bytes dropped from the end and must not exceed the ending that was
    // matched.
    auto take = [&](const char* code, std::size_t cut) {
        out = std::string(code) + std::string(word.substr(0, word.size() - cut));
        return 0;
    };
    switch (type) {
        case 1: {
            // Has to come before the table, whose last row, A4 EB, would match the same words and
            // give /vrt.
            if (endsWith("\xA4\xA2\xA4\xEB")) return take("/vA.", 4);
            static constexpr std::array<std::array<const char*, 2>, 9> kLast{{
                {"\xA4\xA6", "/vwt"},
                {"\xA4\xAF", "/vk1"},
                {"\xA4\xB0", "/vg2"},
                {"\xA4\xB9", "/vs."},
                {"\xA4\xC4", "/vtt"},
                {"\xA4\xCC", "/vn."},
                {"\xA4\xD6", "/vbn"},
                {"\xA4\xE0", "/vmn"},
                {"\xA4\xEB", "/vrt"},
            }};
            for (const auto& [ending, code] : kLast)
                if (endsWith(ending)) return take(code, 2);
            return -1;
        }
        case 2:
            return endsWith("\xA4\xEB") ? take("/v1.", 2) : -1;
        case 3:
            // Cuts one character and keeps CD E8 in the output, while the other ending is removed
            // whole.
            if (endsWith("\xCD\xE8\xA4\xEB")) return take("/vG.", 2);
            return endsWith("\xA4\xAF\xA4\xEB") ? take("/vK.", 4) : -1;
        case 4:
            if (endsWith("\xA4\xB9\xA4\xEB")) return take("/vS.", 4);
            // This ending needs at least one character in front of it, unlike the one above, which
            // may be the whole word and then leaves the code alone.
            return word.size() >= 6 && endsWith("\xA4\xBA\xA4\xEB") ? take("/vZ.", 4) : -1;
        case 5:
            return endsWith("\xA4\xA4") ? take("/a1.", 2) : -1;
        case 6:
            return word.size() >= 4 && (endsWith("\xA4\xC0") || endsWith("\xA4\xCA"))
                       ? take("/a2.", 2)
                       : take("/a2.", 0);
        case 7: {
            static constexpr std::array<std::array<const char*, 2>, 6> kEndings{{
                {"\xA4\xCE", "/a3."},
                {"\xA4\xBF", "/a4."},
                {"\xA4\xC0", "/a5."},
                {"\xA4\xC6\xA4\xA4\xA4\xEB", "/a6."},
                {"\xA4\xC7\xA4\xA4\xA4\xEB", "/a7."},
                {"\xA4\xCE\xA4\xA2\xA4\xEB", "/aa."},
            }};
            for (const auto& [ending, code] : kEndings) {
                const std::string_view tail = ending;
                // The strict comparison refuses a word that is only the ending. No ending in the
                // table is the tail of another, so their order does not matter.
                if (tail.size() < word.size() && endsWith(tail)) return take(code, tail.size());
            }
            return -1;
        }
        default:
            // Only type 8 gets here, since the range was checked at the start; the word is kept
            // whole.
            return take("/a3x", 0);
    }
}

}  // namespace je
