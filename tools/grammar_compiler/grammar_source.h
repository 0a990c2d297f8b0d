// The readable grammar as the compiler reads it: feature sets and their
// features, the part sets of categories, the grammar's own category numbers
// and the rules with their constraints, templates and feature operations.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"

namespace ej::grammar_compiler {

// A malformed source: the message names the file and the line.
class GrammarSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SourceFeature {
    std::string name;
    std::uint16_t width = 0;
    std::uint16_t position = 0;
    std::vector<std::pair<char, std::uint8_t>> values;
    char defaultLetter = 0;
};

struct SourceSet {
    std::uint16_t words = 0;
    std::vector<SourceFeature> features;
};

// Required and forbidden masks of one part, or a free-feature id.
struct SourceConstraint {
    std::uint16_t setCode = 0;
    std::vector<std::uint16_t> required;
    std::vector<std::uint16_t> forbidden;
    bool hasRequired = false;
    bool hasForbidden = false;
};

// A case-slot operation; a case-frame operation carries its text, which the
// writer stores in the operation table and points to.
struct SourceSlotOperation {
    std::uint16_t opcode = 0;
    std::string frameText;
};

struct SourceRule {
    std::string file;
    int line = 0;
    std::uint8_t flags = 0;
    std::uint8_t minimumStart = 0;
    std::uint16_t mother = 0;
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::array<SourceConstraint, 3> templates;
    std::array<SourceConstraint, 3> leftChecks;
    std::array<SourceConstraint, 3> rightChecks;
    std::vector<std::uint16_t> program;  // feature operations
    std::vector<SourceSlotOperation> slotOperations;
    float weight = 1.0f;
    std::int16_t score = 0;                          // units of 2^-11
    std::map<std::string, std::int16_t> modeScores;  // by mode name

    std::uint16_t LeftKey() const;
    std::uint16_t RightKey() const;
};

// A thesaurus class: its level weight, flag bit 0 and its ancestors (the
// class itself and every ancestor of the parents it names) by code.
struct SourceAncestor {
    std::uint16_t flag = 0;
    float weight = 0.0f;
};
struct SourceClass {
    float level = 0.0f;
    bool open = false;
    std::map<std::uint16_t, SourceAncestor> ancestors;
};

struct GrammarSource {
    std::array<SourceSet, 16> sets;
    std::map<std::uint16_t, std::array<std::uint16_t, 3>> partSets;  // by category
    // Part sets of the grammar's own categories, which the table has no room
    // for: they name the features of constraints and agreements only, and
    // the rules building such a category give its parts their sets by a
    // template or a copy.
    std::map<std::uint16_t, std::array<std::uint16_t, 3>> ownPartSets;
    std::vector<SourceRule> rules;
    std::map<std::string, std::uint16_t> symbols;  // the grammar's own categories
    // Templates of a category's part for the rules building it that give
    // that part none: by (category, part 1-3).
    std::map<std::pair<std::uint16_t, int>, SourceConstraint> defaultTemplates;
    std::map<std::uint16_t, SourceClass> classes;  // by semantic class code
    std::optional<CaseSlot> defaultSlot;
    // Times each rule (by its number in the written table) built the best
    // trees of parsed text, and how far those counts move the rules' scores.
    std::map<std::uint16_t, std::uint32_t> ruleCounts;
    float countWeight = 0.0f;
};

// Reads the source files in order into one grammar.
GrammarSource ParseGrammarSources(const std::vector<std::filesystem::path>& files);
// The same from text, for tests; name stands for the file in messages.
void ParseGrammarText(GrammarSource& grammar, const std::string& text, const std::string& name);

}  // namespace ej::grammar_compiler
