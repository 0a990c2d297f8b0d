/*
 * Normalises blanks in rule text, derives a word's look-up key from its part of speech, and cuts
 * English targets out of the rules that a CooccurrenceAccess returns. Two paths lead to the rules:
 * kyoki_target_list goes through kyoki_rule_targets and kyoki_pos_class to all rules under a key,
 * while kyoki_rule_shape and kyoki_word_target_line fetch one rule by the number in the low byte
 * of a lattice word's identity. The functions keep no state between calls, and comparisons with
 * Japanese text are made on EUC-JP bytes.
 */
#include "je-engine/lookup/cooccurrence_rule_text.h"

#include <algorithm>

namespace je {

namespace {

// These are spelled as bytes so that they match EUC-JP text whatever encoding the source is
// compiled in.
constexpr std::string_view kFullwidthSpace = "\xA1\xA1";
constexpr std::string_view kKuru = "\xA4\xAF\xA4\xEB";    // くる
constexpr std::string_view kGo = "\xB8\xDE";              // 五
constexpr std::string_view kKami = "\xBE\xE5";            // 上
constexpr std::string_view kShimo = "\xB2\xBC";           // 下
constexpr std::string_view kKa = "\xA4\xAB";              // か
constexpr std::string_view kSa = "\xA4\xB5";              // さ
constexpr std::string_view kDoKa = "\xC6\xB0\xA4\xAB";    // 動か
constexpr std::string_view kDoSa = "\xC6\xB0\xA4\xB5";    // 動さ
constexpr std::string_view kRyomei = "\xCE\xBE\xCC\xBE";  // 両名

}  // namespace

int fullwidth_spaces_to_blanks(std::string& text) {
    // Character by character: the bytes A1 A1 may also end one character
    // and begin the next.
    int replaced = 0;
    // The replacement is as long as what it replaces, two bytes for two, so `at` and the size stay
    // valid while the text changes under the loop.
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Lead byte 0x8F opens a three-byte EUC-JP character and other high bytes a two-byte one.
        // For B1 A1 A1 B2 the steps land on 0 and 2, so the A1 A1 at offset 1 is never compared.
        const std::size_t length = lead == 0x8F ? 3 : lead >= 0x80 ? 2 : 1;
        if (text.compare(at, 2, kFullwidthSpace) == 0) {
            text.replace(at, 2, "  ");
            replaced = 1;
        }
        at += length;
    }
    return replaced;
}

void kyoki_pos_class(std::string_view word, std::string_view pos, std::string& klass,
                     std::string& key) {
    static const struct {
        std::string_view row;
        const char* klass;
    } kFiveRows[] = {
        {"\xA4\xAB", "5k"}, {"\xA4\xAC", "5g"}, {"\xA4\xB5", "5s"},
        {"\xA4\xBF", "5t"}, {"\xA4\xCA", "5n"}, {"\xA4\xD0", "5b"},
        {"\xA4\xDE", "5m"}, {"\xA4\xE9", "5r"}, {"\xA4\xEF", "5w"},
    };
    // Both outputs are set before the branches, so a part of speech that matches none of them
    // gives the word itself and an empty class.
    key = std::string(word);
    klass.clear();
    // Four bytes are two characters, 五 and the row; the size test makes substr(2) exactly the row.
    // 五か thus gives "5k", and a row not in the table leaves the class empty.
    if (pos.size() == 4 && pos.starts_with(kGo)) {
        for (const auto& five : kFiveRows)
            if (pos.substr(2) == five.row) klass = five.klass;
    } else if (pos.starts_with(kKami) || pos.starts_with(kShimo)) {
        klass = "1";
    } else if (pos == kDoKa) {
        klass = "kk";
        // The one case where the key is not the word: 来る as 動か is looked up under くる.
        key = std::string(kKuru);
    } else if (pos.starts_with(kKa)) {
        klass = "k";
    } else if (pos == kDoSa) {
        klass = "ss";
    } else if (pos == kRyomei || pos.starts_with(kSa)) {
        klass = "s";
    }
}

