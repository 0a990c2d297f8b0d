/*
 * Rewrites a sentence's tree by pattern rules, keeping two copies: rules are matched against the
 * snapshot and change the working tree. pattern_transfer fills both, runs the lexical and
 * structural passes in the order its kind asks for, and hands the working tree over if they
 * succeed. A pass visits each node once, loads each candidate rule into the shared TransferState,
 * tests it and applies it. Sub-rule groups refresh the snapshot between tries, so a later sub-rule
 * sees what earlier ones did. Rules come from a rule file's dictionary or, for words, from
 * callbacks and default texts.
 */
#include "je-engine/transfer/transfer_passes.h"

#include <algorithm>
#include <memory>

#include "je-engine/lookup/cooccurrence_words.h"
#include "je-engine/transfer/arc_label_bits.h"
#include "je-engine/transfer/name_parts.h"
#include "je-engine/transfer/rule_tables.h"

namespace je {
namespace {

using namespace rule_files;

// Rows beyond the pattern's size less one are dropped, so code that walks to the first empty
// element finds one.
Pattern ToPattern(const std::vector<PatternElement>& rows) {
    Pattern pattern;
    // The last element stays the end mark.
    const std::size_t count = std::min(rows.size(), pattern.size() - 1);
    std::copy_n(rows.begin(), count, pattern.begin());
    return pattern;
}

// A rule whose source is the anchor alone tests the node; any other matches
// the tree around it.
bool IsNodeRule(const TransferRule& rule) { return rule.source[1].Empty(); }

// Turns a one-bit mask into the position of its bit by counting shifts: 8 goes through 4 and 2 to
// 1, which gives 3. A label that has no bit gives -1.
int LabelBitNumber(std::string_view label) {
    std::uint32_t bit = 0;
    if (label_bit(label, bit) != 0) return -1;
    int number = 0;
    while (bit > 1) bit >>= 1, ++number;
    return number;
}

// Tries the current rule at the node: true when it matched (and, for a rule
// file, its own condition holds).
bool Matches(TransferState& state, int node, int mode, std::int32_t ruleCondition) {
    // The two tests report differently: the node check yields true on success, the pattern match
    // yields 0. A negative ruleCondition means there is no further condition, and a given one is
    // evaluated only after the match.
    const bool matched = IsNodeRule(*state.rule) ? rule_condition_check(state, node, mode)
                                                 : pattern_match_at(state, node, mode, 1) == 0;
    if (!matched) return false;
    return ruleCondition < 0 || tstr_cndchk_main(state, ruleCondition) == 1;
}

// A target pattern that is the source as it stands (the "#" of a rule text).
bool TargetIsSource(const TransferRule& rule) {
    // Compares labels and names alone, up to the first element that is empty in both patterns.
    // Modes and conditions of the elements do not count.
    for (int i = 0; i < kPatternElements; ++i) {
        const PatternElement &a = rule.source[i], &b = rule.target[i];
        if (a.Empty() != b.Empty() || a.label != b.label || a.name != b.name) return false;
        if (a.Empty()) return true;
    }
    return true;
}

// Whether a property's value (a word, a blank-separated or a "(a;b)" list)
// holds the word.
bool PropertyHolds(PropArea& area, std::int16_t props, const char* name, std::string_view word) {
    std::string value;
    if (props == -1 || prop_get(area, props, name, value) != 0) return false;
    std::size_t i = 0;
    while (i < value.size()) {
        // For "(a;b)" the pieces are "", "a" and "b": each separator ends a piece and the search
        // resumes one past it. Whole pieces are compared, so "oh" is not found inside "ohm". When
        // no separator follows, the piece runs to the end of the value.
        const std::size_t end = std::min(value.find_first_of(" ;()", i), value.size());
        if (std::string_view(value).substr(i, end - i) == word) return true;
        i = end + 1;
    }
    return false;
}

// A personal or company name splits its rendering over its words for the
// later nodes that hold one part alone.
void SplitName(TransferState& state, int node) {
    // Reads the working tree, so the features are those left by the rules just applied to this
    // node. A name that holds both marks is split as a person's.
    const NodeFeatures& f = state.Work(node);
    if (f.pos != "nam") return;
    if (PropertyHolds(*state.area, f.props, "sem", "oh"))
        person_name_split(state, node);
    else if (PropertyHolds(*state.area, f.props, "ssem", "company"))
        company_name_split(state, node);
}

// Rewrites the working tree by the rule that matched. A failed build does not
// end the pass.
void Apply(TransferState& state) {
    // These steps share the delete table and the root hand-over in the state, which the next
    // transfer_rule_setup clears, so all must finish before another rule is loaded. Children of
    // deleted nodes are moved last, after the arcs are cut and the actions have run. A rule with
    // an empty first target element has nothing to build and just runs its actions.
    target_root_takeover_prepare(state);
    tmkdl(state);
    tree_cut_unkept_arcs(state);
    const bool build = !state.rule->target[0].Empty();
    action_program_run(state, state.rule->action, build ? 1 : 0, 1);
    dltbl_move_children(state);
}

// Gives up the snapshot's cells; the working tree's belong to the destination
// (or stay with the source on failure).
void Release(TransferState& state) {
    state.tree.work.Reset();
    tree_clear(state.tree, *state.area);
}

}  // namespace

int ptn_entry_select(const TransferDic& d, int index, SelectedRule& selected) {
    if (index < 0 || static_cast<std::size_t>(index) >= d.rules.size()) return 0;
    // The record is filled in even for a control statement, so the caller can read its kind and
    // follow its links; the rule is left untouched in that case.
    selected.record = d.rules[index];
    if (selected.record.kind != kRulePattern) return 2;
    TransferRule& rule = selected.rule;
    rule = TransferRule{};
    rule.name = std::to_string(index);
    rule.source = ToPattern(transfer_dic_pattern(d, selected.record.source));
    rule.target = ToPattern(transfer_dic_pattern(d, selected.record.target));
    rule.sourceUsed = pattern_used(rule.source);
    rule.targetUsed = pattern_used(rule.target);
    rule.deletes = transfer_dic_short_records(d, selected.record.shortRecord);
    rule.action = std::string(transfer_dic_action(d, selected.record));
    return 1;
}

const SelectedRule* selected_rule(TransferDic& d, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= d.rules.size()) return nullptr;
    // A change in the number of rules drops all decoded entries. While the count stays the same
    // the slots keep their rules, which matters because the state holds a pointer to the current
    // rule.
    if (d.selected.size() != d.rules.size()) d.selected.assign(d.rules.size(), nullptr);
    std::shared_ptr<const SelectedRule>& slot = d.selected[std::size_t(index)];
    if (!slot) {
        // Control statements are stored too, with just their record set, so they are not decoded
        // again.
        auto made = std::make_shared<SelectedRule>();
        ptn_entry_select(d, index, *made);
        slot = std::move(made);
    }
    return slot.get();
}

