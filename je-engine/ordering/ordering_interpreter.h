// The ordering pass: the word-order rules run over the sentence's lattice
// before the sequence search, and raise, lower, fix or mark the scores of
// its arcs. A rule's conditions extend partial paths through the lattice
// from the current word and keep those whose word at a position satisfies
// a word condition; its actions change the scores of the arcs along the
// kept paths, of the arcs into a word, or of the arcs competing with them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/rules/rule_condition.h"
#include "je-engine/structure/item_reference.h"
#include "je-engine/structure/order_lattice.h"
#include "je-engine/structure/word_condition.h"
#include "je-engine/structure/word_order_paths.h"

namespace je {

// An engine setting by name, or none.
using OrderSetting = std::function<std::optional<std::string>(std::string_view)>;

class OrderingInterpreter {
  public:
    // `names` are the property kinds 0-22 of the word conditions (the
    // lexical table's); `setting` reads the engine's settings.
    OrderingInterpreter(OrderLattice& lattice, const RuleNameSlot* names, OrderSetting setting);

    // Runs the common, lexical and final ordering rules over every word.
    // `lexicalRule` gives the record of a word's lexical rule (from the
    // translation buffer); empty for none.
    int ichiji_order_sentence(
        const IchijiDic& dic,
        const std::function<std::span<const std::uint8_t>(std::int32_t)>& lexicalRule = {});

    // One rule body for one word (the walk made first by Prepare).
    void Prepare();
    int ApplyRule(std::span<const std::uint8_t> body, int word);

    const WordOrderTree& Tree() const { return tree_; }

  private:
    struct Saved {
        std::vector<OrderPath> paths;
        int low = 0;
        int high = 0;
    };

    int ichiod(int position, int depth);
    int ichiod_cond(std::string_view text, std::span<const std::uint8_t> inPlace);
    int ichiod_action(std::string_view text);
    int ichiod_var_cond(std::string_view text);
    int PositionCondition(std::string_view text, std::span<const std::uint8_t> after);
    // The word an ordering-form reference names, or -1.
    int BaseWord(const ItemReference& reference);
    // Target depth and adjusted offset of `offset` words from `word`.
    std::pair<int, int> level_target(int word, int offset);
    bool IsRealWord(int word) const;
    // The value of an operand in the ordering form: 0, 1 unreadable, 4 malformed.
    int ichiji_operand_value(std::string_view text, std::string& value);
    // Arcs (predecessor, place) into word t.
    std::vector<std::pair<int, int>> arcs_into_word(int t, bool onPaths);
    void ApplyToArc(int from, int place, std::uint8_t code, char prefix, int target);
    bool Competes(char prefix, int candidate, int target) const;
    void word_arcs_apply(const std::vector<std::pair<int, int>>& arcs, std::uint8_t code,
                         char prefix, int target);
    void path_arcs_apply(std::uint8_t code, char prefix);
    void ictr_reset_to_word(int word);
    Saved Save() const;
    void Restore(const Saved& saved);
    void SetRange();

    OrderLattice& lattice_;
    OrderSetting setting_;
    WordOrderTree tree_;
    RelatedWords related_;
    WordConditionContext conditionContext_;
    std::vector<std::uint8_t> rule_;
    PathBank bank_;
    int low_ = 0;
    int high_ = 0;
    int current_ = 0;
    std::array<int, 4> registers_{};
    std::array<std::vector<int>, 4> histories_;
    enum class MetaSkip { kUnread, kOff, kOn } metaSkip_ = MetaSkip::kUnread;
    long steps_ = 0;  // nodes evaluated for the current word: bounds a malformed tree
};

}  // namespace je