int kyoki_rule_targets(CooccurrenceAccess& dictionary, std::string_view word, std::string_view pos,
                       std::string& out) {
    out.clear();
    std::string klass;
    std::string key;
    kyoki_pos_class(word, pos, klass, key);
    std::string rules;
    if (dictionary.kyoki_rules_text(key, rules) == 0) return 0;
    int count = 0;
    std::string_view text = rules;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // `end` is the size on a last line without a newline, and removing end + 1 would then go
        // past the view, which is undefined; hence the clamp.
        text.remove_prefix(std::min(end + 1, text.size()));
        // A line without "=" names no target.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string_view target = line.substr(equals + 1);
        // If only blanks follow the "=", the search gives npos and the clamp leaves an empty
        // target, which still counts as one.
        target.remove_prefix(std::min(target.find_first_not_of(' '), target.size()));
        // Trailing blanks stay: "= write ; ..." gives "write ". With neither ";" nor "(" the
        // target runs to the end of the line.
        target = target.substr(0, target.find_first_of(";("));
        // The newline goes between targets, not after them, so that kyoki_target_list can split
        // the text back into exactly `count` pieces.
        if (count++ > 0) out += '\n';
        out += target;
    }
    return count;
}

int kyoki_target_list(CooccurrenceAccess& dictionary, std::string_view word, std::string_view pos,
                      std::vector<std::string>& values) {
    values.clear();
    if (dictionary.Dictionary() == nullptr) return 0;
    std::string targets;
    if (kyoki_rule_targets(dictionary, word, pos, targets) == 0) return 0;
    std::string_view text = targets;
    // Ends on reaching the last piece rather than on empty text, because an empty target is a
    // value too, even as the last or sole one.
    for (;;) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string value(text.substr(0, end));
        // The comparison is exact, so "write " and "write" are two values. The linear search keeps
        // the order in which the rules name them.
        if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    return static_cast<int>(values.size());
}

int kyoki_rule_shape(CooccurrenceAccess& dictionary, std::string_view word, std::uint32_t identity,
                     std::string& text) {
    // Only the low byte is the rule number: 0x10000301 asks for rule 1. The look-up reports
    // success with 0, unlike kyoki_rules_text, where 0 means nothing was found.
    if (dictionary.kyoki_rule_text_by_number(word, static_cast<int>(identity & 0xFF), text) != 0 ||
        text.empty())
        return 0;
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string::npos) return 1;
    // Blanks alone are skipped, so "=for; {する(s)}" gives 2 and "=for;  行く(5)" gives 1. A rule that
    // ends at its ";" also gives 1.
    const std::size_t next = text.find_first_not_of(' ', semicolon + 1);
    return next != std::string::npos && text[next] == '{' ? 2 : 1;
}

std::string kyoki_word_target_line(CooccurrenceAccess& dictionary, std::string_view word,
                                   std::uint32_t identity) {
    std::string text;
    if (dictionary.kyoki_rule_text_by_number(word, static_cast<int>(identity & 0xFF), text) != 0)
        return {};
    // "type:rule", the English side after the rule's first "=".
    const std::size_t colon = text.find(':');
    const std::string_view type = std::string_view(text).substr(0, colon);
    // The search starts at the colon so that an "=" before it could not be taken for the one that
    // opens the English side. A missing colon is rejected on the next line.
    const std::size_t equals = text.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos) return {};
    std::string_view english = std::string_view(text).substr(equals + 1);
    english = english.substr(0, english.find_first_of(";("));
    const std::size_t first = english.find_first_not_of(" \t");
    // Nothing but blanks counts as no English. Past this check a non-blank character exists, so
    // find_last_not_of below cannot return npos.
    if (first == std::string_view::npos) return {};
    english = english.substr(first, english.find_last_not_of(" \t") - first + 1);
    // Verb rules make no words of the lattice.
    const char* pos = type.find("bun_setsuzoku") != std::string_view::npos        ? "conj"
                      : type.find("meishi_kinou_yogen") != std::string_view::npos ? "prep"
                                                                                  : nullptr;
    if (pos == nullptr) return {};
    return std::string(english) + '\t' + pos + "\x02k";
}

}  // namespace je