void commit_work_set(TransferState& state) { tree_snapshot_take(state.tree, *state.area); }

// Follows the group through its next links until the entry marked last, a negative link or the end
// of the table. A match does not end the group: the remaining sub-rules are still tried, and a
// matching rule's own group runs before its next sibling.
int sub_structural_pass(TransferState& state, PatternTransferPass& pass, int node, int first,
                        int mode, TransferDic& dictionary) {
    bool firstTry = true;
    for (int index = first; index >= 0;) {
        const SelectedRule* made = selected_rule(dictionary, index);
        if (made == nullptr) break;
        const SelectedRule& selected = *made;
        const int kind = selected.record.kind == kRulePattern ? 1 : 2;
        if (!firstTry) {
            // From the second entry on, the changes made so far become the tree to match.
            // Condition results remembered for the old snapshot no longer hold, hence the memo
            // reset. The first entry skips this and is matched against the same snapshot as its
            // parent rule.
            commit_work_set(state);
            var_clear(state.tree);
            dictionary.conditions.ResetMemo();
        }
        firstTry = false;
        if (kind == 1) {
            transfer_rule_setup(state, selected.rule, &dictionary.conditions);
            ++pass.rulesTried;
            if (Matches(state, node, mode, selected.record.condition)) {
                ++pass.rulesApplied;
                Apply(state);
                if (selected.record.firstSubRule >= 0) {
                    const int result = sub_structural_pass(
                        state, pass, node, selected.record.firstSubRule, mode, dictionary);
                    if (result < 0) return result;
                }
            }
        }
        // Tested for control statements and failed rules as well, so the walk cannot run on into
        // the rules after the group.
        if (selected.record.lastOfGroup) break;
        index = selected.record.next;
    }
    return 0;
}

