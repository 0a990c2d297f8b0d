/*
 * Turns template and priority dictionary records into readable text entries and sends them to a
 * file, standard output or a string. tem_dic_listing opens the sink, reads and parses the
 * dictionary, then passes each record through tem_entry_format, output code conversion and newline
 * conversion before writing it. tem_entry_format checks the length limits and hands over to one of
 * two formatters: Japanese to English decodes inflection letters after a tab, English to Japanese
 * decodes marker codes mixed into the target text. Codes and labels are compared and appended as
 * EUC-JP bytes, so literals pass through Euc first.
 */
#include "je-engine/auxdic/template_listing.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/wildcard.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

// These limits count EUC-JP bytes, not characters, and are inclusive: a word of 143 bytes is
// listed and one of 144 is refused.
constexpr std::size_t kWordLimit = 143;
constexpr std::size_t kCodeLimit = 15;
constexpr std::size_t kTargetLimit = 126;
// Applies to the finished entry while it is still EUC-JP with LF, before code conversion and
// before any CR is added.
constexpr std::size_t kEntryLimit = 1000;

// The tables are written here in UTF-8; entries are EUC-JP.
std::string Euc(std::string_view utf8) {
    // 20932 is the Windows code page for EUC-JP.
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

// "(" label " " value ")"
void option_pair_append(std::string& entry, std::string_view label, std::string_view value) {
    // value is appended as it stands, so it must already be EUC-JP or ASCII, while label is UTF-8
    // and converted here. Passing an EUC-JP label would convert it a second time.
    entry += '(';
    entry += Euc(label);
    entry += ' ';
    entry += value;
    entry += ')';
}

// ---- Japanese to English ----

struct JePos {
    // A row can answer to several codes; a code has to equal one of them in full.
    std::vector<std::string> codes;  // EUC-JP
    // sort is the text of the 種類 pair, and ending is what is appended to the stored stem to give
    // the dictionary form.
    std::string name, sort, ending;
    int kind;
};

// Everything je_pos_of_code compares with or returns, held in EUC-JP. The rows match a whole code,
// while godan, ichidanUp and ichidanDown match only its first character.
struct JeTables {
    std::vector<JePos> rows;
    std::string godan, ichidanUp, ichidanDown;
    std::vector<std::pair<std::string, std::string>> godanEndings;  // second character, ending
    std::string godanDefault;
    // These two start as blanks with the right kind numbers; je_tables replaces them with
    // converted names.
    JePos verb{{}, "", "", "", 0};
    JePos functional{{}, "", "", "", 19};
};

// Takes UTF-8 literals and converts them all. The argument order differs from the field order of
// JePos: kind comes before sort and ending so that those two can be left out.
JePos Row(std::initializer_list<const char*> codes, const char* name, int kind,
          const char* sort = "", const char* ending = "") {
    JePos row{{}, Euc(name), Euc(sort), Euc(ending), kind};
    for (const char* code : codes) row.codes.push_back(Euc(code));
    return row;
}

const JeTables& je_tables() {
    // Built once, on the first call, so the conversions are not repeated for every record. Callers
    // share the result by const reference.
    static const JeTables tables = [] {
        JeTables t;
        t.rows = {
            Row({"形"}, "形容詞", 1, "", "い"),
            Row({"連"}, "連体詞", 2),
            Row({"別尾"}, "接尾助数詞", 3),
            Row({"両名"}, "サ変名詞", 4),
            Row({"容", "尾容"}, "形容動詞", 5, "", "だ"),
            Row({"容タ"}, "形容動詞", 6, "タルト型"),
            Row({"名", "副名", "尾名"}, "名詞", 7),
            Row({"姓固"}, "固有名詞", 8, "姓"),
            Row({"地固"}, "固有名詞", 9, "地"),
            Row({"固固"}, "固有名詞", 10, "企業名"),
            Row({"略固", "予固", "他固"}, "固有名詞", 11, "その他"),
            Row({"かか"}, "動詞", 14, "カ変", "る"),
            Row({"か来"}, "動詞", 15, "カ変", "来る"),
            Row({"ささ"}, "動詞", 16, "サ変", "する"),
            Row({"さざ"}, "動詞", 17, "サ変", "ずる"),
            Row({"副"}, "副詞", 18),
        };
        t.godan = Euc("五");
        t.ichidanUp = Euc("上");
        t.ichidanDown = Euc("下");
        // Maps the second character of a 五 code to the verb's dictionary ending: 五か gives く, so
        // the stem 行 is listed as 行く.
        for (auto [second, ending] : {std::pair{"か", "く"},
                                      {"が", "ぐ"},
                                      {"さ", "す"},
                                      {"ざ", "ず"},
                                      {"た", "つ"},
                                      {"だ", "づ"},
                                      {"な", "ぬ"},
                                      {"は", "ふ"},
                                      {"ば", "ぶ"},
                                      {"ま", "む"},
                                      {"ら", "る"},
                                      {"わ", "う"}})
            t.godanEndings.emplace_back(Euc(second), Euc(ending));
        // Used when the second character is absent or not in the list above.
        t.godanDefault = Euc("る");
        t.verb = Row({}, "動詞", 12, "五段");
        t.functional = Row({}, "機能詞", 19);
        return t;
    }();
    return tables;
}

// je_pos_of_code: the name, kind, sort text and ending of a code.
JePos je_pos_of_code(std::string_view code) {
    const JeTables& t = je_tables();
    // Two bytes hold one kanji or kana in EUC-JP, so this is the first character of the code. An
    // empty code gives an empty view and falls through to the functional row.
    const std::string_view first = code.substr(0, 2);
    if (first == t.godan) {
        JePos verb = t.verb;
        verb.ending = t.godanDefault;
        // first matched a two-byte string, so code has at least two bytes and substr(2, 2) cannot
        // throw; for a bare 五 it is empty and the default ending stays.
        for (const auto& [second, ending] : t.godanEndings)
            if (code.substr(2, 2) == second) verb.ending = ending;
        return verb;
    }
    // Only the first character counts here: 下る and any other code starting with 上 or 下 give the
    // same 一段 verb ending in る.
    if (first == t.ichidanUp || first == t.ichidanDown) {
        static const JePos ichidan = Row({}, "動詞", 13, "一段", "る");
        return ichidan;
    }
    // Whole codes are compared, so 副 and 副名 do not collide, and since no code appears in two rows
    // their order does not matter.
    for (const JePos& row : t.rows)
        for (const std::string& c : row.codes)
            if (code == c) return row;
    // An unknown code is not an error: the entry is listed as 機能詞 with no ending.
    return t.functional;
}

bool Lower(char c) { return c >= 'a' && c <= 'z'; }

// The text after a 0x01 up to the next 0x01 (or the end); at moves past it.
std::string tem_irregular_field(std::string_view text, std::size_t& at) {
    // find returns npos when no further 0x01 follows, and min turns that into the end of the text.
    const std::size_t end = std::min(text.find('\x01', at), text.size());
    std::string form(text.substr(at, end - at));
    // at is left on the 0x01 that ended the form, not after it. The next call of slot expects to
    // find that byte there and steps over it.
    at = end;
    return form;
}

// Builds "word;part of speech;(種類 ...);", then a new line with the English text and its grammar
// pairs in parentheses. 食べ with code 下る and target "eat", tab, "vVSIE" becomes 食べる;動詞;(種類 一段);
// followed by eat and the pairs for verb, V, S, ING and ED.
std::string tem_entry_format_je(std::string_view word, std::string_view code,
                                std::string_view target) {
    const JePos pos = je_pos_of_code(code);
    std::string entry(word);
    entry += pos.ending;
    entry += ';';
    entry += pos.name;
    entry += ';';
    // Only 形容動詞 of the タルト型, proper nouns and verbs get a 種類 pair; these are the kinds whose rows
    // carry a sort text.
    if (pos.kind == 6 || (pos.kind >= 8 && pos.kind <= 17))
        option_pair_append(entry, "種類", pos.sort);
    entry += ";\n\t";
    // The tab separates the English text from its grammar code. Without one, substr takes the
    // whole target as text and the parentheses stay empty.
    const std::size_t tab = target.find('\t');
    // Control bytes are dropped so that a stray one cannot break the line layout. The unsigned
    // cast matters: bytes from 0x80 up would be negative as a signed char and be dropped too.
    for (char c : target.substr(0, tab))
        if (static_cast<unsigned char>(c) >= 0x20) entry += c;
    entry += '(';
    if (tab == std::string_view::npos) return entry + ")\n";
    const std::string_view rest = target.substr(tab + 1);
    std::size_t at = 0;
    // Returns 0 past the end, which matches none of the letters below, so a code may stop at any
    // point without a bounds check in each switch.
    auto next = [&]() -> char { return at < rest.size() ? rest[at] : '\0'; };
    auto starts = [&](std::string_view s) { return rest.starts_with(s); };
    std::string english;
    char kind = 0;  // 'n' noun, 'v' verb, 'a' adjective or adverb
    // Longer tags must be tested before their prefixes: adj before ad, ad before a, and de before
    // d. Otherwise every adjective would be listed as a function word.
    if (starts("adj")) {
        english = "adjective", kind = 'a';
    } else if (starts("ad")) {
        english = "adverb", kind = 'a';
    } else if (starts("a") || starts("c") || starts("f") || starts("i") || starts("p")) {
        english = "function";
    } else if (starts("de")) {
        english = "det";
    } else if (starts("d")) {
        english = "quant";
    } else if (starts("n")) {
        english = "noun", kind = 'n';
    } else if (starts("v")) {
        english = "verb", kind = 'v';
    } else {
        // An unknown tag still gives a valid entry with empty parentheses, as "and" with the tag
        // zz does.
        return entry + ")\n";
    }
    // kind decides below which inflection letters are read. It stays 0 for function words, det and
    // quant, which therefore get no inflection pairs.
    option_pair_append(entry, "英品詞", english);
    while (Lower(next()) || next() == ',') ++at;
    // From here the code is positional. Each step consumes a letter only if it recognises it, so
    // an absent item leaves the letter for the next step.
    if (next() >= '0' && next() <= '9')
        option_pair_append(entry, "活用語", std::string(1, rest[at++]));
    if (next() == 'C' || next() == 'V')
        option_pair_append(entry, "発音", std::string(1, rest[at++]));

    // Reads one irregular form, which must be introduced by 0x01. Anything else at the position
    // gives an empty string and does not move it, so asking for more forms than are present is
    // harmless.
    auto slot = [&](std::size_t& from) -> std::string {
        if (from >= rest.size() || rest[from] != '\x01') return {};
        ++from;
        return tem_irregular_field(rest, from);
    };
    if (kind == 'n') {
        // The possessive letter precedes the plural letter and has to be consumed first, or the
        // switch below would look at the wrong one.
        if (next() == 'Q')
            option_pair_append(entry, "所有格", "'s"), ++at;
        else if (next() == 'A')
            option_pair_append(entry, "所有格", "'"), ++at;
        std::string plural;
        // at is not advanced for the letter codes because nothing after the plural is read.
        switch (next()) {
            case 'S':
                plural = "S";
                break;
            case 'E':
                plural = "ES";
                break;
            case 'I':
                plural = "IES";
                break;
            case 'F':
                plural = "VES";
                break;
            case 'N':
            case 'O':
            case 'Z':
                plural = "U";
                break;
            case 'X':
                plural = "O";
                break;
            case '\x01':
                // A leading slash marks a form spelled out in full, as opposed to a suffix code:
                // nC, 0x01, children gives (複数形 /children).
                plural = "/" + slot(at);
                break;
            default:
                break;
        }
        if (!plural.empty()) option_pair_append(entry, "複数形", plural);
    } else if (kind == 'v') {
        std::string third, participle, past;
        // Up to three letters follow in fixed order: third person, present participle, past. With
        // vCE the first two switches match nothing and leave E for the past, which gives ED.
        switch (next()) {
            case 'S':
            case 'Z':
                third = "S", ++at;
                break;
            case 'H':
                third = "ES", ++at;
                break;
            case 'G':
                third = "IES", ++at;
                break;
            // Consumed without producing a pair; left in place, it would block the two switches
            // that follow.
            case 'A':
                ++at;
                break;
            default:
                break;
        }
        // Set by B, which gives both the participle and the past in one letter, so the past switch
        // must not read another.
        bool doubled = false;
        switch (next()) {
            case 'I':
                participle = "ING", ++at;
                break;
            case 'W':
                participle = "D", ++at;
                break;
            case 'Y':
                participle = "YING", ++at;
                break;
            case 'P':
                participle = "Z", ++at;
                break;
            case 'B':
                participle = "KING", past = "KED", doubled = true, ++at;
                break;
            default:
                break;
        }
        if (!doubled) {
            switch (next()) {
                case 'E':
                    past = "ED", ++at;
                    break;
                case 'D':
                    past = "D", ++at;
                    break;
                case 'Q':
                    past = "IED", ++at;
                    break;
                case 'O':
                    past = "Z", ++at;
                    break;
                default:
                    break;
            }
        }
        if (!third.empty()) option_pair_append(entry, "三単現", third);
        if (!participle.empty()) option_pair_append(entry, "現在分", participle);
        if (!past.empty()) option_pair_append(entry, "過過分", past);
        // Irregular forms follow the letters in the order past, past participle, third person,
        // present participle. In vCSI, 0x01, went, 0x01, gone, 0x01, 0x01 the last two are empty,
        // so S and ING come from the letters and only /went/gone from here.
        if (next() == '\x01') {
            const std::string pastForm = slot(at);
            const std::string participleForm = slot(at);
            const std::string thirdForm = slot(at);
            const std::string ingForm = slot(at);
            // Past and participle share one pair, so it is written when either is present and the
            // other side of the slash may be empty.
            if (!pastForm.empty() || !participleForm.empty())
                option_pair_append(entry, "過過分", "/" + pastForm + "/" + participleForm);
            if (!thirdForm.empty()) option_pair_append(entry, "三単現", "/" + thirdForm);
            if (!ingForm.empty()) option_pair_append(entry, "現在分", "/" + ingForm);
        }
    } else if (kind == 'a') {
        std::string comparison;
        // As with the plural, this is the last item read, so the letters are not consumed.
        switch (next()) {
            case 'E':
                comparison = "ER";
                break;
            case 'R':
                comparison = "R";
                break;
            case 'I':
                comparison = "I";
                break;
            case 'O':
                comparison = "F";
                break;
            case 'M':
                comparison = "M";
                break;
            case 'X':
                comparison = "N";
                break;
            case '\x01': {
                const std::string comparative = slot(at);
                const std::string superlative = slot(at);
                // Both slashes are written even if a form is empty, so the superlative keeps its
                // place.
                comparison = "/" + comparative + "/" + superlative;
                break;
            }
            default:
                break;
        }
        if (!comparison.empty()) option_pair_append(entry, "比較", comparison);
    }
    return entry + ")\n";
}

// ---- English to Japanese ----

struct EjTarget {
    std::string word;      // the Japanese target word (its stem)
    std::string counter;   // "*"
    std::string argument;  // "+"
    std::string conjugation;
    std::string volition, modification, continuative, progressive;
};

// Scans once from left to right. Bytes from 0x80 up outside an operand belong to the word, and an
// ASCII byte is a code letter that takes the bytes after it. 行/vk.+に+r0vxxjo splits into word 行,
// conjugation vk., argument に, continuative r0 and progressive vxxjo.
EjTarget EjTargetOf(std::string_view text) {
    EjTarget t;
    // The letters i, r and v count as codes only once a conjugation has been read; before that
    // they are dropped like unknown bytes.
    bool afterConjugation = false;
    // Advances by what was really taken, because substr returns less than count near the end. This
    // keeps at within the text, so later substr calls cannot throw.
    auto take = [&](std::size_t& at, std::size_t count) {
        std::string value(text.substr(at, count));
        at += value.size();
        return value;
    };
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80) {
            t.word += text[at++];
            continue;
        }
        ++at;
        switch (c) {
            // 0x02 ends the useful text; whatever follows it is ignored.
            case 0x02:
                return t;
            case '*':
                // Two bytes, one EUC-JP character: ペン*本 gives the counter 本.
                t.counter = take(at, 2);
                break;
            case '+': {
                // The argument runs to the closing plus or the end of the text, with at most 10
                // bytes taken. The closing plus must be skipped, or it would be read as the start
                // of another argument.
                const std::size_t end = text.find('+', at);
                const std::size_t count = std::min<std::size_t>(
                    end == std::string_view::npos ? text.size() - at : end - at, 10);
                t.argument = take(at, count);
                if (at < text.size() && text[at] == '+') ++at;
                break;
            }
            case '/':
                // The three bytes may themselves be code letters, such as vk., and taking them
                // here keeps the loop from reading that v as a progressive code.
                t.conjugation = take(at, 3);
                afterConjugation = true;
                break;
            case 'k':
                t.modification = "k" + take(at, 3);
                break;
            case 'i':
                if (afterConjugation) t.volition = "i" + take(at, 5);
                break;
            case 'r':
                if (afterConjugation) t.continuative = "r" + take(at, 1);
                break;
            case 'v':
                if (afterConjugation) t.progressive = "v" + take(at, 4);
                break;
            default:
                break;  // not a code: dropped
        }
    }
    return t;
}

