/*
 * Works out the inflection letters of an English word from its spelling and from any properties
 * given for it. The build and list functions both classify the word with word_ending_class, take a
 * default value number for that class from kDefaults and look the number up in the tables of
 * Group. A given property overrides the default when the code string is built, either by naming a
 * table value or by spelling out irregular forms. The tables are constant, so no state passes from
 * one call to the next.
 */
#include "je-engine/entries/inflection_codes.h"

#include <array>
#include <optional>
#include <vector>

namespace je {
namespace {

// The divider takes up a number of its own, so numbering continues behind it: in the plural group
// 8 is the divider and 9 is "I". The entries of kDefaults are these numbers, not positions, so
// renumbering a value means changing that table too.
struct Value {
    int number;
    const char* code;  // empty: the divider
    const char* text;
};

// kNames and the groups follow this order, and the columns of kDefaults follow it shifted by one.
// kSound must stay first because it has no column there, and kKinds last because it is the array
// size.
enum Kind { kSound, kPossessive, kPlural, kThird, kIng, kPast, kComparison, kKinds };

// 発音, 所有格, 複数形, 三人称単数現在形, 現在分詞形, 過去形/過去分詞形, 比較級/最上級
constexpr std::array<const char*, kKinds> kNames{
    "\xC8\xAF\xB2\xBB",
    "\xBD\xEA\xCD\xAD\xB3\xCA",
    "\xCA\xA3\xBF\xF4\xB7\xC1",
    "\xBB\xB0\xBF\xCD\xBE\xCE\xC3\xB1\xBF\xF4\xB8\xBD\xBA\xDF\xB7\xC1",
    "\xB8\xBD\xBA\xDF\xCA\xAC\xBB\xEC\xB7\xC1",
    "\xB2\xE1\xB5\xEE\xB7\xC1/\xB2\xE1\xB5\xEE\xCA\xAC\xBB\xEC\xB7\xC1",
    "\xC8\xE6\xB3\xD3\xB5\xE9/\xBA\xC7\xBE\xE5\xB5\xE9"};

// Built on the first call and unchanged afterwards, so the pointers that ByNumber returns stay
// valid. Values before a divider suit words in general; those behind it depend on the spelling and
// are listed only when they are the word's default.
const std::vector<Value>& Group(int kind) {
    static const std::array<std::vector<Value>, kKinds> groups{{
        {{1, "V", "\xCA\xEC\xB2\xBB"}, {2, "C", "\xBB\xD2\xB2\xBB"}},
        {{1, "Q", "[ 's ]"}, {2, "A", "[ ' ]"}},
        {{1, "S", "[ s ]"},
         {2, "E", "[ es ]"},
         {3, "X", "\xC9\xD4\xB2\xC4\xBB\xBB\xCC\xBE\xBB\xEC"},
         {4, "P", "\xCA\xA3\xBF\xF4\xCC\xBE\xBB\xEC"},
         {5, "O", "\xC3\xB1\xBF\xF4\xCA\xA3\xBF\xF4\xC6\xB1\xB7\xC1"},
         {6, "N", "\xC3\xB1\xBF\xF4\xCC\xBE\xBB\xEC"},
         {7, "1", "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD"},
         {8, "", "__dummy__"},
         {9, "I", "[ y -> ies ]"},
         {10, "F", "[ fe -> ves ]"}},
        {{1, "S", "[ s ]"},
         {2, "H", "[ es ]"},
         {3, "A", "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD"},
         {4, "", "__dummy__"},
         {5, "G", "[ y -> ies ]"}},
        {{1, "I", "[ ing ]"},
         {2, "B", "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD"},
         {3, "", "__dummy__"},
         {4, "W", "[ e -> ing ]"},
         {5, "Y", "[ ie -> ying ]"},
         {6, "P", "\xBB\xD2\xB2\xBB\xA4\xF2\xBD\xC5\xA4\xCD[ ing ]"}},
        {{1, "E", "[ ed ]"},
         {2, "D", "[ d ]"},
         {3, "1", "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD"},
         {4, "", "__dummy__"},
         {5, "Q", "[ y -> ied ]"},
         {6, "O", "\xBB\xD2\xB2\xBB\xA4\xF2\xBD\xC5\xA4\xCD[ ed ]"}},
        {{1, "E", "[ er/est ]"},
         {2, "R", "[ r/st ]"},
         {3, "M", "[ more/most ]"},
         {4, "X", "\xCC\xB5\xCA\xD1\xB2\xBD"},
         {5, "1", "\xC9\xD4\xB5\xAC\xC2\xA7\xCA\xD1\xB2\xBD"},
         {6, "", "__dummy__"},
         {7, "I", "[ y -> ier/iest ]"},
         {8, "O", "\xBB\xD2\xB2\xBB\xA4\xF2\xBD\xC5\xA4\xCD[ er/est ]"}},
    }};
    return groups[kind];
}

// Defaults by ending class 1..11: possessive, plural, 3rd singular, -ing, past, comparison.
constexpr std::array<std::array<int, 6>, 11> kDefaults{{
    {2, 2, 2, 1, 1, 1},
    {1, 2, 2, 1, 1, 1},
    {1, 1, 1, 5, 2, 2},
    {1, 10, 1, 4, 2, 2},
    {1, 1, 1, 4, 2, 2},
    {1, 9, 5, 1, 5, 7},
    {1, 2, 1, 1, 1, 1},
    {1, 1, 1, 6, 6, 8},
    {1, 1, 1, 1, 1, 1},
    {1, 1, 2, 1, 1, 1},
    {1, 2, 1, 1, 1, 1},
}};

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
// A digit, a hyphen or a byte above 0x7F is neither vowel nor consonant here, and capitals fail
// too, so the word must be lowered first.
bool IsConsonant(char c) { return IsLetter(c) && !IsVowel(c); }

// Needs an ending class of 1 to 11, as word_ending_class gives. For "city", class 6, the plural is
// kDefaults[5][1] = 9, which is "[ y -> ies ]".
int DefaultOf(int kind, const WordEnding& ending) {
    if (kind == kSound) return ending.initialSound;
    return kDefaults[ending.endingClass - 1][kind - 1];
}

const Value* ByNumber(int kind, int number) {
    for (const auto& value : Group(kind))
        if (value.number == number) return &value;
    return nullptr;
}

// A chosen value: a number of the group, or irregular forms.
struct Choice {
    int number = 0;
    // The second form stays empty unless the kind is past or comparison and the text holds a
    // slash.
    std::optional<std::pair<std::string, std::string>> irregular;
};

// Tries the display texts first, because regular values such as "[ s ]" open with the same bracket
// as irregular forms. Text that is neither a value nor bracketed leaves the default in place.
Choice Choose(int kind, std::string_view given, const WordEnding& ending) {
    Choice choice{DefaultOf(kind, ending), std::nullopt};
    if (given.empty()) return choice;
    for (const auto& value : Group(kind)) {
        if (*value.code != '\0' && given == value.text) {
            choice.number = value.number;
            return choice;
        }
    }
    if (given.substr(0, 2) != "[ ") return choice;
    std::string_view rest = given.substr(2);
    // Cuts at the first space or closing bracket, so "[ went/gone ]" leaves "went/gone", which is
    // then split at the slash into two forms.
    rest = rest.substr(0, rest.find_first_of(" ]"));
    std::pair<std::string, std::string> forms;
    const std::size_t slash = rest.find('/');
    if ((kind == kPast || kind == kComparison) && slash != std::string_view::npos) {
        forms = {std::string(rest.substr(0, slash)), std::string(rest.substr(slash + 1))};
    } else {
        forms.first = rest;
    }
    // The number keeps the default beside the forms. Sound and possessive are read by number
    // alone, so bracketed forms given for them have no effect.
    choice.irregular = std::move(forms);
    return choice;
}

std::string CodeOf(int kind, const Choice& choice) {
    const Value* value = ByNumber(kind, choice.number);
    return value ? value->code : "";
}

}  // namespace

WordEnding word_ending_class(std::string_view input) {
    std::string word;
    for (char c : input) word += Lower(c);
    WordEnding ending;
    // Goes by the first letter, not by pronunciation; an empty word counts as a consonant.
    ending.initialSound = !word.empty() && IsVowel(word[0]) ? 1 : 2;
    const std::size_t n = word.size();
    auto endsWith = [&](std::string_view tail) {
        return n >= tail.size() && std::string_view(word).substr(n - tail.size()) == tail;
    };
    // The rules are tried in order and the first match wins. Taking short words out here also
    // keeps the look-back to word[n - 3] inside the word.
    if (n <= 2) {
        ending.endingClass = 9;
    } else if (endsWith("s")) {
        ending.endingClass = 1;
    } else if (endsWith("ch") || endsWith("sh")) {
        ending.endingClass = 2;
    } else if (endsWith("th")) {
        ending.endingClass = 10;
    } else if (endsWith("ie")) {
        // "ie" and "fe" have to be tested before the plain "e", which would otherwise take "tie"
        // and "knife".
        ending.endingClass = 3;
    } else if (endsWith("fe")) {
        ending.endingClass = 4;
    } else if (endsWith("e")) {
        ending.endingClass = 5;
    } else if (endsWith("y") && IsConsonant(word[n - 2])) {
        ending.endingClass = 6;
    } else if (endsWith("o") && IsConsonant(word[n - 2])) {
        ending.endingClass = 7;
    } else if (endsWith("x")) {
        ending.endingClass = 11;
    } else if (IsConsonant(word[n - 1]) &&
               std::string_view("hsxy").find(word[n - 1]) == std::string_view::npos &&
               IsVowel(word[n - 2]) && IsConsonant(word[n - 3])) {
        // Consonant, vowel, consonant, as in "stop", selects the values that double the last
        // letter. "book" fails on its second vowel, and "day" because y is excluded.
        ending.endingClass = 8;
    } else {
        ending.endingClass = 9;
    }
    return ending;
}

// Clears the result first and fills it only on success, so a refused call leaves it empty.
int inflection_codes_build(std::string_view properties, std::string_view englishWord,
                           std::string_view englishPos, std::string& codes) {
    codes.clear();
    std::vector<std::string_view> parts;
    if (!properties.empty()) {
        std::size_t start = 0;
        while (true) {
            // Both separators split alike, so only the position of a part tells a name from a
            // value. Empty text gives no parts, and every property then takes its default.
            const std::size_t end = properties.find_first_of("\x12\x13", start);
            parts.push_back(properties.substr(start, end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }
    // Since the count must also be even, 14 parts, or seven pairs, is the largest that passes.
    if (parts.size() % 2 != 0 || parts.size() > kMaxPropertyParts) return -1;
    for (auto part : parts)
        if (part.size() > kMaxPropertyPartBytes) return -1;
    std::array<std::string_view, kKinds> given{};
    for (int kind = 0; kind < kKinds; ++kind) {
        // The first pair with a matching name wins over later duplicates, and pairs with unknown
        // names are ignored.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i] == kNames[kind]) {
                given[kind] = parts[i + 1];
                break;
            }
        }
    }
    const WordEnding ending = word_ending_class(englishWord);
    auto choose = [&](int kind) { return Choose(kind, given[kind], ending); };
    const std::string sound = CodeOf(kSound, choose(kSound));
    if (englishPos == "n" || englishPos == "nu" || englishPos == "nam") {
        const Choice plural = choose(kPlural);
        codes = sound + CodeOf(kPossessive, choose(kPossessive));
        // An irregular plural replaces the letter with 0x01 and the form, so "child" gives "CQ",
        // 0x01, "children".
        codes += plural.irregular ? "\x01" + plural.irregular->first : CodeOf(kPlural, plural);
    } else if (!englishPos.empty() && englishPos[0] == 'v') {
        const Choice third = choose(kThird);
        const Choice ing = choose(kIng);
        const Choice past = choose(kPast);
        codes = sound;
        // An irregular form drops its letter here and appears in its slot below instead.
        if (!third.irregular) codes += CodeOf(kThird, third);
        if (!ing.irregular) codes += CodeOf(kIng, ing);
        if (!past.irregular) codes += CodeOf(kPast, past);
        auto form = [](const Choice& c, bool second) {
            return c.irregular ? (second ? c.irregular->second : c.irregular->first)
                               : std::string();
        };
        // All four 0x01 marks are written even when the slots are empty, so a form is found by its
        // position: past, past participle, third person, -ing. For "go" with "[ went/gone ]" this
        // gives "CSI" and then went, gone and two empty slots.
        codes += "\x01" + form(past, false) + "\x01" + form(past, true) + "\x01" +
                 form(third, false) + "\x01" + form(ing, false);
    } else if (englishPos == "adj" || englishPos == "adv") {
        const Choice comparison = choose(kComparison);
        codes = sound + (comparison.irregular ? "\x01" + comparison.irregular->first + "\x01" +
                                                    comparison.irregular->second
                                              : CodeOf(kComparison, comparison));
    } else {
        return -1;
    }
    return 0;
}

int prop_value_choices(std::string_view name, std::string_view englishWord, std::size_t limit,
                       std::string& list, std::string& defaultText, int pluralFromTable) {
    list.clear();
    defaultText.clear();
    int kind = 0;
    while (kind < kKinds && name != kNames[kind]) ++kind;
    if (kind == kKinds) return 1;
    const WordEnding ending = word_ending_class(englishWord);
    // A pluralFromTable that no value carries leaves the default text empty.
    const int chosen =
        kind == kPlural && pluralFromTable > 0 ? pluralFromTable : DefaultOf(kind, ending);
    bool metDefault = false;
    bool pastDivider = false;
    bool full = false;
    for (const auto& value : Group(kind)) {
        if (*value.code == '\0') {
            // With the default already listed, nothing behind the divider applies to this word.
            // Otherwise the scan goes on, but only the default itself may still be added.
            if (metDefault) break;
            pastDivider = true;
            continue;
        }
        const bool isDefault = value.number == chosen;
        if (isDefault) {
            metDefault = true;
            // Set before the size check, so the caller gets the default's text even when the list
            // has no room for it.
            defaultText = value.text;
        }
        if (full || (pastDivider && !isDefault)) continue;
        const std::size_t separator = list.empty() ? 0 : 1;
        // The extra 1 leaves room for a terminator. With limit 13, "[ s ]" and "[ es ]" need 5 + 1
        // + 6 + 1 = 13 bytes and both fit.
        if (list.size() + separator + std::string_view(value.text).size() + 1 > limit) {
            // Once a value fails to fit, later shorter ones are left out too; the loop runs on
            // only to find the default.
            full = true;
            continue;
        }
        if (separator) list += '\x12';
        list += value.text;
    }
    return 0;
}

}  // namespace je
