// One run of a generation program over a target tree: the step runner with
// its push and backtrack stacks, the node paths, anchors and features its
// texts name, and the conditions, registers and sets of those texts. The
// words come out in English order as word numbers (the output list); words
// that steps create are appended to the word records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/generation/grammar/grammar_file.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/target_tree.h"

namespace je {

inline constexpr int kGenChildSlots = 18;
inline constexpr int kGenNodesMax = 140;
inline constexpr int kOutputMax = 190;
inline constexpr int kGenWordsMax = 190;
inline constexpr int kPushMax = 200;
inline constexpr int kBacktrackMax = 100;
inline constexpr int kAnchorsUsable = 39;
inline constexpr std::size_t kSetValueMax = 151;
inline constexpr std::size_t kSetNameMax = 31;
inline constexpr std::size_t kFeatureValueMax = 150;
inline constexpr std::size_t kExpressionMax = 1000;
inline constexpr std::size_t kConditionTermMax = 5000;
inline constexpr int kSetSlots = 50;
inline constexpr std::size_t kSetElementMax = 39;
inline constexpr std::size_t kNamedRegisterArea = 1000;
inline constexpr std::uint8_t kNoSlot = 255;

struct GenWord {
    std::string sw, pos, fuzoku, number, gender, tw;
    int swnum = 0;  // the source words the word stands for: the first, counted from 1
    int swcnt = 0;  // and how many
    std::int16_t props = -1;
    std::uint32_t flagWord = 0;
    int node = -1;  // the tree node whose word it is, -1 for created words
};

struct GenNode {
    int word = -1;
    std::array<std::uint8_t, kGenChildSlots> arc;
    std::array<std::uint8_t, kGenChildSlots> child;
    std::array<std::uint8_t, kGenChildSlots> builtChild;  // the order at build time
    std::uint8_t ownArc = kNoSlot;
    std::uint8_t parent = kNoSlot;
    GenNode() { arc.fill(kNoSlot), child.fill(kNoSlot), builtChild.fill(kNoSlot); }
};

// The generation work area made from a target tree: nodes with their
// parents set by a walk from the root, and a word record per node.
struct GenerationTree {
    std::vector<GenNode> nodes;
    std::vector<std::string> arcNames;
    std::vector<GenWord> words;
    int root = -1;
    std::string_view ArcName(std::uint8_t arc) const {
        return arc < arcNames.size() ? std::string_view(arcNames[arc]) : std::string_view();
    }
};

// The root is the first node marked top; a tree without one has root -1.
// Word cells are shared with the tree's (copied on the first write).
GenerationTree generation_tree_from(const TreeTables& tables, PropArea& area);

// A node or, with node -1, a word record of its own.
struct GenRef {
    int node = -1;
    int word = -1;
    bool Found() const { return node >= 0 || word >= 0; }
};

struct PathResult {
    enum Kind { kNode, kTest, kFeature, kNotFound, kError } kind = kNotFound;
    GenRef ref;        // kNode
    int value = 0;     // kTest: 0 or 1; kFeature: 0 none, 1 text, 2 number
    std::string text;  // kFeature
    std::uint32_t flagWord = 0;
};

struct OperandValue {
    int kind = -1;  // 1 text, 2 number, -1 not found or failed
    bool set = false;
    std::string text;
};

// Frees every property of one family of earlier analysis records (their
// cells are not needed once generation runs).
using PropertyRelease = std::function<void()>;

struct GenerationSettings {
    std::map<std::string, std::string> custom;  // the custom setting table
    // When the property area is full, a property update frees these in turn
    // and retries: ilist, lnodeftr, swlist, pnodeftr records.
    std::array<PropertyRelease, 4> release;
    std::ostream* verbose = nullptr;  // messages of verbose mode
    std::ostream* always = nullptr;   // messages printed in every mode
};

class GenerationRun {
  public:
    GenerationRun(const Grammar& grammar, GenerationTree& tree, PropArea& area,
                  GenerationSettings settings);

    // Runs the program from step 0 at the root: 1 when it finished (or
    // stopped on a full list), 0 when a step failed for good.
    int gen_run_steps();
    // An alternative run: the program from `step` at `node`, its words
    // merged in brackets behind the word of the node's parent. 1 when they
    // were merged, 0 when no alternative applied (the current node is then
    // the parent) or the run failed.
    int gen_run_alternative(int step, int node);
    std::vector<int> Output() const { return {out_.begin(), out_.begin() + st_.outLength}; }
    bool Error() const { return error_; }
    // Whether the run used the node (emitted it, descended into it or dropped it).
    bool UsedInParent(int node) const;

    // Exposed for the tests of paths and conditions: evaluation at a node.
    PathResult gpath_get(std::string_view expression, int start = -1);
    bool cond_eval(std::string_view condition, int child = -1);
    void SetCurrentNode(int node) { st_.node = node; }
    // A condition with a word as the current word and no current node (the
    // sequence rules' view).
    bool cond_eval_word(std::string_view condition, int word);
    void ApplyProperties(int word, std::string_view list) { apply_prop_list(word, list); }
    int Anchor(std::string_view name) const;
    bool CapitalRegister(char letter) const { return (capitals_ >> (letter - 'A')) & 1; }
    std::uint32_t NumberedRegisters() const { return st_.numbered; }
    int named_reg_get(std::string_view name) const;
    void named_reg_set(std::string_view name, int value);