struct Conjugation {
    std::string classText, ending;  // ending in UTF-8
};

// ej_conjugation_ending: the class text and the ending of a "/" code.
Conjugation ej_conjugation_ending(std::string_view code) {
    if (code.empty()) return {};
    auto is = [&](std::string_view prefix) { return code.starts_with(prefix); };
    // Verb codes are case-sensitive: vk. is a 五段 verb in く, while vK is the irregular class K.
    // Specific prefixes come before general ones, so vA. and vAK precede vA, and vS., vS1 and vS0
    // precede vS.
    if (code[0] == 'v' && code.size() >= 2) {
        if (is("v1")) return {"1", "る"};
        if (is("vA.")) return {"aru", "ある"};
        if (is("vAK")) return {"aru", "る"};
        if (is("vA")) return {"aru", ""};
        if (is("vC")) return {"Sa", "する"};
        if (is("vG")) return {"K", "来る"};
        if (is("vK")) return {"K", "る"};
        if (is("vN")) return {"shinai", "ない"};
        if (is("vS.") || is("vS1")) return {"S", "する"};
        if (is("vS0")) return {"Sm", "する"};
        if (is("vS")) return {"", "する"};
        if (is("vZ")) return {"S", "ずる"};
        static constexpr std::pair<char, const char*> kGodan[] = {
            {'k', "く"}, {'g', "ぐ"}, {'s', "す"}, {'t', "つ"}, {'n', "ぬ"},
            {'b', "ぶ"}, {'m', "む"}, {'r', "る"}, {'w', "う"}};
        for (auto [second, ending] : kGodan)
            if (code[1] == second) return {"5", ending};
        // An unknown verb code gives no class text, so the caller writes no 日活用 pair and the word
        // keeps its bare stem.
        return {};
    }
    const std::pair<const char*, std::pair<const char*, const char*>> adjectives[] = {
        {"a1", {"ky", "い"}},         {"a2", {"kd", "な"}},       {"aa", {"gaaru", "がある"}},
        {"aNg", {"ganai", "がない"}}, {"aN.", {"nai", "ない"}},   {"a3.", {"etc", "の"}},
        {"a3d", {"etc", "である"}},   {"a4.", {"etc", "た"}},     {"a5.", {"etc", "だ"}},
        {"a6.", {"etc", "ている"}},   {"a7.", {"etc", "でいる"}},
    };
    for (const auto& [prefix, result] : adjectives)
        if (is(prefix)) return {result.first, result.second};
    // Other codes that match no prefix still get the class etc, but no ending.
    return {"etc", ""};
}