int sub_lexical_pass(TransferState& state, PatternTransferPass& pass, int node,
                     std::vector<TransferRule>& subRules) {
    // The parent's bindings and rule state come back once the group is done.
    const auto varlst = state.tree.varlst;
    const auto bindings = state.tree.bindings;
    const TransferRule* parent = state.rule;
    const Pattern source = state.source, target = state.target;
    bool firstTry = true;
    for (TransferRule& rule : subRules) {
        if (!firstTry) {
            commit_work_set(state);
            var_clear(state.tree);
        }
        firstTry = false;
        transfer_rule_setup(state, rule, nullptr);
        ++pass.rulesTried;
        if (!Matches(state, node, kTextConditions, -1)) continue;
        ++pass.rulesApplied;
        Apply(state);
        // The nested call puts this rule's state back before the next sibling is tried.
        if (!rule.subRules.empty()) sub_lexical_pass(state, pass, node, rule.subRules);
    }
    state.tree.varlst = varlst;
    state.tree.bindings = bindings;
    state.rule = parent;
    state.source = source;
    state.target = target;
    // The next setup copies elements up to the larger of the old and new counts. Claiming the full
    // size makes it overwrite every element, so nothing of the restored patterns lingers behind a
    // shorter rule.
    state.sourceUsed = state.targetUsed = kPatternElements;
    state.current = &state.source;
    return 0;
}

// Rules without a sub-rule group do not refresh the snapshot, so several of them can apply to one
// node while matching the same tree. The refreshes made inside a group stay in force for the nodes
// visited later.
int structural_pass(TransferState& state, PatternTransferPass& pass, int mode,
                    TransferDic& dictionary) {
    pass.done.assign(nodeno, 0);
    std::vector<OrderEntry> order;
    tree_order_build(state.tree, 0, order);
    const LabelBitLookup bits = state.services.labelBit ? state.services.labelBit : LabelBitNumber;
    for (const OrderEntry& entry : order) {
        const int node = entry.node;
        if (node < 0 || node >= nodeno || pass.done[node]) continue;
        pass.done[node] = 1;
        // Remembered condition results belong to one node, so they are dropped before the next.
        dictionary.conditions.ResetMemo();
        std::uint32_t mask = 0;
        node_arc_label_mask(state.tree, node, bits, mask);
        for (int index = 0;
             index >= 0 && static_cast<std::size_t>(index) < dictionary.rules.size();) {
            const TransferRuleRecord& record = dictionary.rules[index];
            const int at = index;
            // Advanced before the tests, so that each continue below goes on to the next record.
            index = record.next;
            // Every arc label the rule needs must be present at the node. A rule mask of 101
            // passes a node mask of 111 but not 011, where the AND gives 001. A rule mask of 0
            // passes at every node.
            if (record.kind != kRulePattern || (record.arcMask & mask) != record.arcMask) continue;
            // A rule is decoded only when some node has its arcs.
            const SelectedRule& selected = *selected_rule(dictionary, at);
            transfer_rule_setup(state, selected.rule, &dictionary.conditions);
            ++pass.rulesTried;
            if (!Matches(state, node, mode, selected.record.condition)) continue;
            ++pass.rulesApplied;
            Apply(state);
            if (selected.record.firstSubRule >= 0) {
                const int result = sub_structural_pass(
                    state, pass, node, selected.record.firstSubRule, mode, dictionary);
                if (result < 0) return result;
                break;  // the group finishes the node
            }
        }
    }
    // Arcs are compacted once, after the last node has been visited.
    tree_arcs_compact(state.tree);
    return 0;
}

// Cuts "1=#/[c][a]" into source "1", target "#", condition "c" and action "a". The condition ends
// at the first "]", while the action runs to the last one and may hold brackets itself. On failure
// the rule is left in its default state, since it is filled only at the end.
int lexical_rule_from_text(std::string_view text, TransferRule& rule) {
    rule = TransferRule{};
    const std::size_t open = text.find('[');
    const std::size_t close = text.find(']', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos) return -1;
    const std::string_view head = text.substr(0, open);
    const std::size_t kind = head.find_first_of("/%");
    if (kind == std::string_view::npos) return -1;
    const std::size_t equals = head.substr(0, kind).find('=');
    // Without "=" the position is npos, so the smaller value is that of the "/" or "%" mark and
    // the whole head is the source; the target is then empty.
    const std::string source(head.substr(0, std::min(equals, kind)));
    const std::string target = equals == std::string_view::npos
                                   ? ""
                                   : std::string(head.substr(equals + 1, kind - equals - 1));
    const std::string condition(text.substr(open + 1, close - open - 1));
    std::string action;
    if (close + 1 < text.size() && text[close + 1] == '[') {
        const std::size_t end = text.rfind(']');
        // The last "]" is still the one that closed the condition, so the action list has no end
        // of its own.
        if (end <= close + 1) return -1;
        action = std::string(text.substr(close + 2, end - close - 2));
    }
    PatternRuleTables tables;
    if (ptn_tables_alloc(tables) != 0) return -1;
    // The pattern is compiled from the copy without markers, but map_deleted_vars is given the
    // source as written.
    std::string stripped = source;
    strip_var_markers(stripped);
    if (source.empty() || prepare_pattern_rule(tables, stripped, target, condition) != 0) return -1;
    map_deleted_vars(tables, "", source, target);
    transfer_rule_from_tables(tables, std::move(action), rule);
    return 0;
}

