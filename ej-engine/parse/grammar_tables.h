// The compiled English grammar as the parser reads it: rules, their index by
// daughter key, the pair lists, constraints and templates, operation programs,
// feature sets with their definitions, category part sets and rule
// statistics. Loading checks every count, offset and index against what was
// read, so a damaged file is refused as a whole and never read out of bounds.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/parse/grammar_table_layout.h"
#include "ej-engine/parse/thesaurus.h"

namespace ej {

class CorruptGrammarTables : public std::runtime_error {
  public:
    explicit CorruptGrammarTables(const std::string& what)
        : std::runtime_error("corrupt grammar tables: " + what) {}
};

struct GrammarRule {
    std::uint8_t flags = 0;
    std::uint8_t minimumStart = 0;
    std::uint16_t mother = 0;
    std::uint16_t left = 0;
    std::uint16_t right = 0;  // 0 for a unary rule
    std::array<std::uint16_t, 3> templates{};
    std::array<std::uint16_t, 3> leftChecks{};
    std::array<std::uint16_t, 3> rightChecks{};
    std::uint16_t statistics = 0;
    std::uint16_t programLength = 0;  // words
    std::uint16_t programStart = 0;   // 8-byte units
    float weight = 1.0f;

    bool IsUnary() const { return right == 0; }
    std::uint16_t MotherKeyBit() const { return flags & grammar_layout::rule::kMotherKeyBit; }
};

struct RuleIndexEntry {
    std::uint16_t first = 0;
    std::uint16_t unary0 = 0;
    std::uint16_t binary0 = 0;
    std::uint16_t unary1 = 0;
    std::uint16_t binary1 = 0;
    std::uint16_t pairs0 = 0;
    std::uint16_t pairs1 = 0;
};

struct RulePair {
    std::uint16_t key = 0;
    std::uint16_t count = 0;
};

// A daughter constraint or mother template: empty masks when absent.
struct FeatureConstraint {
    std::uint16_t setCode = 0;
    std::span<const std::uint16_t> required;
    std::span<const std::uint16_t> forbidden;
};

struct FeatureSet {
    std::uint16_t words = 0;
    std::uint16_t featureCount = 0;
    std::uint16_t firstFeature = 0;
    std::string name;
};

struct FeatureDef {
    std::uint16_t width = 0;
    std::uint16_t position = 0;
    std::uint16_t kind = 0;
    std::vector<std::pair<char, std::uint8_t>> values;  // letter, code
    char defaultLetter = 0;                             // 0 = none
};

// The feature sets, their definitions and the part sets of each category.
struct FeatureTables {
    std::array<FeatureSet, grammar_layout::feature_set::kCount> sets;
    std::vector<FeatureDef> defs;
    std::vector<std::array<std::uint16_t, 3>> categoryPartSets;

    // Words of a part of this set in a bundle (1 for a free feature).
    std::uint16_t WordsOf(std::uint16_t setCode) const {
        return setCode < sets.size() ? sets[setCode].words : 0;
    }
    // Set code of a category's part (1-3); 0 for categories beyond the table.
    std::uint16_t PartSet(std::uint16_t category, int part) const {
        return category < categoryPartSets.size() ? categoryPartSets[category][part - 1] : 0;
    }
    std::span<const FeatureDef> FeaturesOf(std::uint16_t setCode) const;
};

// One run of rules: first rule number and count.
struct RuleRun {
    std::uint16_t first = 0;
    std::uint16_t count = 0;
};

class GrammarTables {
  public:
    static GrammarTables FromBytes(std::span<const unsigned char> bytes);
    static GrammarTables Load(const std::filesystem::path& file);

    std::size_t RuleCount() const { return rules_.size(); }
    const GrammarRule& Rule(std::uint16_t number) const { return rules_[number]; }
    const RuleIndexEntry& IndexOf(std::uint16_t category) const { return index_[category]; }
    // The unary rules of a left key.
    RuleRun UnaryRules(std::uint16_t key) const;
    // The binary block of a left key and its pair list (ending with key 0xFFFF).
    RuleRun BinaryBlock(std::uint16_t key) const;
    const RulePair* PairList(std::uint16_t key) const;
    // Read for every item a rule checks: inline.
    FeatureConstraint Constraint(std::uint16_t index) const {
        FeatureConstraint c;
        if (index == 0) return c;
        const std::uint16_t* at = &constraintWords_[std::size_t{index} * 4];
        const std::uint16_t head = *at++;
        c.setCode = head & grammar_layout::constraint::kSetCodeMask;
        const std::uint16_t words = features_.WordsOf(c.setCode);
        if (head & grammar_layout::constraint::kHasRequired) {
            c.required = {at, words};
            at += words;
        }
        if (head & grammar_layout::constraint::kHasForbidden) c.forbidden = {at, words};
        return c;
    }
    std::span<const std::uint16_t> Program(const GrammarRule& rule) const;
    // The NUL-terminated text stored at a unit of the operation table (a
    // case-frame operand); what lies past the table is cut off.
    std::string OperationText(std::uint16_t unit) const;
    std::int16_t RuleStatistic(const GrammarRule& rule, std::size_t value) const;
    const FeatureTables& Features() const { return features_; }
    // The score of a rule's statistics id in a mode ("dialog",
    // "paren_at_end"), in units of 2^-11; nothing when the table has none.
    std::optional<std::int16_t> ModeScore(std::uint16_t id, std::string_view mode) const;
    const Thesaurus& SemanticThesaurus() const { return thesaurus_; }
    // The slot a case-slot merge starts from and falls back to.
    const CaseSlot& DefaultSlot() const { return defaultSlot_; }

  private:
    struct ModeScoreRecord {
        std::uint16_t id = 0;
        std::int16_t score = 0;
        std::string mode;
    };

    void Check() const;

    std::vector<GrammarRule> rules_;
    std::vector<RuleIndexEntry> index_;
    std::vector<RulePair> pairs_;
    std::vector<std::uint16_t> constraintWords_;  // four words a unit
    std::vector<std::uint16_t> operationWords_;   // four words a unit
    std::vector<std::array<std::int16_t, grammar_layout::rule_statistics::kValues>> statistics_;
    FeatureTables features_;
    std::vector<ModeScoreRecord> modeScores_;
    Thesaurus thesaurus_;
    CaseSlot defaultSlot_;
};

// A case slot from its 46 stored bytes, and back.
CaseSlot DecodeCaseSlot(const unsigned char* bytes);
void EncodeCaseSlot(const CaseSlot& slot, unsigned char* bytes);

}  // namespace ej