// wildcard_match returns 0 on a match and the first matching row wins. vpt and vpi must stand
// before v*, or they would be shortened to v, and the final * turns any code left over into n.
const char* ej_short_name(std::string_view code) {
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"n*", "n"},    {"adj", "adj"}, {"adv", "adv"}, {"prep", "prep"},
        {"pre", "pre"}, {"cjsp", "sc"}, {"s", "s"},     {"vpt", "vpt"},
        {"vpi", "vpi"}, {"v*", "v"},    {"*", "n"},
    };
    const std::string text(code);
    for (auto [pattern, name] : kNames)
        if (wildcard_match(text.c_str(), pattern) == 0) return name;
    return "n";
}

// The short name chooses the layout: nouns, then verbs with adjectives and s, then pre and prep,
// and last a plain word without parentheses for adv and sc. The closing text differs between the
// groups.
std::string tem_entry_format_ej(int kind, std::string_view word, std::string_view code,
                                std::string_view target) {
    const std::string_view name = ej_short_name(code);
    std::string entry(word);
    entry += ';';
    entry += name;
    entry += ';';
    // A priority entry stays on one line, as in pen;n;;ペン(); while a template entry puts the
    // target on a new line after a tab.
    entry += kind == 2 ? ";" : ";\n\t";
    EjTarget t = EjTargetOf(target);
    if (name == "n") {
        entry += t.word + "(";
        if (!t.counter.empty()) option_pair_append(entry, "助数詞", t.counter);
        return entry + ");\n";
    }
    if (name.starts_with("v") || name == "adj" || name == "s") {
        const Conjugation conjugation = ej_conjugation_ending(t.conjugation);
        // The text holds only the stem, so the ending is added here: 書 with vk. becomes 書く.
        entry += t.word + Euc(conjugation.ending) + "(";
        if (!conjugation.classText.empty())
            option_pair_append(entry, "日活用", conjugation.classText);
        // s takes only the class pair; an argument or other code in its text is not listed.
        if (name == "s") return entry + ");\n";
        std::string argument = t.argument;
        // Cuts the argument at its first ASCII byte, so only the leading Japanese particle is
        // printed.
        for (std::size_t i = 0; i < argument.size(); ++i)
            if (static_cast<unsigned char>(argument[i]) < 0x80) {
                argument.resize(i);
                break;
            }
        if (name == "adj") {
            if (!argument.empty()) option_pair_append(entry, "名格詞", argument);
            return entry + ");\n";
        }
        // vpi entries never show an object particle, even when the text has one: 行/vk.+に+ lists no
        // 目格詞.
        if (!argument.empty() && name != "vpi") option_pair_append(entry, "目格詞", argument);
        // For this code and the volition code only presence counts; the characters after the
        // letter are not shown.
        if (!t.continuative.empty()) option_pair_append(entry, "連用名", "y");
        // Characters 3 and 4, counted from the v, decide: vxxjo gives jo. A code cut short, such
        // as vj, fails the size test and gives jj, and compare is not called with a position past
        // its end.
        if (!t.progressive.empty())
            option_pair_append(
                entry, "ている",
                t.progressive.size() >= 5 && t.progressive.compare(3, 2, "jo") == 0 ? "jo" : "jj");
        if (!t.volition.empty()) option_pair_append(entry, "意思性", "n");
        return entry + ");\n";
    }
    if (name.starts_with("pre")) {
        entry += t.word + "(";
        // The v or n is read at index 3, counted from the k, so kabv gives v. A shorter code gives
        // n, and the size test keeps the index in range.
        if (!t.modification.empty())
            option_pair_append(entry, "修飾先",
                               t.modification.size() > 3 && t.modification[3] == 'v' ? "v" : "n");
        return entry + ")\n";
    }
    return entry + t.word + ";\n";
}

