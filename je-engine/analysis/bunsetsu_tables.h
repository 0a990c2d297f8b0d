// The morphology tables of "bunsetsu.dic", read once at engine start into
// one fixed area, with typed readers for the sections the analysis uses.
// Every offset a section holds is checked against its text area on use. The
// place-name database is opened with them; without it the analysis runs
// without place names.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "je-engine/analysis/bunsetsu_format.h"
#include "je-engine/analysis/place_name_dictionary.h"

namespace je {

struct RegistrationRule {
    std::string_view pattern;
    int firstAction = 0;
    std::uint8_t control = 0;
    int actionCount = 0;
};

struct RegistrationAction {
    std::string_view pos;
    std::uint8_t control = 0;
    std::string_view surfacePattern;   // empty = none
    std::string_view followingText;    // empty = none
    std::string_view propertyPattern;  // empty = none
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::string_view conjugation;
    std::string_view properties;
};

struct KanjiNumeral {
    std::int32_t group = 0;
    std::uint16_t numeral = 0;  // EUC-JP code
    std::string_view text;
    int numeralClass = 0;
};

struct NumberWord {
    std::optional<std::uint16_t> word;  // none: a power of ten
    std::int16_t count = 0;
    std::string_view text;
};

struct FixedExpression {
    std::string_view first;
    std::optional<std::string_view> second;
};

struct ConnectionModifier {
    std::int16_t expected = 0;
    std::string_view condition;
    std::int16_t code = 0;
};

struct RomanisationUnit {
    std::string_view katakana;
    std::string_view letters;
};

class BunsetsuTables {
  public:
    explicit BunsetsuTables(bool verbose = false, std::ostream& out = std::cout,
                            std::ostream& errors = std::cerr)
        : verbose_(verbose), out_(out), errors_(errors) {}

    // Reads "bunsetsu.dic" and opens "jpdb.dic", both in `folder`. 0 or -1;
    // a place-name database that does not open leaves the analysis without it.
    int load_bunsetsu_dic(const std::filesystem::path& folder,
                          std::uint8_t placeNameOffset = place_name_format::kDefaultByteOffset);
    void unload_bunsetsu_dic();

    bool Loaded() const { return !bytes_.empty(); }
    // Counts the loads: what is read once from the tables is read again
    // when it changes.
    std::uint64_t LoadCount() const { return loads_; }
    bool place_db_available() const { return placeDbAvailable_; }
    PlaceNameDictionary& PlaceNames() { return placeNames_; }

    std::span<const std::uint8_t> SectionBytes(int id) const;
    std::optional<RegistrationRule> Rule(int index) const;  // none past the list
    std::optional<RegistrationAction> Action(int index) const;
    // Asked for every pair of words that may meet: inline, on the loaded bytes.
    bool connect_ok(int rightCode, int leftCode) const {
        if (bytes_.empty() || rightCode < 1 || rightCode > bunsetsu_format::kRightCodes ||
            leftCode < 1 || leftCode > bunsetsu_format::kLeftCodes)
            return false;
        const int bit = leftCode - 1;
        const std::uint8_t* word = ConnectionRow(rightCode) + 2 * (bit / 16);
        return ((word[0] | word[1] << 8) & (0x8000 >> (bit % 16))) != 0;
    }
    std::int16_t ReplacementRightCode(int rightCode) const {
        if (bytes_.empty() || rightCode < 1 || rightCode > bunsetsu_format::kRightCodes) return 0;
        const std::uint8_t* code = ConnectionRow(rightCode) + 24;
        return static_cast<std::int16_t>(code[0] | code[1] << 8);
    }
    std::vector<KanjiNumeral> KanjiNumerals() const;
    bool IsKanjiNumeral(std::uint16_t character) const;
    // The property names the rule terms refer to (delprop), each slot ended
    // by its NUL whatever the file holds; empty before a load.
    using RuleNameSlots =
        std::array<char[bunsetsu_format::kRuleNameSlot], bunsetsu_format::kRuleNameSlots>;
    const RuleNameSlots& RuleNames() const { return ruleNames_; }
    // The condition of the longest-match reduction (rgddic); before a load,
    // one that never holds.
    using RuleCondition = std::array<std::uint16_t, bunsetsu_format::kItemTerms>;
    const RuleCondition& ReductionCondition() const { return reduction_; }
    std::vector<NumberWord> NumberWords() const;
    int numtwo() const;
    std::vector<FixedExpression> FixedExpressions() const;
    std::vector<ConnectionModifier> LeftModifiers() const;
    std::vector<ConnectionModifier> RightModifiers() const;
    // table 1: single katakana units; 2: whole chunks.
    std::vector<RomanisationUnit> Romanisation(int table) const;

  private:
    static_assert(bunsetsu_format::kSections[bunsetsu_format::kCondic].size ==
                  bunsetsu_format::kRightCodes * bunsetsu_format::kConnectionRowSize);
    const std::uint8_t* ConnectionRow(int rightCode) const {
        return bytes_.data() + bunsetsu_format::SectionOffset(bunsetsu_format::kCondic) +
               static_cast<std::size_t>(rightCode - 1) * bunsetsu_format::kConnectionRowSize;
    }
    std::string_view Text(int section, std::size_t offset) const;
    std::vector<ConnectionModifier> Modifiers(int dic, int buffer, std::size_t size) const;

    bool verbose_;
    std::ostream& out_;
    std::ostream& errors_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t loads_ = 0;
    // The characters of the kanji-numeral table, asked about at every
    // character of every sentence.
    std::bitset<0x10000> kanjiNumerals_;
    // Read by the rule-term matcher at every word it tests.
    RuleNameSlots ruleNames_{};
    RuleCondition reduction_{bunsetsu_format::kTermNegated};
    PlaceNameDictionary placeNames_;
    bool placeDbAvailable_ = false;
};

}  // namespace je