void transfer_rule_from_tables(const PatternRuleTables& tables, std::string action,
                               TransferRule& rule) {
    rule.source = ToPattern(tables.source.rows);
    rule.target = ToPattern(tables.target.rows);
    rule.deletes = tables.deleted;
    rule.conditions = {};
    // A condition's position in the rule is its row number; rows beyond the rule's fixed size are
    // dropped.
    for (std::size_t i = 0; i < tables.conditions.rows.size() && i < rule.conditions.size(); ++i) {
        const ConditionRow& row = tables.conditions.rows[i];
        // The global item is "$" and its condition.
        rule.conditions[i] = {row.name, row.name == "$" ? row.value.substr(1) : row.value};
    }
    rule.action = std::move(action);
}

bool word_is_pattern_head(PropArea& area, const NodeFeatures& word) {
    std::string value;
    // A word without properties has -1 here, which is tested before the lookup.
    return word.props != -1 && prop_get(area, word.props, "ptnhd", value) == 0 && value == "y";
}

bool word_is_lattice_cooccurrence(const NodeFeatures& word) {
    return (word.dicnum & kCooccurrenceWord) != 0;
}

// At stage 2 a word's rules are looked for in turn: the translation pattern it heads, its
// co-occurrence patterns, its own rules, then the default of its part of speech. At other stages
// its own rules are the sole source. The first source that yields a rule is used, and a
// co-occurrence word may fall back to its own rules later.
int lexical_pass(TransferState& state, PatternTransferPass& pass, int list, int stage,
                 const LexicalRuleSource& lexical, const DefaultRuleTable* defaults) {
    pass.done.assign(nodeno, 0);
    // With no source of rules the tree is not walked at all, so names are not split and arcs are
    // not compacted either.
    if (!lexical && defaults == nullptr && !state.services.patternRules &&
        !state.services.cooccurrenceRules)
        return 0;
    std::vector<OrderEntry> order;
    tree_order_build(state.tree, 0, order);
    for (const OrderEntry& entry : order) {
        const int node = entry.node;
        if (node < 0 || node >= nodeno || pass.done[node]) continue;
        pass.done[node] = 1;
        const TreeTables& snap = state.tree.snap;
        const NodeFeatures& word = snap.nodeftr[snap.tnode[node].feature];
        // The word's own rules, or the default of its part of speech.
        bool byDefault = false;
        const auto ownRules = [&] {
            std::vector<TransferRule> own;
            if (lexical) own = lexical(word, list, stage);
            if (own.empty() && stage == 2 && defaults != nullptr) {
                const std::string text = default_lex_rule_for_pos(defaults->entries, word.pos);
                if (!text.empty()) {
                    // A default rule is read once; many words share it.
                    auto [at, added] = state.defaultRules.try_emplace(text);
                    if (added) {
                        TransferRule rule;
                        // A text that cannot be read leaves its slot empty, so it is not parsed
                        // again for the next word. The rule is copied out of the slot below, since
                        // tryRules writes a name into it.
                        if (lexical_rule_from_text(text, rule) == 0) at->second = std::move(rule);
                    }
                    if (at->second) own.push_back(*at->second);
                }
                byDefault = true;
            }
            return own;
        };
        std::vector<TransferRule> rules;
        // The head of an applied translation pattern takes the pattern's rule.
        if (stage == 2 && state.services.patternRules && word_is_pattern_head(*state.area, word))
            rules = state.services.patternRules(word);
        bool cooccurrence = false;
        if (rules.empty() && stage == 2 && state.services.cooccurrenceRules) {
            rules = state.services.cooccurrenceRules(word);
            cooccurrence = !rules.empty();
        }
        if (rules.empty()) rules = ownRules();
        // Copied before any rule runs, because word refers into the snapshot, which a sub-rule
        // group overwrites. The fallback further down may still use word: it is reached only when
        // no rule has applied, so the snapshot has not changed.
        const std::string pos = word.pos;
        const std::uint8_t position = word.swnum;
        // Without firstFitOnly, a match that has no sub-rules lets the next rule be tried too. The
        // result is read just for the co-occurrence call.
        const auto tryRules = [&](std::vector<TransferRule>& list, bool firstFitOnly) {
            for (TransferRule& rule : list) {
                // The name the target-word marks record for the rule.
                const bool nodeRule = IsNodeRule(rule);
                // The tree test comes first, so a default rule that has a tree pattern is named
                // "dpnd", not "dflt".
                rule.name = !nodeRule ? "dpnd" : byDefault ? "dflt" : "cond";
                transfer_rule_setup(state, rule, nullptr);
                ++pass.rulesTried;
                if (!Matches(state, node, kTextConditions, -1)) continue;
                // Decided before Apply, whose actions may set a target word and queue it for
                // reuse. Rules for the node alone leave the switch as it was.
                if (!nodeRule)
                    state.reuseSwitch =
                        rule_object_check(state, pos, "1(", TargetIsSource(rule) ? "#" : "") == 1;
                ++pass.rulesApplied;
                Apply(state);
                if (firstFitOnly) return true;  // the first pattern that fits is the rule
                if (!rule.subRules.empty()) {
                    sub_lexical_pass(state, pass, node, rule.subRules);
                    return true;  // the group finishes the node
                }
            }
            return false;
        };
        const bool applied = tryRules(rules, cooccurrence);
        if (cooccurrence && !applied) {
            // No co-occurrence pattern fits a word the analysis chose for
            // its rule: the sentence's translation is blamed from this
            // word on. Any other word keeps its own rules.
            if (word_is_lattice_cooccurrence(word)) {
                // Records the word's number for the caller. The negative result keeps
                // pattern_transfer from writing the destination.
                pass.cooccurrenceStop = position;
                tree_arcs_compact(state.tree);
                return -1;
            }
            // The word's own rules were not fetched before, because the co-occurrence list was not
            // empty.
            std::vector<TransferRule> own = ownRules();
            tryRules(own, false);
        }
        // Runs for every visited node, whether or not a rule applied, and before the later nodes
        // that need the name's parts.
        SplitName(state, node);
    }
    tree_arcs_compact(state.tree);
    return 0;
}