// Where the entries go: a file (or standard output), or memory.
class ListingSink {
  public:
    // Any destination other than 0 means memory. A null memory pointer is accepted, and the
    // entries are then discarded.
    ListingSink(int destination, std::string* memory)
        : toMemory_(destination != 0), memory_(memory) {}
    // Closes the file on early returns and exceptions. After Close, file_ is null, so it is not
    // closed twice, and standard output is left open for the rest of the program.
    ~ListingSink() {
        if (file_ && file_ != stdout) std::fclose(file_);
    }
    std::int32_t Open(const std::string& output) {
        if (toMemory_) {
            // The string is emptied first, so a listing replaces the caller's earlier content.
            if (memory_) memory_->clear();
            return 0;
        }
        if (output.empty()) {
            file_ = stdout;
            return 0;
        }
        // Binary mode keeps the line ends as the caller made them; text mode on Windows would put
        // a second CR into entries that already have CR LF.
        file_ = std::fopen(output.c_str(), "wb");
        return file_ ? 0 : kErrorListingOutput;
    }
    std::int32_t Write(const std::string& entry) {
        if (toMemory_) {
            if (memory_) memory_->append(entry);
            return 0;
        }
        return std::fwrite(entry.data(), 1, entry.size(), file_) == entry.size()
                   ? 0
                   : kErrorListingOutput;
    }
    std::int32_t Close() {
        if (toMemory_ || file_ == nullptr) return 0;
        // Buffered bytes may reach the disk only now, so a full disk can first show here and the
        // result must be checked.
        const bool ok = file_ == stdout ? std::fflush(stdout) == 0 : std::fclose(file_) == 0;
        file_ = nullptr;
        return ok ? 0 : kErrorListingOutput;
    }

