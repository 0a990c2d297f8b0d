// The state one sentence's transfer works in: the target tree, the rule
// being tried with its patterns, conditions and delete list, the tables the
// rule's application fills, and the services of other stages it calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/english_numbers.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_diagnostics.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/transfer/compiled_condition.h"
#include "je-engine/transfer/name_parts.h"
#include "je-engine/transfer/source_match.h"
#include "je-engine/transfer/target_build.h"
#include "je-engine/transfer/target_tree.h"
#include "je-engine/transfer/target_word_marks.h"

namespace je {

struct ConditionSlot {
    std::string label;  // "$" for the global condition
    std::string text;
};

// One rule as the rule files give it.
struct TransferRule {
    std::string name;
    Pattern source;
    Pattern target;
    std::vector<DeleteListEntry> deletes;
    // Past these counts the patterns hold blank elements only (the whole
    // pattern when not known).
    int sourceUsed = kPatternElements;
    int targetUsed = kPatternElements;
    std::array<ConditionSlot, kPatternElements> conditions;
    std::string action;
    // The rule's "{ }" group, tried at the same node after it matched.
    std::vector<TransferRule> subRules;
};

// Services of other stages; an empty hook stands for "nothing there".
struct TransferServices {
    // The chosen target-word line of a node (with its LF); empty: the first line.
    std::function<std::string(const NodeFeatures& node)> chosenLine;
    std::function<std::string(std::string_view word, std::string_view relation)> wordNetValue;
    // User-function hooks (name, value out): 1 true; 2 a text in the value.
    std::function<int(std::string_view name, std::string& value)> userFunction;
    std::function<int(std::string_view name, std::string& value)> actionUserFunction;
    std::function<void(std::string_view statement)> callStatement;
    LabelBitLookup labelBit;
    // Case lists: 0 with the text, another value when there is none.
    std::function<int(const NodeFeatures& node, std::string_view name, std::string& out)>
        caseOfWord;
    std::function<int(int clause, std::string_view name, std::string& out)> caseOfClause;
    std::function<int(const std::string& surface, NumberForms& forms)> numberForms;
    TwdbmLookup twdb;
    std::function<void(std::string_view variable, std::string_view name, std::string_view value,
                       int force)>
        ruleFieldCopy;
    std::function<void(std::string_view argument)> ruleFieldClear;
    std::function<void(std::string_view argument)> modvpat;
    std::function<bool(std::string_view value)> surfaceWordCheck;
    // The rules of a word that heads an applied translation pattern; none
    // leaves the word to its own rules.
    std::function<std::vector<TransferRule>(const NodeFeatures& word)> patternRules;
    // The patterns a word's co-occurrence rules give; none leaves the word
    // to its own rules.
    std::function<std::vector<TransferRule>(const NodeFeatures& word)> cooccurrenceRules;
    // Surfaces of the sentence's source words, for co-occurrence tests.
    std::vector<std::string> sentenceWords;
    const RuleDiagnostics* diagnostics = nullptr;  // null: print nothing
};

struct TransferState {
    explicit TransferState(PropArea& a) : area(&a) {}
    PropArea* area;
    TransferServices services;
    TargetTree tree;

    // The rule being tried: its patterns are copies whose flags matching changes.
    const TransferRule* rule = nullptr;
    CompiledConditions* compiled = nullptr;  // null: text conditions
    Pattern source;
    Pattern target;
    Pattern* current = &source;
    // Past these counts the state's patterns hold blank, active, untried
    // elements; whoever writes a pattern whole sets them back to the size.
    int sourceUsed = kPatternElements;
    int targetUsed = kPatternElements;
    std::array<UpwardEntry, kUpwardEntries> upward;

    // Target building.
    std::vector<DeleteTableEntry> dltbl;
    RootHandOver handOver;
    std::vector<SavedArc> savedArcs;

    // Stage of the current rule: 0 local, 1 pre-transfer, 2 lexical, 3, 4, 5 collocation.
    int passKind = 0;
    int lexicalKind = 0;
    int firstVariant = 1;
    std::vector<int> rulePath;  // rule number, then sub-rule numbers
    bool reuseSwitch = false;
    std::vector<TargetWordReuse> reuse;
    std::vector<NamePart> nameParts;
    std::string latestKind;  // of the last feature statement in a program
    // Default lexical rules read so far, by their text (none: it does not read).
    std::map<std::string, std::optional<TransferRule>, std::less<>> defaultRules;

    NodeFeatures& Work(int node) { return tree.work.nodeftr[tree.work.tnode[node].feature]; }
    // The rule's condition text of a slot, empty when none.
    std::string_view ConditionText(int index) const;
};

// Copies the rule's patterns into the state (active 1, tried 0) and clears
// the variables and bindings.
void transfer_rule_setup(TransferState& state, const TransferRule& rule,
                         CompiledConditions* compiled);
// The elements of a pattern that may differ from a blank one: up to its last
// element that is not blank, with the end mark after it.
int pattern_used(const Pattern& pattern);

}  // namespace je
