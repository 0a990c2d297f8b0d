// The filtering pass: the word-order dictionary's filtering rules run over
// the word items of one part-of-speech sequence before it is analysed; a
// rule can stop the pass at an item ("ABT"), and the caller then abandons
// the try, blaming the words around it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/structure/item_reference.h"
#include "je-engine/structure/order_lattice.h"
#include "je-engine/structure/word_condition.h"
#include "je-engine/structure/word_items.h"

namespace je {

class FilteringInterpreter {
  public:
    // `lattice` (may be null) holds the items' source words for "%" conditions.
    FilteringInterpreter(PropArea* area, OrderLattice* lattice, const RuleNameSlot* names,
                         OrderSetting setting);

    // The stop index, or -1 when no rule stopped the pass. `mode` is 'F' or 'A'.
    int ichiji_filter_sentence(
        char mode, std::vector<FilterItem>& items, const IchijiDic& dic,
        const std::function<std::span<const std::uint8_t>(std::int32_t)>& lexicalRule = {});
    // One rule body with `current` the current item: its result (0, 1, 3, 4).
    int ApplyRule(std::span<const std::uint8_t> body, int current);
    void SetItems(char mode, std::vector<FilterItem>& items);
    int StopIndex() const { return stop_; }
    int Register(int n) const { return registers_[static_cast<std::size_t>(n)]; }

  private:
    int Chain(int position, int depth);
    int Node(int position, int depth);
    int Condition(std::string_view text, std::span<const std::uint8_t> after, bool stripParens);
    int ItemCondition(std::string_view text, std::span<const std::uint8_t> after);
    int Packed(std::span<const std::uint8_t> operand);
    int Action(std::string_view text);
    int VariableCondition(std::string_view text);
    int OperandValue(std::string_view text, std::string& value);
    int Target(const ItemReference& reference) const;
    bool Compare(const std::string& feature, bool present, std::string_view op,
                 const std::string& value) const;

    PropArea* area_;
    OrderLattice* lattice_;
    RelatedWords related_;
    WordConditionContext conditionContext_;
    OrderSetting setting_;
    std::vector<std::uint8_t> rule_;
    std::vector<FilterItem>* items_ = nullptr;
    int count_ = 0;
    int current_ = 0;
    char mode_ = 'F';
    std::array<int, 4> registers_{};
    int stop_ = -1;
    long steps_ = 0;
};

}  // namespace je