  private:
    bool toMemory_;
    std::string* memory_;
    std::FILE* file_ = nullptr;
};

// Records the code for engine_error_get and returns it, which keeps the return value and the
// recorded error the same.
std::int32_t fail(std::int32_t code) {
    engine_error_set(code);
    return code;
}

}  // namespace

bool tem_record_ends_listing(const TemplateRecord& record) {
    return record.Field(2).find('\xFF') != std::string_view::npos;
}

std::optional<std::string> tem_entry_format(int direction, int kind, const TemplateRecord& record) {
    std::string word;
    // Control bytes are removed before the length check, so they do not count towards the 143
    // bytes.
    for (char c : record.Field(1))
        if (static_cast<unsigned char>(c) >= 0x20) word += c;
    const std::string_view code = record.Field(2);
    // For Japanese to English the target starts after the fourth field. For the other direction it
    // starts after the third, so the fourth field is part of the target text there.
    const std::size_t textStart = direction ? record.ends[3] : record.ends[2];
    const std::string_view target = std::string_view(record.text).substr(textStart);
    if (word.size() > kWordLimit || code.size() > kCodeLimit || target.size() > kTargetLimit)
        return std::nullopt;
    std::string entry = direction ? tem_entry_format_je(word, code, target)
                                  : tem_entry_format_ej(kind, word, code, target);
    // The formatters add labels and endings, so the result is measured again even though every
    // input was within its limit.
    if (entry.size() > kEntryLimit) return std::nullopt;
    return entry;
}

