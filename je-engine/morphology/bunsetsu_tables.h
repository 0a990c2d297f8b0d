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

#include "je-engine/lookup/place_name_dictionary.h"
#include "je-engine/morphology/bunsetsu_format.h"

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
    // A row of the connection matrix, unpacked when the tables are loaded:
    // the left codes it takes (bit leftCode - 1) and its replacement right
    // code. Every pair of words that may meet asks one.
    struct Connection {
        std::array<std::uint64_t, 3> lefts{};
        std::int16_t replacement = 0;
        bool Takes(int leftCode) const {
            const int bit = leftCode - 1;
            return (lefts[bit / 64] >> (bit % 64) & 1) != 0;
        }
    };
    static_assert(bunsetsu_format::kLeftCodes <= 3 * 64);
    // The row of a right code from 1 to kRightCodes; empty before a load.
    const Connection& ConnectionOf(int rightCode) const { return connections_[rightCode - 1]; }
    bool connect_ok(int rightCode, int leftCode) const {
        if (rightCode < 1 || rightCode > bunsetsu_format::kRightCodes || leftCode < 1 ||
            leftCode > bunsetsu_format::kLeftCodes)
            return false;
        return ConnectionOf(rightCode).Takes(leftCode);
    }
    std::int16_t ReplacementRightCode(int rightCode) const {
        if (rightCode < 1 || rightCode > bunsetsu_format::kRightCodes) return 0;
        return ConnectionOf(rightCode).replacement;
    }
    std::vector<KanjiNumeral> KanjiNumerals() const;
    // Asked at every character of every sentence: inline.
    bool IsKanjiNumeral(std::uint16_t character) const { return kanjiNumerals_.test(character); }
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
    int Numtwo() const;
    std::vector<FixedExpression> FixedExpressions() const;
    std::vector<ConnectionModifier> LeftModifiers() const;
    std::vector<ConnectionModifier> RightModifiers() const;
    // table 1: single katakana units; 2: whole chunks.
    std::vector<RomanisationUnit> Romanisation(int table) const;

  private:
    static_assert(bunsetsu_format::kSections[bunsetsu_format::kCondic].size ==
                  bunsetsu_format::kRightCodes * bunsetsu_format::kConnectionRowSize);
    // The rows of the loaded connection matrix, unpacked.
    void UnpackConnections();
    std::string_view Text(int section, std::size_t offset) const;
    std::vector<ConnectionModifier> Modifiers(int dic, int buffer, std::size_t size) const;

    bool verbose_;
    std::ostream& out_;
    std::ostream& errors_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t loads_ = 0;
    std::array<Connection, bunsetsu_format::kRightCodes> connections_{};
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
