/*
 * Looks up the class for a setting code in a small table and tests the category's name against it,
 * by exact name, by prefix or by verb pattern. The any-phrase code is decided from the category
 * number alone, before names are needed. A code without a class or a category without a name does
 * not fit.
 */
#include "ej-engine/parse/pos_setting_fit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "ej-engine/dictionary/pos_tables.h"

namespace ej {

namespace {

struct SettingClass {
    std::uint8_t code;
    std::array<std::string_view, 5> names;  // members; empty names end the list
    std::string_view prefix;                // names starting with it belong too
    bool verbNames;                         // "VI" or "VT" and two digits belong too
};

// The classes the setting codes name: nouns, verbs, adjectives, adverbs,
// auxiliaries, conjunctions and their phrases.
constexpr std::array<SettingClass, 11> kClasses = {{
    {1, {"N", "PRN"}, "", false},
    {2, {"VT01"}, "", true},
    {3, {"ADJ"}, "", false},
    {4, {"ADV"}, "", false},
    {5, {"BE", "BE1", "BEPOS"}, "AUX", false},
    {6, {"NCOMP", "IF"}, "CONJ", false},
    {65, {"N", "NP", "N1", "N2", "NPgr"}, "", false},
    {66, {"VP"}, "", false},
    {67, {"PP"}, "", false},
    {68, {"ADJP"}, "", false},
    {69, {"ADVP"}, "", false},
}};
constexpr std::uint8_t kAnyPhraseCode = 129;
constexpr std::uint32_t kAnyPhraseLimit = 14999;

// The length test comes first, so reading characters 2 and 3 is within bounds. "VT01" passes;
// "VT1" and "VTXX" do not.
bool IsVerbName(std::string_view name) {
    return name.size() == 4 && (name.starts_with("VI") || name.starts_with("VT")) &&
           std::isdigit(static_cast<unsigned char>(name[2])) &&
           std::isdigit(static_cast<unsigned char>(name[3]));
}

}  // namespace

bool CategoryFitsPOSSetting(std::uint16_t settingCode, std::uint32_t category) {
    // The high byte is ignored: 0x0141 selects class 65.
    const auto code = static_cast<std::uint8_t>(settingCode & 0xFF);
    if (code == kAnyPhraseCode) return category < kAnyPhraseLimit;
    if (category >= static_cast<std::uint32_t>(kMaxSymbolIndex)) return false;
    const std::string_view name = GrammarSymbolName(static_cast<int>(category));
    // An empty name would otherwise equal the unused, empty slots of a class and fit it.
    if (name.empty()) return false;
    const auto found = std::find_if(kClasses.begin(), kClasses.end(),
                                    [&](const SettingClass& c) { return c.code == code; });
    if (found == kClasses.end()) return false;
    // The prefix needs its own emptiness test, because every string starts with an empty prefix.
    return std::find(found->names.begin(), found->names.end(), name) != found->names.end() ||
           (!found->prefix.empty() && name.starts_with(found->prefix)) ||
           (found->verbNames && IsVerbName(name));
}

}  // namespace ej