std::int32_t tem_dic_listing(int direction, int kind, const std::string& input, int destination,
                             std::string* memory, const std::string& output) {
    // Refused before the sink is opened, so an existing output file is left untouched.
    if (direction && kind == 2) return fail(kErrorListingPriorityJe);
    try {
        // Declared inside the try block so that its destructor closes the file before a bad_alloc
        // is handled.
        ListingSink sink(destination, memory);
        // The output is opened before the dictionary is read, which is why a missing dictionary
        // still leaves an empty output file.
        if (std::int32_t code = sink.Open(output)) return fail(code);
        std::string bytes;
        bool missing = false;
        if (!read_engine_path(input, bytes, &missing)) {
            sink.Close();
            return fail(kind == 2 ? kErrorPriorityMissing : kErrorTemplateMissing);
        }
        const TemplateRecords file = ParseTemplateRecords(bytes);
        // Remembers that something was left out. The listing goes on and the error is reported at
        // the end, so one bad record does not hide the good ones.
        bool refused = file.cut;
        for (const TemplateRecord& record : file.records) {
            // Tested before formatting, so the marked record itself is not listed and its fields
            // cannot cause a refusal.
            if (tem_record_ends_listing(record)) break;
            std::optional<std::string> entry = tem_entry_format(direction, kind, record);
            if (!entry) {
                refused = true;
                continue;
            }
            // Conversion and line ends are applied to each entry in place, after the length check
            // on the EUC-JP text.
            if (convert_output_code(*entry) != 0) return fail(kErrorOutOfMemory);
            newline_to_crlf(*entry);
            if (std::int32_t code = sink.Write(*entry)) return fail(code);
        }
        // An output error found on closing takes precedence over the report of refused records.
        if (std::int32_t code = sink.Close()) return fail(code);
        return refused ? fail(kErrorListingData) : 0;
    } catch (const std::bad_alloc&) {
        return fail(kErrorOutOfMemory);
    }
}

}  // namespace je
