// The compiled transfer tables as the transfer reads them: tree rules with
// their slots and items, the symbol tries of the vocabulary prefilter,
// conversion codes and the grammar rules' conversion lists, and the scale
// words of numbers. Loading checks every count, offset, index and name
// against what was read, so a damaged file is refused as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/transfer/category_name_sets.h"
#include "ej-engine/transfer/semantic_classes.h"
#include "ej-engine/transfer/transfer_table_layout.h"
#include "ej-engine/transfer/tree_rule_index.h"

namespace ej {

class CorruptTransferTables : public std::runtime_error {
  public:
    explicit CorruptTransferTables(const std::string& what)
        : std::runtime_error("corrupt transfer tables: " + what) {}
};

struct TreeRuleItem {
    bool action = false;
    std::uint8_t kind = 0;
    std::uint8_t itemFlags = 0;  // bits 0-7 of the record's flags
    std::uint8_t navigation = 0;
    // Views into the texts of the tables the item was read from, which live as long as they do.
    std::string_view text;        // T
    std::string_view secondText;  // A, for the kinds whose operand is a text
    std::uint32_t operand = 0;
    // For category and Japanese class actions: the index T names.
    std::uint32_t resolved = 0;
    // For the semantic-class tests: the classes T names, read once, by their place among the
    // tables' slot classes (few items have them; 0: none).
    std::uint32_t classes = 0;
    // For the category tests (kind 1) and the ancestor chains (12, 18): the category set of
    // each name T tests, in order; empty: the names are compared.
    CategorySetList nameSets;

    bool InsertsAfter() const { return itemFlags & transfer_layout::item::kInsertAfter; }
    bool InsertsBefore() const { return itemFlags & transfer_layout::item::kInsertBefore; }
};

struct TreeRuleSlot {
    std::uint8_t skipMode = 0;
    std::uint8_t anchorMode = 0;
    std::vector<TreeRuleItem> items;
};

struct TreeRule {
    std::uint16_t number = 0;
    std::uint8_t flags = 0;
    std::array<std::uint16_t, transfer_layout::rule::kGateWords> gates{};
    std::uint32_t technical = 0;
    // Without the ending 0; in the tables' list of every rule's codes.
    std::span<const std::uint16_t> vocabulary;
    std::vector<TreeRuleSlot> slots;
    // The one category a match can start at, when the first slot names it whole (no '*');
    // empty: any. A tree without a node of it is left alone without a walk.
    std::string startCategory;
    std::size_t startCategoryHash = 0;  // std::hash of startCategory, when it is not empty
    // The category number of that name when the grammar's symbols give it to one number
    // only, so that a node is tested by its number; kNoStartCode: test by name.
    static constexpr std::uint32_t kNoStartCode = 0xFFFFFFFF;
    std::uint32_t startCategoryCode = kNoStartCode;
    // Else the first pattern of categories ("V*") the first slot tests; empty: none.
    std::string startPattern;
    // A whole related headword (folded to lower case), headword or Japanese text the first
    // slot asks for: a match starts only at the nodes that have it.
    std::optional<std::string> startWord;
    std::optional<std::string> startHeadword;
    std::optional<std::string> startText;
    // Set when the rule asks for no option, so that it holds under any.
    bool optionFree = false;
};

struct TrieNode {
    std::uint8_t character = 0;
    std::uint16_t wholeCode = 0;
    std::uint16_t prefixCode = 0;
    std::uint16_t childCount = 0;
    std::uint16_t firstChild = 0;
};

// One character trie: its root, its nodes and the base word of its codes.
struct SymbolTrie {
    TrieNode root;
    std::vector<TrieNode> nodes;
    std::uint16_t baseWord = 0;
};

struct SymbolDictionaryTries {
    SymbolTrie forward;
    SymbolTrie backward;
};

struct ConversionCode {
    std::uint16_t code = 0;
    std::uint16_t termCount = 0;
    bool extraAllowed = false;
    bool wrap = false;
    std::int16_t inside = 0;  // structured build: terms placed inside the first-level node
    std::uint16_t firstLevel = 0;
    std::string name;
    std::vector<std::uint16_t> references;

    bool IsSourceText() const { return termCount == transfer_layout::conversion::kSourceText; }
    bool IsStructured() const { return inside != 0; }
};

struct ConversionStep {
    std::uint16_t code = 0;
    std::uint16_t target = 0;  // 0: the rule's node itself
};

struct GrammarTemplate {
    std::uint16_t category = 0;
    std::uint8_t kind = 0;
    std::uint8_t childCount = 0;
};

struct GrammarItem {
    std::uint16_t category = 0;
    std::uint8_t kind = 0;
    std::vector<GrammarTemplate> templates;
};

struct RuleAnnotation {
    std::uint16_t grammarLine = 0;
    std::vector<GrammarItem> items;           // the end item last; empty without templates
    std::vector<ConversionStep> conversions;  // the separator is code 0xFFFF
};

struct NumberScale {
    std::string category;
    std::uint16_t shift = transfer_layout::scale::kNoShift;
    std::vector<std::pair<std::uint16_t, std::string>> units;  // position, Shift-JIS unit
};

class TransferTables {
  public:
    TransferTables() = default;
    // The items' texts are views into the tables' own: a copy would share them.
    TransferTables(const TransferTables&) = delete;
    TransferTables& operator=(const TransferTables&) = delete;
    TransferTables(TransferTables&&) = default;
    TransferTables& operator=(TransferTables&&) = default;

    static TransferTables FromBytes(std::span<const unsigned char> bytes);
    static TransferTables Load(const std::filesystem::path& file);

    std::span<const TreeRule> Rules() const { return rules_; }
    std::size_t GeneralRuleCount() const { return generalRuleCount_; }
    const TreeRuleIndex& RuleIndex() const { return ruleIndex_; }
    const CategoryNameSets& CategorySets() const { return categorySets_; }
    const SemanticClassCover& SemanticCover() const { return semanticCover_; }
    const SymbolDictionaryTries& Dictionary(transfer_layout::SymbolDictionary which) const {
        return dictionaries_[static_cast<std::size_t>(which)];
    }
    // The record of a code, or null for an unknown code.
    const ConversionCode* FindConversionCode(std::uint16_t code) const;
    // The annotation of a grammar rule index, or null.
    const RuleAnnotation* Annotation(std::uint16_t grammarRule) const;
    std::span<const NumberScale> NumberScales() const { return scales_; }
    // The classes of a semantic-class test (TreeRuleItem::classes).
    const CaseSlot& SlotClasses(std::uint32_t index) const {
        static const CaseSlot kNone{};
        return index < slotClasses_.size() ? slotClasses_[index] : kNone;
    }

  private:
    // The string pool of the file, copied once: the items' texts lie in it.
    std::vector<char> texts_;
    // The vocabulary codes of every rule, one run after another.
    std::vector<std::uint16_t> vocabularyCodes_;
    std::vector<TreeRule> rules_;
    std::vector<CaseSlot> slotClasses_;
    std::size_t generalRuleCount_ = 0;
    TreeRuleIndex ruleIndex_;
    CategoryNameSets categorySets_;
    SemanticClassCover semanticCover_;
    std::array<SymbolDictionaryTries, transfer_layout::dictionary::kCount> dictionaries_;
    std::vector<ConversionCode> conversionCodes_;
    std::vector<RuleAnnotation> annotations_;
    std::vector<NumberScale> scales_;

    friend class TransferTableReader;
};

}  // namespace ej