// The source is copied at the start and the destination written at the end, so both may be the
// same tree. On failure the destination keeps its old content.
int pattern_transfer(TransferState& state, PatternTransferPass& pass, const TreeTables& source,
                     TreeTables& destination, int kind, int lexicalList, int structuralMode,
                     int stage, TransferDic* dictionary, const LexicalRuleSource& lexical,
                     const DefaultRuleTable* defaults) {
    pass.noRuleApplied = 0;
    pass.cooccurrenceStop = -1;
    pass.rulesTried = 0;
    pass.rulesApplied = 0;
    // The snapshot starts empty so that taking it gives up no cells of others.
    state.tree.snap.Reset();
    state.tree.work = source;
    // Done before the snapshot is taken, so that both copies start with the same parents.
    tree_parent_normalize(state.tree.work);
    commit_work_set(state);
    // A missing or empty rule file is no error: the structural pass is skipped and the result
    // stays 0.
    const bool structural = kind != 0 && dictionary != nullptr && !dictionary->rules.empty();
    int result = 0;
    if (kind == 0 || kind == 2)
        result = lexical_pass(state, pass, lexicalList, stage, lexical, defaults);
    if (result == 0 && kind != 0) {
        // The structural rules must match the tree the lexical pass left, not the one it started
        // from.
        if (kind == 2) commit_work_set(state);
        if (structural) result = structural_pass(state, pass, structuralMode, *dictionary);
        if (result < 0) pass.noRuleApplied = 1;
    }
    if (result == 0 && kind == 3) {
        // If no structural pass ran, the snapshot still equals the working tree and need not be
        // taken again.
        if (structural) commit_work_set(state);
        result = lexical_pass(state, pass, lexicalList, stage, lexical, defaults);
    }
    if (result == 0) destination = state.tree.work;
    Release(state);
    return result;
}

}  // namespace je