    // Sets: slots of at most 39 bytes, at most 49 kept.
    std::vector<std::string> gsetmem(std::string_view text) const;
    bool set_includes(const std::vector<std::string>& left,
                      const std::vector<std::string>& right) const;
    std::string set_expr_sum(std::string_view text, bool& ok);

  private:
    struct AnchorEntry {
        std::string name;
        int node = -1;  // -1 known to be unset
    };
    struct State {
        int step = 0;
        std::uint16_t flags = 0;
        int node = 0;
        std::vector<AnchorEntry> anchors;
        int backTop = 0;
        int outLength = 0;
        int newWords = 0;
        int pushTop = 0;
        std::uint32_t numbered = 0;
        std::array<std::uint32_t, 10> lettered{};
        std::vector<std::uint32_t> used;  // a bit per child slot
        std::vector<std::uint8_t> unused;
    };

    // Steps.
    void PrepareUsedFlags();
    int RunLoop();
    int Dispatch(const GenerationStep& step);
    int gen_emit_node(const GenerationStep& step);
    int gen_insert_word(const GenerationStep& step);
    int gen_insert_value(const GenerationStep& step, bool subst);
    int gen_match_pos(const GenerationStep& step);
    int gen_emit_path(const GenerationStep& step);
    int gen_descend(const GenerationStep& step);
    int gen_call(const GenerationStep& step);
    int gen_consume_child(const GenerationStep& step);
    bool twlink_append(int word);
    bool twlink_full();
    bool snodeftr_full();
    int NewWord(std::string tw, const std::string& pos);
    bool push_state();
    void pop_state(bool restoreNode);
    bool push_backtrack();
    bool backtrack();
    bool EnterBlock(std::int32_t link);
    int first_entry_step(std::int32_t link);
    int BlockStart(int step) const;
    int find_child_by_arc(std::string_view operand);
    void MarkSlot(int parent, int slot, bool used);
    void MarkInParent(int node, bool used);
    void mark_subtree_used(int node, bool used);
    void reorder_children(int mode);
    void set_hdndno(int word);
    void ApplyPerWordBlock(int word);

    // Paths and features.
    PathResult PathFrom(std::string_view expression, std::size_t pos, GenRef ref);
    bool ArcStep(std::string_view expression, std::size_t& pos, bool down, GenRef& ref,
                 PathResult& result);
    int gregant(std::string_view expression, std::size_t pos);
    bool SetAnchor(std::string_view name, int node);
    int ggetftr(GenRef ref, std::string_view feature, std::string& out, std::uint32_t& flag);
    int WordCount(int node, bool traces, int depth);
    bool gen_setf(std::string_view left, std::string_view right, int mode);
    void apply_prop_list(int word, std::string_view text);
    std::string expand_quoted_features(std::string_view text);
    bool ArcMatches(std::uint8_t arc, std::string_view name, std::string_view cond, int child,
                    bool pattern);
    int WordOf(GenRef ref) const;
    GenRef Current() const {
        return st_.node >= 0 ? GenRef{st_.node, -1} : GenRef{-1, currentWord_};
    }

    // Conditions.
    bool cond_run(std::string_view text, int child, int depth);
    bool cond_term(std::string_view term, int child, int depth);
    int cond_compare(std::string_view term, int child);
    OperandValue eval_term_operand(std::string_view operand, int child);
    bool RegisterValue(std::string_view reg, std::size_t& length, bool& value);
    bool RegisterSet(std::string_view reg, std::size_t& length, bool value);
    int prop_update_guarded(std::int16_t* cell, const std::string& name, const std::string& value,
                            int mode);
    std::string set_expr_product(std::string_view text, bool& ok);

    void Verbose(const std::string& message) const;
    void Always(const std::string& message) const;

    const Grammar& grammar_;
    GenerationTree& tree_;
    PropArea& area_;
    GenerationSettings settings_;
    State st_;
    std::vector<State> push_;
    std::vector<State> back_;
    std::array<int, kOutputMax> out_{};
    std::size_t baseWords_ = 0;
    std::uint32_t capitals_ = 0;
    std::map<std::string, int, std::less<>> named_;
    std::size_t namedBytes_ = 0;
    bool prepared_ = false;
    bool alternative_ = false;  // words go to the alternative's list
    int releaseStage_ = 0;      // families already freed this sentence
    bool error_ = false;
    bool outputOverflow_ = false;
    bool wordsOverflow_ = false;
    bool pushOverflow_ = false;
    bool stopped_ = false;
    long budget_ = 0;
    int currentWord_ = -1;
    int nesting_ = 0;
};

// Split helpers shared with the compiler's listing.
// The text up to `stop` outside parentheses, braces and quotes.
std::size_t copy_until_stop(std::string_view text, std::size_t from, char stop);
// The name up to '{' and the condition inside the matching '}'.
void split_name_cond(std::string_view text, std::string& name, std::string& cond);

}  // namespace je
